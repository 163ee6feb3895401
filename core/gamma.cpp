#include "core/gamma.h"

#include <cmath>
#include <limits>

#include "platform/base/numbers.h"

namespace core {

namespace {

// Whether CDbl finds a number at the start of the text, by the rules it
// reads with: blanks, an optional sign, then a digit or a point and a digit.
bool HasLeadingNumber(const QString& text) {
  const QByteArray s = text.trimmed().toLatin1();
  int i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i < s.size() && s[i] == '.') ++i;
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

}  // namespace

GammaResult CalculateGamma(const QString& typed) {
  GammaResult result;
  if (!HasLeadingNumber(typed)) return result;
  const double read = platform::CDbl(typed);
  // A number too large for a double reads as infinity, whose text ("INF")
  // would read back as 0 and pass as a typed 0.
  if (!std::isfinite(read)) return result;
  // The number is written as text and read back, then taken as a single
  // fraction; the shown gammas depend on exactly these steps.
  const double fraction = platform::CDbl(platform::Str(read)) / 100;
  // Beyond the single range the conversion is undefined; such a number is
  // far outside 0 .. 100 anyway.
  if (std::fabs(fraction) > std::numeric_limits<float>::max()) return result;
  const float f = static_cast<float>(fraction);
  if (static_cast<double>(f) < 0 || static_cast<double>(f) > 1) return result;
  if (f == 1) {
    result.kind = GammaResult::NoFiniteGamma;
    return result;
  }
  const float c = 0.5f;
  // ln 0 is minus infinity, so a typed 0 gives a gamma of 0, the limit as
  // p goes to 0. Below 1 the quotient stays within Round's range (at most
  // about 1.2e9 for the largest single below 1).
  const double scaled = 100 * std::log(static_cast<double>(c)) / std::log(static_cast<double>(f));
  result.kind = GammaResult::Value;
  result.value = static_cast<float>(platform::Round(scaled) / 100.0);
  return result;
}

QString GammaText(const GammaResult& result) {
  if (result.kind == GammaResult::NoFiniteGamma)
    return QStringLiteral("100% ではガンマ値は求まりません");
  return QStringLiteral("Gamma = ") + platform::Str(result.value);
}

}  // namespace core
