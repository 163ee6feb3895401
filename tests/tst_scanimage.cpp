// Opening chart scans: every TIFF layout and compression a scanner writes,
// baseline and progressive JPEG, large pages, and refusals.
#include <sys/stat.h>
#include <tiffio.h>

#include <QBuffer>
#include <QDataStream>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <clocale>
#include <cstring>

#include "core/scaledcopy.h"
#include "core/scanimage.h"
#include "support/scanfixtures.h"
#include "support/scanlayouts.h"
#include "tests/support/logcapture.h"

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

// A device that hands its bytes over once, like a pipe.
class Stream : public QIODevice {
 public:
  explicit Stream(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return bytes_.size() - at_ + QIODevice::bytesAvailable();
  }

 protected:
  qint64 readData(char* out, qint64 most) override {
    const qint64 n = std::min<qint64>(most, bytes_.size() - at_);
    std::memcpy(out, bytes_.constData() + at_, std::size_t(n));
    at_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray bytes_;
  qint64 at_ = 0;
};

// A device that counts the bytes read from it.
class CountingBuffer : public QBuffer {
 public:
  explicit CountingBuffer(const QByteArray& bytes) {
    setData(bytes);
    open(QIODevice::ReadOnly);
  }
  qint64 bytesRead() const { return read_; }

 protected:
  qint64 readData(char* out, qint64 most) override {
    const qint64 n = QBuffer::readData(out, most);
    if (n > 0) read_ += n;
    return n;
  }

 private:
  qint64 read_ = 0;
};

bool IsGray(Kind kind) { return kind == Kind::Gray8 || kind == Kind::Gray16; }

// The size a test reads a scan of `shown` size at when it shrinks it.
QSize Shrunk(QSize shown) { return QSize(shown.width() * 4 / 7, shown.height() * 2 / 3); }

// Reads the file at full size and shrunk, against the expected picture and
// its exact box means.
QString ReadsBack(const QString& path, const QImage& expected, int tolerance, QSize shrunk) {
  core::ScanSource full(QFile::encodeName(path));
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

  core::ScanSource again(QFile::encodeName(path));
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
    const core::ScanLoad scan = core::LoadScanFile(QFile::encodeName(path));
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
    const core::ScanLoad scan = core::LoadScanFile(QFile::encodeName(path));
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

    // Indices of 3, 5, 6 and 7 bits straddle bytes.
    for (uint16_t bits = 1; bits <= 7; ++bits) {
      QTest::addRow("palette %d-bit gray", bits)
          << colour(PHOTOMETRIC_PALETTE, bits, 1, COMPRESSION_LZW, false) << 0;
    }
    layouts::Tiff palette = colour(PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_NONE, false);
    palette.colourPalette = true;
    QTest::newRow("palette 8-bit colour") << palette << 0;
    layouts::Tiff palette5 = colour(PHOTOMETRIC_PALETTE, 5, 1, COMPRESSION_NONE, false);
    palette5.colourPalette = true;
    QTest::newRow("palette 5-bit colour") << palette5 << 0;

    QTest::newRow("RGB 8-bit LZW") << colour(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, false) << 0;
    QTest::newRow("RGB 16-bit planar Deflate")
        << colour(PHOTOMETRIC_RGB, 16, 3, COMPRESSION_ADOBE_DEFLATE, true) << 0;
    QTest::newRow("RGBA 8-bit PackBits")
        << colour(PHOTOMETRIC_RGB, 8, 4, COMPRESSION_PACKBITS, false) << 0;
    layouts::Tiff rgbTiles = colour(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, true);
    rgbTiles.tile = 32;
    QTest::newRow("RGB tiled planar") << rgbTiles << 0;
    // A writer that keeps one tile size for every page: 48 MB of tile.
    layouts::Tiff fixedTile = colour(PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, false);
    fixedTile.tile = 4096;
    QTest::newRow("RGB in a fixed 4096 x 4096 tile") << fixedTile << 0;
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
    // 0 and 9 are no orientation: read as stored, as a JPEG's EXIF one is.
    for (uint16_t o = 0; o <= 9; ++o) {
      if (o == 1) continue;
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
    QTest::newRow("EXIF orientation 9, read as 1") << jpeg(3, false, 9) << QSize(20, 13);
    layouts::Jpeg scans = jpeg(1, true);
    scans.scans = core::kMaxJpegScans;
    QTest::newRow("gray progressive, as many scans as taken") << scans << QSize(41, 30);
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
  // A page stored in one tile, or in one strip that its codec decodes only
  // whole, is read at once.
  void largePagesReadInParts_data() {
    QTest::addColumn<layouts::Tiff>("layout");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSize>("shrunk");
    const QSize a4(2480, 3508);
    layouts::Tiff gray;
    gray.compression = COMPRESSION_LZW;
    QTest::newRow("gray strips, 300 dpi A4 fitted") << gray << a4 << QSize(599, 848);
    layouts::Tiff rgb;
    rgb.photometric = PHOTOMETRIC_RGB;
    rgb.samples = 3;
    rgb.tile = 64;
    rgb.compression = COMPRESSION_ADOBE_DEFLATE;
    QTest::newRow("RGB tiles, uneven shrink") << rgb << a4 << QSize(1025, 1449);
    // Strips too large to hold, read row by row, each thread from the start
    // of the strip its rows begin in.
    layouts::Tiff bigStrips = rgb;
    bigStrips.tile = 0;
    bigStrips.rowsPerStrip = 700;
    QTest::newRow("RGB strips of 5 MB") << bigStrips << a4 << QSize(599, 848);
    QTest::newRow("RGB strips of 5 MB, full size") << bigStrips << a4 << a4;
    // The same in separate planes: each plane's strip decodes onwards from
    // its own start while the rows are read.
    layouts::Tiff planes = bigStrips;
    planes.planar = true;
    planes.compression = COMPRESSION_LZW;
    QTest::newRow("RGB planes in strips of 5 MB") << planes << a4 << QSize(599, 848);
    QTest::newRow("RGB planes in strips of 5 MB, full size") << planes << a4 << a4;
    // Over 4096 x 4096 pixels, in the one tile a writer rounds up to whole
    // steps of 16 pixels.
    layouts::Tiff grayTile = gray;
    grayTile.tile = 4112;
    QTest::newRow("gray in one rounded-up tile")
        << grayTile << QSize(4097, 4097) << QSize(848, 848);
    // libtiff's JBIG codec decodes whole strips only; this one is larger
    // than the strips read row by row.
    layouts::Tiff jbig;
    jbig.bits = 1;
    jbig.compression = COMPRESSION_JBIG;
    jbig.rowsPerStrip = 7016;
    QTest::newRow("1-bit in one JBIG strip, A4 at 600 dpi")
        << jbig << QSize(4960, 7016) << QSize(599, 848);
  }
  void largePagesReadInParts() {
    QFETCH(layouts::Tiff, layout);
    QFETCH(QSize, page);
    QFETCH(QSize, shrunk);
    const QString path = Path(
        QString("large-%1-%2-%3.tif").arg(layout.samples).arg(layout.tile).arg(layout.compression));
    QImage expected;
    QVERIFY(layouts::WriteTiff(path, layout,
                               layouts::Gradient(layout.samples == 1, page.width(), page.height()),
                               &expected));
    const QString off = ReadsBack(path, expected, 0, shrunk);
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  void largeRgbPage() {
    // 140 MB decoded: more than Qt's default allocation limit admits.
    const QString path = Path("page.tif");
    QVERIFY(fixtures::WriteTiff(path, Kind::Rgb, COMPRESSION_LZW, 7000, 5000));
    const core::ScanLoad scan = core::LoadScanFile(QFile::encodeName(path));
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
    const core::ScanLoad scan = core::LoadScanFile(QFile::encodeName(path));
    QVERIFY(scan.image.isNull());
    QVERIFY(!scan.error.isEmpty());
  }

  // Files that must be refused with a reason: where the header shows it
  // already, by the source itself, before anything is decoded.
  void hostileFilesAreRefused_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("byHeader");
    QTest::addColumn<QString>("reason");  // part of the reason given
    QTest::newRow("named pipe") << "named pipe" << true << "not a plain file";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << true << "not a plain file";
    QTest::newRow("folder") << "folder" << true << "not a plain file";
    QTest::newRow("missing") << "missing" << true << "No such file";
    // The tag is never read, since no pixel depends on it; the rows would
    // take 450 MB, which libtiff reckons from the page past its 16 bytes.
    QTest::newRow("custom tag of unknown type")
        << "custom tag of unknown type" << true << "reach past the end of the file";
    QTest::newRow("one scan too many") << "one scan too many" << false << "scans";
    QTest::newRow("694 scans") << "694 scans" << false << "scans";
    // A few hundred bytes that claim a page far beyond what they could fill:
    // refused before anything is allocated for the page, or where the data
    // end, not after a gigabyte of buffers.
    const QString tooShort = "too short for a page of 16384 x 16384 pixels";
    const QString pastTheEnd = "reach past the end of the file";
    QTest::newRow("6913 extra samples") << "6913 extra samples" << true << pastTheEnd;
    QTest::newRow("16385 extra samples") << "16385 extra samples" << true << pastTheEnd;
    QTest::newRow("unknown compression") << "unknown compression" << true << "not supported";
    QTest::newRow("one Deflate tile") << "one Deflate tile" << true << tooShort;
    QTest::newRow("YCbCr in one Deflate strip") << "YCbCr in one Deflate strip" << true << tooShort;
    // A row of 100 million pixels that its Zstandard data fill: a band of
    // 300 MB and libtiff's raster of 800 MB to convert it into.
    QTest::newRow("YCbCr row too wide to convert")
        << "YCbCr row too wide to convert" << true
        << "a band of the TIFF image is too large to convert";
    QTest::newRow("strip past the end") << "strip past the end" << true << pastTheEnd;
    QTest::newRow("fax strip cut short") << "fax strip cut short" << true << tooShort;
    // Decoded, but refused where the data end: libtiff would make up the
    // rest of the tile.
    QTest::newRow("fax tile ending early") << "fax tile ending early" << false << "Premature EOL";
    QTest::newRow("arithmetic JPEG") << "arithmetic JPEG" << true << tooShort;
    // A row of 451 MB, which old-style JPEG could never fill from 138 bytes.
    QTest::newRow("old-style JPEG of 6914 samples")
        << "old-style JPEG of 6914 samples" << true << "too short for a page of 65303 x 1 pixels";
    // Each strip or tile could be read from the data alone; the page, all
    // of them read from the same few hundred bytes, could not.
    const QString shared = "share their data, which could not fill a page of 16384 x 16384 pixels";
    QTest::newRow("Zstandard strips sharing one frame")
        << "Zstandard strips sharing one frame" << true << "TIFF strips " + shared;
    for (const char* what :
         {"Zstandard tiles sharing one frame", "Deflate tiles sharing one stream",
          "WebP tiles sharing one picture"}) {
      QTest::newRow(what) << what << true << "TIFF tiles " + shared;
    }
    QTest::newRow("arithmetic JPEG tiles sharing one stream")
        << "arithmetic JPEG tiles sharing one stream" << true
        << "tiles share their data, which could not fill a page of 8192 x 8192 pixels";
    QTest::newRow("uncompressed strips sharing one block")
        << "uncompressed strips sharing one block" << true
        << "the TIFF strips share their data, which could not fill a page of 2480 x 3504 pixels";
    // A 64 x 64 page whose one tile would decode to a hundred megabytes.
    for (const char* large :
         {"Zstandard tile far larger than its page", "gray tile far larger than its page",
          "WebP tile far larger than its page"}) {
      QTest::newRow(large) << large << true << "far larger than its page of 64 x 64 pixels";
    }
    // Each side is held to the page's or a writer's fixed tile's, not only
    // the tile's area.
    QTest::newRow("tile as wide as its page and far taller")
        << "tile as wide as its page and far taller" << true
        << "a TIFF tile of 16 x 1056784 pixels is far larger than its page of 4097 x 4097 pixels";
    // Sizes whose products overflow 64 bits, refused before any is formed.
    for (const char* overflowing : {"planar 16-bit RGB in tiles of 1073741824 pixels a side",
                                    "planar 16-bit RGB in strips 2147483647 pixels wide"}) {
      QTest::newRow(overflowing)
          << overflowing << true
          << "the TIFF image data are too short for a page of 2147483647 x 2147483647 pixels";
    }
    // Pages whose data a few KB fill, but whose one tile (or band of two)
    // would cost hundreds of megabytes to read: packed beyond any scan.
    for (const char* packed :
         {"tall gray page in one Zstandard tile", "Zstandard tiles two across sharing one frame",
          "gray page in one LERC tile", "WebP tile the size of its page"}) {
      QTest::newRow(packed) << packed << true << "tighter than any scan's, and reading a tile";
    }
  }
  void hostileFilesAreRefused() {
    QFETCH(QString, what);
    QFETCH(bool, byHeader);
    QFETCH(QString, reason);
    const QString path = Path("hostile-" + QString(what).replace(' ', '-').replace('/', '-'));
    QFile::remove(path);
    const auto write = [&](const QByteArray& bytes) {
      QFile f(path);
      return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    if (what == "named pipe") {
      QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (what == "link to /dev/zero") {
      QVERIFY(QFile::link("/dev/zero", path));
    } else if (what == "folder") {
      QVERIFY(QDir().mkpath(path));
    } else if (what == "custom tag of unknown type") {
      QVERIFY(write(layouts::UnknownTypeTagTiff()));
    } else if (what.endsWith("scans") || what == "one scan too many") {
      layouts::Jpeg layout;
      layout.progressive = true;
      layout.scans = what == "694 scans" ? 694 : core::kMaxJpegScans + 1;
      QVERIFY(write(layouts::JpegBytes(layout, layouts::Gradient(true, 64, 48))));
    } else if (layouts::OutsizedClaimNames().contains(what)) {
      QVERIFY(write(layouts::OutsizedClaim(what)));
    }
    core::ScanSource source(QFile::encodeName(path));
    QCOMPARE(source.ok(), !byHeader);
    QString why = source.error();
    if (source.ok()) {
      const core::ScanLoad load = source.read(source.size().width(), source.size().height());
      QVERIFY(load.image.isNull());
      why = load.error;
    }
    QVERIFY2(why.contains(reason), qPrintable(why));
  }

  // Tags the reader never uses are never read, by the handle that reads the
  // header or by any that reads part of the page: the layers an image editor
  // kept, or thousands of tags that point at one block. The page reads as
  // it does without them, at full size and fitted.
  void unusedTagsAreNotRead_data() {
    QTest::addColumn<int>("tags");
    QTest::addColumn<quint32>("blockBytes");
    QTest::newRow("layers an image editor kept") << 1 << quint32(8 << 20);
    QTest::newRow("2600 tags pointing at one block") << 2600 << quint32(32 << 10);
  }
  void unusedTagsAreNotRead() {
    QFETCH(int, tags);
    QFETCH(quint32, blockBytes);
    // Large enough to be read by several threads where there are cores.
    const QByteArray plain = layouts::PageWithTags(2048, 2048, 0, 0);
    const QByteArray tagged = layouts::PageWithTags(2048, 2048, tags, blockBytes);
    for (const QSize want : {QSize(2048, 2048), QSize(1024, 1024)}) {
      const auto read = [&](const QByteArray& bytes, qint64* counted) {
        CountingBuffer device(bytes);
        core::ScanSource source(device);
        if (!source.ok()) return core::ScanLoad{QImage(), source.error()};
        core::ScanLoad load = source.read(want.width(), want.height());
        *counted = device.bytesRead();
        return load;
      };
      qint64 plainRead = 0;
      qint64 taggedRead = 0;
      const core::ScanLoad expected = read(plain, &plainRead);
      const core::ScanLoad load = read(tagged, &taggedRead);
      QVERIFY2(!load.image.isNull(), qPrintable(load.error));
      QCOMPARE(load.image, expected.image);
      // Beyond the page's own, only the longer directory is read, once, to
      // make the copy the handles read.
      QVERIFY2(taggedRead - plainRead < qint64(blockBytes),
               qPrintable(QString("%1 bytes more").arg(taggedRead - plainRead)));
    }
  }

  // Every handle reads a copy of the page's directory, served past the end
  // of the file; all else it reads is the file's own. Where a crafted file
  // puts its directory, its values or its data, the pixels are those plain
  // libtiff reads from the file, or the file is refused as libtiff refuses
  // it; a directory within the header is refused.
  void craftedDirectoriesReadAsLibtiffDoes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");  // empty: as libtiff reads it
    for (const QString& name : layouts::CraftedDirectoryNames()) {
      QTest::newRow(qPrintable(name))
          << name
          << (name.endsWith("within the header")
                  ? QString("the TIFF file's first directory lies within its header")
                  : QString());
    }
  }
  void craftedDirectoriesReadAsLibtiffDoes() {
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    const QByteArray file = layouts::CraftedDirectory(name);
    QVERIFY(!file.isEmpty());
    QBuffer device;
    device.setData(file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    testsupport::LogCapture console;
    const core::ScanLoad load = core::LoadScan(device);
    QCOMPARE(testsupport::LogCapture::all(), QStringList());
    if (!refusal.isEmpty()) {
      QVERIFY(load.image.isNull());
      QCOMPARE(load.error, refusal);
      return;
    }
    // libtiff finds the one page of PackBits data a strip short where its
    // guess of the strip's size counts the block twice, makes no guess past
    // a value of a type it does not know, and finds no strip past the end
    // of the file: it refuses all three.
    const QImage libtiff = layouts::LibtiffPixels(file);
    QCOMPARE(libtiff.isNull(), name.endsWith("a strip short") || name.endsWith("no known type") ||
                                   name.endsWith("where the copy lies"));
    if (libtiff.isNull()) {
      QVERIFY2(load.image.isNull(), "read a file that libtiff refuses");
      return;
    }
    QVERIFY2(!load.image.isNull(), qPrintable(load.error));
    QCOMPARE(load.image.convertToFormat(QImage::Format_RGB32), libtiff);
  }

  // Pages of a few KB that their data can fill, packed as far as Zstandard
  // goes, in the layouts that cost most: they read, at the size the program
  // would show them and at their own, as the one level they hold. (What they
  // may cost to read is held by the fuzz runs' memory limit, where they are
  // seeds.)
  void packedPagesRead_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRgb>("level");
    QTest::newRow("signed gray in one Zstandard strip")
        << "signed gray in one Zstandard strip" << QSize(11264, 11264) << qRgb(0, 0, 0);
    // Zero Y, Cb and Cr: a dark green.
    QTest::newRow("YCbCr 4:2:0 in one Zstandard strip")
        << "YCbCr 4:2:0 in one Zstandard strip" << QSize(9216, 9215) << qRgb(0, 135, 0);
    // Its first strip ends within a row of blocks, and is read in bands all
    // the same.
    QTest::newRow("YCbCr 4:2:0 in Zstandard strips of an odd height")
        << "YCbCr 4:2:0 in Zstandard strips of an odd height" << QSize(9216, 9216)
        << qRgb(0, 135, 0);
    QTest::newRow("small page in a larger tile")
        << "small page in a larger tile" << QSize(64, 64) << qRgb(0, 0, 0);
    QTest::newRow("gray page in one Zstandard tile")
        << "gray page in one Zstandard tile" << QSize(8192, 8192) << qRgb(0, 0, 0);
  }
  void packedPagesRead() {
    QFETCH(QString, what);
    QFETCH(QSize, size);
    QFETCH(QRgb, level);
    QByteArray bytes = layouts::PackedPage(what);
    QVERIFY(bytes.size() <= 4096);
    for (const QSize want : {QSize(848, 848).boundedTo(size), size}) {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::ReadOnly);
      core::ScanSource source(buffer);
      QVERIFY2(source.ok(), qPrintable(source.error()));
      QCOMPARE(source.size(), size);
      if (want == size && size.width() > 1000) continue;  // a gigabyte at full size
      const core::ScanLoad load = source.read(want.width(), want.height());
      QVERIFY2(!load.image.isNull(), qPrintable(load.error));
      for (const QPoint at : {QPoint(0, 0), QPoint(want.width() / 2, want.height() / 2),
                              QPoint(want.width() - 1, want.height() - 1)}) {
        QCOMPARE(load.image.pixel(at) & 0xffffff, level & 0xffffff);
      }
    }
  }

  // Layouts that libtiff converts, read in bands: a page in one strip
  // larger than a band, read row by row, also where its last row of blocks
  // of subsampled colour is only half there; strips that split a row of
  // blocks unevenly; tiles that reach past the page. Each reads as libtiff
  // reads the whole page at once, or, where libtiff's own conversion
  // shears tiles that reach past the page, as the samples stored.
  void libtiffConversionsInBands_data() {
    QTest::addColumn<int>("photometric");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("planar");
    QTest::addColumn<QSize>("subsampling");  // YCbCr only
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("rowsPerStrip");  // 0 for tiles
    QTest::addColumn<int>("tile");
    QTest::addColumn<bool>("asLibtiff");
    const int ycc = PHOTOMETRIC_YCBCR;
    const int black = PHOTOMETRIC_MINISBLACK;
    QTest::newRow("YCbCr 4:2:0 in one strip, odd height")
        << ycc << 8 << 3 << false << QSize(2, 2) << QSize(1601, 2001) << 2001 << 0 << true;
    QTest::newRow("YCbCr 4:2:0 in strips, odd height")
        << ycc << 8 << 3 << false << QSize(2, 2) << QSize(1601, 2001) << 1800 << 0 << true;
    QTest::newRow("YCbCr 4:2:0 in strips of an odd height")
        << ycc << 8 << 3 << false << QSize(2, 2) << QSize(1601, 2001) << 1801 << 0 << true;
    // Strips larger than a band that end within a row of blocks, read row by
    // row all the same: the second, and the third at the end of the page.
    QTest::newRow("YCbCr 4:2:0 in three strips of an odd height")
        << ycc << 8 << 3 << false << QSize(2, 2) << QSize(1601, 4001) << 1801 << 0 << true;
    // libtiff's own reading takes a row of blocks for four rows of whole
    // bytes, and so leaves the end of the strip, in its last row of
    // blocks, unread; all of it is read here.
    QTest::newRow("YCbCr 4:4 with an odd count of blocks across")
        << ycc << 8 << 3 << false << QSize(4, 4) << QSize(3329, 2224) << 2224 << 0 << true;
    QTest::newRow("YCbCr 4:2:0 tiles past the page")
        << ycc << 8 << 3 << false << QSize(2, 2) << QSize(301, 203) << 0 << 32 << true;
    QTest::newRow("signed RGB in planes of 4.3 MB")
        << int(PHOTOMETRIC_RGB) << 8 << 3 << true << QSize() << QSize(1201, 1201) << 1201 << 0
        << true;
    QTest::newRow("signed 16-bit gray tiles past the page")
        << black << 16 << 1 << false << QSize() << QSize(301, 203) << 0 << 64 << false;
    QTest::newRow("signed gray and a second sample in tiles past the page")
        << black << 8 << 2 << false << QSize() << QSize(301, 203) << 0 << 48 << false;
  }
  void libtiffConversionsInBands() {
    QFETCH(int, photometric);
    QFETCH(int, bits);
    QFETCH(int, samples);
    QFETCH(bool, planar);
    QFETCH(QSize, subsampling);
    QFETCH(QSize, page);
    QFETCH(int, rowsPerStrip);
    QFETCH(int, tile);
    QFETCH(bool, asLibtiff);
    const QString path = Path("converted.tif");
    QFile::remove(path);
    const QByteArray file = QFile::encodeName(path);
    const auto close = [](TIFF* t) { TIFFClose(t); };
    {
      std::unique_ptr<TIFF, decltype(close)> t(TIFFOpen(file.constData(), "w"), close);
      QVERIFY(t);
      TIFF* w = t.get();
      TIFFSetField(w, TIFFTAG_IMAGEWIDTH, uint32_t(page.width()));
      TIFFSetField(w, TIFFTAG_IMAGELENGTH, uint32_t(page.height()));
      TIFFSetField(w, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
      TIFFSetField(w, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
      TIFFSetField(w, TIFFTAG_PHOTOMETRIC, uint16_t(photometric));
      TIFFSetField(w, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
      TIFFSetField(w, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
      if (photometric == PHOTOMETRIC_YCBCR) {
        TIFFSetField(w, TIFFTAG_YCBCRSUBSAMPLING, uint16_t(subsampling.width()),
                     uint16_t(subsampling.height()));
      } else {
        // libtiff converts signed samples; here they are unsigned.
        TIFFSetField(w, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_INT);
      }
      if (samples == 2) {
        const uint16_t unspecified = EXTRASAMPLE_UNSPECIFIED;
        TIFFSetField(w, TIFFTAG_EXTRASAMPLES, uint16_t(1), &unspecified);
      }
      if (tile) {
        TIFFSetField(w, TIFFTAG_TILEWIDTH, uint32_t(tile));
        TIFFSetField(w, TIFFTAG_TILELENGTH, uint32_t(tile));
      } else {
        TIFFSetField(w, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
      }
      // Samples that differ from byte to byte and from strip to strip.
      uint32_t seed = 1;
      const uint32_t chunks = tile ? TIFFNumberOfTiles(w) : TIFFNumberOfStrips(w);
      for (uint32_t i = 0; i < chunks; ++i) {
        const uint32_t rows =
            tile ? 0
                 : std::min<uint32_t>(
                       rowsPerStrip,
                       page.height() -
                           i % ((page.height() + rowsPerStrip - 1) / rowsPerStrip) * rowsPerStrip);
        std::vector<uint8_t> data(std::size_t(tile ? TIFFTileSize(w) : TIFFVStripSize(w, rows)));
        for (std::size_t k = 0; k < data.size(); ++k) {
          seed = seed * 1103515245u + 12345u;
          data[k] = uint8_t(k / 5 + i * 31 + (seed >> 20 & 15));
        }
        const tmsize_t n = tmsize_t(data.size());
        QVERIFY((tile ? TIFFWriteEncodedTile(w, i, data.data(), n)
                      : TIFFWriteEncodedStrip(w, i, data.data(), n)) == n);
      }
    }
    std::unique_ptr<TIFF, decltype(close)> t(TIFFOpen(file.constData(), "r"), close);
    QVERIFY(t);
    QImage expected(page, asLibtiff ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (asLibtiff) {
      std::vector<uint32_t> raster(std::size_t(page.width()) * page.height());
      QVERIFY(TIFFReadRGBAImageOriented(t.get(), uint32_t(page.width()), uint32_t(page.height()),
                                        raster.data(), ORIENTATION_TOPLEFT, 1));
      for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(expected.scanLine(y));
        for (int x = 0; x < page.width(); ++x) {
          const uint32_t v = raster[std::size_t(y) * page.width() + x];
          line[x] = qRgb(int(TIFFGetR(v)), int(TIFFGetG(v)), int(TIFFGetB(v)));
        }
      }
    } else {
      // The first sample of each pixel (the high byte of 16 bits), tile by tile.
      std::vector<uint8_t> data(std::size_t(TIFFTileSize(t.get())));
      for (int y0 = 0; y0 < page.height(); y0 += tile) {
        for (int x0 = 0; x0 < page.width(); x0 += tile) {
          QVERIFY(TIFFReadTile(t.get(), data.data(), uint32_t(x0), uint32_t(y0), 0, 0) >= 0);
          for (int y = y0; y < std::min(page.height(), y0 + tile); ++y) {
            for (int x = x0; x < std::min(page.width(), x0 + tile); ++x) {
              const std::size_t at = (std::size_t(y - y0) * tile + (x - x0)) * samples;
              expected.scanLine(y)[x] =
                  bits == 16 ? uint8_t(reinterpret_cast<const uint16_t*>(data.data())[at] >> 8)
                             : data[at];
            }
          }
        }
      }
    }
    // Where libtiff's own reading leaves the last row of blocks partly
    // unread, the rows above it are compared.
    if (photometric == PHOTOMETRIC_YCBCR &&
        TIFFVStripSize64(t.get(), uint32_t(subsampling.height())) %
                uint64_t(subsampling.height()) !=
            0) {
      const core::ScanLoad load = core::LoadScanFile(file);
      QVERIFY2(!load.image.isNull(), qPrintable(load.error));
      const int above = page.height() - subsampling.height();
      QCOMPARE(layouts::MaxDifference(load.image.copy(0, 0, page.width(), above),
                                      expected.copy(0, 0, page.width(), above)),
               0);
      return;
    }
    const QString off = ReadsBack(path, expected, 0, Shrunk(page));
    QVERIFY2(off.isEmpty(), qPrintable(off));
  }

  // A blank page compresses as far as its compression goes, and still
  // reads: the most a compression can expand its data is not set too low.
  // Arithmetic coding spends less than a bit on a blank 8 x 8 block, which
  // no scan comes near; such a page is taken for one whose data are cut.
  void blankPagesAtTheirSmallest_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("reads");
    for (const char* what :
         {"Deflate strip", "Deflate tile", "LZW strip", "PackBits strip", "Zstandard strip",
          "JPEG strip", "baseline JPEG", "progressive JPEG"}) {
      QTest::newRow(what) << what << true;
    }
    QTest::newRow("arithmetic JPEG") << "arithmetic JPEG" << false;
  }
  void blankPagesAtTheirSmallest() {
    QFETCH(QString, what);
    QFETCH(bool, reads);
    QImage blank(2048, 2048, QImage::Format_Grayscale8);
    blank.fill(128);
    const QString path = Path("blank-" + QString(what).replace(' ', '-'));
    if (what.endsWith("JPEG")) {
      layouts::Jpeg layout;
      layout.progressive = !what.startsWith("baseline");
      layout.arithmetic = what.startsWith("arithmetic");
      QVERIFY(layouts::WriteJpeg(path, layout, blank, nullptr));
    } else {
      layouts::Tiff layout;
      layout.compression = what.startsWith("Deflate")     ? COMPRESSION_ADOBE_DEFLATE
                           : what.startsWith("LZW")       ? COMPRESSION_LZW
                           : what.startsWith("JPEG")      ? COMPRESSION_JPEG
                           : what.startsWith("Zstandard") ? COMPRESSION_ZSTD
                                                          : COMPRESSION_PACKBITS;
      layout.rowsPerStrip = 2048;
      layout.tile = what.endsWith("tile") ? 1024 : 0;
      QVERIFY(layouts::WriteTiff(path, layout, blank, nullptr));
    }
    core::ScanSource source(QFile::encodeName(path));
    QCOMPARE(source.ok(), reads);
    if (!reads) {
      QVERIFY2(source.error().contains("too short"), qPrintable(source.error()));
      return;
    }
    const core::ScanLoad load = source.read(2048, 2048);
    QVERIFY2(!load.image.isNull(), qPrintable(load.error));
    QVERIFY(std::abs(qGray(load.image.pixel(1000, 1000)) - 128) <= 1);
  }

  // A page read by several threads, each through a handle of its own, when
  // the file is rewritten in another layout after its header was read: each
  // handle finds the layout changed, and the read is refused.
  void fileRewrittenWhileRead_data() {
    QTest::addColumn<layouts::Tiff>("before");
    QTest::addColumn<layouts::Tiff>("after");
    layouts::Tiff rgbTiles;
    rgbTiles.photometric = PHOTOMETRIC_RGB;
    rgbTiles.samples = 3;
    rgbTiles.tile = 64;
    rgbTiles.compression = COMPRESSION_ADOBE_DEFLATE;
    layouts::Tiff grayTiles = rgbTiles;
    grayTiles.photometric = PHOTOMETRIC_MINISBLACK;
    grayTiles.samples = 1;
    QTest::newRow("RGB tiles to gray tiles") << rgbTiles << grayTiles;
    layouts::Tiff smallTiles = rgbTiles;
    smallTiles.tile = 32;
    QTest::newRow("tiles of 64 to tiles of 32") << rgbTiles << smallTiles;
    layouts::Tiff rgbStrips = rgbTiles;
    rgbStrips.tile = 0;
    layouts::Tiff grayStrips = grayTiles;
    grayStrips.tile = 0;
    QTest::newRow("RGB strips to gray strips") << rgbStrips << grayStrips;
    QTest::newRow("RGB tiles to RGB strips") << rgbTiles << rgbStrips;
  }
  void fileRewrittenWhileRead() {
    QFETCH(layouts::Tiff, before);
    QFETCH(layouts::Tiff, after);
    if (QThread::idealThreadCount() < 2) QSKIP("one core: the page is read by one thread");
    const QString path = Path("rewritten.tif");
    QFile::remove(path);
    QVERIFY(layouts::WriteTiff(path, before, layouts::Gradient(before.samples == 1, 2048, 2048),
                               nullptr));
    core::ScanSource source(QFile::encodeName(path));
    QVERIFY2(source.ok(), qPrintable(source.error()));
    QVERIFY(layouts::WriteTiff(path, after, layouts::Gradient(after.samples == 1, 2048, 2048),
                               nullptr));
    const core::ScanLoad load = source.read(2048, 2048);
    QVERIFY(load.image.isNull());
    QVERIFY2(load.error.contains("changed"), qPrintable(load.error));
  }

  // How a page is shared out among threads: only where a band (a strip, or
  // a row of tiles) begins, each band decoded from its start by one part,
  // never more parts than bands.
  void splitAtBands_data() {
    QTest::addColumn<int>("sourceHeight");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bandRows");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("expected");
    QTest::newRow("one strip") << 12000 << 12000 << 12000 << 8 << 1;
    QTest::newRow("one strip, shrunk") << 12000 << 1025 << 12000 << 8 << 1;
    QTest::newRow("two strips, shrunk") << 12000 << 1025 << 6000 << 8 << 2;
    QTest::newRow("strips of 8 rows") << 3508 << 3508 << 8 << 4 << 4;
    QTest::newRow("strips of 8 rows, shrunk") << 3508 << 848 << 8 << 4 << 4;
    QTest::newRow("strips of 700 rows, shrunk") << 3508 << 848 << 700 << 8 << 6;
    QTest::newRow("tiles of 64 rows, uneven shrink") << 3508 << 1449 << 64 << 8 << 8;
    QTest::newRow("bands thinner than a row") << 10000 << 100 << 8 << 8 << 8;
    QTest::newRow("fewer rows than parts") << 1000 << 3 << 8 << 8 << 3;
    QTest::newRow("one part") << 3508 << 848 << 8 << 1 << 1;
  }
  void splitAtBands() {
    QFETCH(int, sourceHeight);
    QFETCH(int, height);
    QFETCH(int, bandRows);
    QFETCH(int, parts);
    QFETCH(int, expected);
    const std::vector<int> firsts = core::SplitAtBands(sourceHeight, height, bandRows, parts);
    QCOMPARE(int(firsts.size()) - 1, expected);
    QCOMPARE(firsts.front(), 0);
    QCOMPARE(firsts.back(), height);
    QImage picture =
        core::PictureRows::NewPicture(1, sourceHeight, core::RowFormat::Gray8, 1, height);
    const int rowSpan = (sourceHeight + height - 1) / height;  // source rows an output row covers
    int previousEnd = 0;
    int previousBand = -1;
    for (std::size_t k = 0; k + 1 < firsts.size(); ++k) {
      QVERIFY(firsts[k] < firsts[k + 1]);
      const core::PictureRows part(1, sourceHeight, core::RowFormat::Gray8, &picture, firsts[k],
                                   firsts[k + 1]);
      // The band this part decodes from its start, and no other part does.
      const int band = part.firstSourceRow() / bandRows;
      QVERIFY(band > previousBand);
      if (k > 0) {
        // The part before reads no more of this band than the rows that one
        // output row covers; at full size, none.
        const int over = previousEnd - band * bandRows;
        QVERIFY2(over <= (height == sourceHeight ? 0 : rowSpan),
                 qPrintable(QString("part %1 reads %2 rows of the next band").arg(k).arg(over)));
      }
      previousBand = band;
      previousEnd = part.endSourceRow();
    }
    QCOMPARE(previousEnd, sourceHeight);
    if (height == sourceHeight && bandRows == 8 && parts == 4) {
      QCOMPARE(firsts, (std::vector<int>{0, 872, 1752, 2632, 3508}));
    }
  }

  // A stream is copied before it is read; nothing that the copy is asked for
  // is reported on the console, whether the file reads or not.
  void streamsAreReadQuietly_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("reads");
    QTest::newRow("whole TIFF") << "whole TIFF" << true;
    QTest::newRow("TIFF without its directory") << "TIFF without its directory" << false;
    QTest::newRow("TIFF data cut short") << "TIFF data cut short" << false;
    QTest::newRow("JPEG cut short") << "JPEG cut short" << false;
  }
  void streamsAreReadQuietly() {
    QFETCH(QString, what);
    QFETCH(bool, reads);
    const QImage gray = layouts::Gradient(true, 70, 45);
    QByteArray bytes;
    if (what.startsWith("JPEG")) {
      bytes = layouts::JpegBytes(layouts::Jpeg(), gray);
      bytes.truncate(bytes.size() / 2);
    } else {
      const QString path = Path("stream.tif");
      QFile::remove(path);
      layouts::Tiff layout;
      layout.compression = COMPRESSION_LZW;
      QVERIFY(layouts::WriteTiff(path, layout, gray, nullptr));
      if (what == "TIFF data cut short") {
        bytes = layouts::DirectoryFirst(path);
        bytes.truncate(bytes.size() * 2 / 3);
      } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        // libtiff writes the directory after the data.
        if (what == "TIFF without its directory") bytes.truncate(bytes.size() / 2);
      }
    }
    Stream stream(bytes);
    testsupport::LogCapture console;
    const core::ScanLoad load = core::LoadScan(stream);
    QCOMPARE(!load.image.isNull(), reads);
    QCOMPARE(testsupport::LogCapture::all(), QStringList());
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
