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
    QTest::addColumn<QSize>("window");   // from a window 638 high
    const QSize wide(1440, 878);
    QTest::newRow("600 x 400 fits")
        << wide << QSize(600, 400) << false << QSize() << QSize(1010, 638);
    QTest::newRow("A4 page at 300 dpi")
        << wide << QSize(2480, 3508) << true << QSize(599, 848) << QSize(1009, 850);
    QTest::newRow("wide scan") << wide << QSize(3000, 1100) << true << QSize(1025, 375)
                               << QSize(1435, 377);
    QTest::newRow("639 high sets the height")
        << wide << QSize(700, 639) << false << QSize() << QSize(1110, 641);
    QTest::newRow("638 high keeps the height")
        << wide << QSize(700, 638) << false << QSize() << QSize(1110, 638);
    QTest::newRow("just too wide")
        << wide << QSize(1031, 400) << true << QSize(1025, 397) << QSize(1435, 399);
    QTest::newRow("just too high")
        << wide << QSize(600, 877) << true << QSize(580, 848) << QSize(990, 850);

    // A short screen (1280 x 660 less a window manager's frame and a menu
    // bar in the window) leaves no room for the window's own height of 638,
    // though a small scan would fit: the scan keeps its own size, never
    // enlarged.
    const QSize shortScreen(1280, 612);
    QTest::newRow("short: 600 x 400")
        << shortScreen << QSize(600, 400) << false << QSize() << QSize(1010, 402);
    QTest::newRow("short: 400 x 500, not 474 x 593")
        << shortScreen << QSize(400, 500) << false << QSize() << QSize(810, 502);
    // Exactly the room there is: s = 1.
    QTest::newRow("short: 582 high")
        << shortScreen << QSize(600, 582) << false << QSize() << QSize(1010, 584);
    QTest::newRow("short: 600 high shrinks")
        << shortScreen << QSize(600, 600) << true << QSize(582, 582) << QSize(992, 584);
    QTest::newRow("short: too wide shrinks")
        << shortScreen << QSize(1000, 400) << true << QSize(865, 346) << QSize(1275, 348);
  }
  void fit() {
    QFETCH(QSize, screen);
    QFETCH(QSize, scan);
    QFETCH(bool, shrink);
    QFETCH(QSize, picture);
    QFETCH(QSize, window);
    const core::ScreenFit f =
        core::FitToScreen(scan.width(), scan.height(), screen.width(), screen.height(), 280, 638);
    QCOMPARE(f.shrink, shrink);
    QVERIFY(!f.resizeFailed);
    if (shrink) QCOMPARE(QSize(f.newWidth, f.newHeight), picture);
    QCOMPARE(QSize(f.windowWidth, f.windowHeight), window);
  }

  void windowAlreadyTallStaysTall() {
    const core::ScreenFit f = core::FitToScreen(600, 400, 1440, 878, 280, 850);
    QCOMPARE(f.windowHeight, 850);
  }

  // The least content size around the scan shown, with the form 788 x 638.
  void leastContentSize_data() {
    QTest::addColumn<QSize>("window");  // as the fit gave it
    QTest::addColumn<int>("shown");     // the scan's height as shown
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("least");
    const QSize wide(1440, 878);
    QTest::newRow("tall scan") << QSize(1110, 822) << 820 << wide << QSize(1110, 822);
    // The height a 700 x 820 scan, a shrunk A4 page or the user left is
    // kept, but the small scan does not need it.
    QTest::newRow("small scan in a kept height")
        << QSize(1010, 822) << 400 << wide << QSize(1010, 638);
    QTest::newRow("small scan after a shrunk page")
        << QSize(1010, 850) << 400 << wide << QSize(1010, 638);
    QTest::newRow("638 high in a kept height")
        << QSize(1110, 822) << 638 << wide << QSize(1110, 640);
    QTest::newRow("638 high in the form's height")
        << QSize(1110, 638) << 638 << wide << QSize(1110, 638);
    QTest::newRow("narrow scan") << QSize(710, 638) << 200 << wide << QSize(788, 638);
    // An A4 page at 300 dpi whose shrink failed is shown at its own size.
    QTest::newRow("larger than the screen")
        << QSize(2890, 3510) << 3508 << wide << QSize(1440, 878);
    // 1280 x 660 less openbox's frame and a menu bar in the window.
    QTest::newRow("short screen") << QSize(810, 502) << 500 << QSize(1278, 612) << QSize(810, 638);
    QTest::newRow("screen smaller than the form")
        << QSize(1010, 638) << 400 << QSize(700, 500) << QSize(788, 638);
  }
  void leastContentSize() {
    QFETCH(QSize, window);
    QFETCH(int, shown);
    QFETCH(QSize, available);
    QFETCH(QSize, least);
    QCOMPARE(core::LeastContentSize(window, shown, QSize(788, 638), available), least);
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
