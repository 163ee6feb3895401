// The about box: one at a time, closed by a click anywhere in it, and its
// icon drawn at half size through the mask taken from the mask picture.
#include <QLabel>
#include <QtTest>

#include "auxwindows/aboutbox.h"
#include "platform/canvas.h"
#include "support/labelfit.h"
#include "ui/bundle.h"

namespace {

// Icon: 2 x 2 blocks of one colour each, so that halving it gives block
// (x, y) at canvas pixel (x, y) whatever the filter.
QRgb BlockColor(int x, int y) { return qRgb(x * 4, y * 4, 200); }

QImage BlockIcon() {
  QImage img(128, 128, QImage::Format_RGB32);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) img.setPixel(x, y, BlockColor(x / 2, y / 2));
  return img;
}

// Mask: the left quarter transparent (white), the bottom quarter of the rest
// half opaque (gray), the remainder opaque (black).
enum class Cover { Transparent, Half, Opaque };
Cover CoverAt(int canvasX, int canvasY) {
  if (canvasX < 16) return Cover::Transparent;
  if (canvasY >= 48) return Cover::Half;
  return Cover::Opaque;
}

QImage BlockMask() {
  QImage img(128, 128, QImage::Format_RGB32);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const Cover c = CoverAt(x / 2, y / 2);
      const int v = c == Cover::Transparent ? 255 : c == Cover::Half ? 128 : 0;
      img.setPixel(x, y, qRgb(v, v, v));
    }
  return img;
}

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

int OpenBoxes() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<AquaAboutBoxLarge*>(w) && w->isVisible()) ++n;
  return n;
}

}  // namespace

class TestAboutBox : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;

  AquaAboutBoxLarge* shownBox() {
    AquaAboutBoxLarge* box = AquaAboutBoxLarge::instance();
    box->Show();
    if (!QTest::qWaitForWindowExposed(box)) return nullptr;
    return box;
  }

 private slots:
  void initTestCase() {
    QVERIFY(BlockIcon().save(dir_.filePath("Gradimet.png"), "PNG"));
    QVERIFY(BlockMask().save(dir_.filePath("GradimetMask.png"), "PNG"));
  }

  void init() {
    Bundle::setResourcesFolderForTesting(dir_.path());
    Bundle::resetCachesForTesting();
  }

  void cleanup() {
    if (QPointer<AquaAboutBoxLarge> box = AquaAboutBoxLarge::instance()) {
      box->close();
      QTRY_VERIFY(!box);
    }
  }

  // Clicks go through the window system, so a click on a label or on the
  // icon lands where it would for the user.
  void clickAnywhereCloses_data() {
    QTest::addColumn<QPoint>("at");
    QTest::newRow("icon") << QPoint(140, 40);
    QTest::newRow("name") << QPoint(143, 92);
    QTest::newRow("version") << QPoint(143, 116);
    QTest::newRow("copyright") << QPoint(143, 150);
    QTest::newRow("empty corner") << QPoint(3, 3);
    QTest::newRow("bottom right") << QPoint(284, 182);
  }
  void clickAnywhereCloses() {
    QFETCH(QPoint, at);
    QPointer<AquaAboutBoxLarge> box = shownBox();
    QVERIFY(box);
    QTest::mousePress(box->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(!box || !box->isVisible());
    QTRY_VERIFY(!box);
    QCOMPARE(OpenBoxes(), 0);
  }

  void choosingTwiceLeavesOneBox() {
    QPointer<AquaAboutBoxLarge> first = shownBox();
    QVERIFY(first);
    AquaAboutBoxLarge::instance()->Show();
    QCOMPARE(AquaAboutBoxLarge::instance(), first.data());
    QCOMPARE(OpenBoxes(), 1);
    // Once closed, the next choice makes a new box.
    first->close();
    AquaAboutBoxLarge* second = AquaAboutBoxLarge::instance();
    QVERIFY(second != first.data());
    QTRY_VERIFY(!first);
    second->Show();
    QCOMPARE(OpenBoxes(), 1);
  }

  void iconDrawnHalfSizeThroughMask() {
    AquaAboutBoxLarge* box = shownBox();
    QVERIFY(box);
    QCOMPARE(box->icon()->geometry(), QRect(110, 8, 64, 64));
    const QRgb bare = box->icon()->palette().color(QPalette::Window).rgb();
    // Painting again must give the same pixels: the half-opaque part may not
    // build up paint after paint.
    for (int paint = 0; paint < 3; ++paint) {
      box->icon()->repaint();
      const QImage& s = box->icon()->surface();
      QCOMPARE(s.size(), QSize(64, 64));
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const QRgb icon = BlockColor(x, y);
          QRgb want = icon;
          if (CoverAt(x, y) == Cover::Transparent) want = bare;
          if (CoverAt(x, y) == Cover::Half)
            want = qRgb((qRed(icon) + qRed(bare)) / 2, (qGreen(icon) + qGreen(bare)) / 2,
                        (qBlue(icon) + qBlue(bare)) / 2);
          if (!Near(s.pixel(x, y), want, 3))
            QFAIL(qPrintable(QString("paint %1, pixel %2,%3: %4, want %5")
                                 .arg(paint)
                                 .arg(x)
                                 .arg(y)
                                 .arg(QColor(s.pixel(x, y)).name(), QColor(want).name())));
        }
    }
  }

  // The mask stays on the shared icon picture for every later drawing.
  void paintingLeavesMaskOnSharedIcon() {
    const platform::PicturePtr icon = Bundle::IconPicture();
    QVERIFY(icon && !icon->mask());
    AquaAboutBoxLarge* box = shownBox();
    QVERIFY(box);
    box->icon()->repaint();
    QVERIFY(icon->mask());
    QCOMPARE(icon->mask()->image(), BlockMask());
  }

  void noIconPictureLeavesCanvasBare() {
    Bundle::setResourcesFolderForTesting(dir_.filePath("none"));
    AquaAboutBoxLarge* box = shownBox();
    QVERIFY(box);
    box->icon()->repaint();
    const QRgb bare = box->icon()->palette().color(QPalette::Window).rgb();
    QCOMPARE(box->icon()->surface().pixel(32, 32), bare);
  }

  // An empty title would show the executable's lower-case name instead.
  void titledWithTheProgramsName() {
    AquaAboutBoxLarge* box = shownBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QString("Gradimet"));
    QCOMPARE(box->windowHandle()->title(), QString("Gradimet"));
  }

  void labelTextsFitTheirWidths() {
    AquaAboutBoxLarge* box = AquaAboutBoxLarge::instance();
    QCOMPARE(box->size(), QSize(286, 184));
    for (QLabel* label : {box->name(), box->version(), box->copyright()})
      QVERIFY2(LabelTextFits(label), qPrintable(label->text()));
  }
};

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
