/*
 * Writes the four-band fixtures. BandColour gives each band's expected colour, BandImage paints
 * those colours into a QImage, WriteTiff stores the bands as raw samples through libtiff in the
 * kind's layout, and WriteJpeg encodes BandImage through Qt. The tables kGray, kRgb and kCmyk are
 * the source of every band, so a file's pixels and the colours a reader should return come from
 * one place. Each writer returns false when its library refuses to open or write the file.
 */
#include "scanfixtures.h"

#include <tiffio.h>

#include <QImageWriter>
#include <cstring>
#include <memory>
#include <vector>

namespace fixtures {

namespace {

// Gray levels of bands 0 to 3, left to right; Gray16 stores each of them times 257.
const int kGray[4] = {0, 77, 128, 255};
const QRgb kRgb[4] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(20, 40, 200), qRgb(255, 255, 255)};
// C, M, Y, K per band.
const uint8_t kCmyk[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 255}, {255, 0, 0, 0}, {0, 0, 0, 128}};

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// Samples per pixel of a kind; the final return is reached only for a value outside the enum.
int Samples(Kind kind) {
  switch (kind) {
    case Kind::Gray8:
    case Kind::Gray16: return 1;
    case Kind::Rgb: return 3;
    case Kind::Cmyk:
    case Kind::Cmyk16: return 4;
  }
  return 1;
}

}  // namespace

QRgb BandColour(Kind kind, int band) {
  switch (kind) {
    case Kind::Gray8:
    case Kind::Gray16: return qRgb(kGray[band], kGray[band], kGray[band]);
    case Kind::Rgb: return kRgb[band];
    case Kind::Cmyk:
    // Inks to RGB with black folded into every channel: band 3 (K 128) gives k = 127 and so (127,
    // 127, 127), band 2 (C 255) gives (0, 255, 255), and band 1 (full K) gives black.
    case Kind::Cmyk16: {
      const uint8_t* ink = kCmyk[band];
      const int k = 255 - ink[3];
      return qRgb(k * (255 - ink[0]) / 255, k * (255 - ink[1]) / 255, k * (255 - ink[2]) / 255);
    }
  }
  return 0;
}

QImage BandImage(Kind kind, int width, int height) {
  // Only Gray8 is Grayscale8; every other kind, Gray16 and the CMYK kinds included, is painted as
  // RGB32 from BandColour.
  QImage img(width, height, kind == Kind::Gray8 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  // BandOf splits columns evenly: with width 10, columns 0-2 are band 0, 3-4 band 1, 5-7 band 2
  // and 8-9 band 3.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.setPixel(x, y, BandColour(kind, BandOf(x, width)));
  return img;
}

bool WriteTiff(const QString& path, Kind kind, uint16_t compression, int width, int height) {
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(path.toLocal8Bit().constData(), "w"));
  if (!tif) return false;
  TIFF* t = tif.get();
  const int samples = Samples(kind);
  const int bits = kind == Kind::Gray16 || kind == Kind::Cmyk16 ? 16 : 8;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 72.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 72.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  switch (kind) {
    case Kind::Gray8:
    case Kind::Gray16: TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK); break;
    case Kind::Rgb:
      // With JPEG compression, RGB is declared as YCbCr; with JPEGCOLORMODE_RGB set below, libtiff
      // takes RGB rows and converts them for libjpeg.
      if (compression == COMPRESSION_JPEG) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
      } else {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      }
      break;
    case Kind::Cmyk:
    case Kind::Cmyk16:
      TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
      TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
      break;
  }
  if (compression == COMPRESSION_JPEG) {
    TIFFSetField(t, TIFFTAG_JPEGQUALITY, 100);
    if (kind == Kind::Rgb) TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  // Passing 0 lets libtiff choose how many rows go in a strip.
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));

  const std::size_t rowBytes = std::size_t(width) * samples * (bits / 8);
  std::vector<uint8_t> row(rowBytes);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int band = BandOf(x, width);
      uint8_t* p = row.data() + std::size_t(x) * samples * (bits / 8);
      switch (kind) {
        case Kind::Gray8: p[0] = uint8_t(kGray[band]); break;
        case Kind::Gray16: {
          // Multiplying by 257 maps 0..255 exactly onto 0..65535: 77 becomes 19789 and 255 becomes
          // 65535.
          const uint16_t v = uint16_t(kGray[band] * 257);
          std::memcpy(p, &v, 2);  // native order; libtiff records it
          break;
        }
        case Kind::Rgb:
          p[0] = uint8_t(qRed(kRgb[band]));
          p[1] = uint8_t(qGreen(kRgb[band]));
          p[2] = uint8_t(qBlue(kRgb[band]));
          break;
        case Kind::Cmyk: std::memcpy(p, kCmyk[band], 4); break;
        case Kind::Cmyk16:
          for (int i = 0; i < 4; ++i) {
            const uint16_t v = uint16_t(kCmyk[band][i] * 257);
            std::memcpy(p + 2 * i, &v, 2);
          }
          break;
      }
    }
    // Rows must go in order; a refused row returns false at once, and the unique_ptr still closes
    // the file.
    if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) return false;
  }
  return true;
}

// Declares width x height 8-bit RGB in one uncompressed strip but writes only 16 raw bytes as that
// strip, so the strip's byte count is 16 whatever size is claimed.
bool WriteHugeTiffHeader(const QString& path, uint32_t width, uint32_t height) {
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(path.toLocal8Bit().constData(), "w"));
  if (!tif) return false;
  TIFF* t = tif.get();
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
  uint8_t bytes[16] = {};
  return TIFFWriteRawStrip(t, 0, bytes, sizeof bytes) == sizeof bytes;
}

bool WriteJpeg(const QString& path, Kind kind, int width, int height, bool progressive) {
  QImageWriter writer(path, "jpeg");
  writer.setQuality(100);
  writer.setProgressiveScanWrite(progressive);
  return writer.write(BandImage(kind, width, height));
}

}  // namespace fixtures
