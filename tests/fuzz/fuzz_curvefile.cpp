// libFuzzer target for the curve file reader: any bytes, either mode, must
// neither crash nor yield a curve from a refused file, and an accepted
// curve must be one the spline can take.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "core/curvefile.h"
#include "core/splinemath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool qtr : {false, true}) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const core::CurveFileCurve curve = core::ReadCurve(buffer, qtr);
    if (!curve.ok) {
      if (!curve.id.empty() || !curve.od.empty()) std::abort();
      continue;
    }
    if (curve.id.size() < 2 || curve.id.size() != curve.od.size()) std::abort();
    for (std::size_t k = 1; k < curve.id.size(); ++k) {
      if (curve.id[k] <= curve.id[k - 1]) std::abort();
    }
    // Never past the first curve.
    if (buffer.pos() != 6 + 4 * static_cast<qint64>(curve.id.size())) std::abort();
    std::vector<double> z;
    core::maketable(curve.id, curve.od, z);
    for (int32_t t = -10; t <= 265; t += 25) core::interpolate(t, curve.id, curve.od, z);
  }
  return 0;
}
