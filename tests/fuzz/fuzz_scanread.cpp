// libFuzzer target for the scan readers: any bytes must neither crash nor
// allocate without bound, a refused scan gives no picture, and an accepted
// one comes out at exactly the size asked for. Every page is read as the
// program reads it, fitted to a screen; a small page is also read at the
// size the fit did not ask for (its own, or an uneven shrink).
#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "core/fit.h"
#include "core/scanimage.h"

namespace {

// What the main window leaves a scan on a 1440 x 900 screen: the content
// area below the menu bar, the page panel's width, the form's height.
constexpr int kAvailableWidth = 1440;
constexpr int kAvailableHeight = 878;
constexpr int kPagePanelWidth = 280;
constexpr int kFormHeight = 638;

// Pages up to this many pixels are also read at a second size.
constexpr qint64 kMostPixelsReadTwice = qint64{1} << 22;

// Reads the page at `want`, or at the size the program would fit it to.
void ReadAt(const QByteArray& bytes, QSize want) {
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
  const bool fitted = want.isEmpty();
  if (fitted) {
    const core::ScreenFit fit = core::FitToScreen(size.width(), size.height(), kAvailableWidth,
                                                  kAvailableHeight, kPagePanelWidth, kFormHeight);
    // The program refuses a page that would shrink below one pixel.
    if (fit.shrink && fit.resizeFailed) return;
    want = fit.shrink ? QSize(fit.newWidth, fit.newHeight) : size;
  }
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
  if (!fitted || want != size || qint64{size.width()} * size.height() > kMostPixelsReadTwice) {
    return;
  }
  // A page shown at its own size is also read shrunk, unevenly (a page of
  // one pixel at its own size again).
  ReadAt(bytes, QSize((size.width() + 1) / 2, (size.height() + 2) / 3));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadAt(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QSize());
  return 0;
}
