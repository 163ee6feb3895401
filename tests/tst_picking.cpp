// Picking on the scan view: reference points set by click and nudged by
// keys, measuring points picked and dropped, the magnifier following the
// pointer, the cursor, and keys that must not reach the page's controls.
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/scanwindow.h"
#include "tests/support/window1_fixture.h"
#include "ui/bundle.h"

using platform::Keyboard;

namespace {

// The worked layout: reference points 1 = (100, 60), 2 = (105, 400),
// 3 = (200, 62) on a 500 x 600 scan put point 40 at (150, 179) with its
// neighbours 20 pixels away.
const std::vector<int32_t> kBaseX = {100, 105, 200};
const std::vector<int32_t> kBaseY = {60, 400, 62};

QWidget* KeyTarget(Window1* w) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : w;
}

}  // namespace

class TestPicking : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString scan_;
  Window1* w_ = nullptr;

  QWidget* canvas() const { return w_->Canvas1(); }

  void Click(QPoint p) { QTest::mouseClick(canvas(), Qt::LeftButton, {}, p); }

  // The measuring page with the worked layout, nothing picked.
  void LayOut() {
    w_->basex = kBaseX;
    w_->basey = kBaseY;
    w_->PushButton5()->click();
    QCOMPARE(w_->PagePanel1()->Value(), 1);
    QCOMPARE(w_->mDragging, -1);
    QCOMPARE(QPoint(w_->dsx[40], w_->dsy[40]), QPoint(150, 179));
  }

  // A pixel no drawing makes: gone once the overlay has been drawn again.
  static constexpr QRgb kMark = 0xff010203u;
  void MarkOverlay() { w_->offpic->image().setPixel(0, 0, kMark); }
  bool OverlayRedrawn() const { return w_->offpic->image().pixel(0, 0) != kMark; }

  QString MagnifierOn(int x, int y, bool bareScan = false) const {
    return testsupport::MagnifierMismatch(w_, bareScan ? w_->gspic->image() : w_->offpic->image(),
                                          x, y);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    scan_ = dir_.filePath("chart.tif");
    QVERIFY(testsupport::WriteGrayTiff(scan_, testsupport::NoisyGrayImage(500, 600)));
    w_ = testsupport::mainWindow();
    platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_));
  }

  // Every case starts on the reference-point page of a freshly opened scan.
  void init() {
    Keyboard::releaseAll();
    testsupport::OpenThroughDialog(w_, scan_);
    QCOMPARE(w_->PagePanel1()->Value(), 0);
    w_->PopupMenu1()->setCurrentIndex(0);
    w_->PopupMenu1()->setFocus();
    platform::Dialogs::clearRecord();
  }

  void cleanup() { Keyboard::releaseAll(); }

  // --- reference-point page, mouse -----------------------------------------

  void referencePointIsSetWhereTheButtonGoesUp() {
    w_->PopupMenu1()->setCurrentIndex(1);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas(), QPoint(120, 95));
    QCOMPARE(w_->basex[1], 0);
    const QString drag = MagnifierOn(120, 95);
    QVERIFY2(drag.isEmpty(), qPrintable(drag));

    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(140, 90));
    QCOMPARE(w_->basex, std::vector<int32_t>({0, 140, 0}));
    QCOMPARE(w_->basey, std::vector<int32_t>({0, 90, 0}));
    const QString up = MagnifierOn(140, 90);
    QVERIFY2(up.isEmpty(), qPrintable(up));

    // The popup keeps its choice: the next click moves the same point.
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 1);
    Click(QPoint(60, 70));
    QCOMPARE(w_->basex, std::vector<int32_t>({0, 60, 0}));
  }

  void theMagnifierFollowsThePointer_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("reference points") << 0;
    QTest::newRow("measuring") << 1;
    QTest::newRow("results") << 2;
  }
  void theMagnifierFollowsThePointer() {
    QFETCH(int, page);
    w_->PagePanel1()->setValue(page);
    w_->mDragging = -1;
    // Near the corner the magnifier shows black where the scan ends.
    for (QPoint p : {QPoint(30, 20), QPoint(250, 300)}) {
      QTest::mouseMove(canvas(), p);
      const QString off = MagnifierOn(p.x(), p.y());
      QVERIFY2(off.isEmpty(), qPrintable(off));
    }
  }

  // --- measuring page ----------------------------------------------------------

  void aPressWithinEightPixelsPicks_data() {
    QTest::addColumn<QPoint>("offset");  // from measuring point 40
    QTest::addColumn<int>("picked");
    QTest::newRow("7 right (d2 = 49)") << QPoint(7, 0) << 40;
    QTest::newRow("8 right (d2 = 64)") << QPoint(8, 0) << -1;
    QTest::newRow("7 up") << QPoint(0, -7) << 40;
    QTest::newRow("5, 5 (d2 = 50)") << QPoint(5, 5) << 40;
    QTest::newRow("6, 6 (d2 = 72)") << QPoint(-6, 6) << -1;
  }
  void aPressWithinEightPixelsPicks() {
    QFETCH(QPoint, offset);
    QFETCH(int, picked);
    LayOut();
    const auto dsx = w_->dsx;
    const auto dsy = w_->dsy;
    MarkOverlay();

    Click(QPoint(150, 179) + offset);
    QCOMPARE(w_->mDragging, picked);
    QCOMPARE(w_->dsx, dsx);
    QCOMPARE(w_->dsy, dsy);
    // A miss leaves the picture alone; a pick draws the point blue.
    QCOMPARE(OverlayRedrawn(), picked >= 0);
    if (picked >= 0) {
      const int h = 4;  // of the " 9x9" square
      QCOMPARE(w_->offpic->image().pixel(150 - h, 179), qRgb(0, 0, 255));
    }
  }

  void theHighestPointWithinReachIsPicked() {
    LayOut();
    w_->dsx[41] = 156;  // 6 pixels right of point 40
    w_->dsy[41] = 179;
    Click(QPoint(153, 179));
    QCOMPARE(w_->mDragging, 41);
  }

  void theSecondClickDropsThePickedPoint() {
    LayOut();
    const QPoint twelve(w_->dsx[12], w_->dsy[12]);
    const QPoint thirty(w_->dsx[30], w_->dsy[30]);
    Click(twelve + QPoint(2, -3));
    QCOMPARE(w_->mDragging, 12);
    // While picked, the magnifier shows the bare scan under the pointer.
    QTest::mouseMove(canvas(), QPoint(300, 200));
    const QString bare = MagnifierOn(300, 200, true);
    QVERIFY2(bare.isEmpty(), qPrintable(bare));

    // Dropped right on another point: it goes there all the same.
    Click(thirty);
    QCOMPARE(QPoint(w_->dsx[12], w_->dsy[12]), thirty);
    QCOMPARE(QPoint(w_->dsx[30], w_->dsy[30]), thirty);
    QCOMPARE(w_->mDragging, -1);
    const QString dropped = MagnifierOn(thirty.x(), thirty.y());
    QVERIFY2(dropped.isEmpty(), qPrintable(dropped));

    // The next click picks again, the highest of the two now together.
    Click(thirty);
    QCOMPARE(w_->mDragging, 30);
  }

  void theMeasuringPageNeverSetsAReferencePoint() {
    LayOut();
    w_->PopupMenu1()->setCurrentIndex(2);
    Click(QPoint(400, 500));  // nothing near
    Click(QPoint(150, 179));  // pick 40
    Click(QPoint(400, 500));  // drop it
    QCOMPARE(w_->basex, kBaseX);
    QCOMPARE(w_->basey, kBaseY);
    QCOMPARE(QPoint(w_->dsx[40], w_->dsy[40]), QPoint(400, 500));
  }

  void aClickOnTheLaterPagesRedraws_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("results") << 2;
    QTest::newRow("curve") << 3;
  }
  void aClickOnTheLaterPagesRedraws() {
    QFETCH(int, page);
    LayOut();
    w_->PagePanel1()->setValue(page);
    MarkOverlay();
    Click(QPoint(80, 90));
    QVERIFY(OverlayRedrawn());
    QCOMPARE(w_->basex, kBaseX);
    const QString off = MagnifierOn(80, 90);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  // --- reference-point page, keys ----------------------------------------------

  void shiftMovesTenAndHeldArrowsAllAct() {
    w_->basex = {0, 200, 0};
    w_->basey = {0, 300, 0};
    w_->PopupMenu1()->setCurrentIndex(1);
    QTest::keyClick(KeyTarget(w_), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(QPoint(w_->basex[1], w_->basey[1]), QPoint(210, 300));
    const QString off = MagnifierOn(210, 300);
    QVERIFY2(off.isEmpty(), qPrintable(off));

    w_->basex[1] = 200;
    Keyboard::setHeld({Keyboard::Up});
    QTest::keyPress(KeyTarget(w_), Qt::Key_Left);
    QTest::keyRelease(KeyTarget(w_), Qt::Key_Left);
    QCOMPARE(QPoint(w_->basex[1], w_->basey[1]), QPoint(199, 299));
    // The popup keeps its row and the focus stays where it was.
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), w_->PopupMenu1());
  }

  void arrowsLeaveTheControlsAlone_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("popup") << "PopupMenu1";
    QTest::newRow("button") << "PushButton5";
    QTest::newRow("nothing") << "";
  }
  void arrowsLeaveTheControlsAlone() {
    QFETCH(QString, focus);
    QWidget* f = focus.isEmpty() ? nullptr : w_->findChild<QWidget*>(focus);
    if (f) {
      f->setFocus();
    } else if (QApplication::focusWidget()) {
      QApplication::focusWidget()->clearFocus();
    }
    QCOMPARE(QApplication::focusWidget(), f);
    w_->basex = {50, 0, 0};
    w_->basey = {60, 0, 0};
    for (Qt::Key k :
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}) {
      QTest::keyClick(KeyTarget(w_), k);
    }
    QCOMPARE(QPoint(w_->basex[0], w_->basey[0]), QPoint(49, 61));
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), f);
  }

  void arrowsSkipAnUnsetPoint() {
    w_->basex = {0, 0, 0};
    w_->basey = {0, 0, 0};
    QTest::keyClick(KeyTarget(w_), Qt::Key_Right);
    QTest::keyClick(KeyTarget(w_), Qt::Key_Down);
    QCOMPARE(w_->basex, std::vector<int32_t>(3));
    QCOMPARE(w_->basey, std::vector<int32_t>(3));
    QTest::keyClick(KeyTarget(w_), Qt::Key_Tab);
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 1);
  }

  void nudgedToZeroThePointIsUnset() {
    w_->basex = {1, 0, 0};
    w_->basey = {50, 0, 0};
    QTest::keyClick(KeyTarget(w_), Qt::Key_Left);
    QCOMPARE(QPoint(w_->basex[0], w_->basey[0]), QPoint(0, 50));
    QTest::keyClick(KeyTarget(w_), Qt::Key_Left);
    QTest::keyClick(KeyTarget(w_), Qt::Key_Right);
    QTest::keyClick(KeyTarget(w_), Qt::Key_Up);
    QCOMPARE(QPoint(w_->basex[0], w_->basey[0]), QPoint(0, 50));
  }

  void tabCyclesThePointNumber_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("to");
    QTest::newRow("1 to 2") << 0 << false << 1;
    QTest::newRow("2 to 3") << 1 << false << 2;
    QTest::newRow("3 to 1") << 2 << false << 0;
    QTest::newRow("shift, 1 to 3") << 0 << true << 2;
    QTest::newRow("shift, 3 to 2") << 2 << true << 1;
    QTest::newRow("shift, 2 to 1") << 1 << true << 0;
  }
  void tabCyclesThePointNumber() {
    QFETCH(int, from);
    QFETCH(bool, shift);
    QFETCH(int, to);
    w_->basex = {100, 105, 200};
    w_->basey = {60, 400, 62};
    w_->PopupMenu1()->setCurrentIndex(from);
    if (shift) {
      QTest::keyClick(KeyTarget(w_), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
      QTest::keyClick(KeyTarget(w_), Qt::Key_Tab);
    }
    QCOMPARE(w_->PopupMenu1()->currentIndex(), to);
    QCOMPARE(QApplication::focusWidget(), w_->PopupMenu1());
    QCOMPARE(w_->basex, kBaseX);
    QCOMPARE(w_->basey, kBaseY);
    // The magnifier still shows the point that was current.
    const QString off = MagnifierOn(kBaseX[from], kBaseY[from]);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  void anyOtherKeyOnlyRedraws() {
    w_->basex = {100, 105, 200};
    w_->basey = {60, 400, 62};
    w_->PopupMenu1()->setCurrentIndex(2);
    MarkOverlay();
    QTest::keyClick(KeyTarget(w_), Qt::Key_A);
    QCOMPARE(w_->basex, kBaseX);
    QCOMPARE(w_->basey, kBaseY);
    QCOMPARE(w_->PopupMenu1()->currentIndex(), 2);
    QVERIFY(OverlayRedrawn());
    const QString off = MagnifierOn(200, 62);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  // Elsewhere the keys are the controls' own: an arrow on the closed sample
  // size popup moves no reference point (and, the popup changing only by a
  // choice from its opened list, leaves the size as it is), while the key
  // that opens the list does so.
  void keysOnOtherPagesAreLeftToTheControls() {
    LayOut();
    w_->sokuteimenu()->setFocus();
    QCOMPARE(QApplication::focusWidget(), w_->sokuteimenu());
    QTest::keyClick(KeyTarget(w_), Qt::Key_Down);
    QCOMPARE(w_->sokuteimenu()->currentIndex(), 3);
    QCOMPARE(w_->basex, kBaseX);
    QCOMPARE(w_->basey, kBaseY);
    QTest::keyClick(KeyTarget(w_), Qt::Key_Space);
    QTRY_VERIFY(w_->sokuteimenu()->view()->isVisible());
    w_->sokuteimenu()->hidePopup();
    QTRY_VERIFY(!w_->sokuteimenu()->view()->isVisible());
    QCOMPARE(w_->basex, kBaseX);
    QCOMPARE(w_->basey, kBaseY);
  }

  // --- cursor and paint ------------------------------------------------------------

  void crosshairOnTheReferencePointPageOnly() {
    const std::shared_ptr<QCursor> cross = Bundle::cross2();
    QVERIFY(cross);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);

    QApplication::sendEvent(canvas(), &enter);
    QCOMPARE(canvas()->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(canvas()->cursor().pixmap().toImage(), cross->pixmap().toImage());
    QApplication::sendEvent(canvas(), &leave);
    QCOMPARE(canvas()->cursor().shape(), Qt::ArrowCursor);

    w_->PagePanel1()->setValue(1);
    QApplication::sendEvent(canvas(), &enter);
    QCOMPARE(canvas()->cursor().shape(), Qt::ArrowCursor);
  }

  void paintShowsTheOverlayPicture() {
    auto pic = std::make_shared<platform::Picture>(500, 600);
    pic->image().fill(qRgb(10, 200, 30));
    w_->offpic = pic;
    w_->Canvas1()->repaint();
    QCOMPARE(w_->Canvas1()->surface().pixel(250, 300), qRgb(10, 200, 30));
    QCOMPARE(w_->Canvas1()->surface().pixel(499, 599), qRgb(10, 200, 30));
  }

  void cleanupTestCase() { platform::Screen::setAvailableSizeOverride(QSize()); }
};

QTEST_MAIN(TestPicking)
#include "tst_picking.moc"
