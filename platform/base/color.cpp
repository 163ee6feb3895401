/*
 * Turns the drawing code's colour specifications into QColor values: RGB clamps each integer
 * channel to 0..255, HSV converts clamped hue, saturation and value through the six-sector hue
 * formula, and ColorValue reads brightness back as the largest channel.
 */
#include "platform/base/color.h"

#include <algorithm>
#include <cmath>

#include "platform/base/numbers.h"

namespace platform {

namespace {
// NaN gives 0, so a bad input still yields a valid channel.
double clamp01(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
int channel(double v) { return Round(clamp01(v) * 255.0); }
}  // namespace

QColor RGB(int r, int g, int b) {
  return QColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

QColor HSV(double h, double s, double v) {
  h = clamp01(h);
  s = clamp01(s);
  v = clamp01(v);
  if (s == 0) return QColor(channel(v), channel(v), channel(v));
  // A hue of exactly 1 wraps to 0. For h = 0.5, hh is 3.0, sector 3 and f 0, so q equals v and the
  // colour is (p, v, v).
  const double hh = (h >= 1.0 ? 0.0 : h) * 6.0;
  const int sector = static_cast<int>(hh);
  const double f = hh - sector;
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // Red, green and blue of each sixth of the hue circle; h < 1, so sector
  // is 0 .. 5.
  const double sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const double* rgb = sectors[std::clamp(sector, 0, 5)];
  const double r = rgb[0], g = rgb[1], b = rgb[2];
  return QColor(channel(r), channel(g), channel(b));
}

double ColorValue(const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) / 255.0; }

}  // namespace platform
