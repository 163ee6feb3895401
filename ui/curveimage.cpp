/*
 * Draws a 256 x 256 picture of the step curves and maps between that picture, scaled on screen,
 * and curve values. NewImage sets a one-pixel pen, draws the grey grid and black frame, then the
 * corrected curve in red, plus the original curve in the given colour if asked. Each curve is
 * sampled points drawn as single pixels, with a 5 x 5 circle at each stored level. Plot converts
 * widget coordinates to inputs and outputs and back, and Show draws the picture scaled to fit
 * those coordinates.
 */
#include "ui/curveimage.h"

#include "core/curveplot.h"
#include "core/curvestate.h"
#include "core/module1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"
#include "platform/desktop.h"

namespace curveimage {

namespace {

void DrawDots(platform::Graphics& g, const std::vector<core::PlotDot>& dots) {
  for (const core::PlotDot& d : dots) g.FillRect(d.column, d.row, 1, 1);
}

// v is a whole number; doubles keep levels read from a file from overflowing.
int32_t Corner(double v, CircleCorner rule) {
  // Truncated defers to core::PlotCorner; otherwise the corner is v - 2, so the 5-pixel oval is
  // centred on v, e.g. v = 100 gives corner 98.
  return rule == CircleCorner::Truncated ? core::PlotCorner(v) : platform::ToInt32(v - 2);
}

// The circles around the points (x(k), 255 - y(k)) of the image.
void DrawCircles(platform::Graphics& g, const std::vector<int32_t>& x,
                 const std::vector<int32_t>& y, CircleCorner rule) {
  // Only pairs present in both vectors are drawn; the longer vector's extra tail is ignored.
  const size_t n = std::min(x.size(), y.size());
  for (size_t k = 0; k < n; ++k) g.DrawOval(Corner(x[k], rule), Corner(255.0 - y[k], rule), 5, 5);
}

}  // namespace

void DrawGrid(platform::Graphics& g) {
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

void DrawCurves(platform::Graphics& g, bool corrected, bool original, const QColor& originalColor,
                CircleCorner corner) {
  core::RebuildTables();

  g.ForeColor = platform::RGB(255, 100, 100);
  if (corrected) {
    DrawDots(g, core::SampleCurve(Module1::id2, Module1::od2, Module1::z2, 0));
    DrawCircles(g, Module1::id2, Module1::od2, corner);
  }
  // The emptiness check also guards id.front(), which needs at least one element.
  if (original && !Module1::id.empty()) {
    g.ForeColor = originalColor;
    DrawDots(g, core::SampleCurve(Module1::id, Module1::od, Module1::z, Module1::id.front()));
    DrawCircles(g, Module1::id, Module1::od, corner);
  }
}

platform::PicturePtr NewImage(Plot plot, bool corrected, bool original,
                              const QColor& originalColor) {
  auto image = std::make_shared<platform::Picture>(256, 256, platform::Screen::Depth());
  platform::Graphics& g = image->graphics();
  g.PenWidth = 1;
  g.PenHeight = 1;
  DrawGrid(g);
  DrawCurves(g, corrected, original, originalColor, plot.corner);
  return image;
}

// With scale 2, x = 30 gives 15 - 5 = 10, and PointAt(10, ...) maps back to x = 30; the 5 is the
// margin Show leaves.
int32_t Plot::InputAt(int x) const { return platform::IntDiv(x, scale) - 5; }

// With scale 2, y = 10 gives 260 - 5 = 255, the picture's top row.
int32_t Plot::OutputAt(int y) const { return 260 - platform::IntDiv(y, scale); }

QPoint Plot::PointAt(int32_t input, int32_t output) const {
  return QPoint(scale * (input + 5), scale * (260 - output));
}

void Show(platform::Graphics& g, const platform::Picture& image, Plot plot) {
  const int s = plot.scale;
  // The picture is stretched to a square 256 * s wide, offset by the same 5 * s margin that Plot's
  // mappings subtract.
  g.DrawPicture(image, 5 * s, 5 * s, 256 * s, 256 * s, 0, 0, image.Width(), image.Height());
}

}  // namespace curveimage
