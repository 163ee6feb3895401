// The curve plot's image: grid, frame, sampled curves, point circles and
// the two display options.
#include <QCheckBox>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

#include "core/curveplot.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "tests/support/window1_fixture.h"
#include "ui/spline.h"

namespace {

const std::vector<int32_t> kLevels = {0,   5,   13,  26,  50,  76,  103, 128,
                                      153, 177, 205, 217, 231, 243, 250, 255};
const QColor kWhite(255, 255, 255);
const QColor kGrid = platform::HSV(0, 0, 0.9);
const QColor kFrame(0, 0, 0);
const QColor kCorrected(255, 100, 100);
const QColor kOriginal = platform::HSV(0, 0, 0.5);

QColor At(Window1* w, int column, int row) { return w->p1->image().pixelColor(column, row); }

int CountInColumn(Window1* w, int column, const QColor& c) {
  int n = 0;
  for (int r = 0; r < 256; ++r) n += At(w, column, r) == c;
  return n;
}

}  // namespace

class TestWindow1Plot : public QObject {
  Q_OBJECT
  Window1* w = nullptr;

  void draw(bool corrected, bool original) {
    // Without the check boxes' own redraws: one drawing per case.
    QSignalBlocker b1(w->curvedisp1()), b2(w->curvedisp2());
    w->curvedisp2()->setChecked(corrected);
    w->curvedisp1()->setChecked(original);
    w->DrawCurve(w->plot()->graphics(), kOriginal);
  }

 private slots:
  void initTestCase() { w = testsupport::mainWindow(); }

  void init() {
    Module1::id = kLevels;
    Module1::od = kLevels;
    Module1::od2 = kLevels;
  }

  void cleanupTestCase() {
    init();
    draw(true, true);
  }

  void cornerOfThePointCircles_data() {
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("corner");
    QTest::newRow("0") << 0.0 << -1;
    QTest::newRow("1") << 1.0 << 0;
    QTest::newRow("2") << 2.0 << 0;
    QTest::newRow("3") << 3.0 << 1;
    QTest::newRow("128") << 128.0 << 126;
    QTest::newRow("255") << 255.0 << 253;
    QTest::newRow("-3 (below the image)") << -3.0 << -4;
  }
  void cornerOfThePointCircles() {
    QFETCH(double, v);
    QFETCH(int, corner);
    QCOMPARE(core::PlotCorner(v), corner);
  }

  void gridAndFrameOnly() {
    draw(false, false);
    // Column 100 crosses no vertical line: it shows the rows of the
    // horizontal ones, which stand at the step levels counted from the top.
    for (int r = 0; r < 256; ++r) {
      QColor want = kWhite;
      if (std::find(kLevels.begin() + 1, kLevels.end(), r) != kLevels.end()) want = kGrid;
      if (r == 0 || r == 254) want = kFrame;
      QCOMPARE(At(w, 100, r), want);
    }
    QCOMPARE(At(w, 100, 5), kGrid);  // output level 250
    // None at the rows of the step levels taken as outputs (output level 13
    // is row 242, 26 is row 229).
    QCOMPARE(At(w, 100, 242), kWhite);
    QCOMPARE(At(w, 100, 229), kWhite);
    QCOMPARE(At(w, 5, 100), kGrid);
    QCOMPARE(At(w, 250, 100), kGrid);
    QCOMPARE(At(w, 6, 100), kWhite);
    // The frame is 255 wide: its right and bottom edges are column and row
    // 254; column and row 255 hold the last grid lines.
    QCOMPARE(At(w, 254, 100), kFrame);
    QCOMPARE(At(w, 255, 100), kGrid);
    QCOMPARE(At(w, 100, 255), kGrid);
    for (int c = 0; c < 256; ++c)
      for (int r = 0; r < 256; ++r) {
        const QColor p = At(w, c, r);
        QVERIFY2(p == kWhite || p == kGrid || p == kFrame,
                 qPrintable(QString("%1,%2").arg(c).arg(r)));
      }
  }

  void bothCurvesAreTheDiagonalAtStart() {
    draw(true, false);
    for (int c = 0; c < 256; ++c) QCOMPARE(At(w, c, 255 - c), kCorrected);
    draw(true, true);
    // The original curve lies on top.
    for (int c = 0; c < 256; ++c) QCOMPARE(At(w, c, 255 - c), kOriginal);
    // Shown on the plot at (5, 5) at once.
    QCOMPARE(w->plot()->surface().pixelColor(5 + 40, 5 + 255 - 40), kOriginal);
    QCOMPARE(w->plot()->surface().pixelColor(5 + 41, 5 + 255 - 40), kWhite);
  }

  void circlesAtTheImageCorners() {
    draw(true, false);
    // Point (0, 0): corner (-1, 253); its circle's right side is at column 3,
    // row 255. Point (255, 255): corner (253, -1); its bottom at (255, 3).
    QCOMPARE(At(w, 3, 255), kCorrected);
    QCOMPARE(At(w, 1, 253), kCorrected);
    QCOMPARE(At(w, 255, 3), kCorrected);
    QCOMPARE(At(w, 253, 1), kCorrected);
    // A point inside: (128, 128) has its circle around column 128, row 127.
    QCOMPARE(At(w, 126, 127), kCorrected);
    QCOMPARE(At(w, 130, 127), kCorrected);
    QCOMPARE(At(w, 128, 125), kCorrected);
    QCOMPARE(At(w, 128, 129), kCorrected);
  }

  void checkingABoxRedrawsAtOnce() {
    draw(false, false);
    QCOMPARE(At(w, 60, 195), kWhite);
    w->curvedisp2()->setChecked(true);
    QCOMPARE(At(w, 60, 195), kCorrected);
    w->curvedisp1()->setChecked(true);
    QCOMPARE(At(w, 60, 195), kOriginal);
    w->curvedisp1()->setChecked(false);
    QCOMPARE(At(w, 60, 195), kCorrected);
  }

  void originalCurveOnlyOverItsInputs() {
    Module1::id = {20, 100, 230};
    Module1::od = {20, 100, 230};
    Module1::z.assign(16, 1.0);
    draw(false, true);
    QCOMPARE(Module1::z.size(), size_t(3));
    for (int c = 0; c < 256; ++c) {
      // Circles at 20 and 230 reach two columns to each side.
      const int expected = (c >= 20 && c <= 230) ? 1 : 0;
      if (c >= 18 && c <= 22) continue;
      if (c >= 98 && c <= 102) continue;
      if (c >= 228 && c <= 232) continue;
      QCOMPARE(CountInColumn(w, c, kOriginal), expected);
    }
    QCOMPARE(At(w, 20, 235), kOriginal);
    QCOMPARE(At(w, 230, 25), kOriginal);
    QCOMPARE(At(w, 18, 235), kOriginal);  // left side of the first circle
    // The corrected curve always spans the whole width.
    draw(true, false);
    for (int c : {0, 1, 10, 240, 255}) QVERIFY(CountInColumn(w, c, kCorrected) >= 1);
  }

  void splineOvershootLeavesAGap() {
    // Flat at the top after a steep rise: the spline bulges above 255.
    Module1::od2 = {0, 5, 13, 26, 50, 76, 103, 128, 153, 177, 240, 255, 255, 255, 255, 255};
    draw(true, false);
    QList<int> over;
    for (int c = 0; c < 256; ++c)
      if (spline::interpolate(c, Module1::id2, Module1::od2, Module1::z2) > 255) over << c;
    QVERIFY(!over.isEmpty());
    int checked = 0;
    for (int c : over) {
      // Away from the circles, an overshooting column has no dot at all.
      const bool nearPoint = std::any_of(kLevels.begin(), kLevels.end(),
                                         [c](int level) { return std::abs(c - level) <= 2; });
      if (nearPoint) continue;
      QCOMPARE(CountInColumn(w, c, kCorrected), 0);
      ++checked;
    }
    QVERIFY(checked > 0);
    // The same for the sampled dots themselves.
    for (const core::PlotDot& d : core::SampleCurve(Module1::id2, Module1::od2, Module1::z2, 0))
      QVERIFY(!over.contains(d.column));
  }

  void steepStretchShowsAsSeparateDots() {
    Module1::od2 = kLevels;
    Module1::od2[1] = 60;  // from 0 to 60 within five columns
    draw(true, false);
    int dots = 0;
    for (int r = 200; r < 250; ++r) dots += At(w, 2, r) == kCorrected;
    QVERIFY(dots <= 1);
  }

  void paintRepeatsTheLastImage() {
    draw(true, true);
    platform::Picture target(266, 266);
    w->plot_Paint(target.graphics());
    QCOMPARE(target.image().pixelColor(5 + 60, 5 + 195), kOriginal);
    QCOMPARE(target.image().pixelColor(4, 4), kWhite);
    QCOMPARE(target.image().pixelColor(5, 5), kFrame);
  }
};

QTEST_MAIN(TestWindow1Plot)
#include "tst_window1_plot.moc"
