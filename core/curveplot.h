#pragma once
// What the curve plots draw, computed without any drawing: the sampled dots
// of a curve and the corner of the circle marking a curve point. A curve
// image is 256 x 256; column c stands for input level c and row r for output
// level 255 - r.

#include <cstdint>
#include <vector>

namespace core {

struct PlotDot {
  int32_t column;
  int32_t row;
};

// Corner (column or row) of the 5 x 5 square whose inscribed circle marks a
// point at position v: v - 2.5 + 1 truncated toward zero, so v - 2 for v >= 2,
// 0 for 1 and -1 for 0.
int32_t PlotCorner(double v);

// The curve (x, y) with spline table z sampled once per input level: the
// inputs start, start + 1, ..., start + (x.back() - x.front()), each giving
// the dot at (input, 255 - value). Nothing is clamped; dots that fall outside
// the image are left out, as drawing would cut them off.
std::vector<PlotDot> SampleCurve(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                                 const std::vector<double>& z, int32_t start);

}  // namespace core
