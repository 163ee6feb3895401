#pragma once
// The calculator's worked values: the typed percentage and the text shown.

#include <QtTest>

namespace testsupport {

// Adds the columns "typed" and "shown" and one row per worked value.
inline void AddWorkedGammaRows() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  const struct {
    const char* typed;
    const char* shown;
  } rows[] = {{"50", "Gamma = 1"},
              {"25", "Gamma = 0.5"},
              {"30", "Gamma = 0.58"},
              {"70", "Gamma = 1.94"},
              {"90", "Gamma = 6.58"},
              {"10", "Gamma = 0.3"},
              // ln 0 is minus infinity: the gamma is its limit, 0, not "-0".
              {"0", "Gamma = 0"}};
  for (const auto& r : rows)
    QTest::newRow(r.typed) << QString::fromUtf8(r.typed) << QString::fromUtf8(r.shown);
}

}  // namespace testsupport
