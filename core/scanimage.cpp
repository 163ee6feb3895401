#include "core/scanimage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cstdarg>
#include <cstdio>

#include "core/tiffdevice.h"

namespace core {

namespace {

constexpr qint64 kMaxDecodedBytes = qint64{kMaxDecodedMegabytes} * 1024 * 1024;

ScanLoad Refuse(const QString& why) {
  ScanLoad out;
  out.error = why;
  return out;
}

QString TooLarge(qint64 width, qint64 height) {
  return QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(width).arg(height);
}

// Every scan is 4 bytes a pixel once it is a picture of depth 32.
bool WithinBound(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width * height * 4 <= kMaxDecodedBytes;
}

// The formats the measurement and the drawing read directly.
QImage Normalise(QImage image) {
  switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
      return image;
    case QImage::Format_Grayscale16:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
      return image.convertToFormat(QImage::Format_Grayscale8);
    case QImage::Format_Indexed8:
      return image.convertToFormat(image.allGray() ? QImage::Format_Grayscale8
                                                   : QImage::Format_RGB32);
    default:
      return image.convertToFormat(QImage::Format_RGB32);
  }
}

bool LooksLikeBigTiff(QIODevice& device) {
  const QByteArray head = device.peek(4);
  return head == QByteArray("II\x2b\x00", 4) || head == QByteArray("MM\x00\x2b", 4);
}

ScanLoad LoadFromRandomAccess(QIODevice& device) {
  const qint64 start = device.pos();
  if (device.size() - start <= 0) return Refuse(QStringLiteral("the file is empty"));

  QImageReader reader(&device);
  reader.setDecideFormatFromContent(true);
  // Set explicitly: the reader's defaults can be changed from outside.
  reader.setAutoTransform(true);
  reader.setAllocationLimit(kMaxDecodedMegabytes);

  const QByteArray format = reader.format();
  const bool tiff = format == "tiff" || (format.isEmpty() && LooksLikeBigTiff(device));
  if (!tiff && format != "jpeg") {
    return Refuse(format.isEmpty() ? QStringLiteral("the file is not a picture")
                                   : QStringLiteral("the file is not a TIFF or JPEG picture"));
  }
  if (!format.isEmpty()) {
    const QSize size = reader.size();
    if (size.isValid() && !WithinBound(size.width(), size.height())) {
      return Refuse(TooLarge(size.width(), size.height()));
    }
  }

  QImage image = format.isEmpty() ? QImage() : reader.read();
  if (image.isNull() && tiff) {
    // Qt's TIFF reader refuses some layouts (CMYK among them) that libtiff's
    // RGBA interface decodes.
    if (!device.seek(start)) return Refuse(reader.errorString());
    TiffDecode decoded = DecodeTiffRgba(device, kMaxDecodedBytes);
    if (decoded.image.isNull()) return Refuse(decoded.error);
    image = std::move(decoded.image);
  }
  if (image.isNull()) return Refuse(reader.errorString());
  if (!WithinBound(image.width(), image.height())) {
    return Refuse(TooLarge(image.width(), image.height()));
  }
  ScanLoad out;
  out.image = Normalise(std::move(image));
  if (out.image.isNull()) return Refuse(QStringLiteral("not enough memory for the picture"));
  return out;
}

}  // namespace

ScanLoad LoadScan(QIODevice& device) {
  if (!device.isOpen() || !device.isReadable()) {
    return Refuse(QStringLiteral("the file cannot be read"));
  }
  if (!device.isSequential()) return LoadFromRandomAccess(device);

  // The TIFF fallback seeks; a stream is taken in whole first, within the
  // bound (a compressed file is never larger than its decoded picture here).
  QByteArray data;
  for (;;) {
    const QByteArray chunk = device.read(1 << 20);
    if (chunk.isEmpty()) {
      if (device.waitForReadyRead(-1)) continue;
      break;
    }
    data += chunk;
    if (data.size() > kMaxDecodedBytes) return Refuse(QStringLiteral("the file is too large"));
  }
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return LoadFromRandomAccess(buffer);
}

ScanLoad LoadScanFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Refuse(file.errorString());
  return LoadScan(file);
}

}  // namespace core
