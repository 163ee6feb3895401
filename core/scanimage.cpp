/*
 * Opens a scan from a device, a file path or a ready QImage, and builds its picture at a chosen
 * size. openDevice peeks at the first bytes to pick the TIFF or JPEG decoder, reads the header,
 * rejects sizes over kMaxDecodedBytes, and keeps the orientation and the shown size. read then
 * decodes once at the requested size, in stored orientation, and turns the result with Oriented.
 * Errors are kept in error_ and handed back in ScanLoad. A source built from a QImage may be read
 * any number of times. LoadScan and LoadScanFile read at the full shown size.
 */
#include "core/scanimage.h"

#include <QBuffer>
#include <QFile>

#include "core/fileaccess.h"
#include "core/scaledcopy.h"
#include "core/scandecoder.h"

namespace core {

namespace {

QString TooLarge(qint64 width, qint64 height) {
  return QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(width).arg(height);
}

// Every scan is 4 bytes a pixel once it is a picture of depth 32. A page
// may claim sides whose product overflows; no product is formed.
bool WithinBound(qint64 width, qint64 height) {
  // height > 0 is tested before the division, so it never divides by zero. Floor division keeps
  // width * height * 4 within the bound: with a height of 1000, the width may be at most
  // kMaxDecodedBytes / 4000.
  return width > 0 && height > 0 && width <= kMaxDecodedBytes / 4 / height;
}

bool IsTiff(const QByteArray& head) {
  // Both byte orders, each with two version values; a head shorter than four bytes never matches.
  return head.startsWith(QByteArray("II\x2a\x00", 4)) ||
         head.startsWith(QByteArray("MM\x00\x2a", 4)) ||
         head.startsWith(QByteArray("II\x2b\x00", 4)) ||
         head.startsWith(QByteArray("MM\x00\x2b", 4));
}

bool IsJpeg(const QByteArray& head) { return head.startsWith("\xff\xd8\xff"); }

// One flag shared by every ScanSource; while it is set, reading a given picture at a smaller size
// returns a null image with the memory message.
bool& pictureShrinkFails() {
  static bool fails = false;
  return fails;
}

}  // namespace

void ScanSource::setPictureShrinkFails(bool fails) { pictureShrinkFails() = fails; }

ScanSource::ScanSource(QIODevice& device) { openDevice(device); }

ScanSource::ScanSource(std::unique_ptr<QIODevice> device) : owned_(std::move(device)) {
  openDevice(*owned_);
}

// When the file cannot be opened, error_ keeps OpenPlainFile's reason and no decoder is made.
ScanSource::ScanSource(const QByteArray& nativePath) {
  std::unique_ptr<QFile> file = OpenPlainFile(nativePath, &error_);
  if (!file) return;
  owned_ = std::move(file);
  openDevice(*owned_);
}

// No decoder is made here; read hands back this picture, or a shrunk copy of it.
ScanSource::ScanSource(const QImage& picture) : picture_(picture) {
  if (picture_.isNull() || picture_.width() < 1 || picture_.height() < 1) {
    picture_ = QImage();
    error_ = QStringLiteral("the picture is empty");
    return;
  }
  size_ = picture_.size();
}

ScanSource::~ScanSource() = default;

void ScanSource::openDevice(QIODevice& device) {
  if (!device.isOpen() || !device.isReadable()) {
    error_ = QStringLiteral("the file cannot be read");
    return;
  }
  QIODevice* from = &device;
  if (device.isSequential()) {
    // The TIFF reader seeks; a stream is taken in whole first, within the
    // bound (a compressed file is never larger than its decoded picture here).
    QByteArray data;
    for (;;) {
      const QByteArray chunk = device.read(1 << 20);
      if (chunk.isEmpty()) {
        // Waits without a timeout; an empty read with nothing more to wait for ends the stream.
        if (device.waitForReadyRead(-1)) continue;
        break;
      }
      data += chunk;
      // Checked after each 1 MiB chunk, so at most one chunk beyond the bound is held before
      // giving up.
      if (data.size() > kMaxDecodedBytes) {
        error_ = QStringLiteral("the file is too large");
        return;
      }
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    owned_ = std::move(buffer);
    from = owned_.get();
  }

  // peek leaves the position unchanged, so the decoder starts reading at the same byte.
  const QByteArray head = from->peek(4);
  if (head.isEmpty()) {
    error_ = QStringLiteral("the file is empty");
    return;
  }
  if (IsTiff(head)) {
    decoder_ = MakeTiffDecoder(*from);
  } else if (IsJpeg(head)) {
    decoder_ = MakeJpegDecoder(*from);
  } else {
    error_ = QStringLiteral("the file is not a TIFF or JPEG picture");
    return;
  }
  ScanHeader header;
  if (!decoder_->readHeader(&header, &error_)) {
    if (error_.isEmpty()) error_ = QStringLiteral("the file cannot be read");
    decoder_.reset();
    return;
  }
  // Checked before any pixel is decoded; the decoder is dropped and error_ is set.
  if (!WithinBound(header.width, header.height)) {
    error_ = TooLarge(header.width, header.height);
    decoder_.reset();
    return;
  }
  orientation_ = header.orientation;
  // size_ is the shown size: a stored 3000 x 2000 page with orientation 6 gives 2000 x 3000.
  size_ = SwapsSides(orientation_) ? QSize(header.height, header.width)
                                   : QSize(header.width, header.height);
}

ScanLoad ScanSource::read(int width, int height) {
  ScanLoad out;
  if (!ok()) {
    out.error = error_;
    return out;
  }
  if (width < 1 || height < 1 || width > size_.width() || height > size_.height()) {
    out.error = QStringLiteral("the picture cannot be made %1 x %2 pixels").arg(width).arg(height);
    return out;
  }
  if (!picture_.isNull()) {
    if (QSize(width, height) == size_) {
      out.image = picture_;
    } else if (!pictureShrinkFails()) {
      out.image = ScaledCopy(picture_, width, height);
    }
    if (out.image.isNull()) out.error = QStringLiteral("not enough memory for the picture");
    return out;
  }
  if (!decoder_) {
    out.error = QStringLiteral("the scan has been read already");
    return out;
  }
  // Shrinking first and turning the small picture gives the same pixels as
  // the other way round, up to rounding.
  const bool swap = SwapsSides(orientation_);
  // The request is turned back to stored orientation: a shown 2000 x 3000 with orientation 6 asks
  // the decoder for 3000 x 2000.
  const QImage stored = decoder_->decode(swap ? height : width, swap ? width : height, &out.error);
  // Dropped at once, so each source decodes only once; a second read reports that the scan has
  // been read already.
  decoder_.reset();
  if (stored.isNull()) {
    if (out.error.isEmpty()) out.error = QStringLiteral("not enough memory for the picture");
    return out;
  }
  out.image = Oriented(stored, orientation_);
  if (out.image.isNull()) out.error = QStringLiteral("not enough memory for the picture");
  return out;
}

ScanLoad LoadScan(QIODevice& device) {
  ScanSource source(device);
  return source.read(source.size().width(), source.size().height());
}

ScanLoad LoadScanFile(const QByteArray& nativePath) {
  ScanSource source(nativePath);
  return source.read(source.size().width(), source.size().height());
}

}  // namespace core
