// The page flow: the page panel's Change and the buttons of the four pages.

#include <QAction>
#include <QPushButton>

#include "auxwindows/window2.h"
#include "core/inversion.h"
#include "core/module1.h"
#include "ui/bundle.h"
#include "ui/spline.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/dialogs.h"

namespace {

const char kSaveFailed[] = "ファイルの保存に失敗しました";

}  // namespace

void Window1::PagePanel1_Change() {
  // The enlarged curve editor belongs to the curve page.
  Lagegraph()->setEnabled(PagePanel1()->Value() == 3);
  update();
}

void Window1::ImageWell1_Open() { ImageWell1()->setImage(Bundle::sgs()); }

void Window1::PushButton11_Action() { OpenTifFile(); }

void Window1::sokuteimenu_Change() { DrawScreen(); }

void Window1::PushButton9_Action() {
  PagePanel1()->setValue(PagePanel1()->Value() - 1);
  DrawScreen();
  DrawLargeView(Canvas1()->width() / 2, Canvas1()->height() / 2);
}

void Window1::PushButton6_Action() {
  // The results page is shown first, so the measurement draws onto it.
  PagePanel1()->setValue(2);
  MesureSteps();
}

void Window1::CheckBox2_Action() { MesureSteps(); }

void Window1::PushButton8_Action() {
  PagePanel1()->setValue(PagePanel1()->Value() - 1);
  DrawScreen();
  DrawLargeView(Canvas1()->width() / 2, Canvas1()->height() / 2);
}

void Window1::PushButton7_Action() {
  putds();
  scanflg = true;
  PushButton12()->setVisible(true);
  PushButton12()->setEnabled(true);
  // From now on Return on the curve page saves the curve; the reset keeps it.
  PushButton3()->setDefault(true);
  PushButton10()->setDefault(false);
}

void Window1::PushButton13_Action() {
  // The open editor or a new one, beside the scan view; its top stays where
  // it opened.
  Window2* editor = Window2::instance();
  editor->Show();
  editor->setLeft(Left() + Canvas1()->width() + 5);
}

void Window1::PushButton1_Action() { OpenCurve(); }

void Window1::PushButton4_Action() {
  Module1::id.resize(16);
  Module1::od.resize(16);
  for (int i = 0; i < 16; ++i) {
    Module1::od[i] = Module1::id2[i];
    Module1::id[i] = Module1::id2[i];
  }
  spline::maketable(Module1::id, Module1::od, Module1::z);
  for (int i = 0; i < 16; ++i) {
    if (scanflg) {
      const int32_t t = core::LevelOfPercent(Module1::cd[i]);
      Module1::od2[i] = spline::interpolate(t, Module1::id, Module1::od, Module1::z);
    } else {
      Module1::od2[i] = Module1::id2[i];
    }
  }
  DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
  plot()->update();
  loaded = false;
}

void Window1::PushButton3_Action() {
  if (!SaveCurvefile()) platform::Dialogs::MsgBox(QString::fromUtf8(kSaveFailed));
}

void Window1::PushButton10_Action() { OpenTifFile(); }

void Window1::PushButton12_Action() {
  PagePanel1()->setValue(2);
  PaintGrayrect();
  DrawScreen();
}

void Window1::PushButton2_Action() { init(); }
