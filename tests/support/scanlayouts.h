#pragma once
// Scan files in every sample layout the readers take, written by the tests
// with libtiff and libjpeg from a picture of known levels, and what each
// should read back as.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace layouts {

// Levels that change along both axes: gray runs left to right; red left to
// right, green top to bottom and blue right to left, so that every turn and
// mirror of the picture shows.
QImage Gradient(bool gray, int width, int height);

struct Tiff {
  uint16_t photometric = 1;  // PHOTOMETRIC_MINISBLACK
  uint16_t bits = 8;
  uint16_t samples = 1;  // colour samples and any extra (alpha) one
  bool planar = false;
  int tile = 0;  // tile side; 0 for strips
  uint32_t rowsPerStrip = 16;
  uint16_t compression = 1;  // COMPRESSION_NONE
  uint16_t orientation = 1;  // outside 1 .. 8 too (classic TIFFs only)
  const char* mode = "w";    // "w8" BigTIFF, "wb" big-endian
  bool secondPage = false;   // a second, different page follows
  bool colourPalette = false;
};

// Writes `truth` (Gray8 for gray, palette and YCbCr layouts, RGB32 for RGB
// and CMYK) as stored pixels of the layout, and gives the picture it should
// read back as at full size, with the layout's quantization (and for
// orientations its turn) applied. False when libtiff refuses.
bool WriteTiff(const QString& path, const Tiff& layout, const QImage& truth, QImage* expected);

struct Jpeg {
  int components = 1;  // 1 gray, 3 RGB, 4 CMYK
  bool progressive = false;
  bool adobe = true;    // CMYK only: with Adobe's marker, inks stored inverted
  int orientation = 0;  // EXIF orientation; 0 writes no EXIF block
  int quality = 100;
  // Gray only: a progressive file of this many scans (64 .. 694), each AC
  // coefficient in scans of its own; 0 leaves the scans to libjpeg.
  int scans = 0;
  bool arithmetic = false;  // arithmetic coding instead of Huffman codes
};

// The JPEG file's frame header changed to claim a page of width x height
// pixels; the data stay those of the page it was written for.
QByteArray ClaimingSize(QByteArray jpeg, int width, int height);

// As WriteTiff, for JPEG (the expected picture carries no compression loss).
bool WriteJpeg(const QString& path, const Jpeg& layout, const QImage& truth, QImage* expected);
// The same file's bytes.
QByteArray JpegBytes(const Jpeg& layout, const QImage& truth);

// The picture as shown for an orientation tag (1 .. 8), computed on its own
// here so that the reader's turning is checked against something else.
QImage Turned(const QImage& stored, int orientation);

// Each pixel of a width x height picture the exact mean of the part of
// `full` it covers, worked out pixel by pixel with fractional edges.
QImage BoxMean(const QImage& full, int width, int height);

// The largest difference of any channel between two pictures of one size
// (gray pictures compared as gray levels); -1 when the sizes differ.
int MaxDifference(const QImage& a, const QImage& b);

}  // namespace layouts

namespace layouts {

// A TIFF as a hostile file may be made: 65303 pixels wide, one row of
// 6913 8-bit samples a pixel, whose directory holds a custom tag of a type
// that libtiff does not know. libtiff reports that as an error and opens
// the file all the same.
QByteArray UnknownTypeTagTiff();

// A TIFF of a few KB whose directory describes a large page in strips or
// tiles that are all read from the same `data`, as a hostile file may be
// made.
struct TinyPage {
  uint32_t width = 16384;
  uint32_t height = 16384;
  uint16_t bits = 8;
  uint16_t samples = 1;
  uint16_t sampleFormat = 1;  // SAMPLEFORMAT_UINT
  uint16_t compression = 1;   // COMPRESSION_NONE
  uint16_t photometric = 1;   // PHOTOMETRIC_MINISBLACK; YCbCr is subsampled 2 x 2
  uint32_t tile = 0;          // tile width; 0 for strips
  uint32_t tileHeight = 0;    // 0: as wide
  uint32_t rowsPerStrip = 0;  // 0: the page in one strip
  bool planar = false;        // each sample in strips or tiles of its own
  QByteArray data;
};
QByteArray TinyTiff(const TinyPage& page);

// A Zstandard frame that decodes to `bytes` zero bytes in blocks of one
// repeated byte (4 bytes for each 128 KiB), declaring a window of
// 2^windowLog bytes and no content size: the densest data Zstandard has,
// and a decoder that keeps the whole window.
QByteArray ZstdZeros(qint64 bytes, int windowLog);

// Files of a few KB that claim pages far larger than their data could
// fill, or that would cost far more to read than they hold, one of each
// kind that has cost a reader a gigabyte or seconds: a gray row of
// thousands of extra samples (also in a compression libtiff does not know,
// and in old-style JPEG), a 16384 x 16384 page in one Deflate tile, YCbCr in
// one Deflate strip, a strip that runs past the end of the file, fax data
// cut short, fax data that end long before the end of their tile, an
// arithmetic-coded JPEG; strips or tiles that all share one small stream
// (Zstandard, Deflate, WebP, arithmetic JPEG; uncompressed strips of a page
// of 2480 x 3504 pixels); a tile far larger than its page (also one as
// wide as its page, but taller than both it and any writer's fixed tile); a
// page-sized tile (Zstandard, LERC, WebP), or two tiles across sharing one
// Zstandard frame, whose reading alone would take hundreds of megabytes;
// planar 16-bit RGB pages 2^31 - 1 pixels wide in tiles of 2^30 pixels a
// side or in one strip a plane, whose bands' sizes overflow 64 bits. By
// name; unknown names give nothing.
QStringList OutsizedClaimNames();
QByteArray OutsizedClaim(const QString& name);

// Files of at most mostBytes whose pages their data can fill, packed as
// densely as their compression goes, in the layouts that cost a reader most:
// a tall single Zstandard strip read through libtiff's own conversion
// (signed gray, YCbCr 4:2:0), YCbCr 4:2:0 in two strips whose first ends
// within a row of blocks, a small page in a tile of the usual size, a gray
// page in one tile (of at most 8192 x 8192 pixels; the largest such page a
// reader takes, its tile and Zstandard's window within what it gives data
// packed so tightly, is about 9130 pixels square). The pages are as large as
// the file allows, in steps of 256 pixels, their Zstandard frames declaring
// a window of 2^windowLog bytes. Each reads as a page of one level. By name;
// unknown names give nothing.
QStringList PackedPageNames();
QByteArray PackedPage(const QString& name, int mostBytes = 4096, int windowLog = 27);

// An 8-bit gray page of width x height pixels, uncompressed in strips of 64
// rows each of its own level, whose directory also holds `tags` tags that
// all point at one block of `blockBytes` bytes after the page's data: one
// tag 37724, as an image editor keeps the layers of a page, or many of tag
// numbers no reader knows (from 40000 on), as a crafted file may have them.
// With no tags, the same page without them.
QByteArray PageWithTags(uint32_t width, uint32_t height, int tags, uint32_t blockBytes);

// The first page of an 8-bit gray TIFF (striped or tiled, compressed without
// tables) rewritten with its directory ahead of the image data, as many
// scanners write it, so that cutting the file short cuts the data and not
// the directory.
QByteArray DirectoryFirst(const QString& path);

// An unsigned number of `bytes` bytes in a TIFF's byte order.
QByteArray TiffNumber(uint64_t value, int bytes, bool littleEndian);

// A TIFF of one directory at `directoryAt` (classic or BigTIFF, in either
// byte order) of these entries in the order given, and `tail` at `tailAt`.
// A value larger than its entry's room is written where it is placed, after
// the directory, or over it as a crafted file may have it.
struct TiffEntry {
  uint16_t tag, type;
  uint64_t count;
  QByteArray value;  // as stored
  uint64_t at = 0;   // where it lies, where it does not fit the entry
};
QByteArray TiffOfEntries(bool big, bool little, uint64_t directoryAt,
                         const std::vector<TiffEntry>& entries, uint64_t tailAt,
                         const QByteArray& tail);

// Small 8-bit gray pages (64 x 32, in two uncompressed strips) whose
// directory lies, or whose data and values lie, where a crafted file may
// put them, in each kind of TIFF and byte order: with 4000 tags no reader
// knows, all pointing at one block; a value the pixels need (the strip
// offsets) within the old directory's own entries; a strip whose data are
// the directory's own bytes, or the header's, or those past the end of the
// file where a reader may serve a copy of the directory; a directory within
// the header; a page of one
// PackBits strip without byte counts, whose size libtiff guesses from the
// room its tags' values take (values it reads twice leave it a strip
// short, and one of a type it does not know makes it give up on the page); a
// negative resolution. By name; unknown names give nothing.
QStringList CraftedDirectoryNames();
QByteArray CraftedDirectory(const QString& name);

// The first page as plain libtiff reads it from the file's bytes, through
// its RGBA interface, stopping at the first error; null where libtiff
// refuses it (or it is larger than 4096 pixels a side).
QImage LibtiffPixels(const QByteArray& file);

}  // namespace layouts
