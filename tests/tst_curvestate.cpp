// The shared operations on the curve arrays: resets, table rebuilds, and the
// corrected curve from the original one, at the step levels or through the
// step percentages.
#include <QtTest>

#include "core/curvestate.h"
#include "core/module1.h"
#include "tests/support/examplecurves.h"

using Ints = std::vector<int32_t>;
using Floats = std::vector<float>;

Q_DECLARE_METATYPE(Ints)
Q_DECLARE_METATYPE(Floats)

namespace {
using testsupport::kFiveX;
using testsupport::kFiveY;
using testsupport::kSteps;
using testsupport::kThreeX;
using testsupport::kThreeY;

// The step percentages that an evenly rising measured table (3.0 + 0.93 n)
// inverts into.
const Floats kRisingPercents = {100,   100,   98.9f, 93.5f, 82.7f, 72.0f, 61.2f, 50.5f,
                                39.7f, 29.0f, 18.2f, 12.8f, 7.5f,  2.1f,  2.1f,  0};
// Those percentages through the identity: their gray levels.
const Ints kRisingLevels = {0, 0, 3, 17, 44, 71, 99, 126, 154, 181, 209, 222, 236, 250, 250, 255};

// The arrays as the main window leaves them once it has opened.
void Fresh() {
  Module1::Create();
  Module1::id2 = kSteps;
}

// An original curve as a curve file leaves it: its points and a table of
// another length, not yet rebuilt.
void LoadOriginal(const Ints& x, const Ints& y) {
  Module1::id = x;
  Module1::od = y;
  Module1::z.assign(16, 1.0);
}

QString Show(const Ints& v) {
  QStringList parts;
  for (int32_t e : v) parts << QString::number(e);
  return parts.join(", ");
}
}  // namespace

class TestCurveState : public QObject {
  Q_OBJECT
 private slots:
  void init() { Fresh(); }

  void resetsGiveTheIdentityThroughTheStepLevels() {
    LoadOriginal(kFiveX, kFiveY);
    Module1::od2.assign(16, 77);
    Module1::cd = kRisingPercents;

    core::ResetOriginalCurve();
    QCOMPARE(Module1::id, kSteps);
    QCOMPARE(Module1::od, kSteps);
    // Rebuilt for the 16 points, not left at the loaded curve's table.
    QCOMPARE(Module1::z, std::vector<double>(16, 0.0));
    // The corrected curve and the step percentages are the caller's.
    QCOMPARE(Module1::od2, Ints(16, 77));
    QCOMPARE(Module1::cd, kRisingPercents);

    core::ResetCorrectedCurve();
    QCOMPARE(Module1::od2, kSteps);
    QCOMPARE(Module1::id, kSteps);
  }

  // Each rebuild touches its own table only; a table ends as long as its curve.
  void rebuildTables_data() {
    QTest::addColumn<int>("which");  // 0 original, 1 corrected, 2 both
    QTest::addColumn<bool>("original");
    QTest::addColumn<bool>("corrected");
    QTest::newRow("original") << 0 << true << false;
    QTest::newRow("corrected") << 1 << false << true;
    QTest::newRow("both") << 2 << true << true;
  }
  void rebuildTables() {
    QFETCH(int, which);
    QFETCH(bool, original);
    QFETCH(bool, corrected);
    LoadOriginal(kThreeX, kThreeY);
    Module1::od2 = kSteps;
    Module1::z2.assign(3, 1.0);
    const std::vector<double> staleZ = Module1::z;
    const std::vector<double> staleZ2 = Module1::z2;

    if (which == 0) core::RebuildOriginalTable();
    if (which == 1) core::RebuildCorrectedTable();
    if (which == 2) core::RebuildTables();

    const std::vector<double> threePoints = {0, -0.0022145669291338582, 0};
    QVERIFY(Module1::z == (original ? threePoints : staleZ));
    QVERIFY(Module1::z2 == (corrected ? std::vector<double>(16, 0.0) : staleZ2));
  }

  // Loading an original curve before any measurement: the corrected curve is
  // the loaded curve at the 16 step levels, whatever its number of points.
  void sampleOriginalAtStepLevels_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    QTest::addColumn<Ints>("od2");
    QTest::newRow("identity") << kSteps << kSteps << kSteps;
    Ints negative;
    for (int32_t level : kSteps) negative.push_back(255 - level);
    // Three points on one line: the spline is that line.
    QTest::newRow("three points, a negative") << kThreeX << Ints{255, 127, 0} << negative;
    QTest::newRow("three points") << kThreeX << kThreeY
                                  << Ints{0,   9,   24,  48,  90,  133, 171, 200,
                                          221, 235, 245, 248, 251, 253, 254, 255};
    QTest::newRow("five points") << kFiveX << kFiveY
                                 << Ints{0,   2,   6,   13,  28,  52,  84,  120,
                                         158, 192, 223, 232, 242, 249, 252, 255};
  }
  void sampleOriginalAtStepLevels() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    QFETCH(Ints, od2);
    LoadOriginal(x, y);
    core::RebuildOriginalTable();
    QCOMPARE(Module1::z.size(), x.size());
    core::SampleOriginalAtStepLevels();
    QVERIFY2(Module1::od2 == od2, qPrintable(Show(Module1::od2)));
    // The original curve is read, not changed.
    QCOMPARE(Module1::id, x);
    QCOMPARE(Module1::od, y);
  }

  // The corrected curve through the original curve at the gray level of each
  // step percentage.
  void correctFromStepPercents_data() {
    QTest::addColumn<Ints>("x");
    QTest::addColumn<Ints>("y");
    QTest::addColumn<Floats>("cd");
    QTest::addColumn<Ints>("od2");
    QTest::newRow("identity") << kSteps << kSteps << kRisingPercents << kRisingLevels;
    QTest::newRow("three points") << kThreeX << kThreeY << kRisingPercents
                                  << Ints{0,   0,   6,   31,  80,  125, 166, 198,
                                          222, 237, 246, 249, 252, 254, 254, 255};
    // Not clamped: the line goes on beyond 255 and below 0.
    Floats ends(16, 0.0f);  // level 255
    ends[0] = 100;          // level 0
    Ints beyond(16, 410);
    beyond[0] = -100;
    QTest::newRow("steep line") << kThreeX << Ints{-100, 156, 410} << ends << beyond;
  }
  void correctFromStepPercents() {
    QFETCH(Ints, x);
    QFETCH(Ints, y);
    QFETCH(Floats, cd);
    QFETCH(Ints, od2);
    LoadOriginal(x, y);
    Module1::cd = cd;
    core::RebuildOriginalTable();
    core::CorrectFromStepPercents();
    QVERIFY2(Module1::od2 == od2, qPrintable(Show(Module1::od2)));
    QCOMPARE(Module1::cd, cd);
  }

  // After a short curve file, resetting the original curve and correcting
  // again gives what the identity gives: the table is the identity's. The
  // curve bends hard, so a table left over from it shows in the results.
  void correctAfterResettingALoadedCurve() {
    LoadOriginal(Ints{0, 5, 255}, Ints{0, 250, 255});
    core::RebuildOriginalTable();
    Module1::cd = kRisingPercents;
    core::ResetOriginalCurve();
    core::CorrectFromStepPercents();
    QVERIFY2(Module1::od2 == kRisingLevels, qPrintable(Show(Module1::od2)));
  }

  // The plot is redrawn after every step: each call sees its own step and
  // the steps before it done, and the later steps still as they were.
  void afterStepRunsOncePerStepInOrder() {
    Module1::id = kSteps;
    Module1::od = kSteps;
    Module1::cd = kRisingPercents;
    Module1::od2.assign(16, -1);
    core::RebuildOriginalTable();

    QList<int> steps;
    QList<Ints> seen;
    core::CorrectFromStepPercents([&](int step) {
      steps << step;
      seen << Module1::od2;
    });

    QCOMPARE(steps.size(), 16);
    for (int i = 0; i < 16; ++i) {
      QCOMPARE(steps[i], i);
      Ints expected(16, -1);
      std::copy_n(kRisingLevels.begin(), i + 1, expected.begin());
      QVERIFY2(seen[i] == expected, qPrintable(QString("step %1: %2").arg(i).arg(Show(seen[i]))));
    }
    QCOMPARE(Module1::od2, kRisingLevels);
  }
};

QTEST_APPLESS_MAIN(TestCurveState)
#include "tst_curvestate.moc"
