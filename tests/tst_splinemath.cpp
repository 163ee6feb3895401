// The natural cubic spline: exact tables and values, and harmless results
// for curves that break its preconditions.
#include <QtTest>
#include <cmath>
#include <limits>

#include "core/module1.h"
#include "core/splinemath.h"
#include "tests/support/examplecurves.h"

using core::interpolate;
using core::maketable;
using Ints = std::vector<int32_t>;
using Doubles = std::vector<double>;

// Registering the vector types lets QTest::addColumn and QFETCH carry whole curves and tables as
// row data.
Q_DECLARE_METATYPE(Ints)
Q_DECLARE_METATYPE(Doubles)

namespace {
using testsupport::kFiveX;
using testsupport::kFiveY;
using testsupport::kSteps;
using testsupport::kThreeX;
using testsupport::kThreeY;

// A 30-point curve with uneven spacing and a bend.
void ThirtyPoints(Ints& x, Ints& y) {
  // Clearing first lets a caller pass vectors that already hold points; both always end with
  // exactly 30 entries.
  x.clear();
  y.clear();
  int at = 0;
  for (int k = 0; k < 30; ++k) {
    x.push_back(at);
    // Outputs follow 255 * (at / 300)^0.6 rounded to the nearest integer, a rising curve that
    // bends, so the spline has real curvature to fit.
    y.push_back(static_cast<int32_t>(std::lround(255 * std::pow(at / 300.0, 0.6))));
    // Gaps are 5 plus (k * 7) % 13, so they run from 5 to 17 and inputs strictly rise: the first
    // four are 0, 5, 17 and 23.
    at += 5 + (k * 7) % 13;
  }
}
}  // namespace

// Tests maketable, which fills a per-point table for a curve, and interpolate, which reads the
// curve with that table at a real t and returns an int.
class TestSplineMath : public QObject {
  Q_OBJECT
 private slots:
  void tables_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    QTest::addColumn<Doubles>("z");
    // On a straight line the table is all zeros, one entry for each of the 16 points.
    QTest::newRow("identity") << kSteps << kSteps << Doubles(16, 0.0);
    QTest::newRow("three points") << kThreeX << kThreeY << Doubles{0, -0.0022145669291338582, 0};
    QTest::newRow("five points") << kFiveX << kFiveY
                                 << Doubles{0, 0.0022467061133330654, 0.0007788005466677385,
                                            -0.0029205020500040193, 0};
  }
  void tables() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    QFETCH(Doubles, z);
    Doubles table;
    maketable(x, y, table);
    // Sizes are compared first so the loop below never reads past either vector.
    QCOMPARE(table.size(), z.size());
    for (std::size_t k = 0; k < z.size(); ++k) {
      // Bit for bit: the table is computed in a fixed order of operations.
      QVERIFY2(table[k] == z[k], qPrintable(QString("z(%1) = %2, expected %3")
                                                .arg(k)
                                                .arg(table[k], 0, 'g', 17)
                                                .arg(z[k], 0, 'g', 17)));
    }
  }

  void values_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("value");
    // Each case refers to a shared example curve instead of copying it.
    const struct {
      const Ints& x;
      const Ints& y;
      const char* name;
      double t;
      int value;
    } cases[] = {
        {kSteps, kSteps, "identity below the range", -10, -10},
        {kSteps, kSteps, "identity above the range", 300, 300},
        {kThreeX, kThreeY, "three at 32", 32, 59},
        {kThreeX, kThreeY, "three at 64", 64, 114},
        {kThreeX, kThreeY, "three at 128", 128, 200},
        {kThreeX, kThreeY, "three at 200", 200, 244},
        {kThreeX, kThreeY, "three at 255", 255, 255},
        {kThreeX, kThreeY, "three extended below", -10, -18},
        {kThreeX, kThreeY, "three extended above", 300, 263},
        {kFiveX, kFiveY, "five at 32", 32, 17},
        {kFiveX, kFiveY, "five at 64", 64, 40},
        {kFiveX, kFiveY, "five at 100", 100, 81},
        {kFiveX, kFiveY, "five at 160", 160, 168},
        {kFiveX, kFiveY, "five at 230", 230, 241},
    };
    for (const auto& c : cases) {
      QTest::newRow(c.name) << c.x << c.y << c.t << c.value;
    }
  }
  void values() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    QFETCH(double, t);
    QFETCH(int, value);
    Doubles z;
    // The table is built from the same curve it is read with, as interpolate expects.
    maketable(x, y, z);
    QCOMPARE(interpolate(t, x, y, z), value);
  }

  void identityGivesEveryLevelBack() {
    Doubles z;
    maketable(kSteps, kSteps, z);
    // Every integer from -10 to 300, inside and outside the range, must come back unchanged.
    for (int t = -10; t <= 300; ++t) QCOMPARE(interpolate(t, kSteps, kSteps, z), t);
  }

  void everyPointGivesItsOutput_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    Ints x30, y30;
    ThirtyPoints(x30, y30);
    QTest::newRow("identity") << kSteps << kSteps;
    QTest::newRow("three") << kThreeX << kThreeY;
    QTest::newRow("five") << kFiveX << kFiveY;
    QTest::newRow("thirty") << x30 << y30;
  }
  void everyPointGivesItsOutput() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    Doubles z;
    maketable(x, y, z);
    // The spline passes through each of its points exactly, even on the uneven 30-point curve.
    for (std::size_t k = 0; k < x.size(); ++k) QCOMPARE(interpolate(x[k], x, y, z), y[k]);
  }

  void thirtyPointsSolveTheWholeSystem() {
    Ints x, y;
    ThirtyPoints(x, y);
    // Starting from sixteen sevens shows the table is resized to the curve and overwritten, not
    // kept or appended to.
    Doubles z(16, 7.0);  // a table of another length is replaced in full
    maketable(x, y, z);
    QCOMPARE(z.size(), x.size());
    // Both end entries are zero, the natural end condition.
    QCOMPARE(z.front(), 0.0);
    QCOMPARE(z.back(), 0.0);
    // Every inner row of the tridiagonal system holds.
    for (std::size_t k = 1; k + 1 < x.size(); ++k) {
      const double h0 = x[k] - x[k - 1];
      const double h1 = x[k + 1] - x[k];
      // x[k + 1] - x[k - 1] equals h0 + h1, the diagonal weight of the row; the absolute tolerance
      // of 1e-12 suits table entries of about 1e-3.
      const double lhs = h0 * z[k - 1] + 2.0 * (x[k + 1] - x[k - 1]) * z[k] + h1 * z[k + 1];
      const double rhs = (y[k + 1] - y[k]) / h1 - (y[k] - y[k - 1]) / h0;
      QVERIFY2(std::abs(lhs - rhs) < 1e-12, qPrintable(QString("row %1").arg(k)));
    }
  }

  void tableTakesTheLengthOfTheCurve() {
    Doubles z;
    maketable(kSteps, kSteps, z);
    QCOMPARE(z.size(), std::size_t{16});
    // Reusing the 16-entry table for five points shrinks it to five and fills in the five-point
    // values.
    maketable(kFiveX, kFiveY, z);
    QCOMPARE(z.size(), std::size_t{5});
    QCOMPARE(z[1], 0.0022467061133330654);
  }

  // Curves that break the preconditions: an orderly table, no reads or writes
  // outside the arrays (the sanitizer build checks that), and these values.
  void brokenCurves_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("value");
    // With no points the result is 0; one point gives its output, 90, at any t.
    QTest::newRow("no points") << Ints{} << Ints{} << 10.0 << 0;
    QTest::newRow("one point") << Ints{40} << Ints{90} << 10.0 << 90;
    // Two points give the line through them: slope (40 - 20) / (20 - 10) = 2, so t = 15 gives 30
    // and t = 30 continues to 60.
    QTest::newRow("two points are a line") << Ints{10, 20} << Ints{20, 40} << 15.0 << 30;
    QTest::newRow("two points extended") << Ints{10, 20} << Ints{20, 40} << 30.0 << 60;
    // Slope -1 from 255, so t = 100 gives 155.
    QTest::newRow("two points full range") << Ints{0, 255} << Ints{255, 0} << 100.0 << 155;
    // Only two outputs exist, so the line through (0, 0) and (100, 50) is used and t = 150 gives
    // 75.
    QTest::newRow("y shorter than x") << Ints{0, 100, 200} << Ints{0, 50} << 150.0 << 75;
    QTest::newRow("no y at all") << Ints{0, 100, 200} << Ints{} << 150.0 << 0;
    QTest::newRow("equal inputs") << Ints{0, 128, 128, 255} << Ints{0, 100, 200, 255} << 200.0
                                  << 231;
    // A zero-width gap gives the first output, 1.
    QTest::newRow("zero-width segment") << Ints{5, 5} << Ints{1, 9} << 10.0 << 1;
    QTest::newRow("falling inputs")
        << Ints{0, 200, 100, 255} << Ints{0, 50, 100, 255} << 250.0 << 250;
    // A NaN position gives 0.
    QTest::newRow("not a number") << kThreeX << kThreeY << std::numeric_limits<double>::quiet_NaN()
                                  << 0;
    QTest::newRow("extreme values")
        << Ints{std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max()}
        << Ints{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()}
        << -2147483648.0 << std::numeric_limits<int32_t>::max();
  }
  void brokenCurves() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    QFETCH(double, t);
    QFETCH(int, value);
    // Three nines make any stale entry that survives maketable visible.
    Doubles z(3, 9.0);
    maketable(x, y, z);
    QCOMPARE(z.size(), x.size());
    // These are the spline's preconditions: three or more points, an output for every input, and
    // strictly rising inputs. "equal inputs" fails adjacent_find and "falling inputs" fails
    // is_sorted.
    const bool solvable = x.size() >= 3 && y.size() >= x.size() &&
                          std::is_sorted(x.begin(), x.end()) &&
                          std::adjacent_find(x.begin(), x.end()) == x.end();
    if (!solvable) {
      // A curve that cannot be solved must leave every table entry at zero.
      for (double v : z) QCOMPARE(v, 0.0);
    }
    QCOMPARE(interpolate(t, x, y, z), value);
  }

  // Missing entries count as zero, so the curve reads as straight segments between its points
  // instead of reading past the table's end.
  void tableShorterThanCurveCountsAsZeros() {
    // A stale table of another curve is never read past its end.
    QCOMPARE(interpolate(64, kThreeX, kThreeY, Doubles{}), 100);
    QCOMPARE(interpolate(192, kThreeX, kThreeY, Doubles{0.0}), 228);
  }
};

// Only numbers are tested here, so no application object is needed.
QTEST_APPLESS_MAIN(TestSplineMath)
#include "tst_splinemath.moc"
