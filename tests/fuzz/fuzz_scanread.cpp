// libFuzzer target for the scan readers: any bytes must neither crash nor
// allocate without bound, a refused scan gives no picture, and an accepted
// one comes out at exactly the size asked for, full and shrunk.
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "core/scanimage.h"

namespace {

// Decoding a page of this many pixels takes long enough to slow the fuzzer
// down; its header is still read.
constexpr qint64 kMostPixelsDecoded = qint64{1} << 22;

void ReadAt(const QByteArray& bytes, bool shrink) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  core::ScanSource source(buffer);
  if (!source.ok()) {
    if (source.error().isEmpty()) std::abort();
    return;
  }
  const QSize size = source.size();
  if (size.width() < 1 || size.height() < 1) std::abort();
  if (qint64{size.width()} * size.height() > kMostPixelsDecoded) return;
  const QSize want = shrink ? QSize((size.width() + 1) / 2, (size.height() + 2) / 3) : size;
  const core::ScanLoad load = source.read(want.width(), want.height());
  if (load.image.isNull()) {
    if (load.error.isEmpty()) std::abort();
    return;
  }
  if (!load.error.isEmpty() || load.image.size() != want) std::abort();
  // Gray stays one byte a pixel only at the scan's own size (which a page of
  // one pixel keeps even when shrunk).
  const QImage::Format format = load.image.format();
  if (format != QImage::Format_RGB32 && (want != size || format != QImage::Format_Grayscale8)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ReadAt(bytes, false);
  ReadAt(bytes, true);
  return 0;
}
