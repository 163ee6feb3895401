// Inverting the measured table at the 16 steps, and the corrected outputs
// through the original curve.
#include <QtTest>
#include <cmath>
#include <random>

#include "core/inversion.h"
#include "core/module1.h"
#include "core/splinemath.h"

using core::InvertMeasurement;
using core::kStepPercents;
using core::MeasuredTable;
using core::StepPercentages;

Q_DECLARE_METATYPE(MeasuredTable)
Q_DECLARE_METATYPE(StepPercentages)

namespace {
// Entry n = start + slope * n, rounded to one decimal, as singles.
MeasuredTable Rising(double start, double slope) {
  MeasuredTable ds;
  for (int n = 0; n <= 100; ++n) {
    ds[n] = static_cast<float>(std::round((start + slope * n) * 10) / 10);
  }
  return ds;
}

std::vector<int32_t> Steps() {
  return std::vector<int32_t>(std::begin(Module1::kStepLevels), std::end(Module1::kStepLevels));
}

QString Show(const StepPercentages& cd) {
  QStringList parts;
  for (float v : cd) parts << QString::number(v);
  return parts.join(", ");
}
}  // namespace

class TestInversion : public QObject {
  Q_OBJECT
 private slots:
  void evenlyRisingTable() {
    const MeasuredTable ds = Rising(3.0, 0.93);
    QCOMPARE(ds[61], 59.7f);
    QCOMPARE(ds[62], 60.7f);
    const StepPercentages cd = InvertMeasurement(kStepPercents, ds);
    // 98 % overshoots to 102.2 and is clamped; 2 % finds nothing and takes
    // over 5 %'s 2.1; 60 % gives 61.2 because 60 - 59.7 is just below 0.3 in
    // single precision.
    const StepPercentages expected = {100,   100,   98.9f, 93.5f, 82.7f, 72.0f, 61.2f, 50.5f,
                                      39.7f, 29.0f, 18.2f, 12.8f, 7.5f,  2.1f,  2.1f,  0};
    QVERIFY2(cd == expected, qPrintable(Show(cd)));

    const std::vector<int32_t> steps = Steps();
    std::vector<double> z;
    core::maketable(steps, steps, z);
    const core::StepLevels od2 = core::CorrectedOutputs(cd, steps, steps, z);
    const core::StepLevels od2Expected = {0,   0,   3,   17,  44,  71,  99,  126,
                                          154, 181, 209, 222, 236, 250, 250, 255};
    QCOMPARE(od2, od2Expected);
  }

  // Tables built to exercise one rule each; the step and its corrected value.
  void singleRules_data() {
    QTest::addColumn<MeasuredTable>("ds");
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("value");

    MeasuredTable flatStart = Rising(0, 1);
    for (int n = 0; n < 4; ++n) flatStart[n] = 2.0f;
    QTest::newRow("flat start: 0 % is its last entry") << flatStart << 15 << 3.0f;

    MeasuredTable lightStart = Rising(3.0, 0.93);
    lightStart[0] = 97.0f;  // above entries 1 .. 99
    QTest::newRow("entry 0 above the rest: 0 % keeps 2 %") << lightStart << 15 << 2.1f;

    QTest::newRow("step 0 is always 100") << Rising(0, 0.4) << 0 << 100.0f;

    // ds(n) = n: every step hits an entry exactly.
    QTest::newRow("exact hit gives n") << Rising(0, 1) << 4 << 80.0f;

    MeasuredTable flatEnd = Rising(0, 1);
    for (int n = 95; n <= 100; ++n) flatEnd[n] = 95.0f;
    QTest::newRow("zero divisor at 99 gives fraction 0") << flatEnd << 1 << 99.0f;

    // 50 % lies two thirds of the way from 48 (n = 16) to 51: 16.6, not 16.7.
    QTest::newRow("fraction cut to tenths") << Rising(0, 3) << 7 << 16.6f;
    MeasuredTable between = Rising(0, 1);
    between[50] = 49.0f;  // 50 % lies half way from 49.0 to 51.0
    between[51] = 51.0f;
    QTest::newRow("fraction between entries") << between << 7 << 50.5f;
  }
  void singleRules() {
    QFETCH(MeasuredTable, ds);
    QFETCH(int, step);
    QFETCH(float, value);
    const StepPercentages cd = InvertMeasurement(kStepPercents, ds);
    QVERIFY2(cd[step] == value, qPrintable(Show(cd)));
  }

  // A print whose darkest patch came out no darker than patch 99 (scanner
  // noise at the dark end): a step that stops at patch 99 takes 99.
  void darkEndThatDips_data() {
    QTest::addColumn<MeasuredTable>("ds");
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("value");

    MeasuredTable justLighter = Rising(3.0, 0.93);
    justLighter[100] = 95.0f;  // patch 99 printed at 95.1
    QTest::newRow("100 just lighter: 98 %") << justLighter << 1 << 99.0f;
    QTest::newRow("100 just lighter: 95 % as before") << justLighter << 2 << 98.9f;

    MeasuredTable muchLighter = Rising(0, 0.95);
    muchLighter[100] = 90.0f;  // patch 99 printed at 94.1
    QTest::newRow("100 far lighter: 98 %") << muchLighter << 1 << 99.0f;
    QTest::newRow("100 far lighter: 95 %") << muchLighter << 2 << 99.0f;

    MeasuredTable equalEnd = Rising(3.0, 0.93);
    equalEnd[100] = equalEnd[99];
    QTest::newRow("100 as dark as 99") << equalEnd << 1 << 99.0f;
  }
  void darkEndThatDips() {
    QFETCH(MeasuredTable, ds);
    QFETCH(int, step);
    QFETCH(float, value);
    const StepPercentages cd = InvertMeasurement(kStepPercents, ds);
    QVERIFY2(cd[step] == value, qPrintable(Show(cd)));
  }

  // Whatever the noise, the searched steps run one way: a lighter step never
  // gets a larger corrected percentage than the darker step before it, so
  // the corrected curve never bends back. (The 0 % step follows its own rule
  // at the paper-white end.)
  void noisyTablesGiveSteadySteps() {
    std::mt19937 random(20261217);
    std::normal_distribution<double> noise(0.0, 0.6);
    for (int table = 0; table < 400; ++table) {
      MeasuredTable ds;
      for (int n = 0; n <= 100; ++n) {
        const double clean = 4.0 + 0.9 * n;
        ds[n] = static_cast<float>(std::round((clean + noise(random)) * 10) / 10);
      }
      const StepPercentages cd = InvertMeasurement(kStepPercents, ds);
      for (int i = 1; i < 15; ++i) {
        QVERIFY2(cd[i] <= cd[i - 1],
                 qPrintable(QStringLiteral("table %1: %2").arg(table).arg(Show(cd))));
      }
    }
  }

  void levelOfPercent() {
    const struct {
      float p;
      int level;
    } cases[] = {{100, 0}, {0, 255}, {50, 127}, {61.2f, 99}, {2.1f, 250}, {98.9f, 3}};
    for (const auto& c : cases) QCOMPARE(core::LevelOfPercent(c.p), c.level);
  }

  void outputsGoThroughTheOriginalCurve() {
    const std::vector<int32_t> x = {0, 128, 255};
    const std::vector<int32_t> y = {0, 200, 255};
    std::vector<double> z;
    core::maketable(x, y, z);
    StepPercentages cd{};
    cd[0] = 100;                       // level 0
    cd[1] = 49.8f;                     // level 128
    cd[2] = 0;                         // level 255
    cd[3] = 100 - 200 * 100 / 255.0f;  // level 200
    const core::StepLevels od2 = core::CorrectedOutputs(cd, x, y, z);
    QCOMPARE(od2[0], 0);
    QCOMPARE(od2[1], 200);
    QCOMPARE(od2[2], 255);
    QCOMPARE(od2[3], 244);
  }
};

QTEST_APPLESS_MAIN(TestInversion)
#include "tst_inversion.moc"
