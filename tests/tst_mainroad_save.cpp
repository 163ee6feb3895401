// The main road through the window's own buttons: a chart scan with a known
// response is opened, its three reference points clicked, "完了", "測定",
// "OK", and the ".acv" saved holds the curve that corrects that response.
// Also what depends on a real scan: the end-stretch toggle measuring again,
// and what opening a scan does to the menu item and the curve page.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <cmath>

#include "core/inversion.h"
#include "core/layout.h"
#include "core/measure.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/curvefiles.h"
#include "tests/support/window1_fixture.h"

using platform::Dialogs;

namespace {

const std::vector<int32_t> kLevels(std::begin(Module1::kStepLevels),
                                   std::end(Module1::kStepLevels));

// The chart: reference points 1, 2, 3 and a pitch of 30 pixels both ways.
constexpr int kPitch = 30;
const std::array<int32_t, 3> kBaseX = {100, 120, 100 + 5 * kPitch};
const std::array<int32_t, 3> kBaseY = {80, 80 + 10 * kPitch, 84};
constexpr int kScanWidth = 360;
constexpr int kScanHeight = 440;

// The printed response: patch k (nominal k %) prints with this darkness in
// percent. Paper is not quite white and the solid not quite black, and
// midtones gain, as on a real negative.
double PrintedDarkness(int k) { return 4 + 90 * std::pow(k / 100.0, 0.7); }
int PatchLevel(int k) { return 255 - static_cast<int>(std::lround(PrintedDarkness(k) * 2.55)); }
// The nominal percentage that prints with darkness d (the response inverted).
double NominalOf(double d) { return 100 * std::pow((d - 4) / 90, 1 / 0.7); }

// Uniform 24 x 24 patches on white, where the layout puts them.
QImage ChartScan() {
  const core::MeasuringLayout layout =
      core::LayOutMeasuringPoints(kBaseX, kBaseY, kScanWidth, kScanHeight);
  QImage scan(kScanWidth, kScanHeight, QImage::Format_Grayscale8);
  scan.fill(255);
  for (int k = 0; k < core::kMeasuringPoints; ++k) {
    const int level = PatchLevel(k);
    for (int y = layout.dsy[k] - 12; y < layout.dsy[k] + 12; ++y)
      for (int x = layout.dsx[k] - 12; x < layout.dsx[k] + 12; ++x)
        scan.setPixel(x, y, qRgb(level, level, level));
  }
  return scan;
}

// What the window must measure with the sample size it starts with (9 x 9).
core::MeasuredTable MeasuredChart(bool stretch) {
  const core::MeasuringLayout layout =
      core::LayOutMeasuringPoints(kBaseX, kBaseY, kScanWidth, kScanHeight);
  return core::MeasurePatches(ChartScan(), layout.dsx, layout.dsy, 9, stretch);
}

}  // namespace

class TestMainRoadSave : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  Window1* w_ = nullptr;
  QString scanPath_;

  void openScan() {
    Dialogs::answerNext(scanPath_);
    w_->PushButton10()->click();
  }
  void clickReferencePoints() {
    for (int i = 0; i < 3; ++i) {
      w_->PopupMenu1()->setCurrentIndex(i);
      QTest::mouseClick(w_->Canvas1(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(kBaseX[i], kBaseY[i]));
    }
  }

 private slots:
  void initTestCase() {
    platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
    QVERIFY(dir_.isValid());
    scanPath_ = dir_.filePath("chart.tif");
    QVERIFY(ChartScan().save(scanPath_, "TIFF"));
    w_ = testsupport::mainWindow();
  }

  void init() {
    w_->init();
    w_->CheckBox1()->setChecked(false);
    w_->CheckBox2()->setChecked(false);
    Dialogs::clearRecord();
  }

  void fromScanToSavedCurve() {
    openScan();
    QVERIFY(w_->gspic);
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    clickReferencePoints();
    QCOMPARE(w_->basex, std::vector<int32_t>(kBaseX.begin(), kBaseX.end()));
    QCOMPARE(w_->basey, std::vector<int32_t>(kBaseY.begin(), kBaseY.end()));

    w_->PushButton5()->click();  // 完了
    QCOMPARE(w_->PagePanel1()->Value(), 1);
    w_->PushButton6()->click();  // 測定
    QCOMPARE(w_->PagePanel1()->Value(), 2);
    const core::MeasuredTable ds = MeasuredChart(false);
    QCOMPARE(w_->ds, std::vector<float>(ds.begin(), ds.end()));
    w_->PushButton7()->click();  // OK
    QCOMPARE(w_->PagePanel1()->Value(), 3);
    QVERIFY(w_->Lagegraph()->isEnabled());

    const QString file = dir_.filePath("chart.acv");
    Dialogs::answerNext(file);
    w_->PushButton3()->click();  // .acv
    QVERIFY(Dialogs::messages().isEmpty());
    QCOMPARE(Dialogs::requests().last().suggestedName, QString("chart.tif.acv"));

    // Through the identity original curve the saved outputs are the gray
    // levels of the step percentages read back from the measured table.
    const core::StepPercentages cd =
        core::InvertMeasurement({100, 98, 95, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 2, 0}, ds);
    std::vector<int32_t> od2;
    for (float p : cd) od2.push_back(core::LevelOfPercent(p));
    const QByteArray bytes = testsupport::ReadBytes(file);
    QCOMPARE(bytes, testsupport::PlainCurveFile(kLevels, od2));

    // And that curve undoes the printed response: each step's output is the
    // level of the nominal patch that prints the step's darkness.
    const int steps[16] = {100, 98, 95, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 2, 0};
    for (int i = 0; i < 16; ++i) {
      const double d = std::clamp<double>(steps[i], 4, 94);
      const double level = 255 - NominalOf(d) * 2.55;
      QVERIFY2(std::abs(od2[i] - level) <= 2,
               qPrintable(QString("step %1: %2, expected about %3").arg(i).arg(od2[i]).arg(level)));
    }
  }

  void stretchToggleMeasuresAgain() {
    openScan();
    clickReferencePoints();
    w_->PushButton5()->click();
    w_->PushButton6()->click();
    const core::MeasuredTable plain = MeasuredChart(false);
    const core::MeasuredTable stretched = MeasuredChart(true);
    QVERIFY(plain != stretched);
    w_->CheckBox2()->setChecked(true);
    QCOMPARE(w_->ds, std::vector<float>(stretched.begin(), stretched.end()));
    w_->CheckBox2()->setChecked(false);
    QCOMPARE(w_->ds, std::vector<float>(plain.begin(), plain.end()));
    w_->CheckBox2()->setChecked(true);
    QCOMPARE(w_->ds, std::vector<float>(stretched.begin(), stretched.end()));
    QCOMPARE(w_->PagePanel1()->Value(), 2);
  }

  void openingAScanLeavesTheCurvePage() {
    // After an accepted measurement the curve page's "戻る" is there.
    w_->PagePanel1()->setValue(2);
    w_->PushButton7()->click();
    QVERIFY(!w_->PushButton12()->isHidden());

    for (QAction* opener : {w_->opentifmenuitem(), static_cast<QAction*>(nullptr)}) {
      w_->PagePanel1()->setValue(3);
      QVERIFY(w_->Lagegraph()->isEnabled());
      Dialogs::answerNext(scanPath_);
      if (opener) {
        w_->Event_EnableMenuItems();
        opener->trigger();
      } else {
        w_->PushButton10()->click();
      }
      QVERIFY(w_->gspic);
      QCOMPARE(w_->PagePanel1()->Value(), 0);
      QVERIFY(!w_->Lagegraph()->isEnabled());
      QVERIFY(!w_->PushButton12()->isHidden());
      QVERIFY(w_->PushButton12()->isEnabled());
    }
  }

  void cleanupTestCase() { platform::Screen::setAvailableSizeOverride(QSize()); }
};

QTEST_MAIN(TestMainRoadSave)
#include "tst_mainroad_save.moc"
