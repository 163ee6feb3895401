// The page flow: the page panel's Change and the buttons of the four pages.

#include <QAction>
#include <QPointer>
#include <QPushButton>

#include "auxwindows/window2.h"
#include "core/curvestate.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "ui/bundle.h"
#include "ui/spline.h"

Window1::Page Window1::page() const { return static_cast<Page>(PagePanel1()->Value()); }

void Window1::setPage(Page p) { PagePanel1()->setValue(static_cast<int>(p)); }

void Window1::PagePanel1_Change() {
  // The enlarged curve editor belongs to the curve page.
  Lagegraph()->setEnabled(page() == Page::Curve);
  update();
}

void Window1::ImageWell1_Open() { ImageWell1()->setImage(Bundle::sgs()); }

void Window1::PushButton11_Action() { OpenTifFile(); }

void Window1::sokuteimenu_Change() { DrawScreen(); }

// Each "戻る" of the measuring and results pages exists on its own page
// only, so one page back always lands on the page before it.
void Window1::backOnePage() {
  setPage(static_cast<Page>(static_cast<int>(page()) - 1));
  DrawScreen();
  DrawLargeView(Canvas1()->width() / 2, Canvas1()->height() / 2);
}

void Window1::PushButton9_Action() { backOnePage(); }

void Window1::PushButton6_Action() {
  // The results page is shown first, so the measurement draws onto it.
  setPage(Page::Results);
  MesureSteps();
}

void Window1::CheckBox2_Action() { MesureSteps(); }

void Window1::PushButton8_Action() { backOnePage(); }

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
  Window2* editor = Window2::instance();
  editor->Show();
  placeEditor(editor);
  // A new editor shows before the window manager has framed it; it is
  // placed again once its whole size is known.
  if (!platform::WindowFrame::Framed(editor)) {
    platform::WindowFrame::WhenFramed(editor, [alive = QPointer<Window1>(this), editor] {
      if (alive) alive->placeEditor(editor);
    });
  }
}

void Window1::placeEditor(Window2* editor) {
  // Beside the scan view; its top stays where it opened.
  editor->setLeft(Left() + Canvas1()->width() + 5);
  // Beside a wide scan it would reach past the screen's edge: all of it,
  // frame included, stays on the screen.
  platform::WindowFrame::KeepOnScreen(editor);
}

void Window1::PushButton1_Action() { OpenCurve(); }

void Window1::PushButton4_Action() {
  core::ResetOriginalCurve();
  // An accepted measurement is seen anew through the identity.
  if (scanflg) {
    core::CorrectFromStepPercents();
  } else {
    core::ResetCorrectedCurve();
  }
  forgetEditorUndo();
  DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
  plot()->update();
  loaded = false;
}

void Window1::PushButton3_Action() { saveCurve(); }

void Window1::PushButton10_Action() { OpenTifFile(); }

void Window1::PushButton12_Action() {
  setPage(Page::Results);
  PaintGrayrect();
  DrawScreen();
}

void Window1::PushButton2_Action() { init(); }
