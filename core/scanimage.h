#pragma once
// Opening chart scans: TIFF (gray of 1 to 16 bits, palette, RGB, CMYK, in
// strips or tiles, in every compression libtiff decodes) and JPEG (baseline
// and progressive; gray, RGB and CMYK). The header is read first, so that the
// scan can be fitted before it is decoded; the pixels are then read straight
// into a picture of the fitted size, row by row.

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace core {

// The most memory a scan may take once decoded at 4 bytes a pixel. A 600 dpi
// A4 page in RGB is about 140 MB; this admits far larger pages and refuses
// absurd sizes before anything is allocated. It also bounds every buffer a
// reader needs on the way: the band of a TIFF page read at once, together
// with the tile it is copied from or libtiff's raster it is converted into;
// any one allocation libtiff makes; the coefficients libjpeg keeps for a
// progressive file; a stream taken in whole.
inline constexpr int kMaxDecodedMegabytes = 1024;
inline constexpr qint64 kMaxDecodedBytes = qint64{kMaxDecodedMegabytes} * 1024 * 1024;

// The most scans a JPEG may have. Every scan of a progressive file passes
// over the whole page, however little it adds, so a file of a few hundred KB
// with hundreds of scans keeps the program busy for many seconds. libjpeg
// writes at most 18 for the colour spaces read here (CMYK; 10 for YCbCr, 6
// for gray), and encoders that tune the scans write a few dozen at most;
// 100 leaves room for hand-made scripts.
inline constexpr int kMaxJpegScans = 100;

struct ScanLoad {
  // Grayscale8 for gray scans read at full size (16-bit gray scaled to 8
  // bits, bilevel as 0 and 255), RGB32 for everything else; null when
  // refused.
  QImage image;
  // Why the scan was refused, in the decoding library's words where it has
  // them (empty when it opened).
  QString error;
};

class ScanDecoder;

// A scan about to be read: a TIFF or JPEG file, or a picture already in
// memory (a dropped picture).
class ScanSource {
 public:
  // Reads the header of the file at the device's current position. The
  // device must stay open while the source is used.
  explicit ScanSource(QIODevice& device);
  // The same, for a device the source keeps (open) as long as it lives.
  explicit ScanSource(std::unique_ptr<QIODevice> device);
  // A file by its path as the file system's bytes (QFile::encodeName of a
  // path in text): a name in a legacy encoding (Shift_JIS, say) has no text
  // path that reaches it. Only a plain file is read (after symbolic links),
  // opened without waiting: a FIFO named like a scan would block for ever,
  // and a device such as /dev/zero would be read up to the size bound.
  explicit ScanSource(const QByteArray& nativePath);
  explicit ScanSource(const QImage& picture);
  ~ScanSource();
  ScanSource(const ScanSource&) = delete;
  ScanSource& operator=(const ScanSource&) = delete;

  // The header was read and the scan can be decoded.
  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }
  // The scan's size as shown, its orientation applied.
  QSize size() const { return size_; }
  // Whether the source is a picture already decoded.
  bool isPicture() const { return !picture_.isNull(); }

  // The pixels at width x height (as shown): the whole scan at size(), or
  // each pixel the area average of what it covers when smaller. Decodes the
  // file, once; any damage found on the way refuses it.
  ScanLoad read(int width, int height);

  // Tests: while set, no shrunken copy of a picture can be made, as when
  // memory runs out (a picture at its own size is still given).
  static void setPictureShrinkFails(bool fails);

 private:
  void openDevice(QIODevice& device);

  std::unique_ptr<QIODevice> owned_;  // the file or the copy of a stream
  std::unique_ptr<ScanDecoder> decoder_;
  QImage picture_;
  QString error_;
  QSize size_;
  int orientation_ = 1;
};

// The whole scan at its own size, from the device's current position. For
// the tests; the program reads through a ScanSource at the fitted size.
ScanLoad LoadScan(QIODevice& device);
ScanLoad LoadScanFile(const QByteArray& nativePath);

}  // namespace core
