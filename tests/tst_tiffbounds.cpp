// What a TIFF page may cost, checked from its header: each bound at its
// value and one step past it, and numbers so large that their products
// would overflow 64 bits.
#include <tiffio.h>

#include <QtTest>
#include <limits>

#include "core/scanimage.h"
#include "core/tiffbounds.h"

using core::tiff::Bands;
using core::tiff::Reading;
using core::tiff::Storage;
using core::tiff::StoredData;
using core::tiff::Striles;

namespace {

constexpr quint64 kMost = std::numeric_limits<quint64>::max();
constexpr quint64 kMiB = 1024 * 1024;
constexpr quint64 kBandBound = quint64(core::kMaxDecodedBytes);

// An 8-bit gray page in strips of `rows` rows, uncompressed.
Storage GrayStrips(uint32_t width, uint32_t height, uint32_t rows) {
  Storage s;
  s.width = width;
  s.height = height;
  s.bits = 8;
  s.photometric = PHOTOMETRIC_MINISBLACK;
  s.bandRows = rows;
  s.rowBytes = width;
  return s;
}

Storage Tiles(uint32_t width, uint32_t height, uint32_t tileWidth, uint32_t tileHeight,
              quint64 bytesPerPixel) {
  Storage s = GrayStrips(width, height, tileHeight);
  s.tiled = true;
  s.tileWidth = tileWidth;
  s.rowBytes = tileWidth * bytesPerPixel;
  s.tileBytes = s.rowBytes * tileHeight;
  return s;
}

Reading Unpacked(quint64 blockBytes, int planes = 1) {
  Reading r;
  r.planes = planes;
  r.blockBytes = blockBytes;
  return r;
}

}  // namespace

class TestTiffBounds : public QObject {
  Q_OBJECT
 private slots:
  // A tile is one a writer would choose: no larger than its page rounded up
  // to whole steps of 16 pixels, or than 4096 pixels, on either side.
  void tileFitsPage_data() {
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<bool>("fits");
    QTest::newRow("one tile, the page rounded up")
        << QSize(4112, 4112) << QSize(4097, 4097) << true;
    QTest::newRow("a step wider than that") << QSize(4128, 4112) << QSize(4097, 4097) << false;
    QTest::newRow("a step taller than that") << QSize(4112, 4128) << QSize(4097, 4097) << false;
    QTest::newRow("as many pixels as the page rounded up, far taller")
        << QSize(16, 1056784) << QSize(4097, 4097) << false;
    QTest::newRow("fixed tile on a small page") << QSize(4096, 4096) << QSize(64, 64) << true;
    QTest::newRow("a step past the fixed tile across")
        << QSize(4112, 4096) << QSize(64, 64) << false;
    QTest::newRow("a step past the fixed tile down") << QSize(4096, 4112) << QSize(64, 64) << false;
    QTest::newRow("wide page in one band of tiles") << QSize(8000, 112) << QSize(8000, 100) << true;
    QTest::newRow("wide page, a tile a step taller")
        << QSize(8000, 128) << QSize(8000, 100) << false;
    QTest::newRow("the largest page and tile")
        << QSize(1 << 30, 1 << 30) << QSize(0x7fffffff, 0x7fffffff) << true;
  }
  void tileFitsPage() {
    QFETCH(QSize, tile);
    QFETCH(QSize, page);
    QFETCH(bool, fits);
    QCOMPARE(core::tiff::TileFitsPage(uint32_t(tile.width()), uint32_t(tile.height()),
                                      uint32_t(page.width()), uint32_t(page.height())),
             fits);
    Storage s = Tiles(uint32_t(page.width()), uint32_t(page.height()), uint32_t(tile.width()),
                      uint32_t(tile.height()), 1);
    QCOMPARE(core::tiff::TileFits(s).isEmpty(), fits);
  }

  // Each compression's worst ratio, at it and one byte past it; and stored
  // sizes whose product with the ratio would overflow.
  void canFill_data() {
    QTest::addColumn<int>("compression");
    QTest::addColumn<quint64>("stored");
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<quint64>("pixels");
    QTest::addColumn<bool>("fills");
    const struct {
      const char* name;
      int compression;
      quint64 ratio;
    } ratios[] = {{"uncompressed", COMPRESSION_NONE, 1},
                  {"PackBits", COMPRESSION_PACKBITS, 64},
                  {"LZW", COMPRESSION_LZW, 1628},
                  {"Deflate", COMPRESSION_ADOBE_DEFLATE, 1032},
                  {"old Deflate code", COMPRESSION_DEFLATE, 1032},
                  {"Zstandard", COMPRESSION_ZSTD, 32768},
                  {"fax", COMPRESSION_CCITTFAX4, 32768}};
    for (const auto& r : ratios) {
      QTest::addRow("%s at its ratio", r.name)
          << r.compression << quint64(1000) << 1000 * r.ratio << quint64(1) << true;
      QTest::addRow("%s a byte past", r.name)
          << r.compression << quint64(1000) << 1000 * r.ratio + 1 << quint64(1) << false;
      QTest::addRow("%s from half of all numbers", r.name)
          << r.compression << (quint64(1) << 63) << kMost << quint64(1) << (r.ratio > 1);
    }
    // 512 pixels and 10240 bytes a byte.
    QTest::newRow("JPEG at its pixels")
        << int(COMPRESSION_JPEG) << quint64(100) << quint64(100) << quint64(51200) << true;
    QTest::newRow("JPEG a pixel past")
        << int(COMPRESSION_JPEG) << quint64(100) << quint64(100) << quint64(51201) << false;
    QTest::newRow("JPEG at its bytes")
        << int(COMPRESSION_JPEG) << quint64(100) << quint64(1024000) << quint64(1) << true;
    QTest::newRow("JPEG a byte past")
        << int(COMPRESSION_JPEG) << quint64(100) << quint64(1024001) << quint64(1) << false;
    QTest::newRow("old-style JPEG a pixel past")
        << int(COMPRESSION_OJPEG) << quint64(100) << quint64(100) << quint64(51201) << false;
    QTest::newRow("nothing stored")
        << int(COMPRESSION_ZSTD) << quint64(0) << quint64(1) << quint64(1) << false;
  }
  void canFill() {
    QFETCH(int, compression);
    QFETCH(quint64, stored);
    QFETCH(quint64, bytes);
    QFETCH(quint64, pixels);
    QFETCH(bool, fills);
    QCOMPARE(core::tiff::CanFill(uint16_t(compression), stored, bytes, pixels), fills);
  }

  // Rows and tiles of a size the reading can work with.
  void haveSizes_data() {
    QTest::addColumn<bool>("tiled");
    QTest::addColumn<quint64>("rowBytes");
    QTest::addColumn<quint64>("tileBytes");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<quint32>("tileWidth");  // for tiles
    QTest::addColumn<quint32>("blockRows");
    // 10 pixels of three 16-bit samples: 60 bytes a row.
    QTest::newRow("strip rows that hold their samples")
        << false << quint64(60) << quint64(0) << false << QString() << 16u << 1u;
    QTest::newRow("strip rows a byte short")
        << false << quint64(59) << quint64(0) << false << "the TIFF rows have no size" << 16u << 1u;
    QTest::newRow("strip rows libtiff converts")
        << false << quint64(1) << quint64(0) << true << QString() << 16u << 1u;
    QTest::newRow("strip rows of nothing")
        << false << quint64(0) << quint64(0) << true << "the TIFF rows have no size" << 16u << 1u;
    // Tiles of 16 x 16: 16 rows of 960 bytes.
    QTest::newRow("tiles that hold their rows")
        << true << quint64(960) << quint64(15360) << false << QString() << 16u << 1u;
    QTest::newRow("tiles a byte short of their rows")
        << true << quint64(960) << quint64(15359) << false << "the TIFF tiles have no size" << 16u
        << 1u;
    QTest::newRow("tiles of rows beyond any size")
        << true << (quint64(1) << 62) << (quint64(1) << 63) << false
        << "the TIFF tiles have no size" << 16u << 1u;
    QTest::newRow("tiles of nothing") << true << quint64(960) << quint64(0) << false
                                      << "the TIFF tiles have no size" << 16u << 1u;
    QTest::newRow("tiles of no width") << true << quint64(960) << quint64(15360) << false
                                       << "the TIFF tiles have no size" << 0u << 1u;
    QTest::newRow("rows of blocks of no rows")
        << false << quint64(60) << quint64(0) << true << "the TIFF rows have no size" << 16u << 0u;
    QTest::newRow("tiles in rows of blocks of no rows")
        << true << quint64(960) << quint64(15360) << true << "the TIFF rows have no size" << 16u
        << 0u;
  }
  void haveSizes() {
    QFETCH(bool, tiled);
    QFETCH(quint64, rowBytes);
    QFETCH(quint64, tileBytes);
    QFETCH(bool, converted);
    QFETCH(QString, reason);
    QFETCH(quint32, tileWidth);
    QFETCH(quint32, blockRows);
    Storage s = GrayStrips(10, 10, 10);
    s.bits = 16;
    s.samples = 3;
    s.tiled = tiled;
    s.tileWidth = tiled ? tileWidth : 0;
    s.bandRows = tiled ? 16 : 10;
    s.rowBytes = rowBytes;
    s.tileBytes = tileBytes;
    Reading r = Unpacked(converted ? 1 : 60);
    r.converted = converted;
    r.blockRows = blockRows;
    QCOMPARE(core::tiff::HaveSizes(s, r), reason);
  }

  // The stored data of every strip within the file and enough for what it
  // decodes to, and the data of the page as a whole, each byte counted once.
  void storedDataFill_data() {
    QTest::addColumn<int>("compression");
    QTest::addColumn<QList<quint64>>("offsets");
    QTest::addColumn<QList<quint64>>("sizes");
    QTest::addColumn<quint64>("fileSize");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<quint64>("distinct");  // when it fills
    using L = QList<quint64>;
    const QString tooShort = "the TIFF image data are too short for a page of 100 x 10 pixels";
    // 100 x 10 gray in strips of 4 rows: 400, 400 and 200 bytes.
    QTest::newRow("uncompressed, to the end of the file")
        << int(COMPRESSION_NONE) << L{8, 408, 808} << L{400, 400, 200} << quint64(1008) << QString()
        << quint64(1000);
    QTest::newRow("the last strip a byte past the end")
        << int(COMPRESSION_NONE) << L{8, 408, 808} << L{400, 400, 201} << quint64(1008)
        << "the TIFF image data reach past the end of the file" << quint64(0);
    QTest::newRow("a strip at the end of all numbers")
        << int(COMPRESSION_NONE) << L{8, 408, kMost} << L{400, 400, 200} << quint64(1008)
        << "the TIFF image data reach past the end of the file" << quint64(0);
    QTest::newRow("a strip a byte short")
        << int(COMPRESSION_NONE) << L{8, 408, 808} << L{400, 399, 200} << quint64(1008) << tooShort
        << quint64(0);
    // The last strip, of 2 rows, takes half a whole strip's bytes.
    QTest::newRow("the shorter last strip held to its own size")
        << int(COMPRESSION_NONE) << L{8, 408, 808} << L{400, 400, 200} << quint64(1008) << QString()
        << quint64(1000);
    // Each strip holds enough alone; read from the same bytes, the three
    // could not fill the page.
    QTest::newRow("Deflate strips of a byte each")
        << int(COMPRESSION_ADOBE_DEFLATE) << L{8, 9, 10} << L{1, 1, 1} << quint64(11) << QString()
        << quint64(3);
    QTest::newRow("uncompressed strips sharing one block")
        << int(COMPRESSION_NONE) << L{8, 8, 8} << L{400, 400, 200} << quint64(408)
        << "the TIFF strips share their data, which could not fill a page of 100 x 10 pixels"
        << quint64(0);
    QTest::newRow("Deflate strips overlapping")
        << int(COMPRESSION_ADOBE_DEFLATE) << L{8, 8, 9} << L{2, 1, 1} << quint64(10) << QString()
        << quint64(2);
    // Old-style JPEG is held against the whole file.
    QTest::newRow("old-style JPEG in a file too short")
        << int(COMPRESSION_OJPEG) << L{0, 0, 0} << L{0, 0, 0} << quint64(1) << tooShort
        << quint64(0);
    QTest::newRow("old-style JPEG in a file long enough")
        << int(COMPRESSION_OJPEG) << L{0, 0, 0} << L{0, 0, 0} << quint64(2) << QString()
        << quint64(2);
  }
  void storedDataFill() {
    QFETCH(int, compression);
    QFETCH(QList<quint64>, offsets);
    QFETCH(QList<quint64>, sizes);
    QFETCH(quint64, fileSize);
    QFETCH(QString, reason);
    QFETCH(quint64, distinct);
    Storage s = GrayStrips(100, 10, 4);
    s.compression = uint16_t(compression);
    Striles striles;
    for (qsizetype i = 0; i < offsets.size(); ++i)
      striles.stored.emplace_back(offsets[i], sizes[i]);
    striles.stripBytes = 400;
    striles.lastStripBytes = 200;
    striles.fileSize = fileSize;
    StoredData data;
    QCOMPARE(core::tiff::StoredDataFill(s, striles, &data), reason);
    if (!reason.isEmpty()) return;
    QCOMPARE(data.distinct, distinct);
    QCOMPARE(data.decoded, quint64(1000));
    QCOMPARE(data.largestDecoded, quint64(400));
    QCOMPARE(data.count, 3u);
  }

  // Separate planes: the last strip of each plane is the shorter one.
  void lastStripOfEachPlane() {
    Storage s = GrayStrips(100, 10, 4);
    s.samples = 3;
    s.planar = PLANARCONFIG_SEPARATE;
    Striles striles;
    for (quint64 i = 0; i < 9; ++i) {
      const quint64 bytes = i % 3 == 2 ? 200 : 400;
      striles.stored.emplace_back(8 + i * 400, bytes);
    }
    striles.stripBytes = 400;
    striles.lastStripBytes = 200;
    striles.fileSize = 8 + 9 * 400;
    StoredData data;
    QCOMPARE(core::tiff::StoredDataFill(s, striles, &data), QString());
    QCOMPARE(data.decoded, quint64(3000));
  }

  // The band each thread reads at once: never larger than a decoded page
  // may be, and formed only from numbers that cannot overflow it.
  void planBands_data() {
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("tileWidth");  // 0 for strips
    QTest::addColumn<quint32>("bandRows");   // a page of one band
    QTest::addColumn<quint64>("rowBytes");
    QTest::addColumn<quint64>("tileBytes");
    QTest::addColumn<int>("planes");
    QTest::addColumn<bool>("wholeStrips");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("rowByRow");
    QTest::addColumn<quint64>("bandBytes");
    // Strips of rows of 4096 bytes: a band of 4 MiB is read whole, one a
    // row larger row by row, but where the codec decodes whole strips.
    QTest::newRow("a strip of 4 MiB") << 4096u << 0u << 1024u << quint64(4096) << quint64(0) << 1
                                      << false << QString() << false << 4 * kMiB;
    QTest::newRow("a strip a row larger") << 4096u << 0u << 1025u << quint64(4096) << quint64(0)
                                          << 1 << false << QString() << true << quint64(4096);
    QTest::newRow("a JBIG strip a row larger, whole")
        << 4096u << 0u << 1025u << quint64(4096) << quint64(0) << 1 << true << QString() << false
        << quint64(4096) * 1025;
    QTest::newRow("rows of four planes as large as a page may be")
        << 1u << 0u << 1u << kBandBound / 4 << quint64(0) << 4 << false << QString() << true
        << kBandBound;
    QTest::newRow("rows of four planes a byte larger")
        << 1u << 0u << 1u << kBandBound / 4 + 1 << quint64(0) << 4 << false
        << "a row of the TIFF image is too large" << false << quint64(0);
    QTest::newRow("a JBIG strip larger than a page may be")
        << 8u << 0u << 0x7fffffffu << quint64(1) << quint64(0) << 1 << true
        << "a strip of the TIFF image is too large" << false << quint64(0);
    // 2^31 - 1 pixels of 16-bit planes in one strip of the page's height.
    QTest::newRow("planar strips 2^31 - 1 pixels wide and high")
        << 0x7fffffffu << 0u << 0x7fffffffu << (quint64(1) << 32) - 2 << quint64(0) << 3 << false
        << "a row of the TIFF image is too large" << false << quint64(0);
    // Tiles of a quarter of the bound: four planes of one across; three
    // across and the tile each is decoded in first.
    QTest::newRow("one tile across in four planes, as large as a page may be")
        << 16u << 16u << 16u << quint64(16) << kBandBound / 4 << 4 << false << QString() << false
        << kBandBound;
    QTest::newRow("one tile across in four planes, a byte larger")
        << 16u << 16u << 16u << quint64(16) << kBandBound / 4 + 1 << 4 << false
        << "a band of TIFF tiles is too large" << false << quint64(0);
    QTest::newRow("three tiles across and their tile")
        << 48u << 16u << 16u << quint64(16) << kBandBound / 4 << 1 << false << QString() << false
        << kBandBound / 4 * 3;
    QTest::newRow("four tiles across and their tile")
        << 64u << 16u << 16u << quint64(16) << kBandBound / 4 << 1 << false
        << "a band of TIFF tiles is too large" << false << quint64(0);
    // Planar 16-bit RGB in tiles of 2^30 pixels a side on a page 2^31 - 1
    // wide: each tile 2^61 bytes, a band of them beyond 64 bits.
    QTest::newRow("planar tiles of 2^30 pixels a side")
        << 0x7fffffffu << (1u << 30) << (1u << 30) << (quint64(1) << 31) << (quint64(1) << 61) << 3
        << false << "a band of TIFF tiles is too large" << false << quint64(0);
  }
  void planBands() {
    QFETCH(quint32, width);
    QFETCH(quint32, tileWidth);
    QFETCH(quint32, bandRows);
    QFETCH(quint64, rowBytes);
    QFETCH(quint64, tileBytes);
    QFETCH(int, planes);
    QFETCH(bool, wholeStrips);
    QFETCH(QString, reason);
    QFETCH(bool, rowByRow);
    QFETCH(quint64, bandBytes);
    Storage s = GrayStrips(width, bandRows, bandRows);
    s.rowBytes = rowBytes;
    s.tiled = tileWidth != 0;
    s.tileWidth = tileWidth;
    s.tileBytes = tileBytes;
    Reading r = Unpacked(rowBytes, planes);
    r.wholeStrips = wholeStrips;
    Bands bands;
    QCOMPARE(core::tiff::PlanBands(s, r, &bands), reason);
    if (!reason.isEmpty()) return;
    QCOMPARE(bands.rowByRow, rowByRow);
    QCOMPARE(bands.bytes, bandBytes);
  }

  // Subsampled colour read row by row: whole rows of blocks, also where a
  // strip ends within one, where libtiff's scanline reading reaches them.
  void rowsOfBlocks_data() {
    QTest::addColumn<quint32>("height");
    QTest::addColumn<quint32>("rowsPerStrip");
    QTest::addColumn<bool>("reached");
    QTest::newRow("strips of whole blocks") << 9216u << 9216u << true;
    QTest::newRow("a page ending within a block") << 9215u << 9215u << true;
    QTest::newRow("two strips, the first ending within a block") << 9216u << 9215u << true;
    QTest::newRow("strips of one row") << 8u << 1u << false;
  }
  void rowsOfBlocks() {
    QFETCH(quint32, height);
    QFETCH(quint32, rowsPerStrip);
    QFETCH(bool, reached);
    QCOMPARE(core::tiff::ScanlinesReachEveryBlock(GrayStrips(64, height, rowsPerStrip), 2),
             reached);
  }

  // The rows a strip is said to have so that rows past its end up to `to`
  // still fall in it: its start may move up to its own end, not past it.
  void rowsPerStripReaching_data() {
    QTest::addColumn<quint32>("strip");
    QTest::addColumn<quint32>("rowsPerStrip");
    QTest::addColumn<quint32>("stripEnd");
    QTest::addColumn<quint32>("to");
    QTest::addColumn<quint32>("rows");
    QTest::newRow("still within the strip") << 1u << 4u << 7u << 8u << 4u;
    QTest::newRow("its start moved to its end") << 2u << 3u << 8u << 10u << 4u;
    QTest::newRow("its start moved past its end") << 2u << 3u << 7u << 10u << 0u;
    QTest::newRow("the first strip, any length") << 0u << 3u << 2u << 4u << 4u;
  }
  void rowsPerStripReaching() {
    QFETCH(quint32, strip);
    QFETCH(quint32, rowsPerStrip);
    QFETCH(quint32, stripEnd);
    QFETCH(quint32, to);
    QFETCH(quint32, rows);
    QCOMPARE(core::tiff::RowsPerStripReaching(strip, rowsPerStrip, stripEnd, to), rows);
  }

  // libtiff's conversion goes a band's worth of rows at a time, in whole
  // blocks, never more than the page; a row of blocks at least, which with
  // its band is held to the bound on every buffer.
  void rasterRows_data() {
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::addColumn<quint32>("blockRows");
    QTest::addColumn<quint64>("blockBytes");
    QTest::addColumn<quint32>("rasterRows");  // 0: refused
    QTest::newRow("a band's worth") << 1024u << 5000u << 1u << quint64(1) << 1024u;
    QTest::newRow("no more than the page") << 1024u << 10u << 1u << quint64(1) << 10u;
    QTest::newRow("the page's last block whole") << 1024u << 9u << 2u << quint64(1) << 10u;
    // A row of 4 x 4 blocks: 16 bytes of raster a pixel across, and a band
    // of one row of blocks, the raster 16 bytes short of the bound.
    QTest::newRow("a row of blocks, with its band, at the bound")
        << 67108863u << 4u << 4u << quint64(16) << 4u;
    QTest::newRow("its band a byte larger") << 67108863u << 4u << 4u << quint64(17) << 0u;
    QTest::newRow("a pixel wider") << 67108864u << 4u << 4u << quint64(1) << 0u;
    QTest::newRow("the widest page") << 0x7fffffffu << 10u << 4u << quint64(1) << 0u;
  }
  void rasterRows() {
    QFETCH(quint32, width);
    QFETCH(quint32, height);
    QFETCH(quint32, blockRows);
    QFETCH(quint64, blockBytes);
    QFETCH(quint32, rasterRows);
    Storage s = GrayStrips(width, height, height);
    s.rowBytes = 1;
    Reading r = Unpacked(blockBytes);
    r.converted = true;
    r.blockRows = blockRows;
    Bands bands;
    QCOMPARE(core::tiff::PlanBands(s, r, &bands),
             rasterRows ? QString() : "a band of the TIFF image is too large to convert");
    if (rasterRows) QCOMPARE(bands.rasterRows, rasterRows);
  }

  // What a handle holds of its directory: a record for each tag, and each
  // value as read and as kept, at 8 bytes a value; strip tables as long as
  // the page has strips, whatever the tag's count.
  void directoryBytes() {
    const std::vector<core::TiffTag> seen = {
        {TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, 4, false, 0},
        {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 1000, 4000, true, 100},
        {TIFFTAG_STRIPBYTECOUNTS, TIFF_SHORT, 10, 20, true, 4100},
        {TIFFTAG_COLORMAP, TIFF_SHORT, 768, 1536, true, 6100}};
    QCOMPARE(
        core::tiff::DirectoryBytes(seen, 1000),
        4 * core::tiff::kHeldForEachTag + (4 + 8) + (4000 + 8000) + (20 + 8000) + (1536 + 768 * 8));
    QCOMPARE(
        core::tiff::DirectoryBytes({{TIFFTAG_TILEOFFSETS, TIFF_LONG8, kMost, kMost, true, 0}}, 1),
        kMost);
    QCOMPARE(
        core::tiff::DirectoryBytes({{TIFFTAG_COLORMAP, TIFF_SHORT, kMost / 2, kMost, true, 0}}, 1),
        kMost);
  }

  // What a thread holds: its band, a tile buffer, the stored data of a
  // strip, the directory, and a decoder that keeps nothing, a strip, or
  // twice a strip.
  void bytesEachThread_data() {
    QTest::addColumn<int>("compression");
    QTest::addColumn<quint64>("directory");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<bool>("tileBuffered");
    QTest::addColumn<bool>("rowByRow");  // in three planes
    QTest::addColumn<quint64>("held");
    const quint64 parts = 4 * kMiB + 100 + 10 * kMiB + kMiB;  // band, stored, decoded, decoder
    const quint64 lzw = parts - 10 * kMiB;
    QTest::newRow("LZW keeps a few tables")
        << int(COMPRESSION_LZW) << quint64(5000) << false << false << false << lzw + 5000;
    QTest::newRow("Zstandard keeps its window")
        << int(COMPRESSION_ZSTD) << quint64(5000) << false << false << false << parts + 5000;
    QTest::newRow("WebP keeps its picture twice") << int(COMPRESSION_WEBP) << quint64(5000) << false
                                                  << false << false << parts + 10 * kMiB + 5000;
    // 4096 pixels across, 256 rows at once, 4 bytes each.
    QTest::newRow("libtiff's raster")
        << int(COMPRESSION_LZW) << quint64(5000) << true << false << false << lzw + 5000 + 4 * kMiB;
    QTest::newRow("a tile buffer")
        << int(COMPRESSION_LZW) << quint64(5000) << false << true << false << lzw + 5000 + 64 * 64;
    QTest::newRow("a handle for each plane, row by row")
        << int(COMPRESSION_LZW) << quint64(5000) << false << false << true << lzw + 3 * 5000;
    QTest::newRow("a directory beyond all numbers")
        << int(COMPRESSION_LZW) << kMost << false << false << false << kMost;
  }
  void bytesEachThread() {
    QFETCH(int, compression);
    QFETCH(quint64, directory);
    QFETCH(bool, converted);
    QFETCH(bool, tileBuffered);
    QFETCH(bool, rowByRow);
    QFETCH(quint64, held);
    Storage s = GrayStrips(4096, 4096, 1024);
    s.compression = uint16_t(compression);
    s.tileBytes = 64 * 64;
    Bands bands;
    bands.bytes = 4 * kMiB;
    bands.rasterRows = 256;
    bands.tileBuffered = tileBuffered;
    bands.rowByRow = rowByRow;
    Reading r = Unpacked(4096, rowByRow ? 3 : 1);
    r.converted = converted;
    StoredData data;
    data.largestStored = 100;
    data.largestDecoded = 10 * kMiB;
    QCOMPARE(core::tiff::BytesEachThread(s, r, bands, data, directory), held);
  }

  // Data packed beyond any scan's 2048 to 1 read only where a thread holds
  // no more than 160 MiB for them.
  void packedPageFits_data() {
    QTest::addColumn<quint64>("decoded");
    QTest::addColumn<quint64>("eachThread");
    QTest::addColumn<QString>("reason");
    QTest::newRow("as tight as a scan, costly") << quint64(2048000) << 200 * kMiB << QString();
    QTest::newRow("tighter, within the limit") << quint64(2048001) << 160 * kMiB << QString();
    QTest::newRow("tighter, a byte past the limit")
        << quint64(2048001) << 160 * kMiB + 1
        << "the TIFF image data are packed 2048 to 1, tighter than any scan's, and reading a "
           "strip of them would take 161 MB";
    QTest::newRow("beyond all numbers")
        << kMost << kMost
        << QString(
               "the TIFF image data are packed %1 to 1, tighter than any scan's, and reading "
               "a strip of them would take %2 MB")
               .arg(kMost / 1000)
               .arg(kMost / kMiB + 1);
  }
  void packedPageFits() {
    QFETCH(quint64, decoded);
    QFETCH(quint64, eachThread);
    QFETCH(QString, reason);
    StoredData data;
    data.distinct = 1000;
    data.decoded = decoded;
    QCOMPARE(core::tiff::PackedPageFits(GrayStrips(64, 64, 64), data, eachThread), reason);
  }

  // Threads only for pages large enough, unpacked here and not packed
  // beyond any scan, and only as many as the cores, the budget and the
  // picture's rows allow.
  void threadsFor_data() {
    QTest::addColumn<quint32>("height");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<quint64>("decoded");
    QTest::addColumn<quint64>("eachThread");
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<int>("threads");
    QTest::addColumn<quint64>("directory");  // held by the header's handle
    QTest::addColumn<bool>("rowByRowPlanes");
    const quint64 page = 2048 * 2048;
    QTest::newRow("a page of 2^22 pixels")
        << 2048u << false << page << 4 * kMiB << 8 << 2048 << 8 << quint64(0) << false;
    QTest::newRow("a row fewer") << 2047u << false << page << 4 * kMiB << 8 << 2047 << 1
                                 << quint64(0) << false;
    QTest::newRow("converted by libtiff")
        << 2048u << true << page << 4 * kMiB << 8 << 2048 << 1 << quint64(0) << false;
    QTest::newRow("packed beyond any scan")
        << 2048u << false << page * 2048 + 1 << 4 * kMiB << 8 << 2048 << 1 << quint64(0) << false;
    QTest::newRow("a third of the budget each")
        << 2048u << false << page << 256 * kMiB / 3 << 8 << 2048 << 3 << quint64(0) << false;
    QTest::newRow("more than the budget each")
        << 2048u << false << page << kMost << 8 << 2048 << 1 << quint64(0) << false;
    QTest::newRow("two cores") << 2048u << false << page << 4 * kMiB << 2 << 2048 << 2 << quint64(0)
                               << false;
    QTest::newRow("a picture of 24 rows")
        << 2048u << false << page << 4 * kMiB << 8 << 24 << 3 << quint64(0) << false;
    QTest::newRow("a third of the budget each, and the header's directory")
        << 2048u << false << page << 256 * kMiB / 3 << 8 << 2048 << 2 << quint64(2) << false;
    QTest::newRow("the header's directory beyond the budget")
        << 2048u << false << page << 4 * kMiB << 8 << 2048 << 1 << kMost << false;
    QTest::newRow("separate planes row by row")
        << 2048u << false << page << 4 * kMiB << 8 << 2048 << 1 << quint64(0) << true;
  }
  void threadsFor() {
    QFETCH(quint32, height);
    QFETCH(bool, converted);
    QFETCH(quint64, decoded);
    QFETCH(quint64, eachThread);
    QFETCH(int, cores);
    QFETCH(int, pictureHeight);
    QFETCH(int, threads);
    QFETCH(quint64, directory);
    QFETCH(bool, rowByRowPlanes);
    Reading r = Unpacked(2048, rowByRowPlanes ? 3 : 1);
    r.converted = converted;
    Bands bands;
    bands.rowByRow = rowByRowPlanes;
    StoredData data;
    data.distinct = 2048 * 2048;
    data.decoded = decoded;
    QCOMPARE(core::tiff::ThreadsFor(GrayStrips(2048, height, 64), r, bands, data, eachThread,
                                    directory, cores, pictureHeight),
             threads);
  }
};

QTEST_APPLESS_MAIN(TestTiffBounds)
#include "tst_tiffbounds.moc"
