#include "ui/plotedit.h"

#include "platform/base/numbers.h"

namespace plotedit {

namespace {
bool IsPct(int32_t p) { return p >= 0 && p <= 100; }
}  // namespace

int32_t Pct(double level) { return 100 - platform::Round(level * 100 / 255); }

int32_t HitPoint(int32_t level, const std::vector<int32_t>& inputs) {
  int32_t held = -1;
  // Every point is tried; the step levels lie 5 or more apart, so at most
  // one can match.
  for (size_t k = 0; k < inputs.size(); ++k) {
    const int64_t d = int64_t(level) - inputs[k];
    if (d * d < 5) held = int32_t(k);
  }
  return held;
}

int32_t ClampLevel(int32_t level) { return level > 255 ? 255 : level < 0 ? 0 : level; }

QString Readout(int32_t a, std::optional<int32_t> b, int32_t c) {
  if (!IsPct(a) || !IsPct(c)) return QString();
  QString in = "IN: " + platform::Str(a);
  if (b) in += "(" + platform::Str(*b) + ")";
  return in + "  OUT: " + platform::Str(c);
}

std::optional<int32_t> OriginalPointPct(int32_t k, const std::vector<int32_t>& outputs) {
  if (k < 0 || size_t(k) >= outputs.size()) return std::nullopt;
  return Pct(outputs[size_t(k)]);
}

}  // namespace plotedit
