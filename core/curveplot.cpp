/*
 * Samples a spline curve into the dots a 256 x 256 curve image shows, and places the circle
 * marking a point, without drawing anything.
 */
#include "core/curveplot.h"

#include "core/splinemath.h"
#include "platform/base/numbers.h"

namespace core {

int32_t PlotCorner(double v) { return platform::ToInt32(v - 2.5 + 1); }

std::vector<PlotDot> SampleCurve(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                                 const std::vector<double>& z, int32_t start) {
  std::vector<PlotDot> dots;
  if (x.empty()) return dots;
  // Widened: inputs read from a file may span more than an int32 difference.
  const int64_t span = int64_t(x.back()) - int64_t(x.front());
  // Walks span + 1 inputs from start: x from 10 to 200 with start 10 gives inputs 10 .. 200.
  for (int64_t i = 0; i <= span; ++i) {
    const int64_t t = int64_t(start) + i;
    if (t < 0 || t > 255) continue;
    // The interpolated value is truncated toward zero before the flip, so a value of 100.7 gives
    // row 155.
    const int64_t row = 255 - int64_t(interpolate(double(t), x, y, z));
    if (row < 0 || row > 255) continue;
    dots.push_back({int32_t(t), int32_t(row)});
  }
  return dots;
}

}  // namespace core
