// The shipped pictures and cursor: loaded once and shared, looked for again
// while missing, picked up once they appear.
#include <QtTest>
#include <functional>

#include "ui/bundle.h"

namespace {

using PictureAccessor = std::function<platform::PicturePtr()>;

void WritePng(const QString& path, const QSize& size, const QColor& color) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(color);
  QVERIFY(img.save(path, "PNG"));
}

}  // namespace

Q_DECLARE_METATYPE(PictureAccessor)

class TestBundle : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;

  QString path(const QString& name) const { return dir_.filePath(name); }

  void pictureTable() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<PictureAccessor>("accessor");
    QTest::newRow("icon") << "Gradimet.png" << PictureAccessor(Bundle::IconPicture);
    QTest::newRow("icon mask") << "GradimetMask.png" << PictureAccessor(Bundle::IconMaskPicture);
    QTest::newRow("chart diagram") << "sgs.png" << PictureAccessor(Bundle::sgs);
  }

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    for (const QString& f : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(path(f));
    Bundle::setResourcesFolderForTesting(dir_.path());
    Bundle::resetCachesForTesting();
  }

  void cleanupTestCase() {
    Bundle::setResourcesFolderForTesting(QString());
    Bundle::resetCachesForTesting();
  }

  void pictureLoadedOnceAndShared_data() { pictureTable(); }
  void pictureLoadedOnceAndShared() {
    QFETCH(QString, file);
    QFETCH(PictureAccessor, accessor);
    WritePng(path(file), QSize(6, 4), QColor(10, 20, 30));
    const platform::PicturePtr first = accessor();
    QVERIFY(first);
    QCOMPARE(first->Width(), 6);
    QCOMPARE(first->image().pixelColor(0, 0), QColor(10, 20, 30));
    // Later calls do not go back to the file: the same object even once the
    // file is gone, and a change one caller makes is seen by the next.
    QVERIFY(QFile::remove(path(file)));
    first->Mask(true);
    const platform::PicturePtr again = accessor();
    QCOMPARE(again.get(), first.get());
    QVERIFY(again->mask());
  }

  void missingPictureIsLookedForAgain_data() { pictureTable(); }
  void missingPictureIsLookedForAgain() {
    QFETCH(QString, file);
    QFETCH(PictureAccessor, accessor);
    QVERIFY(!accessor());
    QVERIFY(!accessor());
    // A file that is there but no picture counts as missing too.
    QFile junk(path(file));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QVERIFY(!accessor());
    QVERIFY(QFile::remove(path(file)));
    WritePng(path(file), QSize(3, 3), Qt::red);
    const platform::PicturePtr loaded = accessor();
    QVERIFY(loaded);
    QCOMPARE(loaded->image().pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(accessor().get(), loaded.get());
  }

  void picturesAreCachedSeparately() {
    WritePng(path("Gradimet.png"), QSize(2, 2), Qt::red);
    WritePng(path("GradimetMask.png"), QSize(2, 2), Qt::black);
    QVERIFY(Bundle::IconPicture());
    QVERIFY(Bundle::IconMaskPicture());
    QVERIFY(!Bundle::sgs());
    QVERIFY(Bundle::IconPicture().get() != Bundle::IconMaskPicture().get());
    QCOMPARE(Bundle::IconMaskPicture()->image().pixelColor(0, 0), QColor(Qt::black));
  }

  void cursorLookedForUntilItAppearsThenShared() {
    QVERIFY(!Bundle::cross2());
    QVERIFY(!Bundle::cross2());
    WritePng(path("cross2.png"), QSize(32, 32), Qt::transparent);
    const std::shared_ptr<QCursor> cursor = Bundle::cross2();
    QVERIFY(cursor);
    QCOMPARE(cursor->hotSpot(), QPoint(16, 16));
    QVERIFY(QFile::remove(path("cross2.png")));
    QCOMPARE(Bundle::cross2().get(), cursor.get());
    Bundle::ReleaseCursor();
    QVERIFY(!Bundle::cross2());
  }

  void noResourcesFolderGivesNothing() {
    Bundle::setResourcesFolderForTesting(dir_.filePath("no such folder"));
    QVERIFY(!Bundle::IconPicture());
    QVERIFY(!Bundle::cross2());
  }

  // What the build puts beside the program is what ships.
  void shippedFilesBesideTheProgram() {
    Bundle::setResourcesFolderForTesting(QString());
    QCOMPARE(Bundle::ResourcesFolder(), QCoreApplication::applicationDirPath() + "/resources");
    const platform::PicturePtr icon = Bundle::IconPicture();
    const platform::PicturePtr mask = Bundle::IconMaskPicture();
    const platform::PicturePtr chart = Bundle::sgs();
    QVERIFY(icon && mask && chart);
    QCOMPARE(QSize(icon->Width(), icon->Height()), QSize(128, 128));
    QCOMPARE(QSize(mask->Width(), mask->Height()), QSize(128, 128));
    QCOMPARE(QSize(chart->Width(), chart->Height()), QSize(120, 216));
    // The mask's corners are transparent (white), its middle opaque (black).
    QCOMPARE(mask->image().pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(mask->image().pixelColor(64, 64), QColor(Qt::black));
    const std::shared_ptr<QCursor> cursor = Bundle::cross2();
    QVERIFY(cursor);
    QCOMPARE(cursor->hotSpot(), QPoint(16, 16));

    // The diagram follows the chart: patch 0 (white) and patch 100 (black)
    // in column 0 of the first and last rows, patch 50 in column 0 of row 6;
    // reference points 1, 3 and 2 marked red where the layout puts them.
    const QImage& d = chart->image();
    QCOMPARE(d.pixelColor(60, 12), QColor(255, 255, 255));
    QCOMPARE(d.pixelColor(60, 108), QColor(127, 127, 127));
    QCOMPARE(d.pixelColor(60, 204), QColor(0, 0, 0));
    for (const QPoint& p : {QPoint(35, 36), QPoint(85, 36), QPoint(35, 196)}) {
      const QColor c = d.pixelColor(p);
      QVERIFY2(c.red() > 150 && c.green() < 100 && c.blue() < 100,
               qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    }
  }
};

QTEST_MAIN(TestBundle)
#include "tst_bundle.moc"
