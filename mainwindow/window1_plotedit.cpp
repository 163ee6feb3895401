// Editing the corrected curve by dragging its points on the plot, and the
// readout and scan highlight that follow the pointer over it.

#include <QLabel>

#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "ui/curveimage.h"
#include "ui/plotedit.h"
#include "ui/spline.h"

bool Window1::plot_MouseDown(int x, int) {
  mDragging = plotedit::PressPoint(plot(), curveimage::kMainPlot, x);
  return mDragging >= 0;
}

void Window1::plot_MouseDrag(int, int y) {
  if (!plotedit::DragPoint(curveimage::kMainPlot, mDragging, y, loaded, StaticText6())) return;
  // Redraws an open enlarged editor as well.
  DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
}

void Window1::plot_MouseUp(int, int) {
  mDragging = -1;
  plot()->setMouseCursorShape(platform::Cursors::StandardPointer());
}

void Window1::plot_MouseMove(int x, int y) {
  // The value under the pointer comes from the spline table as it stood
  // before the plot is drawn anew.
  const plotedit::Hover at = plotedit::PointerAt(curveimage::kMainPlot, x, y, loaded);
  if (loaded && !at.readout.isEmpty()) drawPlot(plot()->graphics(), platform::HSV(0, 0, 0.5));
  StaticText6()->setText(at.readout);
  if (page() >= Page::Results) DrawScreen1(at.highlight);
}

void Window1::plot_MouseEnter() {}

void Window1::plot_MouseExit() {
  plot()->setMouseCursorShape(platform::Cursors::StandardPointer());
  // The readout keeps its text; the scan loses its highlight.
  DrawScreen();
}
