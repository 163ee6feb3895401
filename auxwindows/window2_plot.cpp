// The enlarged plot: drawing the curve image at twice the size, dragging
// points on it, its readout, and the one-step undo. A canvas position
// (x, y) stands for input level x \ 2 - 5 and output level 260 - y \ 2.

#include <QCheckBox>
#include <QLabel>

#include "auxwindows/window2.h"
#include "core/module1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "ui/curveimage.h"
#include "ui/plotedit.h"
#include "ui/spline.h"

void Window2::DrawCurve(platform::Graphics& g, const QColor& c) {
  p1 = curveimage::NewImage(curveimage::kEnlargedPlot, curvedisp2()->isChecked(),
                            curvedisp1()->isChecked(), c);
  curveimage::Show(g, *p1, curveimage::kEnlargedPlot);
  Lplot()->update();
}

void Window2::Lplot_Paint(platform::Graphics& g) {
  if (!p1) return;
  curveimage::Show(g, *p1, curveimage::kEnlargedPlot);
}

bool Window2::Lplot_MouseDown(int x, int) {
  mDragging = plotedit::PressPoint(Lplot(), curveimage::kEnlargedPlot, x);
  if (mDragging < 0) return false;
  tpy = Module1::od2[mDragging];
  return true;
}

void Window2::Lplot_MouseDrag(int, int y) {
  if (!plotedit::DragPoint(curveimage::kEnlargedPlot, mDragging, y, originalLoaded(),
                           StaticText1()))
    return;
  DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5));
  // Ctrl+S may save the curve at any moment: the main plot has to show it
  // now, not only when the editor closes.
  emit curveEdited();
}

void Window2::Lplot_MouseUp(int, int) {
  const int32_t k = mDragging;
  // A press and release that changed nothing leaves nothing to undo, also
  // not an earlier drag.
  if (plotedit::IsPoint(k)) iochanged = Module1::od2[k] == tpy ? -1 : k;
  mDragging = -1;
  Lplot()->setMouseCursorShape(platform::Cursors::StandardPointer());
}

void Window2::Lplot_MouseMove(int x, int y) {
  const plotedit::Hover at = plotedit::PointerAt(curveimage::kEnlargedPlot, x, y, originalLoaded());
  StaticText1()->setText(at.readout);
  emit levelHovered(at.highlight);
}

void Window2::Lplot_MouseEnter() {}

void Window2::Lplot_MouseExit() {
  Lplot()->setMouseCursorShape(platform::Cursors::StandardPointer());
  // The scan keeps a highlight made from here.
  StaticText1()->setText(QString());
}

void Window2::curvedisp1_Action() { DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5)); }

void Window2::curvedisp2_Action() { DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5)); }

bool Window2::Event_KeyDown(const QString&) {
  // Ctrl counts when it is down now or was down for the key being handled.
  const bool command = platform::Keyboard::AsyncCommandKey() || commandAtKey_;
  if (command && platform::Keyboard::AsyncKeyDown(platform::Keyboard::Z) &&
      plotedit::IsPoint(iochanged)) {
    Module1::od2[iochanged] = tpy;
    iochanged = -1;
    DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5));
    emit curveEdited();
  }
  // The key goes on to whatever else handles it.
  return false;
}

void Window2::forgetUndo() { iochanged = -1; }
