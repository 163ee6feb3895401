#pragma once
// The first directory of a TIFF file, read apart from libtiff: each tag, how
// large its value is and where it lies.
//
// libtiff reads the value of every tag of a page when it opens it, tags the
// reader never uses too (the layers an image editor kept with the page, as
// large as the page itself, or thousands of tags a crafted file points at
// one block), and every handle on the file reads them again. A handle that
// sees the directory without the large values the reader never uses holds
// only what it needs.

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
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
  bool read = false;  // false where the header or the directory could not be read
  bool bigTiff = false;
  bool littleEndian = true;
  uint64_t at = 0;  // from the start of the TIFF
  std::vector<TiffTag> tags;
  std::vector<QByteArray> entries;  // each tag's entry as stored
  QByteArray next;                  // the offset of the next directory, as stored

  // The directory's own bytes: its count of tags, the entries, the offset
  // of the next one.
  uint64_t size() const;
};

// The first directory of the TIFF that starts at `base` in the device (its
// position is left where the reading left it).
TiffDirectory ReadFirstDirectory(QIODevice& device, qint64 base);

// Whether libtiff's reading and conversion of pixels, as this reader asks
// for them, may look at the tag: how the data are stored, compressed and
// laid out, and how their samples are to be read.
bool TagReadForPixels(uint16_t tag);

// The directory as a libtiff handle is to see it.
struct TiffDirectoryView {
  // What stands in for the directory's bytes at `at`; empty where the
  // handle reads the directory as it is.
  QByteArray bytes;
  uint64_t at = 0;
  std::vector<TiffTag> seen;  // the tags the handle reads
};

// The directory without the tags whose value lies apart from it, is larger
// than a kilobyte, and that TagReadForPixels does not take. Smaller values
// cost next to nothing and stay, as do tags of a type no reader knows
// (libtiff has its own say on those). Where nothing would go, where the directory was not read, or
// where a value that stays lies within the directory's own bytes (no writer
// puts one there), the handle reads the directory as it is.
TiffDirectoryView ThinnedDirectory(const TiffDirectory& directory);

}  // namespace core
