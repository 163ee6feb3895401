#pragma once
// The curve image that both curve plots show: 256 x 256 pixels, the grid and
// frame, the corrected and the original curve sampled one dot per input
// level, and a small circle at every curve point. The main plot shows it
// unscaled, the enlarged editor at twice the size; the two differ only in
// where a point's circle starts.

#include <QColor>
#include <QPoint>
#include <cstdint>

#include "platform/base/picture.h"

namespace curveimage {

// Where the 5 x 5 square of a point's circle starts, for a point at image
// column or row v.
enum class CircleCorner {
  // v - 2.5 + 1 truncated toward zero: v - 2, but 0 for v = 1 and -1 for 0
  // (the main plot).
  Truncated,
  // v - 2 for every v (the enlarged editor).
  Shifted,
};

// Grid and frame, onto the image's own surface.
void DrawGrid(platform::Graphics& g);

// Rebuilds both spline tables from the curve arrays (the original curve's
// table sized like its inputs), then draws the chosen curves with their
// circles onto g, which already holds the grid: the corrected curve first,
// the original curve, in colour original, on top.
void DrawCurves(platform::Graphics& g, bool corrected, bool original, const QColor& originalColor,
                CircleCorner corner);

// How a plot shows the image on its canvas: from (5, 5) times scale, each
// level taking scale pixels each way (1 on the main plot, 2 on the enlarged
// editor), and where its image starts a point's circle. A canvas position
// (x, y) stands for input level x \ scale - 5 and output level
// 260 - y \ scale.
struct Plot {
  int scale;
  CircleCorner corner;
  int32_t InputAt(int x) const;
  int32_t OutputAt(int y) const;
  // The canvas position of the curve point (input, output).
  QPoint PointAt(int32_t input, int32_t output) const;
};
inline constexpr Plot kMainPlot{1, CircleCorner::Truncated};
inline constexpr Plot kEnlargedPlot{2, CircleCorner::Shifted};

// A new curve image for plot: pen 1 x 1, the grid (DrawGrid), then the
// chosen curves (DrawCurves).
platform::PicturePtr NewImage(Plot plot, bool corrected, bool original,
                              const QColor& originalColor);

// The whole image onto g, a plot's canvas surface, at the plot's scale.
void Show(platform::Graphics& g, const platform::Picture& image, Plot plot);

}  // namespace curveimage
