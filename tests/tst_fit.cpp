// Fitting a scan to the screen beside a 280-pixel page panel.
#include <QtTest>

#include "core/fit.h"

class TestFit : public QObject {
  Q_OBJECT
 private slots:
  void fit_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("scan");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<QSize>("picture");  // the shrunken scan
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("keepsHeight");  // the window keeps its height, 638
    const QSize wide(1440, 878);
    QTest::newRow("600 x 400 fits")
        << wide << QSize(600, 400) << false << QSize() << QSize(1010, 638) << true;
    QTest::newRow("A4 page at 300 dpi")
        << wide << QSize(2480, 3508) << true << QSize(599, 848) << QSize(1009, 850) << false;
    QTest::newRow("wide scan") << wide << QSize(3000, 1100) << true << QSize(1025, 375)
                               << QSize(1435, 377) << false;
    QTest::newRow("639 high sets the height")
        << wide << QSize(700, 639) << false << QSize() << QSize(1110, 641) << false;
    QTest::newRow("638 high keeps the height")
        << wide << QSize(700, 638) << false << QSize() << QSize(1110, 638) << true;
    QTest::newRow("just too wide")
        << wide << QSize(1031, 400) << true << QSize(1025, 397) << QSize(1435, 399) << false;
    QTest::newRow("just too high")
        << wide << QSize(600, 877) << true << QSize(580, 848) << QSize(990, 850) << false;

    // A short screen (1280 x 660 less a window manager's frame and a menu
    // bar in the window) leaves no room for the window's own height of 638,
    // though a small scan would fit: the scan keeps its own size, never
    // enlarged.
    const QSize shortScreen(1280, 612);
    QTest::newRow("short: 600 x 400")
        << shortScreen << QSize(600, 400) << false << QSize() << QSize(1010, 402) << false;
    QTest::newRow("short: 400 x 500, not 474 x 593")
        << shortScreen << QSize(400, 500) << false << QSize() << QSize(810, 502) << false;
    // Exactly the room there is: s = 1.
    QTest::newRow("short: 582 high")
        << shortScreen << QSize(600, 582) << false << QSize() << QSize(1010, 584) << false;
    QTest::newRow("short: 600 high shrinks")
        << shortScreen << QSize(600, 600) << true << QSize(582, 582) << QSize(992, 584) << false;
    QTest::newRow("short: too wide shrinks")
        << shortScreen << QSize(1000, 400) << true << QSize(865, 346) << QSize(1275, 348) << false;
  }
  void fit() {
    QFETCH(QSize, screen);
    QFETCH(QSize, scan);
    QFETCH(bool, shrink);
    QFETCH(QSize, picture);
    QFETCH(QSize, window);
    QFETCH(bool, keepsHeight);
    const core::ScreenFit f =
        core::FitToScreen(scan.width(), scan.height(), screen.width(), screen.height(), 280, 638);
    QCOMPARE(f.shrink, shrink);
    QVERIFY(!f.resizeFailed);
    if (shrink) QCOMPARE(QSize(f.newWidth, f.newHeight), picture);
    QCOMPARE(QSize(f.windowWidth, f.windowHeight), window);
    QCOMPARE(f.keepsHeight, keepsHeight);
  }

  void windowAlreadyTallStaysTall() {
    const core::ScreenFit f = core::FitToScreen(600, 400, 1440, 878, 280, 850);
    QCOMPARE(f.windowHeight, 850);
  }

  void scaledSizeBelowOnePixelIsRefused() {
    // A sliver 20000 x 2: scaled by 1025 / 20000 its height is 0.1 pixel.
    const core::ScreenFit f = core::FitToScreen(20000, 2, 1440, 878, 280, 638);
    QVERIFY(f.shrink);
    QVERIFY(f.resizeFailed);
    // The window is sized for the unshrunk scan.
    QCOMPARE(f.windowWidth, 20410);
    QCOMPARE(f.windowHeight, 638);

    // A screen with no room beside the page panel at all.
    const core::ScreenFit none = core::FitToScreen(800, 600, 400, 300, 280, 638);
    QVERIFY(none.shrink);
    QVERIFY(none.resizeFailed);
  }
};

QTEST_APPLESS_MAIN(TestFit)
#include "tst_fit.moc"
