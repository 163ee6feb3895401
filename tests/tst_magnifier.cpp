// The magnifier: the area around a point of the scan at twice its size on
// the page's canvas, with the page's marks; and the measured swatch grays.
#include <QtTest>

#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "tests/support/pixels.h"
#include "tests/support/scanstate.h"
#include "tests/support/window1_fixture.h"

using namespace testsupport;

namespace {

// Where the magnifier's pixel (u, v) is not the source's pixel it shows, for
// a magnifier centred on (x, y); pixels in skip are not looked at.
QString Mismatch(const QImage& buf, const QImage& source, int x, int y, const QRect& skip) {
  for (int v = 0; v < 200; ++v)
    for (int u = 0; u < 200; ++u) {
      if (skip.contains(u, v)) continue;
      const int sx = x - 50 + u / 2, sy = y - 50 + v / 2;
      const bool inside = source.rect().contains(sx, sy);
      const QRgb want = inside ? At(source, sx, sy) : kBlack;
      if (At(buf, u, v) != want) return QString("(%1, %2)").arg(u).arg(v);
    }
  return QString();
}

}  // namespace

class TestMagnifier : public QObject {
  Q_OBJECT
  Window1* w = nullptr;

  // The three magnifier canvases painted a colour nothing else uses.
  void paintCanvases(QRgb c) {
    for (platform::Canvas* canvas : {w->Canvas2(), w->Canvas3(), w->Canvas4()}) {
      canvas->graphics().ForeColor = QColor(c);
      canvas->graphics().FillRect(0, 0, 200, 200);
    }
  }

 private slots:
  void initTestCase() { w = mainWindow(); }

  void cleanupTestCase() {
    ClearScan(w);
    w->init();
  }

  void bufIsMadeWithThePen() {
    QVERIFY(w->Buf);
    QCOMPARE(w->Buf->Width(), 200);
    QCOMPARE(w->Buf->Height(), 200);
    QCOMPARE(w->Buf->graphics().PenWidth, 3);
    QCOMPARE(w->Buf->graphics().PenHeight, 3);
  }

  void nearTheCornerOnReferencePointPage() {
    SetScan(w, Pattern(300, 200));
    ShowPage(w, 0);
    w->DrawScreen();
    paintCanvases(kGreen);
    w->DrawLargeView(30, 20);
    const QImage& buf = w->Buf->image();

    // The area starts at (-20, -30): black left of u = 40 and above v = 60.
    QCOMPARE(Count(buf, kBlack, QRect(0, 0, 40, 200)), 40 * 200);
    QCOMPARE(Count(buf, kBlack, QRect(0, 0, 200, 60)), 200 * 60);
    // The crosshair, 3 pixels thick, centred on (100, 100).
    QCOMPARE(Count(buf, kBlack, QRect(100, 80, 3, 43)), 3 * 43);
    QCOMPARE(Count(buf, kBlack, QRect(80, 100, 43, 3)), 43 * 3);
    // Everything else is the overlay at twice its size.
    QCOMPARE(Mismatch(buf, w->offpic->image(), 30, 20, QRect(80, 80, 43, 43)), QString());

    // On the page's canvas, framed by a one-pixel line inside 199 x 199.
    const QImage& c = w->Canvas3()->surface();
    QCOMPARE(At(c, 150, 0), kBlack);
    QCOMPARE(At(c, 198, 150), kBlack);
    QCOMPARE(At(c, 199, 150), At(buf, 199, 150));
    QCOMPARE(At(c, 150, 199), At(buf, 150, 199));
    QCOMPARE(At(c, 150, 150), At(buf, 150, 150));
    QCOMPARE(At(w->Canvas2()->surface(), 150, 150), kGreen);
    QCOMPARE(At(w->Canvas4()->surface(), 150, 150), kGreen);
  }

  void squareOnMeasuringPage() {
    SetScan(w, Pattern(300, 200));
    ParkPoints(w);
    SelectSampleSize(w, "11x11");
    ShowPage(w, 1);
    w->dsx[20] = 150;
    w->dsy[20] = 100;
    w->DrawScreen();
    w->DrawLargeView(150, 100);
    const QImage& buf = w->Buf->image();
    // From (89, 89), 25 x 25 (2 x 11 + the pen of 3), 3 pixels thick.
    QCOMPARE(Count(buf, kBlack, QRect(89, 89, 25, 3)), 25 * 3);
    QCOMPARE(Count(buf, kBlack, QRect(89, 111, 25, 3)), 25 * 3);
    QCOMPARE(Count(buf, kBlack, QRect(89, 89, 3, 25)), 25 * 3);
    QCOMPARE(Count(buf, kBlack, QRect(111, 89, 3, 25)), 25 * 3);
    // Over the overlay, with its red square, magnified.
    QCOMPARE(Mismatch(buf, w->offpic->image(), 150, 100, QRect(89, 89, 25, 25)), QString());
    QVERIFY(Count(buf, kRed, buf.rect()) > 0);
    QCOMPARE(Count(buf, kBlue, buf.rect()), 0);  // nothing picked: no number
    QCOMPARE(At(w->Canvas2()->surface(), 150, 150), At(buf, 150, 150));
    SelectSampleSize(w, " 9x9");
  }

  void pickedPointShowsBareScanAndNumber() {
    const QImage scan = Pattern(300, 200);
    SetScan(w, scan);
    ParkPoints(w);
    ShowPage(w, 1);
    w->dsx[63] = 150;
    w->dsy[63] = 100;
    w->mDragging = 63;
    w->DrawScreen();
    w->DrawLargeView(150, 100);
    const QImage& buf = w->Buf->image();

    const QRect number(0, 0, 80, 24);
    const QRect square(91, 91, 21, 21);  // 2 x 9 + 3 from (91, 91)
    QCOMPARE(Count(buf, kBlack, QRect(91, 91, 21, 3)), 21 * 3);
    QVERIFY(Count(buf, kBlue, number) > 10);  // "63%"
    QCOMPARE(Count(buf, kBlue, buf.rect()), Count(buf, kBlue, number));
    // The bare scan, without the overlay's squares and labels.
    QCOMPARE(Count(buf, kRed, buf.rect()), 0);
    QCOMPARE(Mismatch(buf, scan, 150, 100, square.united(number)), QString());
    QCOMPARE(At(w->Canvas2()->surface(), 150, 150), At(buf, 150, 150));
    w->mDragging = -1;
  }

  void resultsPageHasNoMarks() {
    SetScan(w, Pattern(300, 200));
    ParkPoints(w);
    ShowPage(w, 2);
    w->dsx[20] = 150;
    w->dsy[20] = 100;
    w->ds[20] = 21.4f;
    w->DrawScreen();
    w->DrawLargeView(150, 100);
    const QImage& buf = w->Buf->image();
    QCOMPARE(Mismatch(buf, w->offpic->image(), 150, 100, QRect()), QString());
    QVERIFY(Count(buf, kBlue, buf.rect()) > 0);  // the value, magnified
    QCOMPARE(At(w->Canvas4()->surface(), 120, 120), At(buf, 120, 120));
  }

  void curvePageDrawsOnNoCanvas() {
    SetScan(w, Pattern(300, 200));
    ShowPage(w, 3);
    w->DrawScreen();
    paintCanvases(kGreen);
    w->Buf->image().fill(QColor(kGreen));
    w->DrawLargeView(100, 100);
    for (platform::Canvas* canvas : {w->Canvas2(), w->Canvas3(), w->Canvas4()})
      QCOMPARE(Count(canvas->surface(), kGreen, QRect(0, 0, 200, 200)), 200 * 200);
    // The image is still made anew.
    QCOMPARE(Count(w->Buf->image(), kGreen, QRect(0, 0, 200, 200)), 0);
  }

  void withoutBufTheFallbackPenIsThin() {
    SetScan(w, Pattern(300, 200));
    ParkPoints(w);
    SelectSampleSize(w, "11x11");
    ShowPage(w, 1);
    w->DrawScreen();
    w->Buf.reset();
    w->DrawLargeView(150, 100);
    QVERIFY(w->Buf);
    const QImage& buf = w->Buf->image();
    QCOMPARE(Count(buf, kBlack, QRect(89, 89, 23, 1)), 23);  // 2 x 11 + 1
    QVERIFY(Count(buf, kBlack, QRect(90, 90, 21, 1)) < 21);
    w->Canvas2_Open();
    SelectSampleSize(w, " 9x9");
  }

  void swatchGrays_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("point");
    QTest::addColumn<float>("measured");
    QTest::addColumn<QColor>("gray");
    // v = (100 - 62.4) / 100 = 0.376: 0.376 x 255 = 95.9.
    QTest::newRow("90 % measured 62.4") << 3 << 90 << 62.4f << QColor(96, 96, 96);
    QTest::newRow("0 % measured 0") << 15 << 0 << 0.0f << QColor(255, 255, 255);
    QTest::newRow("100 % measured 100") << 0 << 100 << 100.0f << QColor(0, 0, 0);
    QTest::newRow("50 % measured 50") << 7 << 50 << 50.0f << QColor(128, 128, 128);
    // Beyond 0..100 after the end stretch: white or black, no wrap-around.
    QTest::newRow("2 % measured -3.5") << 14 << 2 << -3.5f << QColor(255, 255, 255);
    QTest::newRow("98 % measured 104") << 1 << 98 << 104.0f << QColor(0, 0, 0);
  }
  void swatchGrays() {
    QFETCH(int, row);
    QFETCH(int, point);
    QFETCH(float, measured);
    QFETCH(QColor, gray);
    ParkPoints(w);
    w->ds[point] = measured;
    w->PaintGrayrect();
    QCOMPARE(w->gs(row)->FillColor().rgb(), gray.rgb());
  }

  void swatchRowsFollowTheSteps() {
    for (int i = 0; i <= 100; ++i) w->ds[i] = float(i);
    w->PaintGrayrect();
    // Row i shows the patch of nominal pp(i) %, darkest at the top.
    for (int i = 0; i < 16; ++i)
      QCOMPARE(w->gs(i)->FillColor().rgb(), platform::HSV(0, 0, (100 - w->pp[i]) / 100.0).rgb());
  }
};

QTEST_MAIN(TestMagnifier)
#include "tst_magnifier.moc"
