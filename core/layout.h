#pragma once
// Places the 101 measuring points (patch centres) of the step chart from the
// three reference points the user clicked, and checks them.
//
// Reference point 1 (index 0) fixes the grid's position, point 3 (index 2)
// the column pitch (its x lies 5 pitches right of point 1), point 2 (index 1)
// the row pitch (its y lies 10 pitches below point 1). A point is set when
// both of its coordinates are above 0.

#include <QString>
#include <array>
#include <cstdint>

namespace core {

constexpr int kMeasuringPoints = 101;

struct MeasuringLayout {
  // The first reference point (1..3) that is not set, or 0 when all are.
  // When it is not 0 nothing was laid out: px, py, dsx and dsy are zeros and
  // must not replace the window's current points.
  int unsetPoint = 0;
  // The check failed: points out of order, or a measuring point off the scan.
  bool tenout = false;
  int32_t px = 0;
  int32_t py = 0;
  // Measuring point k (the patch of nominal k %) in scan pixels. Written
  // whenever all three points are set, even when the check failed.
  std::array<int32_t, kMeasuringPoints> dsx{};
  std::array<int32_t, kMeasuringPoints> dsy{};

  bool laidOut() const { return unsetPoint == 0; }
};

// The check and layout behind the "完了" button. scanWidth and scanHeight
// bound the layout; a point on x = width or y = height is on the scan.
MeasuringLayout LayOutMeasuringPoints(const std::array<int32_t, 3>& basex,
                                      const std::array<int32_t, 3>& basey, int scanWidth,
                                      int scanHeight);

// Message texts (UTF-8). For the first reference point not set the message
// is its number followed by kUnsetPointSuffix (UnsetPointMessage).
inline constexpr char kUnsetPointSuffix[] = "点が選択されていません";
// Shown when the points are out of order or a measuring point is off the scan.
inline constexpr char kPositionMessage[] =
    "基準点の位置が間違っているようです。もう一度確認してください。";

QString UnsetPointMessage(int point);

}  // namespace core
