// The page flow of the main window: which page each button leads to, what
// "OK" and "DISCARD" change, the curve page's default button and "戻る",
// and the enlarged-editor menu item following the page.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/dialogs.h"
#include "tests/support/curvefiles.h"
#include "tests/support/window1_fixture.h"
#include "ui/bundle.h"
#include "ui/spline.h"

using Ints = std::vector<int32_t>;
using platform::Dialogs;
using testsupport::Fields;

namespace {

// Copies the fixed step levels into a vector so they compare directly with Module1::id, od and od2
// once DISCARD or a reset has put those back.
const Ints kLevels(std::begin(Module1::kStepLevels), std::end(Module1::kStepLevels));

// Step percentages as "OK" leaves them, and the gray levels they stand for:
// 255 - Round(cd * 255 / 100), worked out by hand.
const std::vector<float> kCd = {100,  97.3f, 94.1f, 89.9f, 80.4f, 69.5f, 60.2f, 49.8f,
                                40.f, 30.6f, 21.2f, 15.5f, 9.4f,  4.4f,  1.6f,  0};
// Each entry follows from the same position in kCd. For example, 49.8 * 255 / 100 = 126.99 rounds
// to 127, and 255 - 127 = 128; 97.3 gives 248.115, which rounds to 248 and leaves 7.
const Ints kCdLevels = {0, 7, 15, 26, 50, 78, 101, 128, 153, 177, 201, 215, 231, 244, 251, 255};

// The plot has a 5-pixel margin and its output axis is flipped so that 255 lands on the top row.
// For example, input 128 with output 120 reads pixel (133, 140).
QColor PlotPixel(Window1* w, int input, int output) {
  return w->plot()->surface().pixelColor(5 + input, 5 + 255 - output);
}

}  // namespace

class TestPageFlow : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // One main window serves every test; init() resets it before each one, so tests must not count
  // on state left by an earlier case, except where a comment says so.
  Window1* w_ = nullptr;

  // Writes the curve into the temporary directory and queues its path as the answer to the next
  // file dialog. Clicking PushButton1 then opens it, and the helper checks that no message
  // appeared and the window reports a curve as loaded.
  void loadCurve(const QByteArray& bytes) {
    const QString p = dir_.filePath("curve.acv");
    QVERIFY(testsupport::WriteBytes(p, bytes));
    Dialogs::answerNext(p);
    w_->PushButton1()->click();
    QVERIFY(Dialogs::messages().isEmpty());
    QVERIFY(w_->loaded);
  }
  // "OK" on the results page, leaving the step percentages kCd behind
  // (whatever the measured table was).
  void acceptMeasurement() {
    w_->PagePanel1()->setValue(2);
    w_->PushButton7()->click();
    Module1::cd = kCd;
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    w_ = testsupport::mainWindow();
  }

  // Clears the dialog record as well, so each test sees only the requests and messages its own
  // clicks produced.
  void init() {
    w_->init();
    Dialogs::clearRecord();
  }

  // The popups of the pages change only by a choice from their opened list:
  // neither a key on the closed popup nor the wheel over it.
  void pagePopupsIgnoreKeysAndWheel_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("sampleSize");  // else the point number
    QTest::addColumn<int>("key");          // 0: the wheel
    QTest::newRow("sample size, Down") << 1 << true << int(Qt::Key_Down);
    QTest::newRow("sample size, Up") << 1 << true << int(Qt::Key_Up);
    QTest::newRow("sample size, wheel") << 1 << true << 0;
    QTest::newRow("point number, wheel") << 0 << false << 0;
  }
  // Three presses or three wheel notches in a row, so that a popup which moved even by one entry
  // would show a changed index.
  void pagePopupsIgnoreKeysAndWheel() {
    QFETCH(int, page);
    QFETCH(bool, sampleSize);
    QFETCH(int, key);
    w_->PagePanel1()->setValue(page);
    w_->activateWindow();
    // The window must be active before setFocus can take, and the assertion below depends on that
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(w_));
    QComboBox* popup = sampleSize ? w_->sokuteimenu() : w_->PopupMenu1();
    const int before = popup->currentIndex();
    popup->setFocus();
    QVERIFY(popup->hasFocus());
    for (int i = 0; i < 3; ++i) {
      if (key) {
        QTest::keyClick(popup, Qt::Key(key));
      } else {
        const QPointF at = popup->rect().center();
        QWheelEvent turn(at, popup->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(popup, &turn);
      }
    }
    QCOMPARE(popup->currentIndex(), before);
  }

  // The reference-point page's image well must hold the very image the bundle hands out.
  void chartDiagramOnTheReferencePointPage() {
    QVERIFY(Bundle::sgs());
    QCOMPARE(w_->ImageWell1()->Image(), Bundle::sgs());
  }

  void buttonsLeadToTheirPages_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to");
    QTest::newRow("measuring page, 戻る") << 1 << "PushButton9" << 0;
    QTest::newRow("measuring page, 測定") << 1 << "PushButton6" << 2;
    QTest::newRow("results page, 戻る") << 2 << "PushButton8" << 1;
    QTest::newRow("curve page, 戻る") << 3 << "PushButton12" << 2;
    QTest::newRow("curve page, LOAD cancelled") << 3 << "PushButton1" << 3;
    QTest::newRow("curve page, DISCARD") << 3 << "PushButton4" << 3;
    QTest::newRow("curve page, .acv cancelled") << 3 << "PushButton3" << 3;
    QTest::newRow("curve page, 初期化") << 3 << "PushButton2" << 3;
  }
  // PushButton12 is forced visible and enabled so that its row can click it even though no
  // measurement was accepted. Every row also checks that Lagegraph is enabled exactly when the
  // target page is 3.
  void buttonsLeadToTheirPages() {
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, to);
    auto* b = w_->findChild<QPushButton*>(button);
    QVERIFY(b);
    // The curve page's "戻る" is there once a measurement was accepted.
    w_->PushButton12()->setVisible(true);
    w_->PushButton12()->setEnabled(true);
    w_->PagePanel1()->setValue(from);
    b->click();
    QCOMPARE(w_->PagePanel1()->Value(), to);
    QCOMPARE(w_->Lagegraph()->isEnabled(), to == 3);
  }

  void menuCommandsKeepOrResetThePage_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("to");  // -1: the page stays
    QTest::newRow("カーブを開く") << "opencurvemenu" << -1;
    QTest::newRow("トーンカーブを新規保存") << "savecurvemenu" << -1;
    QTest::newRow("初期化") << "initmenu" << 3;
  }
  // Each item is run from pages 0 to 2. cancelNext makes any file dialog come back cancelled, so
  // only the page change is measured; initmenu is the one that moves to page 3.
  void menuCommandsKeepOrResetThePage() {
    QFETCH(QString, item);
    QFETCH(int, to);
    for (int from : {0, 1, 2}) {
      w_->PagePanel1()->setValue(from);
      Dialogs::cancelNext();
      // Brings the items' enabled state up to date for the page just set before the action is
      // triggered.
      w_->Event_EnableMenuItems();
      QAction* a = item == "opencurvemenu"   ? w_->opencurvemenu()
                   : item == "savecurvemenu" ? w_->savecurvemenu()
                                             : w_->initmenu();
      a->trigger();
      QCOMPARE(w_->PagePanel1()->Value(), to < 0 ? from : to);
    }
  }

  void lagegraphFollowsThePage_data() {
    QTest::addColumn<int>("page");
    for (int p = 0; p < 4; ++p) QTest::newRow(qPrintable(QString::number(p))) << p;
  }
  // Lagegraph is first set to the opposite of its expected state, so passing proves that setting
  // the page updated it, even when the page did not change.
  void lagegraphFollowsThePage() {
    QFETCH(int, page);
    // Whatever it was before.
    w_->Lagegraph()->setEnabled(page != 3);
    w_->PagePanel1()->setValue(page);
    QCOMPARE(w_->Lagegraph()->isEnabled(), page == 3);
    // Also when the page shown is set again.
    w_->Lagegraph()->setEnabled(page != 3);
    w_->PagePanel1()->setValue(page);
    QCOMPARE(w_->Lagegraph()->isEnabled(), page == 3);
  }

  // The first test to press "OK": the switch lasts for the rest of the run.
  void acvBecomesTheDefaultButtonForGood() {
    // Relies on running before any other test presses OK. Afterwards PushButton3 stays the
    // default, even through 初期化 on PushButton2.
    QVERIFY(w_->PushButton10()->isDefault());
    QVERIFY(!w_->PushButton3()->isDefault());
    acceptMeasurement();
    QVERIFY(w_->PushButton3()->isDefault());
    QVERIFY(!w_->PushButton10()->isDefault());
    w_->PushButton2()->click();
    QVERIFY(w_->PushButton3()->isDefault());
    QVERIFY(!w_->PushButton10()->isDefault());

    // Return on the curve page now saves the curve.
    w_->activateWindow();
    w_->PushButton2()->setFocus();
    // The save dialog is cancelled, and the test expects one Save request followed by the
    // save-failure message.
    Dialogs::cancelNext();
    QTest::keyClick(w_->PushButton2(), Qt::Key_Return);
    QCOMPARE(Dialogs::requests().size(), 1);
    QCOMPARE(Dialogs::requests().first().kind, platform::DialogRequest::Save);
    QCOMPARE(Dialogs::messages(), QStringList{"ファイルの保存に失敗しました"});
  }

  void okAcceptsTheMeasurement() {
    // Relies on init() having hidden PushButton12 again after earlier tests accepted a
    // measurement.
    QVERIFY(w_->PushButton12()->isHidden());
    acceptMeasurement();
    QVERIFY(w_->scanflg);
    QVERIFY(w_->PushButton12()->isVisibleTo(w_->PagePanel1()->page(3)));
    QVERIFY(w_->PushButton12()->isEnabled());
  }

  // Only 初期化 hides and disables the curve page's 戻る again; a new scan attempt leaves it as it is.
  void backOnTheCurvePageOnlyAfterOk() {
    QVERIFY(w_->PushButton12()->isHidden());
    QVERIFY(!w_->PushButton12()->isEnabled());
    acceptMeasurement();
    QVERIFY(!w_->PushButton12()->isHidden());
    // A new scan (here: a cancelled attempt at one) leaves it.
    Dialogs::cancelNext();
    w_->PushButton10()->click();
    QVERIFY(!w_->PushButton12()->isHidden());
    QVERIFY(w_->PushButton12()->isEnabled());
    w_->PushButton2()->click();
    QVERIFY(w_->PushButton12()->isHidden());
    QVERIFY(!w_->PushButton12()->isEnabled());
  }

  void discardBeforeAnyMeasurement() {
    // The loaded curve puts gray at (128, 120), a point the diagonal misses, so the last check
    // below can tell the plots apart.
    loadCurve(Fields({4, 1, 5, 0, 0, 40, 64, 120, 128, 210, 192, 255, 255}));
    QCOMPARE(PlotPixel(w_, 128, 120), QColor(128, 128, 128));
    w_->PushButton4()->click();
    // With no accepted measurement, DISCARD returns id, od and od2 to the step levels and clears
    // all 16 z values.
    QCOMPARE(Module1::id, kLevels);
    QCOMPARE(Module1::od, kLevels);
    QCOMPARE(Module1::od2, kLevels);
    QCOMPARE(Module1::z, std::vector<double>(16, 0.0));
    QVERIFY(!w_->loaded);
    QCOMPARE(w_->PagePanel1()->Value(), 3);
    // The plot shows the diagonal again.
    for (int level : {0, 40, 128, 200, 255})
      QCOMPARE(PlotPixel(w_, level, level), QColor(128, 128, 128));
    QVERIFY(PlotPixel(w_, 128, 120) != QColor(128, 128, 128));
  }

  void discardAfterOk_data() {
    QTest::addColumn<QByteArray>("curveFile");  // loaded after "OK"; empty: none
    QTest::newRow("no curve file") << QByteArray();
    QTest::newRow("five-point curve file")
        << Fields({4, 1, 5, 0, 0, 40, 64, 120, 128, 210, 192, 255, 255});
    QTest::newRow("two-point curve file") << Fields({1, 1, 2, 30, 0, 220, 255});
  }
  // After OK, od2 is rebuilt from the accepted percentages instead of the step levels. The edit to
  // od2[4] is undone, leaving kCdLevels[4] = 50, and the page stays where it was.
  void discardAfterOk() {
    QFETCH(QByteArray, curveFile);
    acceptMeasurement();
    if (!curveFile.isEmpty()) loadCurve(curveFile);
    Module1::od2[4] = 3;  // an edit on the plot
    const int page = w_->PagePanel1()->Value();
    w_->PushButton4()->click();
    QCOMPARE(Module1::od2, kCdLevels);
    QCOMPARE(Module1::id, kLevels);
    QCOMPARE(Module1::od, kLevels);
    QCOMPARE(Module1::z.size(), size_t(16));
    QVERIFY(!w_->loaded);
    QVERIFY(w_->scanflg);
    QCOMPARE(w_->PagePanel1()->Value(), page);
    QCOMPARE(PlotPixel(w_, 128, 128), QColor(128, 128, 128));
  }

  // A second DISCARD must change neither the tables nor a single plot pixel.
  void discardTwiceIsDiscardOnce() {
    acceptMeasurement();
    loadCurve(Fields({1, 1, 3, 0, 0, 200, 128, 255, 255}));
    w_->PushButton4()->click();
    const Ints od2 = Module1::od2;
    const QImage plot = w_->plot()->surface().copy();
    w_->PushButton4()->click();
    QCOMPARE(Module1::od2, od2);
    QCOMPARE(Module1::id, kLevels);
    QCOMPARE(w_->plot()->surface(), plot);
  }

  // Every point gets distinct coordinates and values derived from its index, so any reordering,
  // loss or reset on the way from page 2 back to page 0 shows in the comparisons.
  void backKeepsThePoints() {
    const Ints bx = {40, 60, 300};
    const Ints by = {50, 550, 52};
    Ints dsx(101), dsy(101);
    std::vector<float> ds(101);
    // 101 measuring points, indices 0 to 100, matching the size the window's vectors are replaced
    // with.
    for (int k = 0; k < 101; ++k) {
      dsx[k] = 10 + k;
      dsy[k] = 500 - k;
      ds[k] = k * 0.9f;
    }
    w_->basex = bx;
    w_->basey = by;
    w_->dsx = dsx;
    w_->dsy = dsy;
    w_->ds = ds;
    w_->PagePanel1()->setValue(2);
    w_->PushButton8()->click();
    QCOMPARE(w_->PagePanel1()->Value(), 1);
    w_->PushButton9()->click();
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    QCOMPARE(w_->basex, bx);
    QCOMPARE(w_->basey, by);
    QCOMPARE(w_->dsx, dsx);
    QCOMPARE(w_->dsy, dsy);
    QCOMPARE(w_->ds, ds);
  }
};

QTEST_MAIN(TestPageFlow)
#include "tst_pageflow.moc"
