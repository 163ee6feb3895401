#pragma once
// What the scan readers of each format share: read the header, then decode
// the stored pixels, row by row, into a picture of a chosen size.

#include <QIODevice>
#include <QImage>
#include <QString>
#include <memory>

namespace core {

struct ScanHeader {
  int width = 0;  // as stored
  int height = 0;
  int orientation = 1;  // TIFF and EXIF numbering, 1 .. 8
};

class ScanDecoder {
 public:
  virtual ~ScanDecoder() = default;
  // False, with the reason in error, when the file cannot be read.
  virtual bool readHeader(ScanHeader* header, QString* error) = 0;
  // The stored pixels at width x height (no larger than stored): Grayscale8
  // or RGB32 at the stored size, RGB32 when smaller. Called once.
  virtual QImage decode(int width, int height, QString* error) = 0;
};

// Every 8 x 8 block of a JPEG page takes at least one bit of its data, in
// Huffman coding: a page of more blocks than its data have bits cannot be
// filled. Both readers hold JPEG data to it (arithmetic coding could spend
// less on a blank page; no scan comes near that).
inline constexpr qint64 kJpegBlocksPerByte = 8;

// Each reads from the device's current position.
std::unique_ptr<ScanDecoder> MakeTiffDecoder(QIODevice& device);
std::unique_ptr<ScanDecoder> MakeJpegDecoder(QIODevice& device);

// Plain ink amounts (255: full ink) as the colour they print, the way
// libtiff's RGBA interface converts 8-bit inks; both readers use it.
inline QRgb InksToRgb(unsigned cyan, unsigned magenta, unsigned yellow, unsigned black) {
  const unsigned paper = 255 - black;
  return qRgb(int(paper * (255 - cyan) / 255), int(paper * (255 - magenta) / 255),
              int(paper * (255 - yellow) / 255));
}

}  // namespace core
