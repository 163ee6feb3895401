#pragma once
// Opening chart scans: TIFF (8- and 16-bit gray, RGB, CMYK; uncompressed,
// LZW, Deflate, PackBits or JPEG) and JPEG (baseline and progressive), up to
// large pages, into a QImage the program works on.

#include <QIODevice>
#include <QImage>
#include <QString>

namespace core {

// The most memory a scan may take once decoded. A 600 dpi A4 page in RGB is
// about 140 MB; this admits far larger pages and refuses absurd sizes before
// anything is allocated.
inline constexpr int kMaxDecodedMegabytes = 1024;

struct ScanLoad {
  // Grayscale8 for gray scans (16-bit gray scaled to 8 bits, bilevel as 0 and
  // 255), RGB32 for everything else; null when refused.
  QImage image;
  // Why the file was refused (empty when it opened).
  QString error;
};

// Reads the picture from the device, from its current position.
ScanLoad LoadScan(QIODevice& device);
ScanLoad LoadScanFile(const QString& path);

// The whole of source scaled smoothly into a new width x height picture of
// depth 32 (RGB32). Null when the size is below one pixel or the source is
// null.
QImage ScaledCopy(const QImage& source, int width, int height);

}  // namespace core
