#pragma once
// Photoshop curves files (.acv): every field a signed 16-bit big-endian
// integer; version, curve count, then per curve its point count and the
// points as (output, input) pairs. Only the first curve is ever read.
//
// "QTR mode" stores the inverted curve: points in reverse order, every value
// v as 255 - v, so the stored inputs still ascend. Version 4 files are always
// read plain.

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <vector>

namespace core {

struct CurveFileCurve {
  bool ok = false;
  // Why the file was refused (for diagnostics; the user sees the fixed
  // message of the load command).
  QString error;
  // The points in the order they are kept: inputs strictly increasing.
  std::vector<int32_t> id;
  std::vector<int32_t> od;
};

// Reads the first curve. Refused (ok false, id and od empty), before anything
// is taken over: a version other than 1 and 4, a point count below 2, a file
// too short for its point count, inputs that do not strictly increase in the
// order they are kept. Values are otherwise taken as stored (no clamping).
// Nothing after the first curve's points is read.
CurveFileCurve ReadCurve(QIODevice& device, bool qtrMode);

// Writes a version 1 file holding one curve with the points (x(k), y(k)):
// plain, or inverted with qtrMode. Values are brought into the levels
// 0 .. 255 before they are written (and, inverted, before 255 - v is taken).
// False when the arrays differ in length, hold more points than a file can,
// or the device does not take every byte; the caller discards what a failed
// write left.
bool WriteCurve(QIODevice& device, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                bool qtrMode);

// "untitled " followed by year, month, day, hour, minute and second without
// leading zeros or separators: 5 March 2011 09:07:02 gives
// "untitled 201135972".
QString DefaultFileName(const QDateTime& now);

}  // namespace core
