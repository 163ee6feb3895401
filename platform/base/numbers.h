#pragma once
// Number and text conversions with the semantics the program's arithmetic is
// written against: rounding halves away from zero, truncating integer
// division, and the shortest decimal text of a single. Number texts are the
// program's own, with a point for decimals, whatever the user's locale.

#include <locale.h>

#include <QString>
#include <cstdint>

namespace platform {

// Nearest integer, halves away from zero; saturates at the int32 range.
int32_t Round(double v);

// Real to 32-bit integer, truncating toward zero; saturates at the int32
// range and gives 0 for NaN.
int32_t ToInt32(double v);

// 32-bit integer division truncating toward zero. A zero divisor gives 0
// instead of trapping.
int32_t IntDiv(int32_t a, int32_t b);

// Plain decimal digits of an integer ("-12", "7").
QString Str(int32_t v);
// The shortest text that reads back as the same single: 49.8f -> "49.8",
// 100.0f -> "100", 0.58f -> "0.58". Infinity and NaN give "INF", "-INF", "NAN".
QString Str(float v);
// The same for a double.
QString Str(double v);

// Text to number the way the program reads user input: leading blanks
// skipped, the longest leading decimal number taken, 0 when there is none;
// beyond the double range an infinity (too large) or 0 (too small).
double CDbl(const QString& text);

// While it lives, the C library's number functions on this thread (strtod,
// printf's %f) read and write numbers with a point, whatever the user's
// locale: for texts that are the program's own.
class CNumberLocale {
 public:
  CNumberLocale();
  ~CNumberLocale();
  CNumberLocale(const CNumberLocale&) = delete;
  CNumberLocale& operator=(const CNumberLocale&) = delete;

 private:
  locale_t previous_;
};

// The first n bytes of the UTF-8 form of the text (never splitting a
// character).
QString LeftB(const QString& text, int n);

}  // namespace platform
