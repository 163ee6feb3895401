#include "core/tiffdirectory.h"

#include <tiffio.h>

#include <limits>

namespace core {

namespace {

// libtiff reads no directory of more tags than this.
constexpr uint64_t kMostTags = 4096;

// A value the reader never uses that is larger than this goes from the
// directory a handle sees: the layers, previews, profiles and metadata that
// make a directory costly are far larger. A smaller one costs little more
// than libtiff's own record of its tag and stays, so that libtiff reads and
// judges small tags as it always has.
constexpr uint64_t kLargeValueBytes = 1024;

// Reads n bytes at `at` from the start of the TIFF; empty where they are not
// all there.
QByteArray ReadAt(QIODevice& device, qint64 base, uint64_t at, uint64_t n) {
  const qint64 size = device.size();
  if (base < 0 || base > size || at > uint64_t(size - base) || n > uint64_t(size - base) - at ||
      !device.seek(base + qint64(at))) {
    return {};
  }
  QByteArray bytes = device.read(qint64(n));
  return uint64_t(bytes.size()) == n ? bytes : QByteArray();
}

// Unsigned numbers of the file's byte order.
struct Numbers {
  bool little;
  uint64_t operator()(const QByteArray& bytes, int at, int n) const {
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) {
      const auto byte = uint64_t(uint8_t(bytes[at + (little ? n - 1 - i : i)]));
      value = value << 8 | byte;
    }
    return value;
  }
  QByteArray write(uint64_t value, int n) const {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i) {
      bytes[little ? i : n - 1 - i] = char(value >> (8 * i) & 0xff);
    }
    return bytes;
  }
};

}  // namespace

uint64_t TiffDirectory::size() const {
  const uint64_t word = bigTiff ? 8 : 2;
  return word + entries.size() * (bigTiff ? 20 : 12) + uint64_t(next.size());
}

TiffDirectory ReadFirstDirectory(QIODevice& device, qint64 base) {
  TiffDirectory dir;
  // No TIFF with a tag in its directory is shorter than this.
  const QByteArray header = ReadAt(device, base, 0, 16);
  if (header.isEmpty()) return dir;
  if (header.startsWith("II")) {
    dir.littleEndian = true;
  } else if (header.startsWith("MM")) {
    dir.littleEndian = false;
  } else {
    return dir;
  }
  const Numbers number{dir.littleEndian};
  const uint64_t version = number(header, 2, 2);
  dir.bigTiff = version == 43;
  if (!dir.bigTiff && version != 42) return dir;
  if (dir.bigTiff && (number(header, 4, 2) != 8 || number(header, 6, 2) != 0)) return dir;
  dir.at = dir.bigTiff ? number(header, 8, 8) : number(header, 4, 4);

  const int countBytes = dir.bigTiff ? 8 : 2;
  const int entryBytes = dir.bigTiff ? 20 : 12;
  const int offsetBytes = dir.bigTiff ? 8 : 4;
  const QByteArray count = ReadAt(device, base, dir.at, uint64_t(countBytes));
  if (count.isEmpty()) return dir;
  const uint64_t tags = number(count, 0, countBytes);
  if (tags == 0 || tags > kMostTags) return dir;
  const QByteArray body =
      ReadAt(device, base, dir.at + uint64_t(countBytes), tags * uint64_t(entryBytes));
  if (body.isEmpty()) return dir;
  // A directory whose next offset is cut off still holds its page.
  dir.next =
      ReadAt(device, base, dir.at + uint64_t(countBytes) + uint64_t(body.size()), offsetBytes);
  if (dir.next.isEmpty()) dir.next = number.write(0, offsetBytes);

  for (uint64_t i = 0; i < tags; ++i) {
    const QByteArray entry = body.mid(qsizetype(i) * entryBytes, entryBytes);
    TiffTag tag;
    tag.tag = uint16_t(number(entry, 0, 2));
    tag.type = uint16_t(number(entry, 2, 2));
    tag.count = number(entry, 4, offsetBytes);
    // 0 for a type no reader knows.
    const auto each = uint64_t(TIFFDataWidth(TIFFDataType(tag.type)));
    if (each != 0) {
      if (__builtin_mul_overflow(tag.count, each, &tag.bytes)) {
        tag.bytes = std::numeric_limits<uint64_t>::max();
      }
      tag.outOfLine = tag.bytes > uint64_t(offsetBytes);
      if (tag.outOfLine) tag.at = number(entry, 4 + offsetBytes, offsetBytes);
    }
    dir.tags.push_back(tag);
    dir.entries.push_back(entry);
  }
  dir.read = true;
  return dir;
}

bool TagReadForPixels(uint16_t tag) {
  switch (tag) {
    case TIFFTAG_SUBFILETYPE:
    case TIFFTAG_OSUBFILETYPE:
    case TIFFTAG_IMAGEWIDTH:
    case TIFFTAG_IMAGELENGTH:
    case TIFFTAG_BITSPERSAMPLE:
    case TIFFTAG_COMPRESSION:
    case TIFFTAG_PHOTOMETRIC:
    case TIFFTAG_FILLORDER:
    case TIFFTAG_STRIPOFFSETS:
    case TIFFTAG_ORIENTATION:
    case TIFFTAG_SAMPLESPERPIXEL:
    case TIFFTAG_ROWSPERSTRIP:
    case TIFFTAG_STRIPBYTECOUNTS:
    case TIFFTAG_MINSAMPLEVALUE:
    case TIFFTAG_MAXSAMPLEVALUE:
    case TIFFTAG_PLANARCONFIG:
    case TIFFTAG_T4OPTIONS:
    case TIFFTAG_T6OPTIONS:
    case TIFFTAG_PREDICTOR:
    case TIFFTAG_WHITEPOINT:
    case TIFFTAG_PRIMARYCHROMATICITIES:
    case TIFFTAG_COLORMAP:
    case TIFFTAG_TILEWIDTH:
    case TIFFTAG_TILELENGTH:
    case TIFFTAG_TILEOFFSETS:
    case TIFFTAG_TILEBYTECOUNTS:
    case TIFFTAG_BADFAXLINES:
    case TIFFTAG_CLEANFAXDATA:
    case TIFFTAG_CONSECUTIVEBADFAXLINES:
    case TIFFTAG_INKSET:
    case TIFFTAG_NUMBEROFINKS:
    case TIFFTAG_EXTRASAMPLES:
    case TIFFTAG_SAMPLEFORMAT:
    case TIFFTAG_SMINSAMPLEVALUE:
    case TIFFTAG_SMAXSAMPLEVALUE:
    case TIFFTAG_JPEGTABLES:
    case TIFFTAG_JPEGPROC:
    case TIFFTAG_JPEGIFOFFSET:
    case TIFFTAG_JPEGIFBYTECOUNT:
    case TIFFTAG_JPEGRESTARTINTERVAL:
    case TIFFTAG_JPEGLOSSLESSPREDICTORS:
    case TIFFTAG_JPEGPOINTTRANSFORM:
    case TIFFTAG_JPEGQTABLES:
    case TIFFTAG_JPEGDCTABLES:
    case TIFFTAG_JPEGACTABLES:
    case TIFFTAG_YCBCRCOEFFICIENTS:
    case TIFFTAG_YCBCRSUBSAMPLING:
    case TIFFTAG_YCBCRPOSITIONING:
    case TIFFTAG_REFERENCEBLACKWHITE:
    case TIFFTAG_MATTEING:
    case TIFFTAG_DATATYPE:
    case TIFFTAG_IMAGEDEPTH:
    case TIFFTAG_TILEDEPTH:
    case TIFFTAG_LERC_PARAMETERS: return true;
    default: return false;
  }
}

TiffDirectoryView ThinnedDirectory(const TiffDirectory& directory) {
  TiffDirectoryView view;
  view.seen = directory.tags;
  if (!directory.read) return view;
  const auto goes = [](const TiffTag& t) {
    return t.outOfLine && t.bytes > kLargeValueBytes && !TagReadForPixels(t.tag);
  };
  const uint64_t end = directory.at + directory.size();
  bool thinner = false;
  for (const TiffTag& t : directory.tags) {
    if (goes(t)) {
      thinner = true;
    } else if (t.outOfLine && t.at < end &&
               (t.at >= directory.at || t.bytes > directory.at - t.at)) {
      return view;
    }
  }
  if (!thinner) return view;
  const Numbers number{directory.littleEndian};
  std::vector<TiffTag> seen;
  QByteArray entries;
  for (std::size_t i = 0; i < directory.tags.size(); ++i) {
    if (goes(directory.tags[i])) continue;
    seen.push_back(directory.tags[i]);
    entries += directory.entries[i];
  }
  view.bytes = number.write(seen.size(), directory.bigTiff ? 8 : 2) + entries + directory.next;
  view.at = directory.at;
  view.seen = std::move(seen);
  return view;
}

}  // namespace core
