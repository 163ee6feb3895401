// The curve plot: the curve image p1 with its grid, both curves sampled one
// dot per input level, and the circles at the curve points.

#include <QCheckBox>

#include "core/curveplot.h"
#include "core/module1.h"
#include "mainwindow/spline.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"

namespace {

void DrawDots(platform::Graphics& g, const std::vector<core::PlotDot>& dots) {
  for (const core::PlotDot& d : dots) g.FillRect(d.column, d.row, 1, 1);
}

// The 5 x 5 circles centred on the points (x(k), y(k)).
void DrawCircles(platform::Graphics& g, const std::vector<int32_t>& x,
                 const std::vector<int32_t>& y) {
  const size_t n = std::min(x.size(), y.size());
  for (size_t k = 0; k < n; ++k)
    g.DrawOval(core::PlotCorner(x[k]), core::PlotCorner(255.0 - y[k]), 5, 5);
}

}  // namespace

void Window1::DrawCurve(platform::Graphics& g, const QColor& c) {
  p1 = std::make_shared<platform::Picture>(256, 256, platform::Screen::Depth());
  platform::Graphics& pg = p1->graphics();
  pg.PenWidth = 1;
  pg.PenHeight = 1;
  DrawGrid(pg);

  Module1::z.resize(Module1::id.size());
  spline::maketable(Module1::id, Module1::od, Module1::z);
  spline::maketable(Module1::id2, Module1::od2, Module1::z2);

  pg.ForeColor = platform::RGB(255, 100, 100);
  if (curvedisp2()->isChecked()) {
    DrawDots(pg, core::SampleCurve(Module1::id2, Module1::od2, Module1::z2, 0));
    DrawCircles(pg, Module1::id2, Module1::od2);
  }
  if (curvedisp1()->isChecked() && !Module1::id.empty()) {
    pg.ForeColor = c;
    DrawDots(pg, core::SampleCurve(Module1::id, Module1::od, Module1::z, Module1::id.front()));
    DrawCircles(pg, Module1::id, Module1::od);
  }

  g.DrawPicture(*p1, 5, 5, 256, 256, 0, 0, p1->Width(), p1->Height());
  // Shown at once, not only at the next paint request.
  plot()->update();
}

void Window1::DrawGrid(platform::Graphics& g) {
  g.ForeColor = platform::HSV(0, 0, 0.9);
  // Vertical lines at the step levels as inputs; the horizontal ones at the
  // same numbers counted as rows from the top.
  for (size_t i = 1; i < Module1::id2.size() && i <= 15; ++i) {
    const int v = Module1::id2[i];
    g.DrawLine(0, v, 255, v);
    g.DrawLine(v, 0, v, 255);
  }
  g.ForeColor = platform::HSV(0, 0, 0);
  g.DrawRect(0, 0, 255, 255);
}

void Window1::plot_Paint(platform::Graphics& g) {
  if (!p1) return;
  g.DrawPicture(*p1, 5, 5, 256, 256, 0, 0, p1->Width(), p1->Height());
}

void Window1::curvedisp1_Action() { DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5)); }

void Window1::curvedisp2_Action() { DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5)); }
