#pragma once
// What dragging a corrected-curve point on a curve plot computes, shared by
// the main plot and the enlarged editor: which point a press takes, the
// level a drag sets, and the IN/OUT readout in dot percentages.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace plotedit {

// Dot percentage of a gray level: 100 - Round(L * 100 / 255). Within 0..100
// exactly for the levels -1 to 256.
int32_t Pct(double level);

// The point of the curve whose input lies within 2 of level (the last such
// point in index order), or -1.
int32_t HitPoint(int32_t level, const std::vector<int32_t>& inputs);

// A dragged output level kept within 0..255.
int32_t ClampLevel(int32_t level);

// "IN: a  OUT: c", or "IN: a(b)  OUT: c" when b is given; empty when a or c
// lies outside 0..100.
QString Readout(int32_t a, std::optional<int32_t> b, int32_t c);

// The bracketed value of a drag readout while a curve file is loaded: the
// percentage of the original curve's point k, or none when that curve has
// no point k (a file of fewer than 16 points).
std::optional<int32_t> OriginalPointPct(int32_t k, const std::vector<int32_t>& outputs);

}  // namespace plotedit
