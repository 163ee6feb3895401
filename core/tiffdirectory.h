#pragma once
// The first directory of a TIFF file, read apart from libtiff: each tag, how
// large its value is and where it lies; and the copy of it that every
// libtiff handle on the file reads instead.
//
// libtiff reads the value of every tag of a page when it opens it, and every
// handle on the file reads them again: the layers an image editor kept with
// the page, as large as the page itself, or thousands of tags a crafted file
// points at one block. Each handle reads a copy of the directory that holds
// only the tags libtiff's reading of pixels uses, each once, served past the
// end of the file; every other byte it reads is the file's own, the old
// directory's too. What a handle then holds of its directory is those tags'
// values, which the reader counts (tiffbounds.h).

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace core {

struct TiffTag {
  uint16_t tag = 0;
  uint16_t type = 0;
  uint64_t count = 0;
  // The bytes of its value as stored, as far as they can be counted (never
  // more than UINT64_MAX); 0 for a type no TIFF reader knows.
  uint64_t bytes = 0;
  // Its value lies apart from the directory, at `at`.
  bool outOfLine = false;
  uint64_t at = 0;
};

struct TiffDirectory {
  bool header = false;  // the file starts with a TIFF header, which gives `at`
  bool read = false;    // false where the header or the directory could not be read
  bool bigTiff = false;
  bool littleEndian = true;
  uint64_t at = 0;  // from the start of the TIFF
  std::vector<TiffTag> tags;
  std::vector<QByteArray> entries;  // each tag's entry as stored
  QByteArray next;                  // the offset of the next directory, as stored

  // The header's size: a directory starts after it.
  uint64_t headerSize() const { return bigTiff ? 16 : 8; }
};

// The first directory of the TIFF that starts at `base` in the device (its
// position is left where the reading left it).
TiffDirectory ReadFirstDirectory(QIODevice& device, qint64 base);

// Whether libtiff's reading and conversion of pixels, as this reader asks
// for them, may look at the tag: how the data are stored, compressed and
// laid out, and how their samples are to be read.
bool TagReadForPixels(uint16_t tag);

// What every libtiff handle on the file reads for the page's directory.
struct TiffDirectoryView {
  // The copy, and where it is served: past the end of the file. Empty
  // where the handle reads the file as it is.
  QByteArray copy;
  uint64_t copyAt = 0;
  // The header's offset of the first directory, pointing at the copy, and
  // where it lies in the header.
  QByteArray headerOffset;
  uint64_t headerOffsetAt = 0;
  std::vector<TiffTag> seen;  // the tags libtiff reads
  // Why no handle is to read the file; empty where one may.
  QString refusal;
};

// The view of a file of `fileSize` bytes (from the start of the TIFF).
//
// The copy holds the first entry of each tag that TagReadForPixels takes,
// whatever its size, in the directory's order; duplicates of a tag, which
// libtiff ignores, go. One more entry, a repeat of its first tag that
// libtiff ignores as well, takes up the room in the file of the entries and
// values left out: where a page has no sizes for its compressed strips,
// libtiff guesses them from that room, as from the file as it is.
//
// The file is read as it is where nothing would go or the directory could
// not be read (libtiff then refuses it). It is refused where its directory
// starts within its header, and where a classic TIFF leaves no room below
// 4 GiB for the copy.
TiffDirectoryView DirectoryForPixels(const TiffDirectory& directory, uint64_t fileSize);

// How one handle reads the file through its view: libtiff reads the header
// first, then the directory the header points at, then the values and the
// data. So the header's offset is the copy's while the header is read, the
// copy is there while the directory is read, and from the first read of
// anything else on every byte is the file's own (the copy's place is past
// the end again).
class ViewReading {
 public:
  // Reads up to `size` bytes of the file at `at` into a buffer; how many,
  // or 0 past its end.
  using FileRead = std::function<qint64(uint64_t at, char* buffer, qint64 size)>;

  explicit ViewReading(const TiffDirectoryView* view) : view_(view) {}
  qint64 read(uint64_t at, char* buffer, qint64 size, const FileRead& file);

 private:
  enum class Part { Header, Copy, File };
  const TiffDirectoryView* view_;
  Part part_ = Part::Header;
};

}  // namespace core
