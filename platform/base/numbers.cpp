/*
 * Rounding and truncation share one saturating step, Str formats through std::to_chars, and CDbl
 * picks out the leading decimal number itself before handing it to strtod under the point-using
 * locale that CNumberLocale switches in.
 */
#include "platform/base/numbers.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// Made once and shared by every thread; if newlocale fails it is 0 and CNumberLocale leaves the
// thread's locale alone.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// Values at or beyond either bound give that bound, so the cast below only sees values inside the
// int32 range.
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

// std::round takes halves away from zero: 2.5 gives 3, -2.5 gives -3.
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

// The accepted shape is an optional sign, digits, an optional point with digits, and an exponent
// only when it has digits: "12e" reads 12, "1.5e3x" 1500, ".5" 0.5, and "-", "." or "inf" 0.
double CDbl(const QString& text) {
  const QByteArray s = text.trimmed().toLatin1();
  int i = 0;
  const int n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  const int digitsStart = i;
  while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
  int mantissaDigits = i - digitsStart;
  if (i < n && s[i] == '.') {
    ++i;
    const int fracStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
    mantissaDigits += i - fracStart;
  }
  if (mantissaDigits == 0) return 0;
  int end = i;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    int j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    const int expStart = j;
    while (j < n && s[j] >= '0' && s[j] <= '9') ++j;
    if (j > expStart) end = j;
  }
  const QByteArray number = s.left(end);
  // strtod takes its decimal point from the C library's locale, which the
  // application object sets from the user's.
  const CNumberLocale point;
  return std::strtod(number.constData(), nullptr);
}

// uselocale returns the thread's previous locale, which the destructor puts back.
CNumberLocale::CNumberLocale() : previous_(CLocale() ? uselocale(CLocale()) : locale_t(0)) {}

CNumberLocale::~CNumberLocale() {
  if (previous_) uselocale(previous_);
}

QString LeftB(const QString& text, int n) {
  const QByteArray utf8 = text.toUtf8();
  if (n >= utf8.size()) return text;
  if (n <= 0) return QString();
  // For "aé" (bytes 61 C3 A9) and n = 2, byte 2 is a continuation byte, so cut falls to 1 and the
  // result is "a".
  int cut = n;
  // Step back over continuation bytes so no character is split.
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  return QString::fromUtf8(utf8.constData(), cut);
}

}  // namespace platform
