// The first directory of a TIFF read apart from libtiff, in both byte orders
// and both kinds of TIFF, and the directory a libtiff handle sees without
// the large values the reader never uses.
#include <tiffio.h>

#include <QBuffer>
#include <QtTest>
#include <vector>

#include "core/tiffdirectory.h"

namespace {

struct Value {
  uint16_t tag;
  uint16_t type;
  uint64_t count;
  qsizetype bytes;  // of the value, filled with its tag's low byte
};

// Numbers of a byte order.
QByteArray Number(uint64_t v, int n, bool little) {
  QByteArray out(n, '\0');
  for (int i = 0; i < n; ++i) out[little ? i : n - 1 - i] = char(v >> (8 * i) & 0xff);
  return out;
}

// A TIFF of one directory, right after its header, of these tags (sorted by
// the caller); values that do not fit an entry follow the directory, each
// after the one before.
QByteArray Tiff(bool big, bool little, const std::vector<Value>& values) {
  const int word = big ? 8 : 4;
  QByteArray out = little ? QByteArray("II") : QByteArray("MM");
  out += Number(big ? 43 : 42, 2, little);
  if (big) out += Number(8, 2, little) + Number(0, 2, little);
  out += Number(uint64_t(out.size()) + uint64_t(word), word, little);
  const uint64_t directoryEnd = uint64_t(out.size()) + (big ? 8 : 2) +
                                uint64_t(values.size()) * (big ? 20 : 12) + uint64_t(word);
  out += Number(values.size(), big ? 8 : 2, little);
  QByteArray apart;
  for (const Value& v : values) {
    out += Number(v.tag, 2, little) + Number(v.type, 2, little) + Number(v.count, word, little);
    const QByteArray value(v.bytes, char(v.tag & 0xff));
    if (v.bytes <= word) {
      out += value + QByteArray(word - v.bytes, '\0');
    } else {
      out += Number(directoryEnd + uint64_t(apart.size()), word, little);
      apart += value;
    }
  }
  out += Number(0, word, little);
  return out + apart;
}

core::TiffDirectory Read(QByteArray bytes) {
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  return core::ReadFirstDirectory(device, 0);
}

// The file as a handle reads it through the view.
QByteArray Seen(QByteArray bytes, const core::TiffDirectoryView& view) {
  if (!view.bytes.isEmpty()) bytes.replace(qsizetype(view.at), view.bytes.size(), view.bytes);
  return bytes;
}

std::vector<uint16_t> Tags(const std::vector<core::TiffTag>& tags) {
  std::vector<uint16_t> out;
  for (const core::TiffTag& t : tags) out.push_back(t.tag);
  return out;
}

// A page's own tags, with the strip offsets of a page of 600 strips.
const std::vector<Value> kPage = {{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, 4},
                                  {TIFFTAG_IMAGELENGTH, TIFF_LONG, 1, 4},
                                  {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, 3, 6},
                                  {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 600, 2400},
                                  {TIFFTAG_XRESOLUTION, TIFF_RATIONAL, 1, 8}};

}  // namespace

Q_DECLARE_METATYPE(std::vector<Value>)
Q_DECLARE_METATYPE(std::vector<uint16_t>)

class TestTiffDirectory : public QObject {
  Q_OBJECT
 private slots:
  // Which tags a handle sees, in every byte order and kind of TIFF.
  void tagsSeen_data() {
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("little");
    QTest::addColumn<std::vector<Value>>("extra");  // after the page's own
    QTest::addColumn<std::vector<uint16_t>>("seen");
    QTest::addColumn<bool>("thinned");
    const std::vector<uint16_t> page = {256, 257, 258, 273, 282};
    const auto with = [&](std::vector<uint16_t> more) {
      std::vector<uint16_t> all = page;
      all.insert(all.end(), more.begin(), more.end());
      return all;
    };
    for (const auto& [name, big, little] : {std::tuple{"classic, little-endian", false, true},
                                            std::tuple{"classic, big-endian", false, false},
                                            std::tuple{"BigTIFF, little-endian", true, true},
                                            std::tuple{"BigTIFF, big-endian", true, false}}) {
      QTest::addRow("%s: the layers an editor kept", name)
          << big << little
          << std::vector<Value>{{TIFFTAG_XMLPACKET, TIFF_BYTE, 1024, 1024},
                                {TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 4096, 4096}}
          << with({700}) << true;
      QTest::addRow("%s: a value a byte over a kilobyte", name)
          << big << little << std::vector<Value>{{TIFFTAG_XMLPACKET, TIFF_BYTE, 1025, 1025}} << page
          << true;
      QTest::addRow("%s: a type no reader knows", name)
          << big << little << std::vector<Value>{{60000, 99, 5000, 4}} << with({60000}) << false;
      QTest::addRow("%s: nothing to leave out", name)
          << big << little << std::vector<Value>{{TIFFTAG_COLORMAP, TIFF_SHORT, 768, 1536}}
          << with({320}) << false;
    }
  }
  void tagsSeen() {
    QFETCH(bool, big);
    QFETCH(bool, little);
    QFETCH(std::vector<Value>, extra);
    QFETCH(std::vector<uint16_t>, seen);
    QFETCH(bool, thinned);
    std::vector<Value> values = kPage;
    values.insert(values.end(), extra.begin(), extra.end());
    const QByteArray file = Tiff(big, little, values);
    const core::TiffDirectory directory = Read(file);
    QVERIFY(directory.read);
    QCOMPARE(directory.bigTiff, big);
    QCOMPARE(directory.at, uint64_t(big ? 16 : 8));
    QCOMPARE(directory.tags.size(), values.size());
    // Strip offsets: 600 longs apart from the directory; the widths within.
    QCOMPARE(directory.tags[3].count, uint64_t(600));
    QCOMPARE(directory.tags[3].bytes, uint64_t(2400));
    QVERIFY(directory.tags[3].outOfLine);
    QVERIFY(!directory.tags[0].outOfLine);
    QCOMPARE(directory.tags[4].outOfLine, !big);  // a rational fits a BigTIFF entry

    const core::TiffDirectoryView view = core::ThinnedDirectory(directory);
    QCOMPARE(Tags(view.seen), seen);
    QCOMPARE(!view.bytes.isEmpty(), thinned);
    // The handle reads a directory of just those tags, their values where
    // they were.
    const core::TiffDirectory again = Read(Seen(file, view));
    QVERIFY(again.read);
    QCOMPARE(Tags(again.tags), seen);
    for (std::size_t i = 0; i < again.tags.size(); ++i) {
      QCOMPARE(again.tags[i].at, view.seen[i].at);
      QCOMPARE(again.tags[i].count, view.seen[i].count);
    }
  }

  // A value that stays but lies within the directory's own bytes would
  // change under the view: such a directory is read as it is.
  void keptValueWithinTheDirectory() {
    QByteArray file = Tiff(false, true,
                           {{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, 4},
                            {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 2, 8},
                            {TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 2048, 2048}});
    // The strip offsets' value moved onto the layers' entry.
    file.replace(8 + 2 + 12 + 8, 4, Number(8 + 2 + 24, 4, true));
    const core::TiffDirectoryView view = core::ThinnedDirectory(Read(file));
    QVERIFY(view.bytes.isEmpty());
    QCOMPARE(view.seen.size(), std::size_t(3));
  }

  // Files whose first directory cannot be read are read by libtiff as they
  // are (and mostly refused by it).
  void unreadDirectories_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    const QByteArray good = Tiff(false, true, kPage);
    QTest::newRow("a whole directory") << good << true;
    QTest::newRow("its next offset cut off") << good.left(8 + 2 + 5 * 12) << true;
    QTest::newRow("its last entry cut short") << good.left(8 + 2 + 5 * 12 - 1) << false;
    QTest::newRow("not a TIFF") << QByteArray("GIF89a").append(20, '\0') << false;
    QByteArray version = good;
    version[2] = 44;
    QTest::newRow("a version no TIFF has") << version << false;
    QByteArray offsetSize = Tiff(true, true, kPage);
    offsetSize[4] = 4;
    QTest::newRow("BigTIFF of 4-byte offsets") << offsetSize << false;
    QByteArray past = good;
    past.replace(4, 4, Number(uint64_t(good.size()), 4, true));
    QTest::newRow("a directory past the end") << past << false;
    QByteArray none = good;
    none.replace(8, 2, Number(0, 2, true));
    QTest::newRow("no tags") << none << false;
    std::vector<Value> most;
    for (uint16_t t = 0; t < 4096; ++t) most.push_back({uint16_t(40000 + t), TIFF_BYTE, 1, 1});
    QTest::newRow("4096 tags, as many as libtiff reads") << Tiff(false, true, most) << true;
    most.push_back({44096, TIFF_BYTE, 1, 1});
    QTest::newRow("4097 tags") << Tiff(false, true, most) << false;
    QTest::newRow("a file shorter than a header") << QByteArray("II*\0\x08\0\0\0", 8) << false;
  }
  void unreadDirectories() {
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    const core::TiffDirectory directory = Read(file);
    QCOMPARE(directory.read, read);
    if (!read) QVERIFY(core::ThinnedDirectory(directory).bytes.isEmpty());
  }

  // Counts so large that their bytes cannot be counted stop at the largest
  // number rather than wrap to a small one.
  void countsBeyondAllNumbers() {
    QByteArray file = Tiff(true, true, {{TIFFTAG_IMAGESOURCEDATA, TIFF_DOUBLE, 1, 8}});
    file.replace(16 + 8 + 4, 8, Number(~uint64_t{0} / 4, 8, true));
    const core::TiffDirectory directory = Read(file);
    QVERIFY(directory.read);
    QCOMPARE(directory.tags[0].bytes, ~uint64_t{0});
    QVERIFY(directory.tags[0].outOfLine);
    QCOMPARE(core::ThinnedDirectory(directory).seen.size(), std::size_t(0));
  }
};

QTEST_APPLESS_MAIN(TestTiffDirectory)
#include "tst_tiffdirectory.moc"
