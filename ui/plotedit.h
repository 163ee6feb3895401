#pragma once
// What dragging a corrected-curve point on a curve plot computes, shared by
// the main plot and the enlarged editor: which point a press takes, the
// level a drag sets, and the IN/OUT readout in dot percentages. The pieces
// at the end are what both plots' mouse handlers do alike; each window
// keeps its own handlers for what differs (what is redrawn, the editor's
// undo, where the scan highlight goes).

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/curveimage.h"

class QLabel;
class spline;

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

// --- on a plot, of the curves in Module1 ------------------------------------

// Whether k names a point of the corrected curve.
bool IsPoint(int32_t k);

// A press at canvas column x of plot, the row playing no part: the point of
// the corrected curve now held, or -1. On a hit the pointer goes onto the
// point, so that the drag starts from the point's level rather than from the
// height of the press, and the plot's cursor becomes north-south.
int32_t PressPoint(spline* plot, curveimage::Plot scale, int x);

// A drag of the held point k to canvas row y: the readout onto readout (the
// original curve's point k bracketed while loaded), and the point's new
// output level; a point moves only vertically, and only within the gray
// levels. False, changing nothing, when k is no point.
bool DragPoint(curveimage::Plot scale, int32_t k, int y, bool loaded, QLabel* readout);

// What the pointer at canvas position (x, y) shows: the readout, and the dot
// percentage the scan highlights. While loaded that is the original curve's
// value at the pointer's input, bracketed in the readout; otherwise the
// input. Outside the levels: an empty readout and 0.
struct Hover {
  QString readout;
  int32_t highlight = 0;
};
Hover PointerAt(curveimage::Plot scale, int x, int y, bool loaded);

}  // namespace plotedit
