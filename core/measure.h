#pragma once
// Measures the darkness of the 101 patches of a chart scan.

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

#include "core/layout.h"

namespace core {

using MeasuredTable = std::array<float, kMeasuringPoints>;

// The sample size of a row of the sample-size menu (" 3x3" .. "15x15"): the
// number in its first two bytes, truncated.
int SampleSize(const QString& menuRowText);

// For every measuring point, the mean darkness (1 - brightness, brightness =
// the largest of red, green and blue over 255) of the a x a pixels centred on
// it, in percent, truncated to one decimal. Pixels outside the scan take the
// value of the nearest edge pixel; a null scan measures 0 everywhere. a is
// the sample size (3 .. 15; values outside are brought into that range).
// With stretch, the table is then rescaled so that entry 0 becomes 0 and
// entry 100 becomes 100 (entries in between are not clamped); when both ends
// measured the same it is left unstretched.
MeasuredTable MeasurePatches(const QImage& scan, const std::array<int32_t, kMeasuringPoints>& dsx,
                             const std::array<int32_t, kMeasuringPoints>& dsy, int a, bool stretch);

// The end stretch alone, applied to a measured table.
MeasuredTable StretchEnds(MeasuredTable ds);

}  // namespace core
