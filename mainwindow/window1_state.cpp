// The window's Open event and the reset that brings it back to its start
// state.

#include <QLabel>
#include <QPushButton>
#include <iterator>

#include "core/curvestate.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"
#include "ui/spline.h"

void Window1::Event_Open() {
  StaticText6()->setText(QString());

  // The steps are read from the swatch column's labels ("100%" ... "0%").
  for (int i = 0; i < 16; ++i) {
    const QString caption = percent(i)->text();
    pp[i] = platform::ToInt32(platform::CDbl(caption.left(caption.size() - 1)));
  }

  // assign() keeps the array object that every holder sees.
  Module1::id2.assign(std::begin(Module1::kStepLevels), std::end(Module1::kStepLevels));

  init();
}

void Window1::init() {
  for (int i = 0; i < 16; ++i) gs(i)->setFillColor(gs1(i)->FillColor());

  // This is the window the accessor gives, also inside the Open event, where
  // the window is still being built.
  setContentSize(kDesignWidth, kDesignHeight);

  core::ResetOriginalCurve();
  core::ResetCorrectedCurve();
  forgetEditorUndo();

  setPage(Page::Curve);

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
