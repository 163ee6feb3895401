#pragma once
// Reads the measured table backwards at the 16 steps: for each step's
// nominal percentage, the nominal patch percentage (one decimal) whose patch
// printed at it. The corrected curve's output at a step is the original curve
// at the gray level of that percentage.

#include <array>
#include <cstdint>
#include <vector>

#include "core/measure.h"

namespace core {

using StepPercentages = std::array<float, 16>;
using StepLevels = std::array<int32_t, 16>;

// The 16 nominal step percentages, in step order.
inline constexpr std::array<int32_t, 16> kStepPercents = {100, 98, 95, 90, 80, 70, 60, 50,
                                                          40,  30, 20, 15, 10, 5,  2,  0};

// The corrected dot percentage of every step (Module1::cd), 0 .. 100. A step
// whose search finds nothing takes over the previous step's value.
StepPercentages InvertMeasurement(const std::array<int32_t, 16>& pp, const MeasuredTable& ds);

// Gray level of a dot percentage: 255 - Round(p * 255 / 100).
int32_t LevelOfPercent(float percent);

// The corrected curve's output at one step: the original curve (x, y, with
// its current spline table z) at the gray level of the step's percentage.
// Not clamped.
int32_t CorrectedOutput(float percent, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                        const std::vector<double>& z);

// The corrected curve's outputs (Module1::od2): CorrectedOutput of every step.
// The program goes step by step (it redraws between steps); the tests take
// all steps at once.
StepLevels CorrectedOutputs(const StepPercentages& cd, const std::vector<int32_t>& x,
                            const std::vector<int32_t>& y, const std::vector<double>& z);

}  // namespace core
