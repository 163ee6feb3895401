// Editing the corrected curve by dragging its points on the plot, and the
// readout and scan highlight that follow the pointer over it.

#include <QLabel>

#include "core/module1.h"
#include "core/splinemath.h"
#include "ui/plotedit.h"
#include "ui/spline.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"

bool Window1::plot_MouseDown(int x, int) {
  mDragging = plotedit::HitPoint(x - 5, Module1::id2);
  if (mDragging < 0) return false;
  const int32_t k = mDragging;
  // The pointer goes onto the point, so the drag starts from the point's
  // level rather than from the height of the press.
  const QPoint at = plot()->mapToGlobal(QPoint(Module1::id2[k] + 5, 255 - Module1::od2[k] + 5));
  platform::Pointer::MoveMouse(at.x(), at.y());
  plot()->setMouseCursorShape(platform::Cursors::ArrowNorthSouth());
  return true;
}

void Window1::plot_MouseDrag(int, int y) {
  const int32_t k = mDragging;
  if (k < 0 || size_t(k) >= Module1::id2.size() || size_t(k) >= Module1::od2.size()) return;
  const int32_t a = plotedit::Pct(Module1::id2[k]);
  const int32_t c = plotedit::Pct(260 - y);
  const auto b = loaded ? plotedit::OriginalPointPct(k, Module1::od) : std::nullopt;
  StaticText6()->setText(plotedit::Readout(a, b, c));

  // A point moves only vertically, and only within the gray levels.
  Module1::od2[k] = plotedit::ClampLevel(260 - y);
  // Redraws an open enlarged editor as well.
  DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
}

void Window1::plot_MouseUp(int, int) {
  mDragging = -1;
  plot()->setMouseCursorShape(platform::Cursors::StandardPointer());
}

void Window1::plot_MouseMove(int x, int y) {
  const int32_t a = plotedit::Pct(x - 5);
  const int32_t c = plotedit::Pct(260 - y);
  int32_t h = 0;
  QString readout = plotedit::Readout(a, std::nullopt, c);
  if (!readout.isEmpty()) {
    if (loaded) {
      const int32_t d = core::interpolate(x - 5, Module1::id, Module1::od, Module1::z);
      drawPlot(plot()->graphics(), platform::HSV(0, 0, 0.5));
      h = plotedit::Pct(d);
      readout = plotedit::Readout(a, h, c);
    } else {
      h = a;
    }
  }
  StaticText6()->setText(readout);
  if (page() >= Page::Results) DrawScreen1(h);
}

void Window1::plot_MouseEnter() {}

void Window1::plot_MouseExit() {
  plot()->setMouseCursorShape(platform::Cursors::StandardPointer());
  // The readout keeps its text; the scan loses its highlight.
  DrawScreen();
}
