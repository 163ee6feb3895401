// The small controls the windows are built from: the rectangle's inner
// border, the image well and the label with closer lines.
#include <QtTest>

#include "platform/base/picture.h"
#include "platform/controls.h"

class TestControls : public QObject {
  Q_OBJECT
 private slots:
  void rectangleBorderLiesInside_data() {
    QTest::addColumn<int>("border");
    QTest::addColumn<QColor>("edge");
    QTest::newRow("frame, border 1") << 1 << QColor(0, 0, 0);
    QTest::newRow("swatch, no border") << 0 << QColor(51, 51, 51);
  }
  void rectangleBorderLiesInside() {
    QFETCH(int, border);
    QFETCH(QColor, edge);
    platform::Rectangle r;
    r.resize(30, 32);
    r.setFillColor(QColor(51, 51, 51));
    r.setBorderWidth(border);
    r.setBorderColors(QColor(0, 0, 0), QColor(0, 0, 0));
    const QImage img = r.grab().toImage();
    for (QPoint p : {QPoint(0, 0), QPoint(29, 0), QPoint(0, 31), QPoint(29, 31), QPoint(15, 0),
                     QPoint(29, 16)})
      QCOMPARE(img.pixelColor(p), edge);
    QCOMPARE(img.pixelColor(1, 1), QColor(51, 51, 51));
    QCOMPARE(img.pixelColor(28, 30), QColor(51, 51, 51));
  }

  void imageWellCentresItsPicture() {
    platform::ImageWell well;
    well.resize(120, 216);
    auto pic = std::make_shared<platform::Picture>(20, 16);
    pic->graphics().ForeColor = QColor(200, 0, 0);
    pic->graphics().FillRect(0, 0, 20, 16);
    well.setImage(pic);
    QCOMPARE(well.Image(), pic);
    const QImage img = well.grab().toImage();
    QCOMPARE(img.pixelColor(50, 100), QColor(200, 0, 0));  // top-left of the picture
    QCOMPARE(img.pixelColor(69, 115), QColor(200, 0, 0));  // bottom-right
    QVERIFY(img.pixelColor(49, 100) != QColor(200, 0, 0));
    QVERIFY(img.pixelColor(70, 115) != QColor(200, 0, 0));
    well.setImage(nullptr);
    QVERIFY(well.grab().toImage().pixelColor(60, 108) != QColor(200, 0, 0));
  }

  void labelLinesCloserThanTheFontSetsThem() {
    platform::Label l(QString(40, QChar(0x6E2C)) + "\n" + QString(10, QChar(0x6E2C)));
    QFont f(platform::DefaultFontFamily());
    f.setPixelSize(12);
    l.setFont(f);
    l.setWordWrap(true);
    l.resize(120, 200);  // ten characters a line: 4 + 1 lines
    l.setLineSpacing(1.25);
    const QFontMetricsF fm(f);
    QCOMPARE(l.TextHeight(), 4 * 15 + fm.ascent() + fm.descent());
    // Drawn lines: ink in the fifth line's band, none below it.
    const QImage img = l.grab().toImage();
    auto inkInRows = [&](int from, int to) {
      for (int y = from; y < to; ++y)
        for (int x = 0; x < img.width(); ++x)
          if (qGray(img.pixel(x, y)) < 128) return true;
      return false;
    };
    QVERIFY(inkInRows(60, 75));
    QVERIFY(!inkInRows(80, 200));
  }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
