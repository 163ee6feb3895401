#include "platform/base/numbers.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

int32_t saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

template <typename T>
QString shortest(T v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  if (v == 0) return QStringLiteral("0");  // also for -0
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

}  // namespace

int32_t Round(double v) { return saturate(std::round(v)); }

int32_t ToInt32(double v) { return saturate(std::trunc(v)); }

int32_t IntDiv(int32_t a, int32_t b) {
  if (b == 0) return 0;
  // INT_MIN / -1 overflows; the true quotient saturates.
  if (a == std::numeric_limits<int32_t>::min() && b == -1)
    return std::numeric_limits<int32_t>::max();
  return a / b;
}

QString Str(int32_t v) { return QString::number(v); }
QString Str(float v) { return shortest(v); }
QString Str(double v) { return shortest(v); }

double CDbl(const QString& text) {
  // Not strtod: it takes its decimal point from the C library's locale, which
  // the application object sets from the user's, so under a comma locale
  // "99.5" would read as 99. from_chars always reads a point; the number's
  // extent, a plus sign and the limits beyond the double range are settled
  // here.
  const QByteArray s = text.trimmed().toLatin1();
  const char* const p = s.constData();
  const int n = s.size();
  const auto isDigit = [&](int k) { return k < n && p[k] >= '0' && p[k] <= '9'; };
  int i = 0;
  const bool negative = i < n && p[i] == '-';
  if (i < n && (p[i] == '+' || p[i] == '-')) ++i;
  const int signEnd = i;
  // Where the first significant digit sits against the point: the value's
  // order of magnitude, before the exponent.
  int order = 0;
  bool significant = false;
  int mantissaDigits = 0;
  for (; isDigit(i); ++i, ++mantissaDigits) {
    if (p[i] != '0') significant = true;
    if (significant) ++order;
  }
  if (i < n && p[i] == '.') {
    ++i;
    for (; isDigit(i); ++i, ++mantissaDigits) {
      if (p[i] != '0') significant = true;
      if (!significant) --order;
    }
  }
  if (mantissaDigits == 0) return 0;
  int end = i;
  int exponent = 0;
  if (i < n && (p[i] == 'e' || p[i] == 'E')) {
    int j = i + 1;
    const bool negativeExponent = j < n && p[j] == '-';
    if (j < n && (p[j] == '+' || p[j] == '-')) ++j;
    const int expStart = j;
    // Far beyond any double's range; more digits change nothing.
    for (; isDigit(j); ++j) exponent = std::min(exponent * 10 + (p[j] - '0'), 1000000);
    if (j > expStart) end = j;
    if (negativeExponent) exponent = -exponent;
  }
  double value = 0;
  // from_chars takes a minus sign but no plus sign.
  const char* const first = negative ? p : p + signEnd;
  if (std::from_chars(first, p + end, value).ec == std::errc::result_out_of_range) {
    // Beyond the range, as strtod gives it: an infinity when too large, a
    // zero when too small, with the number's sign.
    value = order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  }
  return value;
}

QString LeftB(const QString& text, int n) {
  const QByteArray utf8 = text.toUtf8();
  if (n >= utf8.size()) return text;
  if (n <= 0) return QString();
  int cut = n;
  // Step back over continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return QString::fromUtf8(utf8.constData(), cut);
}

}  // namespace platform
