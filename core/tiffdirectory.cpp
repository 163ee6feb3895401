#include "core/tiffdirectory.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace core {

namespace {

// libtiff reads no directory of more tags than this.
constexpr uint64_t kMostTags = 4096;

// A type of value no TIFF has, whose size libtiff cannot count (it takes
// type 0 for one of a byte), for a room it cannot count because it cannot
// add it up.
constexpr uint16_t kNoType = 0xffff;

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
  dir.header = true;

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

TiffDirectoryView DirectoryForPixels(const TiffDirectory& directory, uint64_t fileSize) {
  TiffDirectoryView view;
  view.seen = directory.tags;
  if (!directory.header) return view;
  // libtiff reads such a directory over the header's own bytes (the first
  // directory's offset among them) in a classic TIFF, and refuses it in a
  // BigTIFF; no writer puts one there.
  if (directory.at < directory.headerSize()) {
    view.refusal = QStringLiteral("the TIFF file's first directory lies within its header");
    return view;
  }
  if (!directory.read) return view;

  std::vector<std::size_t> kept;
  std::vector<bool> inCopy(directory.tags.size(), false);
  std::vector<bool> taken(65536, false);
  for (std::size_t i = 0; i < directory.tags.size(); ++i) {
    const uint16_t tag = directory.tags[i].tag;
    if (!TagReadForPixels(tag) || taken[tag]) continue;
    taken[tag] = true;
    inCopy[i] = true;
    kept.push_back(i);
  }
  if (kept.size() == directory.tags.size()) return view;
  if (kept.empty()) {
    view.refusal = QStringLiteral("the TIFF directory describes no image");
    return view;
  }

  // The room libtiff takes the directory and its values to fill, as it
  // counts it where it guesses the size of a strip: the header, the
  // directory, and each value that does not fit its entry. It gives up on a
  // type it does not know (the one it stops at) and on a sum it cannot
  // form. What the copy leaves out of that room is the entries that went
  // but one (the copy's last entry takes its place) and their values.
  const bool big = directory.bigTiff;
  const uint64_t word = big ? 8 : 4;
  const uint64_t entryBytes = big ? 20 : 12;
  uint64_t room =
      directory.headerSize() + (big ? 8 : 2) + directory.tags.size() * entryBytes + word;
  uint64_t rest = (directory.tags.size() - kept.size() - 1) * entryBytes;
  uint16_t unknownType = kNoType;
  bool counted = true;
  for (std::size_t i = 0; i < directory.tags.size() && counted; ++i) {
    const TiffTag& t = directory.tags[i];
    const uint64_t apart = t.bytes > word ? t.bytes : 0;
    if (TIFFDataWidth(TIFFDataType(t.type)) == 0) {
      unknownType = t.type;
      counted = false;
    } else if (t.bytes == std::numeric_limits<uint64_t>::max() ||
               __builtin_add_overflow(room, apart, &room)) {
      counted = false;
    } else if (!inCopy[i]) {
      rest += apart;  // within the room, so it cannot overflow
    }
  }

  const Numbers number{directory.littleEndian};
  const int countBytes = big ? 8 : 4;
  // The rest of the room as the values of one entry of bytes: never one
  // that fits an entry, since what went was at least an entry, or a value
  // apart. A classic TIFF counts to 2^32 - 1, more than any such file
  // holds, which is all the guess needs. Where libtiff gives up on the
  // file's room, the entry is of a type it does not know (the one it gave
  // up on, where that was a type), so that it gives up on the copy's too.
  if (!counted) rest = 0;
  if (!big) rest = std::min<uint64_t>(rest, std::numeric_limits<uint32_t>::max());
  const QByteArray filler = number.write(directory.tags[kept.front()].tag, 2) +
                            number.write(counted ? uint16_t{TIFF_BYTE} : unknownType, 2) +
                            number.write(rest, countBytes) + QByteArray(countBytes, '\0');

  QByteArray copy = number.write(kept.size() + 1, big ? 8 : 2);
  std::vector<TiffTag> seen;
  for (const std::size_t i : kept) {
    copy += directory.entries[i];
    seen.push_back(directory.tags[i]);
  }
  copy += filler + directory.next;

  // Past the end of the file, on a word boundary as the format asks.
  const uint64_t at = fileSize + (fileSize & 1);
  if (!big && at > std::numeric_limits<uint32_t>::max()) {
    view.refusal = QStringLiteral("the TIFF file is too large for a classic TIFF");
    return view;
  }
  view.copy = copy;
  view.copyAt = at;
  view.headerOffsetAt = big ? 8 : 4;
  view.headerOffset = number.write(at, int(word));
  view.seen = std::move(seen);
  return view;
}

qint64 ViewReading::read(uint64_t at, char* buffer, qint64 size, const FileRead& file) {
  if (view_ == nullptr || view_->copy.isEmpty()) return file(at, buffer, size);
  const uint64_t headerEnd = view_->headerOffsetAt + uint64_t(view_->headerOffset.size());
  if (part_ == Part::Header && at >= headerEnd) part_ = Part::Copy;
  if (part_ == Part::Copy) {
    const auto copySize = uint64_t(view_->copy.size());
    if (at >= view_->copyAt && at - view_->copyAt < copySize) {
      const uint64_t from = at - view_->copyAt;
      const auto n =
          qint64(std::min<uint64_t>(uint64_t(std::max<qint64>(size, 0)), copySize - from));
      std::memcpy(buffer, view_->copy.constData() + from, std::size_t(n));
      // The offset of the next directory is the last of it libtiff reads.
      if (from + uint64_t(n) == copySize) part_ = Part::File;
      return n;
    }
    part_ = Part::File;
  }
  const qint64 n = file(at, buffer, size);
  if (part_ == Part::Header && n > 0) {
    const uint64_t from = std::max(at, view_->headerOffsetAt);
    const uint64_t to = std::min(at + uint64_t(n), headerEnd);
    if (from < to) {
      std::memcpy(buffer + (from - at),
                  view_->headerOffset.constData() + (from - view_->headerOffsetAt),
                  std::size_t(to - from));
    }
  }
  return n;
}

}  // namespace core
