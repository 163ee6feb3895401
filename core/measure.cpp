#include "core/measure.h"

#include <QColor>
#include <algorithm>

#include "platform/base/color.h"
#include "platform/base/numbers.h"

namespace core {

int SampleSize(const QString& menuRowText) {
  return platform::ToInt32(platform::CDbl(platform::LeftB(menuRowText, 2)));
}

// Takes the table by value and returns the rescaled copy; the caller's table is left as it was.
MeasuredTable StretchEnds(MeasuredTable ds) {
  const float span = ds[100] - ds[0];
  // Equal ends leave nothing to stretch to; the plain measurement stays.
  if (span == 0) return ds;
  const double h = 100 / static_cast<double>(span);
  // h maps the end span onto 0 .. 100 in tenths. With ds[0] = 10 and ds[100] = 60, h is 2 and an
  // entry of 35 becomes 50.0.
  for (int i = 1; i <= 99; ++i) {
    const float fromStart = ds[i] - ds[0];
    ds[i] = static_cast<float>(platform::Round(static_cast<double>(fromStart) * h * 10) / 10.0);
  }
  // Written only after the loop, because every middle entry is measured from the old ds[0].
  ds[0] = 0;
  ds[100] = 100;
  return ds;
}

MeasuredTable MeasurePatches(const QImage& scan, const std::array<int32_t, kMeasuringPoints>& dsx,
                             const std::array<int32_t, kMeasuringPoints>& dsy, int a,
                             bool stretch) {
  MeasuredTable ds{};
  if (scan.isNull()) return ds;
  a = std::clamp(a, 3, 15);
  // With a = 5, c is 2: columns and rows x - 2 .. x + 2, 25 pixels in all.
  const int c = platform::IntDiv(a, 2);
  const int lastX = scan.width() - 1;
  const int lastY = scan.height() - 1;

  for (int i = 0; i < kMeasuringPoints; ++i) {
    double sum = 0;
    // Columns outside, rows inside: the order the sum is formed in.
    for (int64_t x = int64_t{dsx[i]} - c; x <= int64_t{dsx[i]} + c; ++x) {
      // The coordinates are 64-bit, so a saturated point plus or minus c cannot overflow before it
      // is clamped.
      const int px = static_cast<int>(std::clamp<int64_t>(x, 0, lastX));
      for (int64_t y = int64_t{dsy[i]} - c; y <= int64_t{dsy[i]} + c; ++y) {
        const int py = static_cast<int>(std::clamp<int64_t>(y, 0, lastY));
        sum = sum + (1 - platform::ColorValue(QColor::fromRgb(scan.pixel(px, py))));
      }
    }
    const double m = sum / static_cast<double>(a * a);
    // m = 0.4231 gives 423 tenths, which is stored as 42.3.
    ds[i] = static_cast<float>(platform::ToInt32(m * 1000) / 10.0);
  }
  return stretch ? StretchEnds(ds) : ds;
}

}  // namespace core
