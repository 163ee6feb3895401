// The main road through the window: "完了" lays out the measuring points,
// the measurement reads the window's scan and points, "OK" turns the table
// into the corrected curve; and a whole chart taken from the scan to the
// curve through the window's own handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "core/module1.h"
#include "core/splinemath.h"
#include "mainwindow/window1.h"
#include "platform/base/numbers.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/scanwindow.h"
#include "tests/support/window1_fixture.h"

using platform::Dialogs;

namespace {

const QString kPositionMessage =
    QString::fromUtf8("基準点の位置が間違っているようです。もう一度確認してください。");

const std::vector<int32_t> kIdentity = {0,   5,   13,  26,  50,  76,  103, 128,
                                        153, 177, 205, 217, 231, 243, 250, 255};
const int kSteps[16] = {100, 98, 95, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 2, 0};

// The printed chart: its rows top to bottom, each with its number of
// patches, the grid column of its first patch and the direction it runs in.
// Patch k (nominal k %) is the k-th patch counted along the rows.
struct ChartRow {
  int count, firstColumn, step;
};
constexpr ChartRow kChart[13] = {{3, 0, -1},  {5, -2, 1},  {8, 2, -1},  {10, -4, 1}, {10, 4, -1},
                                 {10, -4, 1}, {10, 4, -1}, {10, -4, 1}, {10, 4, -1}, {10, -4, 1},
                                 {7, 4, -1},  {5, -2, 1},  {3, 2, -1}};

// How dark a patch of nominal p % printed: darker than nominal everywhere
// between the ends.
double Response(double p) { return 100 * std::pow(p / 100, 0.7); }
double InverseResponse(double r) { return 100 * std::pow(r / 100, 1 / 0.7); }

}  // namespace

class TestMainRoad : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  Window1* w_ = nullptr;

  QString Scan(int width, int height) {
    const QString path = dir_.filePath(QString("noisy_%1x%2.tif").arg(width).arg(height));
    if (!QFile::exists(path) &&
        !testsupport::WriteGrayTiff(path, testsupport::NoisyGrayImage(width, height)))
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }

  void SetReferencePoints(std::vector<int32_t> x, std::vector<int32_t> y) {
    w_->basex = std::move(x);
    w_->basey = std::move(y);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    w_ = testsupport::mainWindow();
    platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
  }

  void init() {
    w_->init();
    testsupport::OpenThroughDialog(w_, Scan(500, 600));
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    Dialogs::clearRecord();
  }

  // --- "完了" -------------------------------------------------------------------

  void doneLaysOutTheChart() {
    SetReferencePoints({100, 105, 200}, {60, 400, 62});
    w_->mDragging = 7;
    w_->PushButton5()->click();

    QCOMPARE(Dialogs::messages(), QStringList());
    QCOMPARE(w_->PagePanel1()->Value(), 1);
    QCOMPARE(w_->px, 20);
    QCOMPARE(w_->py, 34);
    QCOMPARE(w_->mDragging, -1);
    const struct {
      int k, x, y;
    } expected[] = {{0, 150, 9},    {2, 110, 9},    {3, 110, 43},   {7, 190, 43},
                    {8, 190, 77},   {15, 50, 77},   {16, 70, 111},  {25, 250, 111},
                    {26, 230, 145}, {85, 250, 315}, {86, 230, 349}, {92, 110, 349},
                    {93, 110, 383}, {97, 190, 383}, {98, 190, 417}, {100, 150, 417}};
    for (const auto& e : expected) {
      QVERIFY2(
          w_->dsx[e.k] == e.x && w_->dsy[e.k] == e.y,
          qPrintable(QString("point %1 at (%2, %3)").arg(e.k).arg(w_->dsx[e.k]).arg(w_->dsy[e.k])));
    }
    // The magnifier is centred on the scan view.
    const QString off = testsupport::MagnifierMismatch(w_, w_->offpic->image(), 250, 300);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  void doneRefusesPointsNotSet_data() {
    QTest::addColumn<std::vector<int32_t>>("x");
    QTest::addColumn<std::vector<int32_t>>("y");
    QTest::addColumn<QString>("message");
    QTest::newRow("none clicked") << std::vector<int32_t>{0, 0, 0} << std::vector<int32_t>{0, 0, 0}
                                  << QString::fromUtf8("1点が選択されていません");
    QTest::newRow("2 never clicked")
        << std::vector<int32_t>{100, 0, 200} << std::vector<int32_t>{60, 0, 62}
        << QString::fromUtf8("2点が選択されていません");
    QTest::newRow("3 with y = 0") << std::vector<int32_t>{100, 105, 200}
                                  << std::vector<int32_t>{60, 400, 0}
                                  << QString::fromUtf8("3点が選択されていません");
  }
  void doneRefusesPointsNotSet() {
    QFETCH(std::vector<int32_t>, x);
    QFETCH(std::vector<int32_t>, y);
    QFETCH(QString, message);
    SetReferencePoints(x, y);
    w_->dsx[0] = 77;
    w_->PushButton5()->click();
    QCOMPARE(Dialogs::messages(), QStringList({message}));
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    QCOMPARE(w_->dsx[0], 77);  // nothing laid out
  }

  void doneRefusesAMisplacedChart_data() {
    QTest::addColumn<std::vector<int32_t>>("x");
    QTest::addColumn<std::vector<int32_t>>("y");
    QTest::addColumn<QPoint>("point0");  // the rejected layout is kept
    QTest::newRow("3 one pixel above 1") << std::vector<int32_t>{100, 105, 200}
                                         << std::vector<int32_t>{60, 400, 59} << QPoint(150, 9);
    QTest::newRow("3 left of 1, mirrored") << std::vector<int32_t>{200, 105, 100}
                                           << std::vector<int32_t>{60, 400, 62} << QPoint(150, 9);
    QTest::newRow("2 above 1") << std::vector<int32_t>{100, 105, 200}
                               << std::vector<int32_t>{60, 50, 62} << QPoint(150, 61);
    QTest::newRow("top row off the scan") << std::vector<int32_t>{103, 50, 211}
                                          << std::vector<int32_t>{47, 389, 49} << QPoint(155, -4);
  }
  void doneRefusesAMisplacedChart() {
    QFETCH(std::vector<int32_t>, x);
    QFETCH(std::vector<int32_t>, y);
    QFETCH(QPoint, point0);
    SetReferencePoints(x, y);
    w_->mDragging = 3;
    w_->PushButton5()->click();
    QCOMPARE(Dialogs::messages(), QStringList({kPositionMessage}));
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    QCOMPARE(QPoint(w_->dsx[0], w_->dsy[0]), point0);
    QCOMPARE(w_->mDragging, -1);

    // Put right, the chart is laid out afresh.
    Dialogs::clearRecord();
    SetReferencePoints({100, 105, 200}, {60, 400, 62});
    w_->PushButton5()->click();
    QCOMPARE(Dialogs::messages(), QStringList());
    QCOMPARE(w_->PagePanel1()->Value(), 1);
    QCOMPARE(QPoint(w_->dsx[0], w_->dsy[0]), QPoint(150, 9));
  }

  // The rightmost points of the worked layout lie at x = 250.
  void pointsOnTheScansEdgeAreOnIt_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("page");
    QTest::newRow("edge at 250") << 250 << 1;
    QTest::newRow("one short") << 249 << 0;
  }
  void pointsOnTheScansEdgeAreOnIt() {
    QFETCH(int, width);
    QFETCH(int, page);
    testsupport::OpenThroughDialog(w_, Scan(width, 600));
    Dialogs::clearRecord();
    SetReferencePoints({100, 105, 200}, {60, 400, 62});
    w_->PushButton5()->click();
    QCOMPARE(w_->PagePanel1()->Value(), page);
    QCOMPARE(Dialogs::messages().size(), page == 1 ? 0 : 1);
  }

  // --- measurement and inversion in the window ----------------------------------

  void measuresTheWindowsScanAtItsPoints() {
    // A white scan with a black 3 x 3 square at (50, 50).
    auto scan = std::make_shared<platform::Picture>(300, 200);
    scan->graphics().ForeColor = QColor(0, 0, 0);
    scan->graphics().FillRect(49, 49, 3, 3);
    w_->gspic = scan;
    w_->dsx.assign(101, 150);
    w_->dsy.assign(101, 100);
    w_->dsx[7] = 50;  // a point the user moved onto the square
    w_->dsy[7] = 50;
    w_->PagePanel1()->setValue(2);

    w_->sokuteimenu()->setCurrentIndex(0);  // " 3x3"
    w_->MesureSteps();
    QCOMPARE(w_->ds[7], 100.0f);
    QCOMPARE(w_->ds[8], 0.0f);
    w_->sokuteimenu()->setCurrentIndex(6);  // "15x15": 9 of 225 pixels black
    w_->MesureSteps();
    QCOMPARE(w_->ds[7], 4.0f);
    w_->sokuteimenu()->setCurrentIndex(3);
    // Swatch row 12 (step 10 %) shows patch 10, measured 0: white.
    QCOMPARE(w_->gs(12)->FillColor(), QColor(255, 255, 255));
    const QString off = testsupport::MagnifierMismatch(w_, w_->offpic->image(), 250, 300);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  void theEndStretchFollowsTheCheckBox() {
    // Patches 0 and 100 measure 1.9 % and 92.1 % (gray 250 and 20), patch 50
    // 47.4 % (gray 134): stretched they are 0, 100 and 50.4.
    QImage img(300, 100, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.fillRect(0, 0, 100, 100, QColor(250, 250, 250));
    p.fillRect(100, 0, 100, 100, QColor(20, 20, 20));
    p.fillRect(200, 0, 100, 100, QColor(134, 134, 134));
    p.end();
    w_->gspic = std::make_shared<platform::Picture>(img);
    w_->dsx.assign(101, 250);
    w_->dsy.assign(101, 50);
    w_->dsx[0] = 50;
    w_->dsx[100] = 150;
    w_->PagePanel1()->setValue(2);

    const QSignalBlocker quiet(w_->CheckBox2());
    w_->CheckBox2()->setChecked(false);
    w_->MesureSteps();
    QCOMPARE(w_->ds[0], 1.9f);
    QCOMPARE(w_->ds[100], 92.1f);
    QCOMPARE(w_->ds[50], 47.4f);
    w_->CheckBox2()->setChecked(true);
    w_->MesureSteps();
    QCOMPARE(w_->ds[0], 0.0f);
    QCOMPARE(w_->ds[100], 100.0f);
    QCOMPARE(w_->ds[50], 50.4f);
    w_->CheckBox2()->setChecked(false);
    w_->MesureSteps();
    QCOMPARE(w_->ds[50], 47.4f);
  }

  void okTurnsTheTableIntoTheCorrectedCurve() {
    for (int n = 0; n <= 100; ++n) {
      w_->ds[n] = static_cast<float>(platform::Round((3.0 + 0.93 * n) * 10) / 10.0);
    }
    w_->PagePanel1()->setValue(2);
    w_->putds();
    const std::vector<float> cd = {100,   100,   98.9f, 93.5f, 82.7f, 72.0f, 61.2f, 50.5f,
                                   39.7f, 29.0f, 18.2f, 12.8f, 7.5f,  2.1f,  2.1f,  0};
    QCOMPARE(Module1::cd, cd);
    QCOMPARE(Module1::od2, (std::vector<int32_t>{0, 0, 3, 17, 44, 71, 99, 126, 154, 181, 209, 222,
                                                 236, 250, 250, 255}));
    QCOMPARE(w_->PagePanel1()->Value(), 3);
  }

  // Through an original curve, each step's output is that curve at the
  // gray level of the step's percentage.
  void okEvaluatesThroughTheOriginalCurve() {
    Module1::id = {0, 64, 128, 192, 255};
    Module1::od = {0, 30, 90, 170, 255};
    core::maketable(Module1::id, Module1::od, Module1::z);
    for (int n = 0; n <= 100; ++n) w_->ds[n] = static_cast<float>(n);
    w_->putds();
    std::vector<double> z;
    core::maketable(Module1::id, Module1::od, z);
    for (int i = 0; i < 16; ++i) {
      QCOMPARE(Module1::cd[i], static_cast<float>(kSteps[i]));
      const int level = 255 - platform::Round(kSteps[i] * 255 / 100.0);
      QCOMPARE(Module1::od2[i], core::interpolate(level, Module1::id, Module1::od, z));
    }
    QCOMPARE(Module1::od2[7], core::interpolate(127, Module1::id, Module1::od, z));
    QVERIFY(Module1::od2[7] != 127);
  }

  // --- the whole road -------------------------------------------------------------

  // A chart printed through a darkening response, scanned at 72 dpi; the
  // user clicks its three reference points and goes through the pages.
  void fromTheScanToTheCorrectedCurve() {
    // Reference points 1 = (200, 80), 2 = (205, 380), 3 = (400, 80): a grid
    // of 40 x 30 pixel cells whose column 0 lies at x = 300, row 0 at y = 35.
    const int x0 = 300, y0 = 35, pitchX = 40, pitchY = 30;
    QImage chart(600, 450, QImage::Format_Grayscale8);
    chart.fill(255);
    QPainter painter(&chart);
    int k = 0;
    for (int r = 0; r < 13; ++r) {
      for (int j = 0; j < kChart[r].count; ++j, ++k) {
        const int cx = x0 + (kChart[r].firstColumn + j * kChart[r].step) * pitchX;
        const int cy = y0 + r * pitchY;
        const int level = 255 - platform::Round(Response(k) * 255 / 100);
        painter.fillRect(cx - 18, cy - 13, 36, 26, QColor(level, level, level));
      }
    }
    painter.end();
    QCOMPARE(k, 101);
    const QString path = dir_.filePath("chart.tif");
    QVERIFY(testsupport::WriteGrayTiff(path, chart));

    w_->init();
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_));
    testsupport::OpenThroughDialog(w_, path);
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    w_->PopupMenu1()->setFocus();
    for (QPoint p : {QPoint(200, 80), QPoint(205, 380), QPoint(400, 80)}) {
      QTest::mouseClick(w_->Canvas1(), Qt::LeftButton, {}, p);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(w_->basex, (std::vector<int32_t>{200, 205, 400}));
    QCOMPARE(w_->basey, (std::vector<int32_t>{80, 380, 80}));

    w_->PushButton5()->click();  // "完了"
    QCOMPARE(w_->PagePanel1()->Value(), 1);
    // "測定" and "OK" run these, in this order; the buttons' own wiring is
    // the page flow's and tested with it.
    w_->PagePanel1()->setValue(2);
    w_->MesureSteps();
    w_->putds();
    QCOMPARE(w_->PagePanel1()->Value(), 3);
    QCOMPARE(Dialogs::messages(), QStringList());

    // Each patch measured what it printed.
    for (int n = 0; n <= 100; ++n) {
      QVERIFY2(std::abs(w_->ds[n] - Response(n)) < 0.5,
               qPrintable(QString("patch %1 measured %2").arg(n).arg(w_->ds[n])));
    }
    // Each step is corrected to the patch that printed at its percentage.
    for (int i = 0; i < 16; ++i) {
      const double want = InverseResponse(kSteps[i]);
      QVERIFY2(std::abs(Module1::cd[i] - want) < 0.8,
               qPrintable(QString("step %1: %2, want %3").arg(i).arg(Module1::cd[i]).arg(want)));
      QCOMPARE(Module1::od2[i], 255 - platform::Round(Module1::cd[i] * 255.0 / 100));
    }
    QCOMPARE(Module1::cd[0], 100.0f);
    QCOMPARE(Module1::cd[15], 0.0f);
    QCOMPARE(Module1::id, kIdentity);
  }

  void cleanupTestCase() { platform::Screen::setAvailableSizeOverride(QSize()); }
};

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
