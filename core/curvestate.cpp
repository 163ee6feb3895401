/*
 * Resets the two global curves, the original (Module1::id, od, table z) and the corrected (id2,
 * od2, table z2), to the identity over the step levels in id2. It rebuilds their spline tables
 * through maketable and derives od2 from the original curve through interpolate. Sampling and
 * correction read z, so the original table must be rebuilt after its points change and before
 * them.
 */
#include "core/curvestate.h"

#include <iterator>

#include "core/inversion.h"
#include "core/module1.h"
#include "core/splinemath.h"

namespace core {

namespace {
constexpr int kSteps = static_cast<int>(std::size(Module1::kStepLevels));
}  // namespace

void ResetOriginalCurve() {
  Module1::id.resize(kSteps);
  Module1::od.resize(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    // id2 is read without resizing, so it must already hold kSteps entries.
    Module1::od[i] = Module1::id2[i];
    Module1::id[i] = Module1::id2[i];
  }
  RebuildOriginalTable();
}

void ResetCorrectedCurve() {
  Module1::od2.resize(kSteps);  // already 16 unless the arrays were never created
  for (int i = 0; i < kSteps; ++i) Module1::od2[i] = Module1::id2[i];
}

void RebuildOriginalTable() { maketable(Module1::id, Module1::od, Module1::z); }

void RebuildCorrectedTable() { maketable(Module1::id2, Module1::od2, Module1::z2); }

void RebuildTables() {
  RebuildOriginalTable();
  RebuildCorrectedTable();
}

void SampleOriginalAtStepLevels() {
  Module1::od2.resize(kSteps);
  for (int i = 0; i < kSteps; ++i)
    Module1::od2[i] = interpolate(Module1::id2[i], Module1::id, Module1::od, Module1::z);
}

void CorrectFromStepPercents(const std::function<void(int step)>& afterStep) {
  Module1::cd.resize(kSteps);
  Module1::od2.resize(kSteps);
  for (int i = 0; i < kSteps; ++i) {
    Module1::od2[i] = CorrectedOutput(Module1::cd[i], Module1::id, Module1::od, Module1::z);
    if (afterStep) afterStep(i);
  }
}

}  // namespace core
