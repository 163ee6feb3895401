// The window's Open event and the reset that brings it back to its start
// state.

#include <QLabel>
#include <QPushButton>

#include "core/module1.h"
#include "ui/spline.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"

void Window1::Event_Open() {
  StaticText6()->setText(QString());

  // The steps are read from the swatch column's labels ("100%" ... "0%").
  for (int i = 0; i < 16; ++i) {
    const QString caption = percent(i)->text();
    pp[i] = platform::ToInt32(platform::CDbl(caption.left(caption.size() - 1)));
  }

  Module1::id2.assign(1, 0);
  for (int32_t level : {5, 13, 26, 50, 76, 103, 128, 153, 177, 205, 217, 231, 243, 250, 255})
    Module1::id2.push_back(level);

  init();
}

void Window1::init() {
  for (int i = 0; i < 16; ++i) gs(i)->setFillColor(gs1(i)->FillColor());

  // This is the window the accessor gives, also inside the Open event, where
  // the window is still being built.
  setContentSize(kDesignWidth, kDesignHeight);

  Module1::id.resize(16);
  Module1::od.resize(16);
  Module1::od2.resize(16);  // already 16 unless the arrays were never created
  for (int i = 0; i < 16; ++i) {
    Module1::od[i] = Module1::id2[i];
    Module1::id[i] = Module1::id2[i];
    Module1::od2[i] = Module1::id2[i];
  }

  PagePanel1()->setValue(3);

  DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
  plot()->update();

  setTitle("Gradimet");
  gspic.reset();
  loaded = false;
  scanflg = false;
  PushButton12()->setVisible(false);
  PushButton12()->setEnabled(false);
  Canvas1()->resize(377, 639);

  DrawScreen();
  update();
}
