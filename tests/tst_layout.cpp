// The check of the three reference points and the serpentine layout of the
// 101 measuring points.
#include <QtTest>

#include "core/layout.h"

using core::LayOutMeasuringPoints;
using Triple = std::array<int32_t, 3>;

// Checks the pure layout computation: the pitches taken from the three reference points, the
// serpentine positions of the 101 points, and when the layout is judged misplaced (tenout) or
// refused because a point is unset.
class TestLayout : public QObject {
  Q_OBJECT
 private slots:
  void workedLayout() {
    // The expected pitches match (200 - 100) / 5 = 20 across and (400 - 60) / 10 = 34 down.
    const auto l = LayOutMeasuringPoints({100, 105, 200}, {60, 400, 62}, 500, 600);
    QCOMPARE(l.unsetPoint, 0);
    QVERIFY(!l.tenout);
    QCOMPARE(l.px, 20);
    QCOMPARE(l.py, 34);
    // Row ends spot-check the serpentine: row 0 runs left from 150 to 110, row 1 runs right from
    // 110 to 190, and so on, so each row starts under the previous row's end.
    const struct {
      int k, x, y;
    } points[] = {{0, 150, 9},    {2, 110, 9},    {3, 110, 43},   {7, 190, 43},
                  {8, 190, 77},   {15, 50, 77},   {16, 70, 111},  {25, 250, 111},
                  {26, 230, 145}, {85, 250, 315}, {86, 230, 349}, {92, 110, 349},
                  {93, 110, 383}, {97, 190, 383}, {98, 190, 417}, {100, 150, 417}};
    for (const auto& p : points) {
      QVERIFY2(
          l.dsx[p.k] == p.x && l.dsy[p.k] == p.y,
          qPrintable(QString("point %1 at (%2, %3)").arg(p.k).arg(l.dsx[p.k]).arg(l.dsy[p.k])));
    }
    // Neighbours within a row are one pitch apart; rows are one pitch apart.
    QSet<QPair<int, int>> seen;
    // Every point must sit on the grid anchored at point 0's (150, 9), and the set size proves no
    // two points coincide.
    for (int k = 0; k < 101; ++k) {
      QCOMPARE((l.dsx[k] - 150) % 20, 0);
      QCOMPARE((l.dsy[k] - 9) % 34, 0);
      seen.insert({l.dsx[k], l.dsy[k]});
    }
    QCOMPARE(seen.size(), 101);
  }

  void oddPitchPutsPointZeroOffTheScan() {
    // The pitches match truncation: (211 - 103) / 5 = 21.6 gives 21 and (389 - 47) / 10 = 34.2
    // gives 34. Row 0 then lands at y = -4, above the scan, so the layout is rejected.
    const auto l = LayOutMeasuringPoints({103, 50, 211}, {47, 389, 49}, 500, 600);
    QCOMPARE(l.unsetPoint, 0);
    QCOMPARE(l.px, 21);
    QCOMPARE(l.py, 34);
    QCOMPARE(l.dsx[0], 155);
    QCOMPARE(l.dsy[0], -4);
    QVERIFY(l.tenout);
  }

  // unset is the 1-based index of the first reference point with a coordinate at or below zero.
  // Its tenout value is the order check's verdict on those same points.
  void unsetPoints_data() {
    QTest::addColumn<Triple>("basex");
    QTest::addColumn<Triple>("basey");
    QTest::addColumn<int>("unset");
    QTest::addColumn<bool>("tenout");
    QTest::newRow("none set") << Triple{0, 0, 0} << Triple{0, 0, 0} << 1 << false;
    QTest::newRow("point 2 never clicked") << Triple{100, 0, 200} << Triple{60, 0, 62} << 2 << true;
    QTest::newRow("point 3 with y = 0") << Triple{100, 105, 200} << Triple{60, 400, 0} << 3 << true;
    QTest::newRow("negative x") << Triple{-5, 105, 200} << Triple{60, 400, 62} << 1 << false;
  }
  void unsetPoints() {
    QFETCH(Triple, basex);
    QFETCH(Triple, basey);
    QFETCH(int, unset);
    QFETCH(bool, tenout);
    const auto l = LayOutMeasuringPoints(basex, basey, 500, 600);
    QCOMPARE(l.unsetPoint, unset);
    QVERIFY(!l.laidOut());
    QCOMPARE(l.tenout, tenout);  // the order is judged all the same
    // Point 50 keeps its default 0, so no positions were written for an unset point.
    QCOMPARE(l.dsx[50], 0);
  }

  void unsetMessageNamesThePoint() {
    QCOMPARE(core::UnsetPointMessage(2), QString::fromUtf8("2点が選択されていません"));
    QCOMPARE(QString::fromUtf8(core::kPositionMessage),
             QString::fromUtf8("基準点の位置が間違っているようです。もう一度確認してください。"));
  }

  // Point 3 may be level with point 1 but not above it. The bounds are inclusive: a point exactly
  // on the width passes, one pixel beyond fails.
  void orderAndBounds_data() {
    QTest::addColumn<Triple>("basex");
    QTest::addColumn<Triple>("basey");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tenout");
    QTest::newRow("in order") << Triple{100, 105, 200} << Triple{60, 400, 62} << 500 << false;
    QTest::newRow("point 3 one pixel above point 1")
        << Triple{100, 105, 200} << Triple{60, 400, 59} << 500 << true;
    QTest::newRow("point 3 level with point 1")
        << Triple{100, 105, 200} << Triple{60, 400, 60} << 500 << false;
    QTest::newRow("point 2 above point 1")
        << Triple{100, 105, 200} << Triple{400, 60, 402} << 500 << true;
    QTest::newRow("point 3 left of point 1")
        << Triple{200, 105, 100} << Triple{60, 400, 62} << 500 << true;
    // Rightmost points: X0 + 5 px = 150 + 100 = 250.
    QTest::newRow("right edge on x = width")
        << Triple{100, 105, 200} << Triple{60, 400, 62} << 250 << false;
    QTest::newRow("right edge past the width")
        << Triple{100, 105, 200} << Triple{60, 400, 62} << 249 << true;
  }
  void orderAndBounds() {
    QFETCH(Triple, basex);
    QFETCH(Triple, basey);
    QFETCH(int, width);
    QFETCH(bool, tenout);
    const auto l = LayOutMeasuringPoints(basex, basey, width, 600);
    // A misplaced layout is still laid out; tenout only marks it.
    QVERIFY(l.laidOut());
    QCOMPARE(l.tenout, tenout);
  }

  void mirroredLayoutIsWrittenDespiteTheFailure() {
    const auto l = LayOutMeasuringPoints({200, 105, 100}, {60, 400, 62}, 500, 600);
    QVERIFY(l.tenout);
    // With point 3 left of point 1 the pitch turns negative: (100 - 200) / 5 = -20.
    QCOMPARE(l.px, -20);
    // X0 = 200 - 40 + (-20 \ 2) = 150; point 2 is column -2: 150 + 40.
    QCOMPARE(l.dsx[0], 150);
    QCOMPARE(l.dsx[2], 190);
  }

  void bottomEdgeOnHeightPasses() {
    // Row 12 lies at Y0 + 12 py = 9 + 408 = 417.
    QVERIFY(!LayOutMeasuringPoints({100, 105, 200}, {60, 400, 62}, 500, 417).tenout);
    // The height bound is inclusive as well: 417 passes, 416 fails.
    QVERIFY(LayOutMeasuringPoints({100, 105, 200}, {60, 400, 62}, 500, 416).tenout);
  }
};

// No QApplication is created, since only pure computation is tested.
QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
