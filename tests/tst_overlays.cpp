// The scan view's overlays: the prompt without a scan, the reference-point
// marks, the sample squares with their labels and values, and the dimmed
// variant with its highlight colours.
#include <QtTest>
#include <optional>

#include "mainwindow/scanshade.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"
#include "tests/support/pixels.h"
#include "tests/support/scanstate.h"
#include "tests/support/window1_fixture.h"

using platform::Picture;
using namespace testsupport;

namespace {

const QRgb kPink = 0xffaaaau;
const QRgb kYellow = 0xffff00u;
const QRgb kOlive = 0xcccc00u;
const QRgb kGray = 0x808080u;
// #808080 under the shade: (0x55 * 85 + 0x80 * 170 + 127) / 255 = 0x72.
const QRgb kDimmedGray = 0x727272u;

// The first pixel where two pictures differ, as text, or empty.
QString FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QString("sizes differ");
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (At(a, x, y) != At(b, x, y))
        return QString("(%1, %2): %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(At(a, x, y), 6, 16, QChar('0'))
            .arg(At(b, x, y), 6, 16, QChar('0'));
  return QString();
}

// One measuring point as the scan view shows it, drawn by itself: the
// square and the label centred above it, and the value centred below.
struct PointLook {
  int x, y, number, size, textSize;
  QRgb colour;                   // square and label
  std::optional<QString> value;  // drawn in blue
};

void DrawPoint(Picture& pic, const PointLook& p) {
  platform::Graphics& g = pic.graphics();
  const int h = p.size / 2;
  g.ForeColor = QColor(p.colour);
  g.DrawRect(p.x - h, p.y - h, p.size, p.size);
  g.TextSize = p.textSize;
  const QString label = QString::number(p.number) + "%";
  g.DrawString(label, p.x - static_cast<int>(g.StringWidth(label)) / 2, p.y - h - 1);
  if (p.value) {
    g.ForeColor = QColor(kBlue);
    g.DrawString(*p.value, p.x - static_cast<int>(g.StringWidth(*p.value)) / 2,
                 p.y + h + g.TextHeight());
  }
}

}  // namespace

class TestOverlays : public QObject {
  Q_OBJECT
  Window1* w = nullptr;

 private slots:
  void initTestCase() { w = mainWindow(); }

  void cleanupTestCase() {
    ClearScan(w);
    w->init();
  }

  // --- no scan -----------------------------------------------------------

  void promptWithoutScan_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("dimmed");
    for (int page = 0; page <= 3; ++page) {
      QTest::addRow("page %d", page) << page << false;
      QTest::addRow("page %d, dimmed", page) << page << true;
    }
  }
  void promptWithoutScan() {
    QFETCH(int, page);
    QFETCH(bool, dimmed);
    ClearScan(w);
    ShowPage(w, page);
    // The canvas is not drawn onto: it shows the prompt when it paints.
    w->Canvas1()->graphics().ForeColor = QColor(kGreen);
    w->Canvas1()->graphics().FillRect(0, 0, 377, 639);
    dimmed ? w->DrawScreen1(50) : w->DrawScreen();

    const QImage& img = w->offpic->image();
    QCOMPARE(img.size(), QSize(377, 639));
    // The frame is drawn inside 0, 0, 376 x 638, so the last column and
    // row stay white.
    QCOMPARE(At(img, 0, 0), kBlack);
    QCOMPARE(At(img, 375, 637), kBlack);
    QCOMPARE(At(img, 375, 300), kBlack);
    QCOMPARE(At(img, 376, 300), kWhite);
    QCOMPARE(At(img, 200, 638), kWhite);
    QCOMPARE(At(img, 1, 1), kWhite);
    // The text, in black, near the middle.
    const QRect text = Bounds(img, kBlack, QRect(1, 1, 374, 636));
    QVERIFY(!text.isEmpty());
    QVERIFY2(qAbs(text.center().x() - 188) <= 3, qPrintable(QString::number(text.center().x())));
    QVERIFY(text.top() > 250 && text.bottom() < 330);
    QVERIFY(text.width() > 120);  // the whole Japanese line, not a stray glyph
    QCOMPARE(At(w->Canvas1()->surface(), 188, 300), kGreen);
  }

  // --- reference-point page -------------------------------------------------

  void referenceMarkLinesAndNumber() {
    SetScan(w, Solid(300, 200, kWhite));
    ShowPage(w, 0);
    w->basex = {120, 0, 50};
    w->basey = {80, 57, 0};  // point 2 has x 0, point 3 has y 0: neither is set
    w->DrawScreen();

    Picture expected(300, 200);
    platform::Graphics& g = expected.graphics();
    g.ForeColor = QColor(kRed);
    g.DrawLine(120, 77, 120, 83);
    g.DrawLine(117, 80, 123, 80);
    g.DrawString("1", 125, 75);  // in the picture's default size
    const QImage& img = w->offpic->image();
    QCOMPARE(FirstDifference(img, expected.image()), QString());

    // The cross is 7 x 7 and ends where it should.
    QCOMPARE(At(img, 120, 77), kRed);
    QCOMPARE(At(img, 120, 83), kRed);
    QCOMPARE(At(img, 117, 80), kRed);
    QCOMPARE(At(img, 123, 80), kRed);
    QCOMPARE(At(img, 120, 76), kWhite);
    QCOMPARE(At(img, 124, 80), kWhite);
    // The number right of and above the cross.
    const QRect number = Bounds(img, kRed, QRect(124, 0, 176, 200));
    QVERIFY(number.left() >= 125 && number.bottom() <= 75);
    QCOMPARE(FirstDifference(w->Canvas1()->surface().copy(0, 0, 300, 200), img), QString());
  }

  void referenceMarksOfAllSetPoints() {
    SetScan(w, Solid(300, 200, kWhite));
    ShowPage(w, 0);
    w->basex = {40, 150, 260};
    w->basey = {30, 170, 30};
    w->DrawScreen();
    const QImage& img = w->offpic->image();
    for (int i = 0; i < 3; ++i) QCOMPARE(At(img, w->basex[i], w->basey[i]), kRed);
    // The reference-point page shows nothing of the measuring points.
    w->dsx[40] = 100;
    w->dsy[40] = 100;
    w->DrawScreen();
    QCOMPARE(Count(w->offpic->image(), kRed, QRect(80, 80, 40, 40)), 0);
  }

  // --- sample squares, labels, values ------------------------------------

  void squareAndLabel_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("textSize");
    QTest::newRow(" 3x3, width 400") << " 3x3" << 3 << 400 << 9;
    QTest::newRow("15x15, width 400") << "15x15" << 15 << 400 << 9;
    QTest::newRow(" 9x9, width 401") << " 9x9" << 9 << 401 << 10;
  }
  void squareAndLabel() {
    QFETCH(QString, row);
    QFETCH(int, size);
    QFETCH(int, width);
    QFETCH(int, textSize);
    SetScan(w, Solid(width, 200, kWhite));
    ParkPoints(w);
    SelectSampleSize(w, qPrintable(row));
    ShowPage(w, 1);
    w->dsx[40] = 150;
    w->dsy[40] = 100;
    w->ds[40] = 41.5f;  // not shown on the measuring page
    w->DrawScreen();

    const QImage& img = w->offpic->image();
    const int h = size / 2;
    // The outline covers the outermost pixels of the s x s sample.
    QCOMPARE(At(img, 150 - h, 100 - h), kRed);
    QCOMPARE(At(img, 150 + h, 100 + h), kRed);
    QCOMPARE(At(img, 150 - h - 1, 100), kWhite);
    QCOMPARE(At(img, 150 + h + 1, 100), kWhite);
    QCOMPARE(At(img, 150, 100), kWhite);
    // The label sits centred above the square.
    const QRect label = Bounds(img, kRed, QRect(0, 0, width, 100 - h));
    QVERIFY(!label.isEmpty());
    QVERIFY(label.bottom() <= 100 - h - 1);
    QVERIFY2(qAbs(label.center().x() - 150) <= 2, qPrintable(QString::number(label.center().x())));

    Picture expected(width, 200);
    DrawPoint(expected, {150, 100, 40, size, textSize, kRed, std::nullopt});
    QCOMPARE(FirstDifference(img, expected.image()), QString());
  }

  void labelSizeFollowsScanViewWidth() {
    // The same label at width 400 and 401 differs, by the text size alone.
    QImage labels[2];
    for (int width : {400, 401}) {
      SetScan(w, Solid(width, 120, kWhite));
      ParkPoints(w);
      ShowPage(w, 1);
      w->dsx[88] = 60;
      w->dsy[88] = 60;
      w->DrawScreen();
      labels[width - 400] = w->offpic->image().copy(0, 0, 120, 56);
    }
    QVERIFY(labels[0] != labels[1]);
    QVERIFY(Bounds(labels[0], kRed, labels[0].rect()).width() <=
            Bounds(labels[1], kRed, labels[1].rect()).width());
  }

  void valuesFromResultsPageOn_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("values");
    QTest::newRow("measuring page") << 1 << false;
    QTest::newRow("results page") << 2 << true;
    QTest::newRow("curve page") << 3 << true;
  }
  void valuesFromResultsPageOn() {
    QFETCH(int, page);
    QFETCH(bool, values);
    SetScan(w, Solid(300, 200, kWhite));
    ParkPoints(w);
    ShowPage(w, page);
    w->dsx[40] = 150;
    w->dsy[40] = 80;
    w->ds[40] = 49.8f;
    w->DrawScreen();

    const QImage& img = w->offpic->image();
    const QRect value = Bounds(img, kBlue, img.rect());
    QCOMPARE(value.isEmpty(), !values);
    if (!values) return;
    QVERIFY(value.top() > 80 + 4);  // below the square
    QVERIFY2(qAbs(value.center().x() - 150) <= 2, qPrintable(QString::number(value.center().x())));
    Picture expected(300, 200);
    DrawPoint(expected, {150, 80, 40, 9, 9, kRed, QString("49.8%")});
    QCOMPARE(FirstDifference(img, expected.image()), QString());
  }

  void pickedPointIsBlue() {
    SetScan(w, Solid(300, 200, kWhite));
    ParkPoints(w);
    ShowPage(w, 2);
    w->dsx[37] = 100;
    w->dsy[37] = 80;
    w->ds[37] = 36.2f;
    w->dsx[38] = 200;
    w->dsy[38] = 80;
    w->ds[38] = 38.0f;
    w->mDragging = 37;
    w->DrawScreen();

    Picture expected(300, 200);
    DrawPoint(expected, {100, 80, 37, 9, 9, kBlue, QString("36.2%")});
    DrawPoint(expected, {200, 80, 38, 9, 9, kRed, QString("38%")});
    QCOMPARE(FirstDifference(w->offpic->image(), expected.image()), QString());
    QCOMPARE(Count(w->offpic->image(), kRed, QRect(50, 0, 100, 200)), 0);
  }

  void scanItselfIsNeverDrawnOn() {
    const QImage scan = Pattern(300, 200);
    SetScan(w, scan);
    ParkPoints(w);
    ShowPage(w, 3);
    w->dsx[10] = 100;
    w->dsy[10] = 100;
    w->DrawScreen();
    w->DrawScreen1(10);
    w->basex = {50, 60, 70};
    w->basey = {50, 150, 50};
    ShowPage(w, 0);
    w->DrawScreen();
    QCOMPARE(FirstDifference(w->gspic->image(), scan), QString());
  }

  // --- the dimmed overlay ----------------------------------------------------

  // The shade, computed the long way: a gray mask with white holes on a
  // dark picture, drawn over the scan.
  void dimmingMatchesMaskedShade() {
    const QImage scan = Pattern(320, 260);
    SetScan(w, scan);
    ParkPoints(w);
    SelectSampleSize(w, "15x15");
    ShowPage(w, 1);
    // The points stacked at the right, clear of the left 270 columns; the
    // hole of point 0 reaches beyond the scan's right edge.
    for (int i = 1; i < 101; ++i) {
      w->dsx[i] = 300;
      w->dsy[i] = 200;
    }
    w->dsx[0] = 315;
    w->dsy[0] = 40;
    w->DrawScreen1(200);  // no label is highlighted

    Picture mask(320, 260);
    mask.graphics().ForeColor = QColor(0xaa, 0xaa, 0xaa);
    mask.graphics().FillRect(0, 0, 320, 260);
    mask.graphics().ForeColor = QColor(kWhite);
    for (int i = 0; i < 101; ++i) mask.graphics().FillRect(w->dsx[i] - 7, w->dsy[i] - 7, 15, 15);
    Picture shade(320, 260);
    shade.graphics().ForeColor = QColor(0x55, 0x55, 0x55);
    shade.graphics().FillRect(0, 0, 320, 260);
    shade.Mask()->graphics().DrawPicture(mask, 0, 0);
    Picture expected(scan);
    expected.graphics().DrawPicture(shade, 0, 0);

    const QImage left = w->offpic->image().copy(0, 0, 270, 260);
    QCOMPARE(FirstDifference(left, expected.image().copy(0, 0, 270, 260)), QString());
    // Inside a hole the scan shows untouched, up to the edge of the scan.
    const QImage hole = w->offpic->image().copy(309, 34, 11, 13);
    QCOMPARE(FirstDifference(hole, scan.copy(309, 34, 11, 13)), QString());
    // Every value of every channel is shaded the same way.
    for (uint v = 0; v < 256; ++v) {
      const QRgb p = qRgb(v, 255 - v, (v * 7) % 256);
      QImage one = Solid(1, 1, p);
      Picture dst(one);
      dst.graphics().DrawPicture(shade, 0, 0, 1, 1, 0, 0, 1, 1);
      QCOMPARE(scanshade::Shaded(p) & 0xffffffu, At(dst.image(), 0, 0));
    }
  }

  void dimmingGoesWithNextPlainDrawing() {
    SetScan(w, Solid(300, 200, kGray));
    ParkPoints(w);
    ShowPage(w, 3);
    w->DrawScreen1(50);
    QCOMPARE(At(w->offpic->image(), 10, 10), kDimmedGray);
    QCOMPARE(At(w->Canvas1()->surface(), 10, 10), kDimmedGray);
    w->DrawScreen();
    QCOMPARE(At(w->offpic->image(), 10, 10), kGray);
    QCOMPARE(At(w->Canvas1()->surface(), 10, 10), kGray);
  }

  // One point with measured value d at hl = 50, on the results page.
  void highlightColours_data() {
    QTest::addColumn<int>("point");
    QTest::addColumn<float>("d");
    QTest::addColumn<uint>("label");
    QTest::addColumn<uint>("value");  // also the square, drawn again
    QTest::newRow("49.8") << 40 << 49.8f << uint(kRed) << uint(kYellow);
    QTest::newRow("50.4") << 40 << 50.4f << uint(kRed) << uint(kYellow);
    QTest::newRow("49.5") << 40 << 49.5f << uint(kPink) << uint(kOlive);
    QTest::newRow("50.5") << 40 << 50.5f << uint(kPink) << uint(kOlive);
    QTest::newRow("48.9") << 40 << 48.9f << uint(kWhite) << uint(kOlive);
    QTest::newRow("49.0") << 40 << 49.0f << uint(kWhite) << uint(kOlive);
    QTest::newRow("48.5") << 40 << 48.5f << uint(kWhite) << uint(kBlue);
    QTest::newRow("51.5") << 40 << 51.5f << uint(kWhite) << uint(kBlue);
    QTest::newRow("point 50, d 10") << 50 << 10.0f << uint(kGreen) << uint(kBlue);
    QTest::newRow("point 50, d 50") << 50 << 50.0f << uint(kGreen) << uint(kYellow);
  }
  void highlightColours() {
    QFETCH(int, point);
    QFETCH(float, d);
    QFETCH(uint, label);
    QFETCH(uint, value);
    SetScan(w, Solid(300, 200, kGray));
    ParkPoints(w);
    ShowPage(w, 2);
    w->dsx[point] = 150;
    w->dsy[point] = 100;
    w->ds[point] = d;
    w->DrawScreen1(50);
    const QImage& img = w->offpic->image();

    const QRect above(100, 40, 100, 55);   // the label, above the square
    const QRect below(100, 105, 100, 40);  // the value, below it
    QVERIFY(Count(img, label, above) > 5);
    QVERIFY(Count(img, value, below) > 5);
    // Nothing else coloured in either place.
    for (QRgb c : {kWhite, kRed, kPink, kGreen, kBlue, kYellow, kOlive}) {
      if (c != label) QCOMPARE(Count(img, c, above), 0);
      if (c != value) QCOMPARE(Count(img, c, below), 0);
    }
    QCOMPARE(At(img, 146, 96), value);  // the square, in the value's colour
    QCOMPARE(At(img, 154, 104), value);
    QCOMPARE(At(img, 150, 100), kGray);  // the hole: the scan undimmed
    QCOMPARE(At(img, 20, 20), kDimmedGray);
  }

  void measuringPageHasNoValues() {
    SetScan(w, Solid(300, 200, kGray));
    ParkPoints(w);
    ShowPage(w, 1);
    w->dsx[40] = 150;
    w->dsy[40] = 100;
    w->ds[40] = 49.8f;
    w->mDragging = -1;
    w->DrawScreen1(50);
    const QImage& img = w->offpic->image();
    QVERIFY(Count(img, kRed, QRect(100, 40, 100, 55)) > 5);
    QCOMPARE(At(img, 146, 96), kWhite);  // the square stays white
    for (QRgb c : {kBlue, kYellow, kOlive}) QCOMPARE(Count(img, c, img.rect()), 0);
  }

  void pickedPointInDimmedOverlay() {
    SetScan(w, Solid(300, 200, kGray));
    ParkPoints(w);
    ShowPage(w, 2);
    w->dsx[37] = 150;
    w->dsy[37] = 100;
    w->ds[37] = 80.0f;
    w->mDragging = 37;
    w->DrawScreen1(50);
    const QImage& img = w->offpic->image();
    QVERIFY(Count(img, kBlue, QRect(100, 40, 100, 55)) > 5);   // the label
    QVERIFY(Count(img, kBlue, QRect(100, 105, 100, 40)) > 5);  // the value
    QCOMPARE(Count(img, kWhite, img.rect()), 0);
    w->mDragging = -1;
  }

  // hl = 0, as when the pointer is off the curve area.
  void highlightAtZero() {
    SetScan(w, Solid(400, 200, kGray));
    ParkPoints(w);
    ShowPage(w, 3);
    const struct {
      int point;
      float d;
      QRgb label;
    } cases[] = {{0, 12.0f, kGreen}, {30, 0.3f, kRed},    {31, -0.7f, kPink},
                 {32, 1.0f, kWhite}, {33, -1.0f, kWhite}, {34, 0.99f, kPink}};
    for (int k = 0; k < 6; ++k) {
      w->dsx[cases[k].point] = 40 + 60 * k;
      w->dsy[cases[k].point] = 100;
      w->ds[cases[k].point] = cases[k].d;
    }
    w->DrawScreen1(0);
    const QImage& img = w->offpic->image();
    for (int k = 0; k < 6; ++k) {
      const QRect above(40 + 60 * k - 28, 40, 56, 55);
      QVERIFY2(Count(img, cases[k].label, above) > 5, qPrintable(QString::number(cases[k].point)));
    }
  }
};

QTEST_MAIN(TestOverlays)
#include "tst_overlays.moc"
