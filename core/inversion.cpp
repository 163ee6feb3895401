#include "core/inversion.h"

#include "core/splinemath.h"
#include "platform/base/numbers.h"

namespace core {

namespace {

// The percentage for a step other than 0 % and the first: the largest patch
// n (never 100) that printed no darker than t, plus the fraction of the way
// to patch n + 1, cut down to tenths (none when patch 100 printed no darker
// than patch 99). previous when no patch qualifies.
float PercentForStep(float t, const MeasuredTable& ds, float previous) {
  for (int n = 99; n >= 0; --n) {
    if (ds[n] <= t) {
      const float rise = ds[n + 1] - ds[n];
      // Only at n = 99 can the next patch print no darker than this one (a
      // noisy dark end). Read past it, it would run the step backwards; the
      // step takes patch 99, the darkest that qualifies.
      const double f = rise <= 0 ? 0.0 : static_cast<double>(t - ds[n]) / static_cast<double>(rise);
      const int32_t tenths = platform::IntDiv(platform::ToInt32(f * 100), 10);
      return static_cast<float>(n + tenths / 10.0);
    }
  }
  return previous;
}

// The 0 % step: the last patch of the run at the start of the table that
// printed no darker than patch 0.
float PercentForPaperWhite(const MeasuredTable& ds, float previous) {
  for (int j = 0; j <= 99; ++j) {
    if (ds[j] > ds[0]) return static_cast<float>(j - 1);
  }
  return previous;
}

}  // namespace

StepPercentages InvertMeasurement(const std::array<int32_t, 16>& pp, const MeasuredTable& ds) {
  StepPercentages cd{};
  float a = 0;
  for (int i = 0; i < 16; ++i) {
    const float t = static_cast<float>(pp[i]);
    if (i == 0) {
      a = 100;
    } else if (t != 0) {
      a = PercentForStep(t, ds, a);
    } else {
      a = PercentForPaperWhite(ds, a);
    }
    if (a < 0) a = 0;
    if (a > 100) a = 100;
    cd[i] = a;
  }
  return cd;
}

int32_t LevelOfPercent(float percent) {
  return 255 - platform::Round(static_cast<double>(percent) * 255 / 100);
}

int32_t CorrectedOutput(float percent, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                        const std::vector<double>& z) {
  return interpolate(static_cast<double>(LevelOfPercent(percent)), x, y, z);
}

StepLevels CorrectedOutputs(const StepPercentages& cd, const std::vector<int32_t>& x,
                            const std::vector<int32_t>& y, const std::vector<double>& z) {
  StepLevels od2{};
  for (int i = 0; i < 16; ++i) {
    od2[i] = CorrectedOutput(cd[i], x, y, z);
  }
  return od2;
}

}  // namespace core
