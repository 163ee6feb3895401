// Drawing semantics of pictures where they differ from Qt's defaults.
#include <QPainter>
#include <QtTest>

#include "platform/base/color.h"
#include "platform/base/picture.h"

using namespace platform;

namespace {
// px drops the alpha byte, so every check compares RGB only: opaque black reads as 0 and white as
// 0xffffff.
QRgb px(const Picture& p, int x, int y) { return p.image().pixel(x, y) & 0xffffff; }
// countColour scans every pixel row by row and masks the wanted colour the same way px does, so 0
// counts black pixels and 0xffffff counts white ones.
int countColour(const Picture& p, QRgb c) {
  int n = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) n += px(p, x, y) == (c & 0xffffff);
  return n;
}
}  // namespace

class TestDrawing : public QObject {
  Q_OBJECT
 private slots:
  // A new 4 x 3 picture starts with all 12 pixels white, and a zero width gives a null picture.
  void newPictureIsWhite() {
    Picture p(4, 3);
    QCOMPARE(p.Width(), 4);
    QCOMPARE(p.Height(), 3);
    QCOMPARE(countColour(p, 0xffffff), 12);
    QVERIFY(Picture(0, 5).isNull());
  }

  // DrawRect(2, 2, 5, 5) covers rows and columns 2 through 6, so 6,6 is drawn and 7,7 is clear;
  // the centre 4,4 stays white.
  void drawRectOutlinesInside() {
    Picture p(9, 9);
    p.graphics().ForeColor = QColor(0, 0, 0);
    p.graphics().DrawRect(2, 2, 5, 5);
    QCOMPARE(countColour(p, 0), 16);  // the 5 x 5 outline, nothing outside it
    QCOMPARE(px(p, 2, 2), 0u);
    QCOMPARE(px(p, 6, 6), 0u);
    QCOMPARE(px(p, 7, 7), 0xffffffu);
    QCOMPARE(px(p, 4, 4), 0xffffffu);
  }

  // No ForeColor is set, so these checks expect black as the default. A 3 x 3 pen grows inward:
  // the outline fills 5..7 on each side, 8,8 is the first clear pixel inside, and the edge still
  // ends at 29.
  void thickPenStaysInside() {
    Picture p(40, 40);
    p.graphics().PenWidth = 3;
    p.graphics().PenHeight = 3;
    p.graphics().DrawRect(5, 5, 25, 25);
    QCOMPARE(px(p, 5, 5), 0u);
    QCOMPARE(px(p, 29, 29), 0u);
    QCOMPARE(px(p, 30, 30), 0xffffffu);
    QCOMPARE(px(p, 8, 8), 0xffffffu);
    QCOMPARE(px(p, 7, 7), 0u);
  }

  void lineIncludesBothEnds() {
    Picture p(10, 10);
    p.graphics().DrawLine(1, 3, 7, 3);
    // A line from x 1 to x 7 sets 7 pixels, so both end points are drawn.
    QCOMPARE(countColour(p, 0), 7);
    QCOMPARE(px(p, 1, 3), 0u);
    QCOMPARE(px(p, 7, 3), 0u);
  }

  // A 3 x 3 pen on the single point 2,2 covers 2..4 both ways, 9 pixels. It grows right and down
  // from the point, so 1,1 stays white.
  void penHangsRightAndDown() {
    Picture p(10, 10);
    p.graphics().PenWidth = 3;
    p.graphics().PenHeight = 3;
    p.graphics().DrawLine(2, 2, 2, 2);
    QCOMPARE(countColour(p, 0), 9);
    QCOMPARE(px(p, 4, 4), 0u);
    QCOMPARE(px(p, 1, 1), 0xffffffu);
  }

  void drawingOutsideIsCutOff() {
    Picture p(5, 5);
    // The 5 x 5 fill at -3,-3 keeps only columns and rows 0..1, which is 4 pixels.
    p.graphics().FillRect(-3, -3, 5, 5);
    QCOMPARE(countColour(p, 0), 4);
    // These calls have no checks; the test passes if they return.
    p.graphics().DrawLine(-100000, 1, 100000, 1);
    p.graphics().DrawOval(-1, -1, 5, 5);
    p.graphics().DrawRect(3, 3, 100, 100);
  }

  // A 5 x 5 oval at 1,1 is only an outline: the middles of its sides are black, while the square's
  // corners and the centre stay white.
  void smallOvalIsARing() {
    Picture p(7, 7);
    p.graphics().DrawOval(1, 1, 5, 5);
    QCOMPARE(px(p, 3, 1), 0u);         // top middle
    QCOMPARE(px(p, 1, 3), 0u);         // left middle
    QCOMPARE(px(p, 1, 1), 0xffffffu);  // corners of the square stay clear
    QCOMPARE(px(p, 3, 3), 0xffffffu);  // centre stays clear
    QCOMPARE(px(p, 0, 3), 0xffffffu);
  }

  void maskBlendsAtOneThird() {
    // Gray 170 in the mask lets a third of the picture through.
    Picture dst(4, 1);
    dst.graphics().ForeColor = RGB(255, 255, 255);
    Picture shade(4, 1);
    shade.graphics().ForeColor = RGB(0x55, 0x55, 0x55);
    shade.graphics().FillRect(0, 0, 4, 1);
    // In the mask, gray 0xAA blends, white keeps the destination and black gives the source
    // unchanged.
    Picture* m = shade.Mask();
    m->graphics().ForeColor = RGB(0xAA, 0xAA, 0xAA);
    m->graphics().FillRect(0, 0, 2, 1);
    m->graphics().ForeColor = RGB(255, 255, 255);
    m->graphics().FillRect(2, 0, 1, 1);
    m->graphics().ForeColor = RGB(0, 0, 0);
    m->graphics().FillRect(3, 0, 1, 1);
    dst.graphics().DrawPicture(shade, 0, 0);
    // Mask gray 170 weights the destination by 170/255 and the source by 85/255, and +127 rounds.
    // So (0x55*85 + 255*170 + 127)/255 = 50702/255, which truncates to 198.
    const int third = (0x55 * 85 + 255 * 170 + 127) / 255;  // 198
    QCOMPARE(qRed(dst.image().pixel(0, 0)), third);
    QCOMPARE(px(dst, 2, 0), 0xffffffu);  // white: transparent
    QCOMPARE(px(dst, 3, 0), 0x555555u);  // black: opaque
  }

  // The nine-argument DrawPicture stretches the source rectangle -1,-1,3,3 onto destination
  // 0,0,6,6, so each source pixel becomes 2 x 2. Source column -1 maps to destination 0..1, column
  // 0 to 2..3, and column 1 to 4..5.
  void scaledCopyDoublesAndSkipsOutside() {
    Picture src(2, 2);
    src.image().setPixel(0, 0, qRgb(10, 10, 10));
    src.image().setPixel(1, 1, qRgb(20, 20, 20));
    Picture dst(6, 6);
    dst.graphics().ForeColor = RGB(0, 0, 0);
    dst.graphics().FillRect(0, 0, 6, 6);
    // Source from (-1, -1): the first two destination rows and columns have
    // no source and stay as they were.
    dst.graphics().DrawPicture(src, 0, 0, 6, 6, -1, -1, 3, 3);
    QCOMPARE(px(dst, 0, 0), 0u);
    QCOMPARE(px(dst, 1, 1), 0u);
    QCOMPARE(px(dst, 2, 2), 0x0a0a0au);
    QCOMPARE(px(dst, 3, 3), 0x0a0a0au);
    QCOMPARE(px(dst, 4, 4), 0x141414u);
  }

  void scaledCopyEnlargesEveryPixel() {
    Picture src(3, 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) src.image().setPixel(x, y, qRgb(10 * x, 10 * y, 99));
    // At (1, 1) wholly inside, and at (-1, -1) cut off at the top and left.
    for (const int at : {1, -1}) {
      Picture dst(7, 7);
      dst.graphics().ForeColor = RGB(0, 0, 0);
      dst.graphics().FillRect(0, 0, 7, 7);
      dst.graphics().DrawPicture(src, at, at, 6, 6, 0, 0, 3, 3);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
          // u and v are offsets from the placement. Since each source pixel fills 2 x 2, u/2 and
          // v/2 pick the source pixel. With at = -1, destination x 0 has u = 1 and so still shows
          // source column 0.
          const int u = x - at, v = y - at;
          const bool covered = u >= 0 && u < 6 && v >= 0 && v < 6;
          const uint expected = covered ? (qRgb(10 * (u / 2), 10 * (v / 2), 99) & 0xffffffu) : 0u;
          QCOMPARE(px(dst, x, y), expected);
        }
    }
  }

  void pixelReadsBack() {
    Picture p(3, 3);
    p.graphics().ForeColor = RGB(1, 2, 3);
    p.graphics().FillRect(1, 1, 1, 1);
    QCOMPARE(p.graphics().Pixel(1, 1), QColor(1, 2, 3));
    // A pixel read outside the picture gives black.
    QCOMPARE(p.graphics().Pixel(-1, 0), QColor(0, 0, 0));
  }

  void colours() {
    // HSV clamps the value: 0.5 gives 127.5, which rounds to 128; 0.9 gives 230; 1.7 gives white
    // and -0.2 gives black.
    QCOMPARE(HSV(0, 0, 0.5), QColor(128, 128, 128));
    QCOMPARE(HSV(0, 0, 0.9), QColor(230, 230, 230));
    QCOMPARE(HSV(0, 0, 1.7), QColor(255, 255, 255));
    QCOMPARE(HSV(0, 0, -0.2), QColor(0, 0, 0));
    QCOMPARE(HSV(0, 1, 1), QColor(255, 0, 0));
    // ColorValue is the largest channel over 255, so (10, 200, 30) gives 200/255.
    QCOMPARE(ColorValue(QColor(128, 128, 128)), 128 / 255.0);
    QCOMPARE(ColorValue(QColor(10, 200, 30)), 200 / 255.0);
  }

  void textAtBaseline() {
    Picture p(60, 30);
    p.graphics().ForeColor = RGB(255, 0, 0);
    p.graphics().TextSize = 10;
    const int baseline = 20;
    p.graphics().DrawString("10%", 5, baseline);
    // lowest starts at -1 and highest at 100, so the first red pixel sets both, and lowest >= 0
    // shows that something was drawn.
    int lowest = -1, highest = 100;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x)
        if (px(p, x, y) == 0xff0000u) {
          lowest = std::max(lowest, y);
          highest = std::min(highest, y);
        }
    QVERIFY(lowest >= 0);
    QVERIFY(lowest <= baseline);  // digits sit on the baseline
    QVERIFY(highest >= baseline - 12);
    QVERIFY(p.graphics().StringWidth("100%") > p.graphics().StringWidth("1%"));
    QVERIFY(p.graphics().TextHeight() >= 10);
  }

  // Texts are stamped from a cache after their first drawing; every drawing
  // must give exactly the pixels that drawing the text directly gives,
  // also where it is cut off at the edges.
  void cachedTextDrawsAsDirectText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("bold");
    // Size 0 is tested along with 9 and 10. "Wg|y" has descenders and tall strokes, and one text
    // is in Japanese.
    for (const char* t : {"0%", "100%", "49.8%", "-3.5%", "Wg|y", "画像ファイルを開いて下さい"})
      for (double size : {0.0, 9.0, 10.0})
        QTest::addRow("%s, size %g", t, size) << QString::fromUtf8(t) << size << false;
    QTest::newRow("bold") << QString("63%") << 14.0 << true;
  }
  void cachedTextDrawsAsDirectText() {
    QFETCH(QString, text);
    QFETCH(double, size);
    QFETCH(bool, bold);
    // These places cover fully inside, cut off at the left and top, cut off at the bottom, and
    // wholly outside.
    const QPoint places[] = {{5, 20}, {-4, 6}, {30, 38}, {-200, 20}};
    for (int round = 0; round < 2; ++round) {  // drawn fresh, then from the cache
      for (const QPoint& at : places) {
        Picture p(40, 40);
        Graphics& g = p.graphics();
        g.ForeColor = RGB(200, 30, 90);
        g.TextSize = size;
        g.Bold = bold;
        g.DrawString(text, at.x(), at.y());

        // The reference image is drawn by QPainter with the picture's own font and colour on
        // opaque white, like a new picture. The comparison is pixel for pixel.
        QImage direct(40, 40, QImage::Format_RGB32);
        direct.fill(0xffffffffu);
        QPainter painter(&direct);
        painter.setFont(g.font());
        painter.setPen(g.ForeColor);
        painter.drawText(at, text);
        painter.end();
        QVERIFY2(p.image() == direct, qPrintable(QString("at %1, %2").arg(at.x()).arg(at.y())));
      }
    }
    Picture p(40, 40);
    p.graphics().TextSize = size;
    p.graphics().Bold = bold;
    QFont f = p.graphics().font();
    // StringWidth and TextHeight must equal Qt's metrics for the same font.
    QCOMPARE(p.graphics().StringWidth(text), QFontMetricsF(f).horizontalAdvance(text));
    QCOMPARE(p.graphics().TextHeight(), QFontMetrics(f).height());
  }
};

// QTEST_MAIN builds an application object before the tests, which font and text work needs; the
// curve test uses QTEST_APPLESS_MAIN instead.
QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
