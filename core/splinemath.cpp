#include "core/splinemath.h"

#include <algorithm>
#include <cmath>

#include "platform/base/numbers.h"

namespace core {

namespace {

// Differences of curve entries are exact integers. Taking them in 64 bits
// gives the same value as 32-bit arithmetic for every real curve and cannot
// overflow for arbitrary ones.
double Diff(int32_t a, int32_t b) { return static_cast<double>(int64_t{a} - int64_t{b}); }

bool StrictlyIncreasing(const std::vector<int32_t>& x) {
  for (std::size_t i = 1; i < x.size(); ++i) {
    if (x[i] <= x[i - 1]) return false;
  }
  return true;
}

double TableAt(const std::vector<double>& z, std::size_t i) { return i < z.size() ? z[i] : 0.0; }

}  // namespace

void maketable(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
               std::vector<double>& z) {
  const std::size_t count = x.size();
  z.assign(count, 0.0);
  if (count < 3 || y.size() < count || !StrictlyIncreasing(x)) return;

  const std::size_t n = count - 1;
  std::vector<double> h(n + 1, 0.0);
  std::vector<double> d(n + 1, 0.0);

  for (std::size_t i = 0; i < n; ++i) {
    h[i] = Diff(x[i + 1], x[i]);
    d[i + 1] = Diff(y[i + 1], y[i]) / h[i];
  }

  // Forward elimination: d turns from slopes into pivots one entry behind
  // the reduced right-hand sides in z.
  z[1] = (d[2] - d[1]) - h[0] * z[0];
  d[1] = 2 * Diff(x[2], x[0]);
  for (std::size_t i = 1; i + 2 <= n; ++i) {
    const double t = h[i] / d[i];
    z[i + 1] = (d[i + 2] - d[i + 1]) - z[i] * t;
    d[i + 1] = 2 * Diff(x[i + 2], x[i]) - h[i] * t;
  }
  z[n - 1] = z[n - 1] - h[n - 1] * z[n];

  for (std::size_t i = n - 1; i >= 1; --i) {
    z[i] = (z[i] - h[i] * z[i + 1]) / d[i];
  }
}

int32_t interpolate(double t, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                    const std::vector<double>& z) {
  const std::size_t count = std::min(x.size(), y.size());
  if (count == 0) return 0;
  if (count == 1) return y[0];
  const std::size_t n = count - 1;

  // The midpoint rounds down; rounding up would never let the search end.
  std::size_t lo = 0;
  std::size_t hi = n;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (static_cast<double>(x[mid]) < t) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo > 0) --lo;
  const std::size_t i = lo;

  const double h = Diff(x[i + 1], x[i]);
  if (h == 0) return y[i];
  const double e = t - static_cast<double>(x[i]);
  const double zi = TableAt(z, i);
  const double zi1 = TableAt(z, i + 1);

  const double r =
      ((((zi1 - zi) * e) / h + 3 * zi) * e + (Diff(y[i + 1], y[i]) / h - (2 * zi + zi1) * h)) * e +
      static_cast<double>(y[i]);
  if (std::isnan(r)) return 0;
  return platform::Round(r);
}

}  // namespace core
