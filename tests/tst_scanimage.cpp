// Opening chart scans: every TIFF layout and compression a scanner writes,
// baseline and progressive JPEG, large pages, and refusals.
#include <tiffio.h>

#include <QBuffer>
#include <QDataStream>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

#include "core/scaledcopy.h"
#include "core/scanimage.h"
#include "support/scanfixtures.h"
#include "support/scanlayouts.h"
#include "tests/support/commalocale.h"

using fixtures::Kind;
Q_DECLARE_METATYPE(fixtures::Kind)
Q_DECLARE_METATYPE(layouts::Tiff)
Q_DECLARE_METATYPE(layouts::Jpeg)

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

// The size a test reads a scan of `shown` size at when it shrinks it.
QSize Shrunk(QSize shown) { return QSize(shown.width() * 4 / 7, shown.height() * 2 / 3); }

// Reads the file at full size and shrunk, against the expected picture and
// its exact box means.
QString ReadsBack(const QString& path, const QImage& expected, int tolerance, QSize shrunk) {
  core::ScanSource full(path);
  if (!full.ok()) return "refused: " + full.error();
  if (full.size() != expected.size()) {
    return QString("size %1 x %2").arg(full.size().width()).arg(full.size().height());
  }
  const core::ScanLoad whole = full.read(expected.width(), expected.height());
  if (whole.image.isNull()) return "refused: " + whole.error;
  const bool gray = expected.format() == QImage::Format_Grayscale8;
  if (whole.image.format() != (gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32)) {
    return QString("format %1").arg(int(whole.image.format()));
  }
  int off = layouts::MaxDifference(whole.image, expected);
  if (off > tolerance) return QString("full size: off by %1").arg(off);

  core::ScanSource again(path);
  const core::ScanLoad small = again.read(shrunk.width(), shrunk.height());
  if (small.image.isNull()) return "refused when shrunk: " + small.error;
  if (small.image.format() != QImage::Format_RGB32) return "shrunk picture not of depth 32";
  off = layouts::MaxDifference(small.image,
                               layouts::BoxMean(expected, shrunk.width(), shrunk.height()));
  if (off > tolerance + 1) return QString("shrunk: off by %1").arg(off);
  return {};
}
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

  // Every TIFF layout a scan may come in reads back its levels, at full size
  // and shrunk (70 x 45, so that tiles and strips end part-way).
  void tiffSampleLayouts_data() {
    QTest::addColumn<layouts::Tiff>("layout");
    QTest::addColumn<int>("tolerance");
    const auto gray = [](uint16_t bits, uint16_t compression) {
      layouts::Tiff t;
      t.bits = bits;
      t.compression = compression;
      return t;
    };
    const auto colour = [](uint16_t photometric, uint16_t bits, uint16_t samples,
                           uint16_t compression, bool planar) {
      layouts::Tiff t;
      t.photometric = photometric;
      t.bits = bits;
      t.samples = samples;
      t.compression = compression;
      t.planar = planar;
      return t;
    };
    QTest::newRow("gray 1-bit") << gray(1, COMPRESSION_NONE) << 0;
    layouts::Tiff fax = gray(1, COMPRESSION_CCITTFAX4);
    fax.photometric = PHOTOMETRIC_MINISWHITE;
    QTest::newRow("gray 1-bit white is zero, G4") << fax << 0;
    QTest::newRow("gray 2-bit LZW") << gray(2, COMPRESSION_LZW) << 0;
    QTest::newRow("gray 4-bit PackBits") << gray(4, COMPRESSION_PACKBITS) << 0;
    QTest::newRow("gray 8-bit Deflate") << gray(8, COMPRESSION_ADOBE_DEFLATE) << 0;
    layouts::Tiff white = gray(8, COMPRESSION_LZW);
    white.photometric = PHOTOMETRIC_MINISWHITE;
    QTest::newRow("gray 8-bit white is zero") << white << 0;
    QTest::newRow("gray 16-bit LZW") << gray(16, COMPRESSION_LZW) << 0;
    layouts::Tiff motorola = gray(16, COMPRESSION_NONE);
    motorola.mode = "wb";
    QTest::newRow("gray 16-bit big-endian") << motorola << 0;
    layouts::Tiff big = gray(8, COMPRESSION_LZW);
    big.mode = "w8";
    QTest::newRow("gray BigTIFF") << big << 0;
    layouts::Tiff withAlpha = gray(8, COMPRESSION_NONE);
    withAlpha.samples = 2;
    QTest::newRow("gray with alpha") << withAlpha << 0;
    layouts::Tiff tiled = gray(8, COMPRESSION_ADOBE_DEFLATE);
    tiled.tile = 16;
    QTest::newRow("gray tiled") << tiled << 0;
    layouts::Tiff grayJpeg = gray(8, COMPRESSION_JPEG);
    QTest::newRow("gray JPEG-compressed") << grayJpeg << 2;
    layouts::Tiff pages = gray(8, COMPRESSION_LZW);
    pages.secondPage = true;
    QTest::newRow("first of two pages") << pages << 0;

    QTest::newRow("palette 4-bit gray")
        << colour(PHOTOMETRIC_PALETTE, 4, 1, COMPRESSION_LZW, false) << 0;
    layouts::Tiff palette = colour(PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_NONE, false);
    palette.colourPalette = true;
    QTest::newRow("palette 8-bit colour") << palette << 0;

    QTest::newRow("RGB 8-bit LZW") << colour(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, false) << 0;
    QTest::newRow("RGB 16-bit planar Deflate")
        << colour(PHOTOMETRIC_RGB, 16, 3, COMPRESSION_ADOBE_DEFLATE, true) << 0;
    QTest::newRow("RGBA 8-bit PackBits")
        << colour(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_PACKBITS, false) << 0;
    layouts::Tiff rgbTiles = colour(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, true);
    rgbTiles.tile = 32;
    QTest::newRow("RGB tiled planar") << rgbTiles << 0;
    layouts::Tiff rgbMotorola = colour(PHOTOMETRIC_RGB, 16, 3, COMPRESSION_LZW, false);
    rgbMotorola.mode = "wb";
    QTest::newRow("RGB 16-bit big-endian") << rgbMotorola << 0;
    QTest::newRow("CMYK 8-bit LZW")
        << colour(PHOTOMETRIC_SEPARATED, 8, 4, COMPRESSION_LZW, false) << 0;
    QTest::newRow("CMYK 16-bit planar")
        << colour(PHOTOMETRIC_SEPARATED, 16, 4, COMPRESSION_NONE, true) << 0;
    layouts::Tiff cmykTiles = colour(PHOTOMETRIC_SEPARATED, 8, 4, COMPRESSION_ADOBE_DEFLATE, false);
    cmykTiles.tile = 16;
    QTest::newRow("CMYK tiled") << cmykTiles << 0;
    // The colour round trip through YCbCr alone costs up to 3 levels, even at
    // quality 100.
    QTest::newRow("YCbCr JPEG") << colour(PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG, false) << 3;
    layouts::Tiff ycbcrTiles = colour(PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG, false);
    ycbcrTiles.tile = 32;
    QTest::newRow("YCbCr JPEG tiled") << ycbcrTiles << 3;
    // Not JPEG-compressed: converted by libtiff's RGBA interface.
    QTest::newRow("YCbCr uncompressed")
        << colour(PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_NONE, false) << 1;
    for (uint16_t o = 2; o <= 8; ++o) {
      layouts::Tiff turned = colour(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, false);
      turned.orientation = o;
      QTest::addRow("RGB orientation %d", o) << turned << 0;
    }
  }
  void tiffSampleLayouts() {
    QFETCH(layouts::Tiff, layout);
    QFETCH(int, tolerance);
    const bool grayTruth =
        layout.photometric == PHOTOMETRIC_MINISBLACK ||
        layout.photometric == PHOTOMETRIC_MINISWHITE || layout.photometric == PHOTOMETRIC_PALETTE ||
        (layout.photometric == PHOTOMETRIC_YCBCR && layout.compression != COMPRESSION_JPEG);
    const QString path = Path(QString("layout-%1.tif").arg(QTest::currentDataTag()));
    QImage expected;
    QVERIFY(layouts::WriteTiff(path, layout, layouts::Gradient(grayTruth, 70, 45), &expected));
    const QString off = ReadsBack(path, expected, tolerance, Shrunk(expected.size()));
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  // JPEGs in every colour space, baseline and progressive, with their EXIF
  // orientation; shrunk by a DCT scale alone (1/8) and by one followed by
  // averaging.
  void jpegSampleLayouts_data() {
    QTest::addColumn<layouts::Jpeg>("layout");
    QTest::addColumn<QSize>("shrunk");  // as shown
    const auto jpeg = [](int components, bool progressive, int orientation = 0, bool adobe = true) {
      layouts::Jpeg j;
      j.components = components;
      j.progressive = progressive;
      j.orientation = orientation;
      j.adobe = adobe;
      return j;
    };
    QTest::newRow("gray baseline, 1/8") << jpeg(1, false) << QSize(9, 6);
    QTest::newRow("gray progressive") << jpeg(1, true) << QSize(41, 30);
    QTest::newRow("RGB baseline") << jpeg(3, false) << QSize(20, 13);
    QTest::newRow("RGB progressive, 1/8") << jpeg(3, true) << QSize(9, 6);
    QTest::newRow("CMYK, Adobe's inverted inks") << jpeg(4, false) << QSize(20, 13);
    QTest::newRow("CMYK, plain inks") << jpeg(4, false, 0, false) << QSize(20, 13);
    QTest::newRow("EXIF orientation 3") << jpeg(3, false, 3) << QSize(20, 13);
    QTest::newRow("EXIF orientation 6, 1/8") << jpeg(3, false, 6) << QSize(6, 9);
    QTest::newRow("EXIF orientation 8, progressive") << jpeg(1, true, 8) << QSize(13, 20);
    QTest::newRow("EXIF orientation 1") << jpeg(3, false, 1) << QSize(20, 13);
  }
  void jpegSampleLayouts() {
    QFETCH(layouts::Jpeg, layout);
    QFETCH(QSize, shrunk);
    const QString path =
        Path(QString("layout-%1.jpg").arg(QString(QTest::currentDataTag()).replace('/', '-')));
    QImage expected;
    // Whole 8 x 8 blocks: a DCT-scaled edge block would be the mean of the
    // encoder's padding too.
    QVERIFY(layouts::WriteJpeg(path, layout, layouts::Gradient(layout.components == 1, 72, 48),
                               &expected));
    // Gray loses up to 2 levels at quality 100, colour through YCbCr up to 3.
    const QString off = ReadsBack(path, expected, layout.components == 1 ? 2 : 3, shrunk);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  // A page large enough to be read by several threads, each filling a range
  // of the picture's rows: the ranges meet without a seam, shrunk or not.
  void largePagesReadInParts_data() {
    QTest::addColumn<layouts::Tiff>("layout");
    QTest::addColumn<QSize>("shrunk");
    layouts::Tiff gray;
    gray.compression = COMPRESSION_LZW;
    QTest::newRow("gray strips, 300 dpi A4 fitted") << gray << QSize(599, 848);
    layouts::Tiff rgb;
    rgb.photometric = PHOTOMETRIC_RGB;
    rgb.samples = 3;
    rgb.tile = 64;
    rgb.compression = COMPRESSION_ADOBE_DEFLATE;
    QTest::newRow("RGB tiles, uneven shrink") << rgb << QSize(1025, 1449);
    // Strips too large to hold, read row by row, each thread from the start
    // of the strip its rows begin in.
    layouts::Tiff bigStrips = rgb;
    bigStrips.tile = 0;
    bigStrips.rowsPerStrip = 700;
    QTest::newRow("RGB strips of 5 MB") << bigStrips << QSize(599, 848);
    QTest::newRow("RGB strips of 5 MB, full size") << bigStrips << QSize(2480, 3508);
  }
  void largePagesReadInParts() {
    QFETCH(layouts::Tiff, layout);
    QFETCH(QSize, shrunk);
    const QString path = Path(QString("large-%1-%2.tif").arg(layout.samples).arg(layout.tile));
    QImage expected;
    QVERIFY(layouts::WriteTiff(path, layout, layouts::Gradient(layout.samples == 1, 2480, 3508),
                               &expected));
    const QString off = ReadsBack(path, expected, 0, shrunk);
    QVERIFY2(off.isEmpty(), qPrintable(off));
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

  // A refusal in libtiff's words writes its numbers with a point, also
  // under a locale that writes decimals with a comma.
  void refusalTextUnderCommaLocale() {
    // One gray pixel whose horizontal resolution is a signed rational of
    // -72, which libtiff refuses with its value as a real.
    const quint32 rational = 8 + 2 + 9 * 12 + 4;
    const quint32 pixel = rational + 8;
    const struct {
      quint16 tag, type;
      quint32 value;  // a short (type 3) or long; for the rational, its offset
    } entries[] = {{256, 3, 1},     {257, 3, 1}, {258, 3, 8}, {259, 3, 1},        {262, 3, 1},
                   {273, 4, pixel}, {277, 3, 1}, {279, 4, 1}, {282, 10, rational}};
    QByteArray tiff;
    QDataStream out(&tiff, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II*\0", 4);
    out << quint32(8) << quint16(std::size(entries));
    for (const auto& e : entries) {
      out << e.tag << e.type << quint32(1);
      if (e.type == 3)
        out << quint16(e.value) << quint16(0);
      else
        out << e.value;
    }
    out << quint32(0) << qint32(-72) << qint32(1) << quint8(0x80);
    QBuffer buffer(&tiff);
    QVERIFY(buffer.open(QIODevice::ReadOnly));

    const testsupport::CommaLocale comma = testsupport::MakeCommaLocale(Path("locales"));
    if (!comma.available()) QSKIP(qPrintable(comma.whyNot));
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, previous.constData()); });
    QVERIFY2(comma.setInProcess(), qPrintable("the locale " + comma.name + " was not taken"));

    const core::ScanLoad scan = core::LoadScan(buffer);
    QVERIFY(scan.image.isNull());
    QVERIFY2(scan.error.contains("-72.000000"), qPrintable(scan.error));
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
