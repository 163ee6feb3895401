#pragma once
// The gamma calculator's arithmetic: for a typed dot percentage p, the gamma
// g with (p / 100) ^ g = 0.5, rounded to two decimals. The steps run in the
// precisions the calculator has always used (the fraction and the result are
// singles), so that the shown values stay the same to the last digit.

#include <QString>

namespace core {

struct GammaResult {
  enum Kind {
    // No number, or one outside 0 .. 100: the entry is refused.
    Refused,
    // value holds the gamma (0 for a typed 0).
    Value,
    // A typed 100: 1 raised to any power stays 1, so no gamma exists.
    NoFiniteGamma,
  };
  Kind kind = Refused;
  float value = 0;
};

// The gamma of the percentage typed as text. The text is read the way every
// typed number is (platform::CDbl: the leading number, trailing text
// ignored); a text with no leading number is refused, as is a number that
// does not fit a double.
GammaResult CalculateGamma(const QString& typed);

// The text that shows an accepted result: "Gamma = " and the gamma, or a
// notice that no gamma exists. Not for a refused entry.
QString GammaText(const GammaResult& result);

}  // namespace core
