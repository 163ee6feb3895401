#include "core/layout.h"

#include <algorithm>
#include <limits>

#include "platform/base/numbers.h"

namespace core {

namespace {

// The chart's rows, numbered serpentine: each row starts at firstColumn and
// walks one column per point in direction step.
struct Row {
  int count;
  int firstColumn;
  int step;
};
constexpr Row kRows[13] = {
    {3, 0, -1},   {5, -2, +1}, {8, 2, -1},   {10, -4, +1}, {10, 4, -1}, {10, -4, +1}, {10, 4, -1},
    {10, -4, +1}, {10, 4, -1}, {10, -4, +1}, {7, 4, -1},   {5, -2, +1}, {3, 2, -1},
};

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

MeasuringLayout LayOutMeasuringPoints(const std::array<int32_t, 3>& basex,
                                      const std::array<int32_t, 3>& basey, int scanWidth,
                                      int scanHeight) {
  MeasuringLayout out;
  for (int i = 0; i < 3; ++i) {
    if (!(basex[i] > 0 && basey[i] > 0)) {
      out.unsetPoint = i + 1;
      break;
    }
  }
  // The order is judged whether or not every point is set.
  out.tenout = basex[2] < basex[0] || basey[1] < basey[0] || basey[2] < basey[0];
  if (out.unsetPoint != 0) return out;

  // Set points are positive, so these differences cannot overflow.
  out.px = platform::IntDiv(basex[2] - basex[0], 5);
  out.py = platform::IntDiv(basey[1] - basey[0], 10);
  const int64_t x0 = int64_t{basex[0]} + 2 * int64_t{out.px} + platform::IntDiv(out.px, 2);
  const int64_t y0 = int64_t{basey[0]} - out.py - platform::IntDiv(out.py, 2);

  bool offScan = false;
  int k = 0;
  for (int r = 0; r < 13; ++r) {
    const Row& row = kRows[r];
    for (int j = 0; j < row.count; ++j, ++k) {
      const int column = row.firstColumn + j * row.step;
      const int64_t x = x0 + int64_t{column} * out.px;
      const int64_t y = y0 + int64_t{r} * out.py;
      out.dsx[k] = Saturate(x);
      out.dsy[k] = Saturate(y);
      if (x < 0 || x > scanWidth || y < 0 || y > scanHeight) offScan = true;
    }
  }
  if (offScan) out.tenout = true;
  return out;
}

QString UnsetPointMessage(int point) {
  return platform::Str(point) + QString::fromUtf8(kUnsetPointSuffix);
}

}  // namespace core
