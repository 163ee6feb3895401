// The first directory of a TIFF read apart from libtiff, in both byte orders
// and both kinds of TIFF, and the copy of it that a libtiff handle reads:
// what it holds, where it is served, and that every other byte a handle
// reads is the file's own.
#include <tiffio.h>

#include <QBuffer>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/tiffdirectory.h"
#include "tests/support/scanlayouts.h"

namespace {

struct Value {
  uint16_t tag;
  uint16_t type;
  uint64_t count;
  qsizetype bytes;  // of the value, filled with its tag's low byte
};

using layouts::TiffNumber;

// A TIFF of one directory, right after its header, of these tags (sorted by
// the caller); values that do not fit an entry follow the directory, each
// after the one before.
QByteArray Tiff(bool big, bool little, const std::vector<Value>& values) {
  const uint64_t directoryAt = big ? 16 : 8;
  uint64_t at = directoryAt + (big ? 8 : 2) + values.size() * (big ? 20 : 12) + (big ? 8 : 4);
  std::vector<layouts::TiffEntry> entries;
  for (const Value& v : values) {
    entries.push_back({v.tag, v.type, v.count, QByteArray(v.bytes, char(v.tag & 0xff)), at});
    if (v.bytes > (big ? 8 : 4)) at += uint64_t(v.bytes);
  }
  return layouts::TiffOfEntries(big, little, directoryAt, entries, at, {});
}

core::TiffDirectory Read(QByteArray bytes) {
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  return core::ReadFirstDirectory(device, 0);
}

// A device that reads a file as one libtiff handle does, through a view; its
// size reaches past the copy, so that the directory reader follows the
// header there.
class HandleDevice : public QIODevice {
 public:
  HandleDevice(QByteArray file, const core::TiffDirectoryView& view)
      : file_(std::move(file)), view_(view), reading_(&view_) {
    // Unbuffered: every read reaches the view at the position asked, as a
    // handle's do.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return false; }
  qint64 size() const override {
    return std::max<qint64>(file_.size(), qint64(view_.copyAt) + view_.copy.size());
  }

 protected:
  qint64 readData(char* data, qint64 max) override {
    return reading_.read(uint64_t(pos()), data, max, [this](uint64_t at, char* to, qint64 n) {
      if (at >= uint64_t(file_.size())) return qint64(0);
      const qint64 got = std::min<qint64>(n, file_.size() - qint64(at));
      std::memcpy(to, file_.constData() + at, std::size_t(got));
      return got;
    });
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray file_;
  core::TiffDirectoryView view_;
  core::ViewReading reading_;
};

// The directory a handle reads through the view.
core::TiffDirectory SeenDirectory(const QByteArray& file, const core::TiffDirectoryView& view) {
  HandleDevice device(file, view);
  return core::ReadFirstDirectory(device, 0);
}

core::TiffDirectoryView ViewOf(const QByteArray& file) {
  return core::DirectoryForPixels(Read(file), uint64_t(file.size()));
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
                                  {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 600, 2400}};

std::vector<Value> PageAnd(const std::vector<Value>& extra) {
  std::vector<Value> values = kPage;
  values.insert(values.end(), extra.begin(), extra.end());
  return values;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Value>)
Q_DECLARE_METATYPE(std::vector<uint16_t>)

class TestTiffDirectory : public QObject {
  Q_OBJECT
 private slots:
  // Which tags a handle reads, in every byte order and kind of TIFF: the
  // first of each tag the pixels need, whatever its size, and one entry
  // after them that repeats the first.
  void tagsSeen_data() {
    QTest::addColumn<bool>("big");
    QTest::addColumn<bool>("little");
    QTest::addColumn<std::vector<Value>>("extra");  // after the page's own
    QTest::addColumn<std::vector<uint16_t>>("seen");
    QTest::addColumn<bool>("copied");
    const std::vector<uint16_t> page = {256, 257, 258, 273};
    for (const auto& [name, big, little] : {std::tuple{"classic, little-endian", false, true},
                                            std::tuple{"classic, big-endian", false, false},
                                            std::tuple{"BigTIFF, little-endian", true, true},
                                            std::tuple{"BigTIFF, big-endian", true, false}}) {
      QTest::addRow("%s: the layers an editor kept", name)
          << big << little
          << std::vector<Value>{{TIFFTAG_XMLPACKET, TIFF_BYTE, 1024, 1024},
                                {TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 4096, 4096}}
          << page << true;
      QTest::addRow("%s: a resolution", name)
          << big << little << std::vector<Value>{{TIFFTAG_XRESOLUTION, TIFF_RATIONAL, 1, 8}} << page
          << true;
      QTest::addRow("%s: a type no reader knows", name)
          << big << little << std::vector<Value>{{60000, 99, 5000, 4}} << page << true;
      QTest::addRow("%s: a tag the pixels need, twice", name)
          << big << little << std::vector<Value>{{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, 4}} << page
          << true;
      QTest::addRow("%s: a large colour map and nothing to leave out", name)
          << big << little << std::vector<Value>{{TIFFTAG_COLORMAP, TIFF_SHORT, 196608, 393216}}
          << std::vector<uint16_t>{256, 257, 258, 273, 320} << false;
    }
  }
  void tagsSeen() {
    QFETCH(bool, big);
    QFETCH(bool, little);
    QFETCH(std::vector<Value>, extra);
    QFETCH(std::vector<uint16_t>, seen);
    QFETCH(bool, copied);
    const std::vector<Value> values = PageAnd(extra);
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

    const core::TiffDirectoryView view = ViewOf(file);
    QVERIFY(view.refusal.isEmpty());
    QCOMPARE(Tags(view.seen), seen);
    QCOMPARE(!view.copy.isEmpty(), copied);
    const core::TiffDirectory again = SeenDirectory(file, view);
    QVERIFY(again.read);
    if (!copied) {
      QCOMPARE(again.at, directory.at);
      QCOMPARE(Tags(again.tags), seen);
      return;
    }
    // Served past the end of the file, on a word boundary, the header
    // pointing there; its tags' values where they were.
    QVERIFY(view.copyAt >= uint64_t(file.size()) && view.copyAt % 2 == 0);
    QCOMPARE(again.at, view.copyAt);
    std::vector<uint16_t> withFiller = seen;
    withFiller.push_back(seen.front());
    QCOMPARE(Tags(again.tags), withFiller);
    for (std::size_t i = 0; i < seen.size(); ++i) {
      QCOMPARE(again.tags[i].at, view.seen[i].at);
      QCOMPARE(again.tags[i].count, view.seen[i].count);
    }
  }

  // The last entry of the copy takes up the room of what went, as libtiff
  // counts it where it guesses the size of a strip: an entry each, and each
  // value that does not fit its entry. Where libtiff cannot count the
  // file's room, the entry is of a type it does not know.
  void fillerTakesTheRoom_data() {
    QTest::addColumn<bool>("big");
    QTest::addColumn<std::vector<Value>>("extra");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("count");
    QTest::newRow("a value apart: its bytes")
        << false << std::vector<Value>{{TIFFTAG_XRESOLUTION, TIFF_RATIONAL, 1, 8}} << 1
        << quint64(8);
    QTest::newRow("a value within its entry: nothing")
        << false << std::vector<Value>{{TIFFTAG_SOFTWARE, TIFF_ASCII, 4, 4}} << 1 << quint64(0);
    QTest::newRow("two values within their entries: an entry")
        << false
        << std::vector<Value>{{TIFFTAG_SOFTWARE, TIFF_ASCII, 4, 4},
                              {TIFFTAG_ARTIST, TIFF_ASCII, 2, 2}}
        << 1 << quint64(12);
    QTest::newRow("BigTIFF: a rational within its entry, and layers")
        << true
        << std::vector<Value>{{TIFFTAG_XRESOLUTION, TIFF_RATIONAL, 1, 8},
                              {TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 3000, 3000}}
        << 1 << quint64(20 + 3000);
    QTest::newRow("a type no reader knows")
        << false << std::vector<Value>{{60000, 99, 5000, 4}} << 99 << quint64(0);
    QTest::newRow("BigTIFF: more bytes than can be counted")
        << true << std::vector<Value>{{60000, TIFF_DOUBLE, ~uint64_t{0} / 4, 8}} << 0xffff
        << quint64(0);
  }
  void fillerTakesTheRoom() {
    QFETCH(bool, big);
    QFETCH(std::vector<Value>, extra);
    QFETCH(int, type);
    QFETCH(quint64, count);
    const QByteArray file = Tiff(big, true, PageAnd(extra));
    const core::TiffDirectory again = SeenDirectory(file, ViewOf(file));
    QVERIFY(again.read);
    const core::TiffTag& filler = again.tags.back();
    QCOMPARE(filler.tag, uint16_t(TIFFTAG_IMAGEWIDTH));
    QCOMPARE(int(filler.type), type);
    QCOMPARE(quint64(filler.count), count);
  }

  // A value so large that a classic TIFF cannot count its bytes: the room
  // stops at the largest count, which is more than the file holds.
  void fillerOfAClassicTiffStopsAtItsCounts() {
    QByteArray file = Tiff(false, true, PageAnd({{60001, TIFF_DOUBLE, 1, 8}}));
    file.replace(8 + 2 + 4 * 12 + 4, 4, TiffNumber(0xffffffffu, 4, true));
    const core::TiffDirectory again = SeenDirectory(file, ViewOf(file));
    QCOMPARE(quint64(again.tags.back().count), quint64(0xffffffffu));
  }

  // Where the copy is refused: a directory within the header, which only a
  // crafted file has, and a classic TIFF with no room left below 4 GiB.
  void refusedDirectories_data() {
    QTest::addColumn<bool>("big");
    QTest::addColumn<quint64>("at");
    QTest::addColumn<quint64>("fileSize");  // 0: the file's own
    QTest::addColumn<QString>("refusal");
    const QString inHeader = "the TIFF file's first directory lies within its header";
    QTest::newRow("classic, at byte 4") << false << quint64(4) << quint64(0) << inHeader;
    QTest::newRow("classic, at byte 7") << false << quint64(7) << quint64(0) << inHeader;
    QTest::newRow("classic, at byte 8") << false << quint64(8) << quint64(0) << QString();
    QTest::newRow("BigTIFF, at byte 8") << true << quint64(8) << quint64(0) << inHeader;
    QTest::newRow("BigTIFF, at byte 15") << true << quint64(15) << quint64(0) << inHeader;
    QTest::newRow("BigTIFF, at byte 16") << true << quint64(16) << quint64(0) << QString();
    QTest::newRow("classic, its copy at 2^32 - 2")
        << false << quint64(8) << quint64(0xfffffffeu) << QString();
    QTest::newRow("classic, its copy at 2^32") << false << quint64(8) << quint64(0xffffffffu)
                                               << "the TIFF file is too large for a classic TIFF";
    QTest::newRow("BigTIFF, its copy past 4 GiB")
        << true << quint64(16) << quint64(0x200000000u) << QString();
  }
  void refusedDirectories() {
    QFETCH(bool, big);
    QFETCH(quint64, at);
    QFETCH(quint64, fileSize);
    QFETCH(QString, refusal);
    core::TiffDirectory directory =
        Read(Tiff(big, true, PageAnd({{60000, TIFF_BYTE, 4000, 4000}})));
    QVERIFY(directory.read);
    directory.at = at;
    const core::TiffDirectoryView view =
        core::DirectoryForPixels(directory, fileSize ? fileSize : 8000);
    QCOMPARE(view.refusal, refusal);
    QCOMPARE(view.copy.isEmpty(), !refusal.isEmpty());
  }

  // Every byte a handle reads is the file's own but for the header's offset
  // while the header is read and the copy while the directory is: a value
  // the pixels need that lies within the old directory is read as it is in
  // the file, and so is the header once the directory has been read; the
  // copy's place is past the end again.
  void otherBytesAreTheFilesOwn() {
    QByteArray file = Tiff(false, true,
                           {{TIFFTAG_IMAGEWIDTH, TIFF_LONG, 1, 4},
                            {TIFFTAG_STRIPOFFSETS, TIFF_LONG, 2, 8},
                            {TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 2048, 2048}});
    // The strip offsets' value moved onto the layers' entry.
    const uint64_t valueAt = 8 + 2 + 24 + 4;
    file.replace(8 + 2 + 12 + 8, 4, TiffNumber(valueAt, 4, true));
    const core::TiffDirectoryView view = ViewOf(file);
    QCOMPARE(Tags(view.seen), (std::vector<uint16_t>{256, 273}));
    HandleDevice handle(file, view);
    const auto at = [&](uint64_t pos, qint64 n) {
      handle.seek(qint64(pos));
      return handle.read(n);
    };
    QCOMPARE(at(0, 8), file.left(4) + TiffNumber(view.copyAt, 4, true));
    QCOMPARE(at(view.copyAt, 2), TiffNumber(3, 2, true));
    QCOMPARE(at(view.copyAt + 2, 36), view.copy.mid(2, 36));
    QCOMPARE(at(view.copyAt + 38, 4), view.copy.right(4));
    QCOMPARE(at(valueAt, 8), file.mid(qsizetype(valueAt), 8));
    QCOMPARE(at(0, 8), file.left(8));
    QCOMPARE(at(view.copyAt, 2), QByteArray());
  }

  // Files whose first directory cannot be read are read by libtiff as they
  // are (and refused by it).
  void unreadDirectories_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    const QByteArray good = Tiff(false, true, kPage);
    QTest::newRow("a whole directory") << good << true;
    QTest::newRow("its next offset cut off") << good.left(8 + 2 + 4 * 12) << true;
    QTest::newRow("its last entry cut short") << good.left(8 + 2 + 4 * 12 - 1) << false;
    QTest::newRow("not a TIFF") << QByteArray("GIF89a").append(20, '\0') << false;
    QByteArray version = good;
    version[2] = 44;
    QTest::newRow("a version no TIFF has") << version << false;
    QByteArray offsetSize = Tiff(true, true, kPage);
    offsetSize[4] = 4;
    QTest::newRow("BigTIFF of 4-byte offsets") << offsetSize << false;
    QByteArray past = good;
    past.replace(4, 4, TiffNumber(uint64_t(good.size()), 4, true));
    QTest::newRow("a directory past the end") << past << false;
    QByteArray none = good;
    none.replace(8, 2, TiffNumber(0, 2, true));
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
    if (!read) QVERIFY(ViewOf(file).copy.isEmpty());
  }

  // A directory of no tag the pixels need describes no image; libtiff would
  // find no page in it either.
  void noImage() {
    const QByteArray file = Tiff(false, true,
                                 {{TIFFTAG_SOFTWARE, TIFF_ASCII, 4, 4},
                                  {TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 2048, 2048}});
    QCOMPARE(ViewOf(file).refusal, QString("the TIFF directory describes no image"));
  }

  // Counts so large that their bytes cannot be counted stop at the largest
  // number rather than wrap to a small one.
  void countsBeyondAllNumbers() {
    QByteArray file = Tiff(true, true, {{TIFFTAG_IMAGESOURCEDATA, TIFF_DOUBLE, 1, 8}});
    file.replace(16 + 8 + 4, 8, TiffNumber(~uint64_t{0} / 4, 8, true));
    const core::TiffDirectory directory = Read(file);
    QVERIFY(directory.read);
    QCOMPARE(directory.tags[0].bytes, ~uint64_t{0});
    QVERIFY(directory.tags[0].outOfLine);
  }
};

QTEST_APPLESS_MAIN(TestTiffDirectory)
#include "tst_tiffdirectory.moc"
