// Editing the corrected curve on the main plot: which press holds a point,
// the pointer put onto it, vertical drags, the readout under the pointer and
// the scan highlight that follows it.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "tests/support/plotfixture.h"
#include "tests/support/window1_fixture.h"
#include "ui/spline.h"

using testsupport::moveTo;
using testsupport::press;
using testsupport::release;

namespace {

// The colour of the corrected curve, looked for in both p1's image and the plot's surface.
const QColor kCorrected(255, 100, 100);

// Whether the label of measuring point i is drawn green: the point whose
// nominal percentage the highlight names.
bool LabelGreen(Window1* w, int i) {
  const QImage& img = w->offpic->image();
  // Searches a box 28 pixels wide and 16 tall just above point i, with columns dsx - 14 to dsx +
  // 13 and rows dsy - 20 to dsy - 5; valid() skips pixels that fall off the image near its edges.
  for (int y = w->dsy[i] - 20; y < w->dsy[i] - 4; ++y)
    for (int x = w->dsx[i] - 14; x < w->dsx[i] + 14; ++x)
      if (img.valid(x, y) && img.pixelColor(x, y) == QColor(0, 255, 0)) return true;
  return false;
}

}  // namespace

// One main window is shared by all the slots; init resets the curves to the step levels before
// each one, and cleanupTestCase resets them again afterwards.
class TestPlotEdit : public QObject {
  Q_OBJECT
  Window1* w = nullptr;

  QString readout() const { return w->StaticText6()->text(); }

  // Called after the curves are changed directly, so that the plot, and the positions presses are
  // judged by, match them.
  void redraw() { w->DrawCurve(w->plot()->graphics(), platform::HSV(0, 0, 0.5)); }

  // The readout under the pointer at `at`, arriving from elsewhere on the plot.
  QString readoutAt(QPoint at) {
    moveTo(w->plot(), QPoint(60, 60));
    moveTo(w->plot(), at);
    return readout();
  }

 private slots:
  void initTestCase() { w = testsupport::mainWindow(); }
  void init() { testsupport::resetCurves(w); }
  void cleanupTestCase() { testsupport::resetCurves(w); }

  void pressHoldsByColumnOnly_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("held");
    // Point 7 (level 128) lies at column 133, whatever the height.
    QTest::newRow("130") << 130 << 132 << -1;
    QTest::newRow("131") << 131 << 132 << 7;
    QTest::newRow("133 at the top") << 133 << 0 << 7;
    QTest::newRow("133 at the bottom") << 133 << 265 << 7;
    QTest::newRow("135") << 135 << 40 << 7;
    QTest::newRow("136") << 136 << 132 << -1;
    // The first and last points reach past the image's edges.
    QTest::newRow("3: point 0") << 3 << 200 << 0;
    QTest::newRow("2") << 2 << 200 << -1;
    QTest::newRow("262: point 15") << 262 << 10 << 15;
    QTest::newRow("263") << 263 << 10 << -1;
  }
  void pressHoldsByColumnOnly() {
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, held);
    press(w->plot(), QPoint(column, row));
    QCOMPARE(w->mDragging, held);
    QCOMPARE(w->plot()->cursor().shape(), held >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
    // Only a held point follows the drag.
    moveTo(w->plot(), QPoint(column, 60));
    // Dragging to row 60 gives level 255 - (60 - 5) = 200, so only the held entry differs from the
    // step levels.
    const std::vector<int32_t> expected = [&] {
      std::vector<int32_t> v = testsupport::kStepLevels;
      if (held >= 0) v[held] = 200;
      return v;
    }();
    QCOMPARE(Module1::od2, expected);
    release(w->plot(), QPoint(column, 60));
    QCOMPARE(w->mDragging, -1);
    QCOMPARE(w->plot()->cursor().shape(), Qt::ArrowCursor);
  }

  void pointerIsPutOntoTheHeldPoint() {
    Module1::od2[7] = 200;
    redraw();
    press(w->plot(), QPoint(132, 250));
    // With od2[7] at 200, the point is drawn at row 5 + 255 - 200 = 60, and the pointer is moved
    // there even though the press was at row 250.
    QCOMPARE(platform::Pointer::lastMoveTarget(), w->plot()->mapToGlobal(QPoint(133, 60)));
    // The drag reports from there: without movement the level stays.
    moveTo(w->plot(), QPoint(133, 60));
    QCOMPARE(Module1::od2[7], 200);
    QCOMPARE(readout(), QString("IN: 50  OUT: 22"));
    release(w->plot(), QPoint(133, 60));
  }

  void dragSetsTheLevel_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The level is 255 - (row - 5), held to 0..255, so row 4 gives 255 and rows 260 and 261 give
    // 0; the readout is empty outside rows 4 to 261, and OUT is the percentage down from the top,
    // e.g. level 100 gives 61.
    QTest::newRow("row 160") << 160 << 100 << "IN: 50  OUT: 61";
    QTest::newRow("row 4") << 4 << 255 << "IN: 50  OUT: 0";
    QTest::newRow("row 3") << 3 << 255 << "";
    QTest::newRow("above the plot") << -40 << 255 << "";
    QTest::newRow("row 260") << 260 << 0 << "IN: 50  OUT: 100";
    QTest::newRow("row 261") << 261 << 0 << "IN: 50  OUT: 100";
    QTest::newRow("row 262") << 262 << 0 << "";
    QTest::newRow("below the plot") << 400 << 0 << "";
  }
  void dragSetsTheLevel() {
    QFETCH(int, row);
    QFETCH(int, level);
    QFETCH(QString, text);
    press(w->plot(), QPoint(133, 132));
    moveTo(w->plot(), QPoint(140, 100));
    moveTo(w->plot(), QPoint(133, row));
    QCOMPARE(Module1::od2[7], level);
    QCOMPARE(readout(), text);
    // The plot shows the new level at once.
    QCOMPARE(w->p1->image().pixelColor(128, 255 - level), kCorrected);
    QCOMPARE(w->plot()->surface().pixelColor(5 + 128, 5 + 255 - level), kCorrected);
    release(w->plot(), QPoint(133, row));
    QCOMPARE(Module1::od2[7], level);
  }

  void dragReadoutWithACurveFile_data() {
    QTest::addColumn<std::vector<int32_t>>("inputs");
    QTest::addColumn<std::vector<int32_t>>("outputs");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    std::vector<int32_t> darker = testsupport::kStepLevels;
    darker[7] = 100;
    QTest::newRow("16 points, point 7")
        << testsupport::kStepLevels << darker << 133 << "IN: 50(61)  OUT: 50";
    const std::vector<int32_t> in3 = {0, 128, 255}, out3 = {0, 100, 255};
    QTest::newRow("3 points, point 1") << in3 << out3 << 10 << "IN: 98(61)  OUT: 50";
    // The file has no point 7: the readout goes without the bracket.
    QTest::newRow("3 points, point 7") << in3 << out3 << 133 << "IN: 50  OUT: 50";
  }
  void dragReadoutWithACurveFile() {
    QFETCH(std::vector<int32_t>, inputs);
    QFETCH(std::vector<int32_t>, outputs);
    QFETCH(int, column);
    QFETCH(QString, text);
    Module1::id = inputs;
    Module1::od = outputs;
    // Setting `loaded` makes the readout add the curve file's value in brackets.
    w->loaded = true;
    redraw();
    press(w->plot(), QPoint(column, 20));
    moveTo(w->plot(), QPoint(column, 132));
    QCOMPARE(readout(), text);
    release(w->plot(), QPoint(column, 132));
  }

  void readoutUnderThePointer_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("centre") << QPoint(133, 132) << "IN: 50  OUT: 50";
    // IN runs from 100 at column 4 down to 0 at column 261, and OUT from 0 at row 4 up to 100 at
    // row 261; the readout is empty anywhere outside that square.
    QTest::newRow("column 4") << QPoint(4, 132) << "IN: 100  OUT: 50";
    QTest::newRow("column 261") << QPoint(261, 132) << "IN: 0  OUT: 50";
    QTest::newRow("row 4") << QPoint(133, 4) << "IN: 50  OUT: 0";
    QTest::newRow("row 261") << QPoint(133, 261) << "IN: 50  OUT: 100";
    QTest::newRow("column 3") << QPoint(3, 132) << "";
    QTest::newRow("column 262") << QPoint(262, 132) << "";
    QTest::newRow("row 3") << QPoint(133, 3) << "";
    QTest::newRow("row 262") << QPoint(133, 262) << "";
  }
  void readoutUnderThePointer() {
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    QCOMPARE(readoutAt(at), text);
  }

  void readoutWithACurveFile_data() {
    QTest::addColumn<std::vector<int32_t>>("outputs");
    QTest::addColumn<QString>("text");
    QTest::newRow("through (128, 128)")
        << std::vector<int32_t>{0, 128, 255} << "IN: 50(50)  OUT: 50";
    QTest::newRow("through (128, 100)")
        << std::vector<int32_t>{0, 100, 255} << "IN: 50(61)  OUT: 50";
  }
  void readoutWithACurveFile() {
    QFETCH(std::vector<int32_t>, outputs);
    QFETCH(QString, text);
    Module1::id = {0, 128, 255};
    Module1::od = outputs;
    w->loaded = true;
    redraw();
    QCOMPARE(readoutAt(QPoint(133, 132)), text);
    // Outside the image the bracket goes with the rest.
    QCOMPARE(readoutAt(QPoint(133, 262)), QString());
  }

  void pointerHighlightsTheScanAndLeavingRemovesIt() {
    testsupport::putScanWithPoints(w);
    QVERIFY(!testsupport::scanDimmed(w));
    readoutAt(QPoint(133, 132));
    QVERIFY(testsupport::scanDimmed(w));
    // Hovering over the plot dims the scan and turns the label named by the readout green, here
    // 50.
    QVERIFY(LabelGreen(w, 50));
    // With a curve file the highlight is the original curve's value.
    Module1::id = {0, 128, 255};
    Module1::od = {0, 100, 255};
    w->loaded = true;
    redraw();
    readoutAt(QPoint(133, 132));
    QVERIFY(LabelGreen(w, 61));
    QVERIFY(!LabelGreen(w, 50));

    // After a press and release, moving onto a button leaves the plot: the readout keeps its last
    // text, the dimming is removed, and the cursor is the arrow again.
    press(w->plot(), QPoint(133, 132));
    release(w->plot(), QPoint(133, 132));
    moveTo(w->PushButton2(), QPoint(5, 5));
    QCOMPARE(readout(), QString("IN: 50(61)  OUT: 50"));
    QVERIFY(!testsupport::scanDimmed(w));
    QCOMPARE(w->plot()->cursor().shape(), Qt::ArrowCursor);
    // Removes the scan that putScanWithPoints added, so that later slots do not see it.
    testsupport::dropScan(w);
  }
};

QTEST_MAIN(TestPlotEdit)
#include "tst_plotedit.moc"
