/*
 * Decodes the first image of a TIFF that starts at a QIODevice's current position, through libtiff
 * reading the device by way of the callbacks here. A Handle holds the device, where the TIFF
 * starts and the first error libtiff reports, and every offset libtiff sees is counted from that
 * start. DecodeTiffRgba opens the file with its allocations capped and its messages caught, and
 * refuses pictures with no pixels or over maxBytes. It then sends 16-bit CMYK inks to DecodeCmyk16
 * and everything else through libtiff's RGBA raster. The Handle is declared before the TIFF
 * handle, so it outlives every callback.
 */
#include "core/tiffdevice.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace core {

namespace {

struct Handle {
  QIODevice* device;
  qint64 base;  // where the TIFF starts in the device
  // Only the first error libtiff reports is kept; later ones are dropped.
  QString error;
};

Handle* H(thandle_t h) { return static_cast<Handle*>(h); }

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
  const qint64 n = H(h)->device->read(static_cast<char*>(buffer), size);
  // A device read error becomes 0 bytes, so libtiff sees a short read rather than a negative
  // count.
  return n < 0 ? 0 : static_cast<tmsize_t>(n);
}

// Opened read-only, so any write reports nothing written.
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

// Offsets are relative to base: with base 100, SEEK_SET 8 moves the device to 108 and returns 8.
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  QIODevice* device = H(h)->device;
  const qint64 base = H(h)->base;
  qint64 target = -1;
  const auto delta = static_cast<qint64>(offset);
  switch (whence) {
    case SEEK_SET:
      target = base + delta;
      break;
    case SEEK_CUR:
      target = device->pos() + delta;
      break;
    case SEEK_END:
      target = device->size() + delta;
      break;
  }
  // A target before the TIFF's start is refused, and so is an unknown whence, whose target stays
  // -1.
  if (target < base || !device->seek(target)) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(target - base);
}

int CloseProc(thandle_t) { return 0; }

// The size libtiff sees excludes whatever precedes the TIFF in the device.
toff_t SizeProc(thandle_t h) { return static_cast<toff_t>(H(h)->device->size() - H(h)->base); }

// Reports mapping as unavailable, so libtiff reads through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// Keeps the first error for the caller; libtiff would print it otherwise.
int ErrorHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  auto* handle = static_cast<Handle*>(user);
  if (handle->error.isEmpty()) {
    char text[512];
    // A message longer than the buffer is cut at 511 characters.
    std::vsnprintf(text, sizeof text, fmt, ap);
    handle->error = QString::fromLocal8Bit(module ? module : "TIFF") + QStringLiteral(": ") +
                    QString::fromLocal8Bit(text);
  }
  return 1;
}

// Warnings are discarded rather than printed.
int WarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFreer {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

TiffDecode Fail(const QString& why) {
  TiffDecode out;
  out.error = why;
  return out;
}

// Prefers libtiff's own message when one was caught.
QString ErrorOr(const Handle& handle, const char* fallback) {
  return handle.error.isEmpty() ? QString::fromLatin1(fallback) : handle.error;
}

// libtiff's RGBA interface has no 16-bit CMYK; its rows are read here and
// converted the way that interface converts 8-bit CMYK.
TiffDecode DecodeCmyk16(TIFF* tif, const Handle& handle, uint32_t width, uint32_t height) {
  uint16_t samples = 0;
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  // Tiled pages, and pages of fewer than four samples, are refused because rows are read by
  // scanline as four inks.
  if (samples < 4 || TIFFIsTiled(tif)) return Fail(QStringLiteral("unsupported CMYK TIFF layout"));

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (image.isNull()) return Fail(QStringLiteral("not enough memory for the picture"));
  const bool contig = planar == PLANARCONFIG_CONTIG;
  const tmsize_t lineBytes = TIFFScanlineSize(tif);
  // Each row must hold width 2-byte samples, times samples when contiguous, so the indexing below
  // stays in bounds. For example, 1000 pixels of 4 contiguous samples need 8000 bytes.
  if (lineBytes < tmsize_t(width) * 2 * (contig ? samples : 1)) {
    return Fail(QStringLiteral("unsupported CMYK TIFF layout"));
  }
  // There is one buffer for contiguous samples, or one per ink plane when they are separate. The
  // extra element covers an odd byte count halved.
  std::vector<std::vector<uint16_t>> lines(contig ? 1 : 4,
                                           std::vector<uint16_t>(std::size_t(lineBytes) / 2 + 1));
  // Rounds to nearest: 65535 gives 255, 32767 gives 127 and 32768 gives 128.
  auto to8 = [](uint32_t v) { return (v * 255 + 32767) / 65535; };
  for (uint32_t y = 0; y < height; ++y) {
    for (std::size_t plane = 0; plane < lines.size(); ++plane) {
      // With separate planes, each ink is read as its own sample plane for row y.
      if (TIFFReadScanline(tif, lines[plane].data(), y, uint16_t(plane)) < 0) {
        return Fail(ErrorOr(handle, "the TIFF image data are damaged"));
      }
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t ink[4];
      for (int s = 0; s < 4; ++s) {
        ink[s] = to8(contig ? lines[0][std::size_t(x) * samples + s] : lines[s][x]);
      }
      // Black scales every channel. Full cyan with no black gives red 0, green 255 and blue 255.
      const uint32_t k = 255 - ink[3];
      out[x] = qRgb(int(k * (255 - ink[0]) / 255), int(k * (255 - ink[1]) / 255),
                    int(k * (255 - ink[2]) / 255));
    }
  }
  TiffDecode result;
  result.image = std::move(image);
  return result;
}

}  // namespace

TiffDecode DecodeTiffRgba(QIODevice& device, qint64 maxBytes) {
  // The TIFF's start is taken from the device's position at the call.
  Handle handle{&device, device.pos(), {}};
  std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
  if (!options) return Fail(QStringLiteral("not enough memory"));
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ErrorHandler, &handle);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), WarningHandler, &handle);
  // Caps any single allocation libtiff makes at maxBytes.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(maxBytes));

  // "m": no memory mapping, everything goes through the device.
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt("scan", "rm", &handle, ReadProc,
                                                          WriteProc, SeekProc, CloseProc, SizeProc,
                                                          MapProc, UnmapProc, options.get()));
  // Falls back to a generic message when libtiff reported nothing.
  if (!tif) {
    return Fail(handle.error.isEmpty() ? QStringLiteral("not a readable TIFF file") : handle.error);
  }

  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  if (width == 0 || height == 0) return Fail(QStringLiteral("the TIFF image has no pixels"));
  // At 4 bytes a pixel, a 10000 x 10000 page needs 400,000,000 bytes, and it is refused if
  // maxBytes is smaller.
  if (qint64{width} * qint64{height} * 4 > maxBytes) {
    return Fail(QStringLiteral("the picture is too large (%1 x %2 pixels)").arg(width).arg(height));
  }

  // If the page has no photometric tag, it is taken as RGB.
  uint16_t photometric = PHOTOMETRIC_RGB;
  uint16_t bits = 8;
  uint16_t inkSet = INKSET_CMYK;
  TIFFGetField(tif.get(), TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_INKSET, &inkSet);
  if (photometric == PHOTOMETRIC_SEPARATED && bits == 16 && inkSet == INKSET_CMYK) {
    return DecodeCmyk16(tif.get(), handle, width, height);
  }

  char message[1024] = {};
  // When it refuses, libtiff writes its reason into message.
  if (!TIFFRGBAImageOK(tif.get(), message)) {
    return Fail(QStringLiteral("unsupported TIFF layout: ") + QString::fromLocal8Bit(message));
  }

  // 32-bit rows carry no padding, so the picture's pixels are the raster
  // libtiff fills: one uint32 per pixel, red in the low byte.
  QImage image(static_cast<int>(width), static_cast<int>(height),
               QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QImage::Format_RGBA8888
                                                             : QImage::Format_ARGB32);
  if (image.isNull()) return Fail(QStringLiteral("not enough memory for the picture"));
  auto* raster = reinterpret_cast<uint32_t*>(image.bits());
  // Rows are written top row first, and reading stops at the first error.
  if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster, ORIENTATION_TOPLEFT, 1)) {
    return Fail(ErrorOr(handle, "the TIFF image data are damaged"));
  }
  // The raster's words hold red in the low byte, which matches RGBA8888 only on little-endian
  // hosts. Elsewhere each word is repacked as ARGB32.
  if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
    const qsizetype count = qsizetype{width} * height;
    for (qsizetype i = 0; i < count; ++i) {
      const uint32_t p = raster[i];
      raster[i] = qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
    }
  }

  const bool gray = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  TiffDecode out;
  // Gray photometrics come out as Grayscale8; the conversion can still fail for lack of memory.
  out.image = image.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (out.image.isNull()) return Fail(QStringLiteral("not enough memory for the picture"));
  return out;
}

}  // namespace core
