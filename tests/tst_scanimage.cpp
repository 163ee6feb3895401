// Opening chart scans: every TIFF layout and compression a scanner writes,
// baseline and progressive JPEG, large pages, and refusals.
#include <tiffio.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include "core/scaledcopy.h"
#include "core/scanimage.h"
#include "support/scanfixtures.h"

using fixtures::Kind;
Q_DECLARE_METATYPE(fixtures::Kind)

namespace {
// Checks the middle of every band; lossy files may be off by `tolerance`.
QString BandsDiffer(const QImage& img, Kind kind, int tolerance) {
  for (int band = 0; band < 4; ++band) {
    const int x = (2 * band + 1) * img.width() / 8;
    const int y = img.height() / 2;
    const QRgb got = img.pixel(x, y);
    const QRgb want = fixtures::BandColour(kind, band);
    if (std::abs(qRed(got) - qRed(want)) > tolerance ||
        std::abs(qGreen(got) - qGreen(want)) > tolerance ||
        std::abs(qBlue(got) - qBlue(want)) > tolerance) {
      return QString("band %1: got %2, want %3")
          .arg(band)
          .arg(got & 0xffffff, 6, 16, QChar('0'))
          .arg(want & 0xffffff, 6, 16, QChar('0'));
    }
  }
  return {};
}

bool IsGray(Kind kind) { return kind == Kind::Gray8 || kind == Kind::Gray16; }
}  // namespace

class TestScanImage : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  QString Path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void tiffLayouts_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("compression");
    const struct {
      const char* name;
      Kind kind;
    } kinds[] = {{"gray8", Kind::Gray8},
                 {"gray16", Kind::Gray16},
                 {"rgb", Kind::Rgb},
                 {"cmyk", Kind::Cmyk},
                 {"cmyk16", Kind::Cmyk16}};
    const struct {
      const char* name;
      int compression;
    } compressions[] = {{"none", COMPRESSION_NONE},
                        {"lzw", COMPRESSION_LZW},
                        {"deflate", COMPRESSION_ADOBE_DEFLATE},
                        {"packbits", COMPRESSION_PACKBITS},
                        {"jpeg", COMPRESSION_JPEG}};
    for (const auto& k : kinds) {
      for (const auto& c : compressions) {
        const bool sixteen = k.kind == Kind::Gray16 || k.kind == Kind::Cmyk16;
        if (sixteen && c.compression == COMPRESSION_JPEG) continue;
        QTest::addRow("%s %s", k.name, c.name) << k.kind << c.compression;
      }
    }
  }
  void tiffLayouts() {
    QFETCH(Kind, kind);
    QFETCH(int, compression);
    const QString path = Path(QString("%1-%2.tif").arg(int(kind)).arg(compression));
    QVERIFY(fixtures::WriteTiff(path, kind, uint16_t(compression), 64, 32));
    const core::ScanLoad scan = core::LoadScanFile(path);
    QVERIFY2(!scan.image.isNull(), qPrintable(scan.error));
    QCOMPARE(scan.image.size(), QSize(64, 32));
    QCOMPARE(scan.image.format(), IsGray(kind) ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    const int tolerance = compression == COMPRESSION_JPEG ? 3 : 0;
    const QString diff = BandsDiffer(scan.image, kind, tolerance);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    if (kind == Kind::Gray8 && compression != COMPRESSION_JPEG) {
      // Every pixel keeps its gray level.
      for (int x = 0; x < 64; ++x) {
        QCOMPARE(qGray(scan.image.pixel(x, 5)),
                 qGray(fixtures::BandColour(kind, fixtures::BandOf(x, 64))));
      }
    }
  }

  void jpegs_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("gray baseline") << Kind::Gray8 << false;
    QTest::newRow("gray progressive") << Kind::Gray8 << true;
    QTest::newRow("rgb baseline") << Kind::Rgb << false;
    QTest::newRow("rgb progressive") << Kind::Rgb << true;
  }
  void jpegs() {
    QFETCH(Kind, kind);
    QFETCH(bool, progressive);
    const QString path = Path(QString("band-%1-%2.jpg").arg(int(kind)).arg(progressive));
    QVERIFY(fixtures::WriteJpeg(path, kind, 64, 32, progressive));
    const core::ScanLoad scan = core::LoadScanFile(path);
    QVERIFY2(!scan.image.isNull(), qPrintable(scan.error));
    QCOMPARE(scan.image.format(),
             kind == Kind::Gray8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    const QString diff = BandsDiffer(scan.image, kind, 3);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  void largeRgbPage() {
    // 140 MB decoded: more than Qt's default allocation limit admits.
    const QString path = Path("page.tif");
    QVERIFY(fixtures::WriteTiff(path, Kind::Rgb, COMPRESSION_LZW, 7000, 5000));
    const core::ScanLoad scan = core::LoadScanFile(path);
    QVERIFY2(!scan.image.isNull(), qPrintable(scan.error));
    QCOMPARE(scan.image.size(), QSize(7000, 5000));
    const QString diff = BandsDiffer(scan.image, Kind::Rgb, 0);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  void fromADevice() {
    const QString path = Path("device.tif");
    QVERIFY(fixtures::WriteTiff(path, Kind::Cmyk, COMPRESSION_LZW, 64, 32));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The scan need not start at the beginning of the device.
    QByteArray bytes = QByteArray("leading bytes") + file.readAll();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(13);
    const core::ScanLoad scan = core::LoadScan(buffer);
    QVERIFY2(!scan.image.isNull(), qPrintable(scan.error));
    QVERIFY(BandsDiffer(scan.image, Kind::Cmyk, 0).isEmpty());
  }

  void refusals_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << "missing.tif";
    QTest::newRow("empty") << "empty.tif";
    QTest::newRow("text") << "text.tif";
    QTest::newRow("png") << "picture.png";
    QTest::newRow("truncated tiff") << "truncated.tif";
    QTest::newRow("truncated header") << "header.tif";
    QTest::newRow("pixel data cut short") << "short.tif";
    QTest::newRow("absurd size") << "huge.tif";
  }
  void refusals() {
    QFETCH(QString, file);
    const QString path = Path(file);
    if (file == "empty.tif") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (file == "text.tif") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("this is no picture at all\n");
    } else if (file == "picture.png") {
      QVERIFY(fixtures::BandImage(Kind::Rgb, 8, 8).save(path, "png"));
    } else if (file == "truncated.tif" || file == "header.tif") {
      const QString whole = Path("whole.tif");
      QVERIFY(fixtures::WriteTiff(whole, Kind::Cmyk, COMPRESSION_NONE, 64, 32));
      QFile f(whole);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QByteArray bytes = f.readAll();
      // Cut inside the pixel data, or inside the header.
      bytes.truncate(file == "truncated.tif" ? bytes.size() / 2 : 6);
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    } else if (file == "short.tif") {
      QVERIFY(fixtures::WriteHugeTiffHeader(path, 64, 32));  // 16 of 6144 bytes
    } else if (file == "huge.tif") {
      QVERIFY(fixtures::WriteHugeTiffHeader(path, 40000, 40000));
    }
    const core::ScanLoad scan = core::LoadScanFile(path);
    QVERIFY(scan.image.isNull());
    QVERIFY(!scan.error.isEmpty());
  }

  void scaledCopy() {
    QImage big = fixtures::BandImage(Kind::Gray8, 400, 100);
    const QImage small = core::ScaledCopy(big, 100, 25);
    QCOMPARE(small.size(), QSize(100, 25));
    QCOMPARE(small.format(), QImage::Format_RGB32);
    QVERIFY(BandsDiffer(small, Kind::Gray8, 1).isEmpty());
    QVERIFY(core::ScaledCopy(big, 0, 25).isNull());

    // A page large enough to be shared out among threads: every row band
    // comes out alike.
    const QImage page = fixtures::BandImage(Kind::Gray8, 2400, 2000);
    const QImage fitted = core::ScaledCopy(page, 600, 500);
    for (int y : {0, 123, 250, 377, 499}) {
      QImage row = fitted.copy(0, y, 600, 1);
      QVERIFY2(BandsDiffer(row, Kind::Gray8, 0).isEmpty(), qPrintable(QString("row %1").arg(y)));
    }

    // Each output pixel is the area average of what it covers, partly
    // covered source pixels counted by the part covered.
    QImage checker(4, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : 0);
    QCOMPARE(qRed(core::ScaledCopy(checker, 2, 2).pixel(1, 1)), 128);
    QImage stripes(3, 1, QImage::Format_Grayscale8);
    stripes.setPixel(0, 0, 0);
    stripes.setPixel(1, 0, qRgb(255, 255, 255));
    stripes.setPixel(2, 0, 0);
    // 3 -> 2: output pixel 0 covers one black and half a white pixel.
    QCOMPARE(qRed(core::ScaledCopy(stripes, 2, 1).pixel(0, 0)), 85);
    QVERIFY(core::ScaledCopy(QImage(), 10, 10).isNull());
  }
};

QTEST_GUILESS_MAIN(TestScanImage)
#include "tst_scanimage.moc"
