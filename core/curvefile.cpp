#include "core/curvefile.h"

#include <QByteArray>
#include <QDataStream>
#include <algorithm>
#include <limits>

namespace core {

namespace {

constexpr int kMaxPoints = std::numeric_limits<qint16>::max();

CurveFileCurve Refuse(const char* why) {
  CurveFileCurve result;
  result.error = QString::fromLatin1(why);
  return result;
}

// The format's levels are 8-bit: a spline that overshoots (a steep original
// curve does) would otherwise put values into the file that no curves
// reader takes. Only the file is limited; the curve in memory stays.
constexpr int32_t kMinLevel = 0;
constexpr int32_t kMaxLevel = 255;

int32_t ToLevel(int32_t v) { return std::clamp(v, kMinLevel, kMaxLevel); }

void AppendField(QByteArray& out, int32_t v) {
  const auto field = static_cast<quint16>(static_cast<qint16>(v));
  out.append(static_cast<char>(field >> 8));
  out.append(static_cast<char>(field & 0xff));
}

}  // namespace

CurveFileCurve ReadCurve(QIODevice& device, bool qtrMode) {
  QDataStream in(&device);
  in.setByteOrder(QDataStream::BigEndian);

  qint16 version = 0;
  in >> version;
  if (in.status() != QDataStream::Ok) return Refuse("the file is too short for a curve file");
  if (version != 1 && version != 4) return Refuse("not a version 1 or 4 curve file");

  qint16 curveCount = 0;
  qint16 points = 0;
  in >> curveCount >> points;
  if (in.status() != QDataStream::Ok) return Refuse("the file is too short for a curve file");
  if (points < 2) return Refuse("the first curve has fewer than two points");

  // The points are read in full before anything is decided, so a short file
  // is refused as a whole.
  std::vector<qint16> stored(2 * static_cast<std::size_t>(points));
  for (qint16& v : stored) in >> v;
  if (in.status() != QDataStream::Ok) return Refuse("the file ends inside the first curve");

  const bool inverted = qtrMode && version == 1;
  const std::size_t n = static_cast<std::size_t>(points);
  CurveFileCurve result;
  result.id.resize(n);
  result.od.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    const int32_t output = stored[2 * j];
    const int32_t input = stored[2 * j + 1];
    if (inverted) {
      result.od[n - 1 - j] = 255 - output;
      result.id[n - 1 - j] = 255 - input;
    } else {
      result.od[j] = output;
      result.id[j] = input;
    }
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (result.id[k] <= result.id[k - 1]) {
      return Refuse("the inputs of the first curve do not strictly increase");
    }
  }
  result.ok = true;
  return result;
}

bool WriteCurve(QIODevice& device, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                bool qtrMode) {
  if (x.size() != y.size() || x.size() > static_cast<std::size_t>(kMaxPoints)) return false;
  const int n = static_cast<int>(x.size());

  QByteArray bytes;
  bytes.reserve(6 + 4 * n);
  AppendField(bytes, 1);
  AppendField(bytes, 1);
  AppendField(bytes, n);
  if (qtrMode) {
    for (int i = n - 1; i >= 0; --i) {
      AppendField(bytes, 255 - ToLevel(y[i]));
      AppendField(bytes, 255 - ToLevel(x[i]));
    }
  } else {
    for (int i = 0; i < n; ++i) {
      AppendField(bytes, ToLevel(y[i]));
      AppendField(bytes, ToLevel(x[i]));
    }
  }
  // One write whose count is checked: a device that takes fewer bytes (a
  // full disk) is a failed write, whatever a stream would report.
  return device.write(bytes) == bytes.size();
}

QString DefaultFileName(const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  return QStringLiteral("untitled ") + QString::number(d.year()) + QString::number(d.month()) +
         QString::number(d.day()) + QString::number(t.hour()) + QString::number(t.minute()) +
         QString::number(t.second());
}

}  // namespace core
