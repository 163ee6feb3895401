// Measuring the 101 patches: darkness per pixel, the sample square, the
// truncation to one decimal, pixels outside the scan and the end stretch.
#include <QtTest>

#include "core/measure.h"

using core::MeasuredTable;
using core::MeasurePatches;
using Coords = std::array<int32_t, core::kMeasuringPoints>;

namespace {
Coords Fill(int32_t v) {
  Coords c;
  c.fill(v);
  return c;
}

QImage Gray(int w, int h, int level) {
  QImage img(w, h, QImage::Format_Grayscale8);
  img.fill(qRgb(level, level, level));
  return img;
}

// A white scan with a black block of size x size centred on (10, 10).
QImage BlackBlock(int size) {
  QImage img = Gray(21, 21, 255);
  const int c = size / 2;
  for (int y = 10 - c; y <= 10 + c; ++y)
    for (int x = 10 - c; x <= 10 + c; ++x) img.setPixel(x, y, 0);
  return img;
}
}  // namespace

class TestMeasure : public QObject {
  Q_OBJECT
 private slots:
  void sampleSizeOfEveryMenuRow() {
    const struct {
      const char* row;
      int a;
    } rows[] = {{" 3x3", 3},   {" 5x5", 5},   {" 7x7", 7},  {" 9x9", 9},
                {"11x11", 11}, {"13x13", 13}, {"15x15", 15}};
    for (const auto& r : rows) QCOMPARE(core::SampleSize(r.row), r.a);
  }

  void uniformPatches_data() {
    QTest::addColumn<QImage>("scan");
    QTest::addColumn<float>("value");
    QTest::newRow("gray 128") << Gray(30, 30, 128) << 49.8f;
    QTest::newRow("black") << Gray(30, 30, 0) << 100.0f;
    QTest::newRow("white") << Gray(30, 30, 255) << 0.0f;
    QTest::newRow("gray 200") << Gray(30, 30, 200) << 21.5f;
    // Brightness is the largest component: pure red is as bright as white.
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    QTest::newRow("red") << red << 0.0f;
    QImage navy(30, 30, QImage::Format_RGB32);
    navy.fill(qRgb(0, 0, 128));
    QTest::newRow("navy") << navy << 49.8f;
  }
  void uniformPatches() {
    QFETCH(QImage, scan);
    QFETCH(float, value);
    const MeasuredTable ds = MeasurePatches(scan, Fill(15), Fill(15), 9, false);
    for (float v : ds) QCOMPARE(v, value);
  }

  void meanIsTruncatedNotRounded() {
    // 40 black and 41 white pixels: 493.827 per mille gives 49.3.
    QImage scan = Gray(9, 9, 255);
    for (int i = 0; i < 40; ++i) scan.setPixel(i % 9, i / 9, 0);
    QCOMPARE(MeasurePatches(scan, Fill(4), Fill(4), 9, false)[0], 49.3f);
  }

  void sampleSquare_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("block");
    QTest::addColumn<float>("value");
    QTest::newRow("3x3 sees only the block") << " 3x3" << 3 << 100.0f;
    QTest::newRow("5x5 around a 3x3 block") << " 5x5" << 3 << 36.0f;        // 9 / 25
    QTest::newRow("15x15 around a 3x3 block") << "15x15" << 3 << 4.0f;      // 9 / 225
    QTest::newRow("15x15 around a 13x13 block") << "15x15" << 13 << 75.1f;  // 169 / 225
  }
  void sampleSquare() {
    QFETCH(QString, row);
    QFETCH(int, block);
    QFETCH(float, value);
    const MeasuredTable ds =
        MeasurePatches(BlackBlock(block), Fill(10), Fill(10), core::SampleSize(row), false);
    QCOMPARE(ds[57], value);
  }

  void eachPointIsMeasuredWhereItIs() {
    QImage scan = Gray(101, 5, 255);
    Coords x, y = Fill(2);
    for (int k = 0; k < 101; ++k) {
      x[k] = k;
      scan.setPixel(
          k, 2, k % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));  // odd columns have one black pixel
    }
    // 3x3 squares: the odd points hold one black pixel, the even ones two.
    const MeasuredTable ds = MeasurePatches(scan, x, y, 3, false);
    QCOMPARE(ds[1], 11.1f);
    QCOMPARE(ds[2], 22.2f);
    QCOMPARE(ds[0], 11.1f);  // its left neighbour is column 0 again (edge)
  }

  void pixelsOutsideTakeTheNearestEdge() {
    QImage scan = Gray(10, 10, 255);
    scan.setPixel(0, 0, 0);
    scan.setPixel(9, 9, 0);
    Coords x = Fill(0), y = Fill(0);
    x[1] = -100;  // far outside: every sample is the corner pixel
    y[1] = -100;
    x[2] = 10;  // on x = width and y = height, as the layout allows
    y[2] = 10;
    const MeasuredTable ds = MeasurePatches(scan, x, y, 3, false);
    QCOMPARE(ds[0], 44.4f);  // 4 of 9 samples land on the black corner
    QCOMPARE(ds[1], 100.0f);
    QCOMPARE(ds[2], 100.0f);
    QCOMPARE(MeasurePatches(QImage(), x, y, 9, true)[0], 0.0f);
  }

  void endStretch() {
    MeasuredTable ds{};
    ds[0] = 2.0f;
    ds[100] = 92.0f;
    ds[50] = 47.3f;
    ds[30] = 95.0f;  // darker than the last patch
    ds[31] = 1.0f;   // lighter than the first
    const MeasuredTable s = core::StretchEnds(ds);
    QCOMPARE(s[0], 0.0f);
    QCOMPARE(s[100], 100.0f);
    QCOMPARE(s[50], 50.3f);   // 503.33 rounded
    QCOMPARE(s[30], 103.3f);  // not clamped
    QCOMPARE(s[31], -1.1f);
  }

  void endStretchWithEqualEndsLeavesTheTable() {
    MeasuredTable ds{};
    ds.fill(40.0f);
    ds[50] = 47.3f;
    QVERIFY(core::StretchEnds(ds) == ds);
  }

  void togglingTheStretchNeverCompounds() {
    QImage scan = Gray(101, 3, 255);
    Coords x, y = Fill(1);
    for (int k = 0; k < 101; ++k) {
      x[k] = k;
      const int level = 250 - (k * 230) / 100;
      for (int r = 0; r < 3; ++r) scan.setPixel(k, r, qRgb(level, level, level));
    }
    const MeasuredTable plain = MeasurePatches(scan, x, y, 3, false);
    const MeasuredTable once = MeasurePatches(scan, x, y, 3, true);
    QVERIFY(plain != once);
    QCOMPARE(once[0], 0.0f);
    QCOMPARE(once[100], 100.0f);
    QVERIFY(MeasurePatches(scan, x, y, 3, false) == plain);
    QVERIFY(MeasurePatches(scan, x, y, 3, true) == once);
    QVERIFY(core::StretchEnds(plain) == once);
  }
};

QTEST_APPLESS_MAIN(TestMeasure)
#include "tst_measure.moc"
