#pragma once
// The operations on the global curve arrays (core/module1.h) that the
// windows' handlers share: resetting a curve, rebuilding the spline tables
// and deriving the corrected curve from the original one. Every handler that
// changes a curve goes through these, so the arithmetic (and its order,
// which the results depend on to the last bit) stands in one place.
//
// The corrected curve's inputs Module1::id2 must hold the step levels.

#include <functional>

namespace core {

// The original curve becomes the identity through the step levels (16
// points, id = od = id2) and its spline table is rebuilt.
void ResetOriginalCurve();

// The corrected curve becomes the identity: od2 = id2.
void ResetCorrectedCurve();

// The spline table of the original curve (Module1::z), of the corrected curve
// (Module1::z2), or of both, rebuilt from the curves' current points. Each
// table ends with as many entries as its curve has points.
void RebuildOriginalTable();
void RebuildCorrectedTable();
void RebuildTables();

// The corrected curve becomes the original curve sampled at the step levels
// (the corrected curve of a freshly loaded original curve before any
// measurement). The original curve's table must be current.
void SampleOriginalAtStepLevels();

// The corrected curve becomes the step percentages Module1::cd seen through
// the original curve: od2(i) = the original curve at the gray level of cd(i),
// not clamped. The original curve's table must be current. Steps run in
// order 0 .. 15; afterStep, when given, runs after each step with its index,
// once od2 holds that step's new value and the later steps still hold their
// old ones.
void CorrectFromStepPercents(const std::function<void(int step)>& afterStep = {});

}  // namespace core
