// TIFF scans through libtiff's strip and tile interface, over a QIODevice.
//
// Strips and tiles are decoded one band of rows at a time and each row is
// unpacked here into 8-bit gray or RGB as it goes into the picture, so a
// page that is shrunk is never held whole. The layouts libtiff's RGBA
// interface converts better than we would (YCbCr without JPEG, CIE L*a*b*,
// and the like) are read the same way, and converted by libtiff's own
// routines a few rows at a time.
//
// The header is read in one order: the page is measured (how it is stored,
// how it is to be read, where its data lie), bounded (tiffbounds.h), its
// bands are planned and what reading it costs is counted; nothing is decoded
// and no buffer is made for its pixels before all of that has passed. Only
// what choosing the layout takes comes first: libtiff's state for its own
// conversion, and the palette.
#include <tiffio.h>

#include <QByteArray>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/scaledcopy.h"
#include "core/scandecoder.h"
#include "core/scanimage.h"
#include "core/tiffbounds.h"
#include "core/tiffdirectory.h"
#include "platform/base/numbers.h"

namespace core {

namespace {

using tiff::Storage;

// One libtiff handle's view of the device. Several handles (one a thread)
// may read one device: each keeps its own position, and reads take turns.
struct Handle {
  Handle(QIODevice* device, QMutex* lock, qint64 base, const TiffDirectoryView* directory)
      : device(device), lock(lock), base(base), view(directory) {}
  QIODevice* device;
  QMutex* lock;
  qint64 base;  // where the TIFF starts in the device
  // How it reads the page's directory (tiffdirectory.h).
  ViewReading view;
  qint64 pos = 0;  // from base
  QString error;
  qint64 size = 0;  // the device's size when last asked (asking a file costs a system call)
};

Handle* H(thandle_t h) { return static_cast<Handle*>(h); }

// Up to `want` bytes of the file at `pos` from the start of the TIFF.
qint64 ReadFile(Handle* handle, uint64_t pos, char* to, qint64 want) {
  if (pos > uint64_t(std::numeric_limits<qint64>::max() - handle->base)) return 0;
  // Past the end there is nothing to read, and a QBuffer would say so on the
  // console if it were asked to seek there.
  const qint64 at = handle->base + qint64(pos);
  if (at >= handle->size) handle->size = handle->device->size();
  if (at >= handle->size || !handle->device->seek(at)) return 0;
  return std::max<qint64>(handle->device->read(to, want), 0);
}

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
  Handle* handle = H(h);
  const QMutexLocker locker(handle->lock);
  if (handle->pos < 0 || size < 0) return 0;
  const qint64 n = handle->view.read(
      uint64_t(handle->pos), static_cast<char*>(buffer), qint64(size),
      [handle](uint64_t pos, char* to, qint64 want) { return ReadFile(handle, pos, to, want); });
  handle->pos += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SizeProc(thandle_t h) {
  const QMutexLocker locker(H(h)->lock);
  return static_cast<toff_t>(H(h)->device->size() - H(h)->base);
}

toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
  Handle* handle = H(h);
  const auto delta = static_cast<qint64>(offset);
  qint64 target = -1;
  switch (whence) {
    case SEEK_SET: target = delta; break;
    case SEEK_CUR: target = handle->pos + delta; break;
    case SEEK_END: target = static_cast<qint64>(SizeProc(h)) + delta; break;
  }
  if (target < 0) return static_cast<toff_t>(-1);
  handle->pos = target;
  return static_cast<toff_t>(target);
}

int CloseProc(thandle_t) { return 0; }

int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// An orientation outside 1 .. 8, which libtiff reports as an error and
// leaves unset: the page is read as stored, as a JPEG's EXIF orientation
// outside 1 .. 8 is.
bool BadOrientation(const char* text) {
  return std::strncmp(text, "Bad value ", 10) == 0 &&
         std::strstr(text, " for \"Orientation\" tag") != nullptr;
}

// libtiff's own warnings (unknown tags and the like) do not mean lost data,
// but two kinds do: libjpeg's, passed on for JPEG-compressed TIFFs (corrupt
// or missing entropy-coded data), and the fax decoders' end of the data
// before the end of a row or of the strip, after which they make up white
// for the rest, however large the page claims to be.
bool LostData(const char* module, const char* text) {
  return (module && std::strcmp(module, "JPEGLib") == 0) ||
         std::strncmp(text, "Premature EOF", 13) == 0 ||
         std::strncmp(text, "Premature EOL", 13) == 0;
}

// Keeps the first message that refuses the file for the caller; libtiff
// would print it otherwise.
void Report(void* user, const char* module, const char* fmt, va_list ap, bool error) {
  auto* handle = static_cast<Handle*>(user);
  if (!handle->error.isEmpty()) return;
  char buffer[512];
  {
    // libtiff's messages are printf formats; their numbers are written like
    // the program's own.
    const platform::CNumberLocale point;
    std::vsnprintf(buffer, sizeof buffer, fmt, ap);
  }
  // The handle has no name of its own; the file is named by whoever logs.
  const char* text = std::strncmp(buffer, ": ", 2) == 0 ? buffer + 2 : buffer;
  if (error ? BadOrientation(text) : !LostData(module, text)) return;
  handle->error = module && *module ? QString::fromLocal8Bit(module) + QStringLiteral(": ") +
                                          QString::fromLocal8Bit(text)
                                    : QString::fromLocal8Bit(text);
}

int ErrorHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  Report(user, module, fmt, ap, true);
  return 1;
}

int WarningHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  Report(user, module, fmt, ap, false);
  return 1;
}

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
struct OptionsFreer {
  void operator()(TIFFOpenOptions* o) const { TIFFOpenOptionsFree(o); }
};

enum class Layout { Gray, Palette, Rgb, Cmyk, Rgba };

// A buffer that libtiff decodes into. A large one comes cleared straight from
// the system, whose pages are taken up only as the decode reaches them: a
// damaged strip or tile that claims a large size costs what it holds. Null,
// with the reason, when there is no memory for it.
struct FreeBuffer {
  void operator()(uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t[], FreeBuffer>;
Buffer Cleared(std::size_t size, QString* error) {
  Buffer buffer(static_cast<uint8_t*>(std::calloc(std::max<std::size_t>(size, 1), 1)));
  if (!buffer) *error = QStringLiteral("not enough memory for the picture");
  return buffer;
}

uint8_t To8(uint32_t v16) { return static_cast<uint8_t>((v16 * 255 + 32767) / 65535); }

// A libtiff handle on the device, with its own error handlers.
struct Opened {
  Handle handle;
  std::unique_ptr<TIFFOpenOptions, OptionsFreer> options;
  std::unique_ptr<TIFF, TiffCloser> tif;

  Opened(QIODevice* device, QMutex* lock, qint64 base, const TiffDirectoryView* directory)
      : handle(device, lock, base, directory) {}
  bool open() {
    options.reset(TIFFOpenOptionsAlloc());
    if (!options) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), ErrorHandler, &handle);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), WarningHandler, &handle);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kMaxDecodedBytes));
    // "m": no memory mapping, everything goes through the device.
    tif.reset(TIFFClientOpenExt("", "rm", &handle, ReadProc, WriteProc, SeekProc, CloseProc,
                                SizeProc, MapProc, UnmapProc, options.get()));
    // An error that libtiff reads on after (a tag it cannot take, say)
    // refuses the file all the same: nothing is decoded or allocated for it.
    return tif != nullptr && handle.error.isEmpty();
  }
  QString failure(const char* fallback) const {
    return handle.error.isEmpty() ? QString::fromLatin1(fallback) : handle.error;
  }
};

// How the page is stored, as the handle reads it (tiffbounds.h).
Storage ReadStorage(TIFF* tif) {
  Storage s;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &s.format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &s.inkSet);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &s.compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s.photometric)) {
    s.photometric = s.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  }
  s.tiled = TIFFIsTiled(tif);
  return s;
}

// The bands, once the handle has been told how to decode (libtiff's sizes
// depend on it).
void MeasureBands(TIFF* tif, Storage* s) {
  if (s->tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &s->tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &s->bandRows);
    s->rowBytes = TIFFTileRowSize64(tif);
    s->tileBytes = TIFFTileSize64(tif);
  } else {
    uint32_t rowsPerStrip = s->height;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    s->bandRows = std::clamp<uint32_t>(rowsPerStrip, 1, s->height);
    s->rowBytes = TIFFScanlineSize64(tif);
  }
}

// libtiff's JBIG codec decodes whole strips only: it has no scanline
// decoding.
bool DecodesWholeStrips(uint16_t compression) { return compression == COMPRESSION_JBIG; }

// Where the strips or tiles lie and what the strips decode to, as the
// handle's header says.
tiff::Striles MeasureStriles(TIFF* tif, const Storage& s, uint64_t fileSize) {
  tiff::Striles striles;
  striles.fileSize = fileSize;
  if (s.bandRows == 0) return striles;
  const uint32_t count = s.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  striles.stored.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    striles.stored.emplace_back(TIFFGetStrileOffset(tif, i), TIFFGetStrileByteCount(tif, i));
  }
  if (!s.tiled) {
    const uint32_t lastStart = (s.height - 1) / s.bandRows * s.bandRows;
    striles.stripBytes = TIFFVStripSize64(tif, s.bandRows);
    striles.lastStripBytes = TIFFVStripSize64(tif, s.height - lastStart);
  }
  return striles;
}

// libtiff's conversion of the layouts it reads better than we would.
struct RgbaEnder {
  void operator()(TIFFRGBAImage* img) const {
    TIFFRGBAImageEnd(img);
    delete img;
  }
};

class TiffDecoder final : public ScanDecoder {
 public:
  explicit TiffDecoder(QIODevice& device)
      : main_(std::make_unique<Opened>(&device, &lock_, device.pos(), &directory_)) {}
  ~TiffDecoder() override { close(); }

  bool readHeader(ScanHeader* header, QString* error) override;
  QImage decode(int width, int height, QString* error) override;

 private:
  // How the page is to be read: the layout it is unpacked in, or libtiff's
  // conversion, with the bands' sizes as libtiff then works them out.
  bool chooseLayout(QString* error);
  // Lets the file go, libtiff's conversion first, which lives on its handle.
  void close();
  // Sets what each handle must be told before it reads.
  void prepare(TIFF* tif) const;
  // One stored row, its planes' bytes (one plane unless planar), into the
  // picture's row.
  void unpack(const uint8_t* const* planes, uchar* out) const;
  // The source rows the part of the picture needs, through one handle.
  // These only read the decoder's layout, so that threads may share it.
  // Reads the part's rows in bands of band rows, from a multiple of align,
  // each plane into a buffer of its share of the planned band, through
  // readPlane(y, n, plane, buffer), which decodes rows y .. y + n - 1 of a
  // plane; and hands each band to take(planes, skip, n), which gives the
  // picture its rows from the skip-th on.
  template <typename ReadPlane, typename Take>
  bool readBands(const Opened& file, uint32_t align, uint32_t band, PictureRows& rows,
                 QString* error, ReadPlane readPlane, Take take) const;
  // Rows skip .. n - 1 of a band of stored rows, each stride bytes after the
  // one before, unpacked into the picture.
  void unpackRows(const uint8_t* const* band, qint64 stride, uint32_t skip, uint32_t n,
                  PictureRows& rows) const;
  // Rows skip .. n - 1 of a band, converted by libtiff a few rows of blocks
  // at a time into the raster and from there into the picture. The band is
  // a strip, or tiles of tileStride bytes one after another.
  void convertRows(const uint8_t* const* band, qint64 tileStride, uint32_t skip, uint32_t n,
                   uint32_t* raster, PictureRows& rows) const;
  // The raster that convertRows converts into; null, with the reason, when there
  // is no memory for it.
  Buffer newRaster(QString* error) const;
  bool readStrips(Opened& file, PictureRows& rows, QString* error) const;
  bool readTiles(Opened& file, PictureRows& rows, QString* error) const;
  bool readPart(Opened& file, PictureRows& rows, QString* error) const;
  // Another handle on the file, told how to decode and found to hold the
  // page the header described; null, with the reason, otherwise.
  std::unique_ptr<Opened> openAnother(QString* error) const;

  QMutex lock_;
  // What every handle reads in place of the page's directory.
  TiffDirectoryView directory_;
  std::unique_ptr<Opened> main_;
  // Set up on the header's handle, which alone reads such a page.
  std::unique_ptr<TIFFRGBAImage, RgbaEnder> rgba_;
  Storage stored_;
  tiff::Reading reading_;
  tiff::StoredData data_;
  tiff::Bands bands_;
  uint64_t directoryBytes_ = 0;  // what each handle holds of the directory
  uint64_t eachThread_ = 0;      // what one thread holds while it reads
  bool jpegRgb_ = false;         // libjpeg is to give RGB for YCbCr
  Layout layout_ = Layout::Gray;
  bool gray_ = true;  // the picture is gray
  bool invert_ = false;
  std::vector<QRgb> palette_;
};

bool TiffDecoder::readHeader(ScanHeader* header, QString* error) {
  // Every handle reads the copy of the page's directory, the main one too.
  QIODevice& device = *main_->handle.device;
  const qint64 base = main_->handle.base;
  const TiffDirectory directory = ReadFirstDirectory(device, base);
  directory_ = DirectoryForPixels(directory, uint64_t(std::max<qint64>(device.size() - base, 0)));
  if (!directory_.refusal.isEmpty()) {
    *error = directory_.refusal;
    return false;
  }
  if (!main_->open()) {
    *error = main_->failure("not a readable TIFF file");
    return false;
  }

  // The page as measured: how it is stored and is to be read, and where
  // its data lie.
  TIFF* tif = main_->tif.get();
  stored_ = ReadStorage(tif);
  if (stored_.width == 0 || stored_.height == 0 || stored_.width > 0x7fffffff ||
      stored_.height > 0x7fffffff) {
    *error = QStringLiteral("the TIFF image has no pixels");
    return false;
  }
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  header->width = static_cast<int>(stored_.width);
  header->height = static_cast<int>(stored_.height);
  header->orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
  if (!chooseLayout(error)) return false;
  const tiff::Striles striles = MeasureStriles(tif, stored_, SizeProc(&main_->handle));
  // The sizes libtiff works out may be found wrong on the way.
  if (!main_->handle.error.isEmpty()) {
    *error = main_->handle.error;
    return false;
  }
  // What libtiff cannot decode at all is refused before any buffer is made
  // for it.
  if (!TIFFIsCODECConfigured(stored_.compression)) {
    *error = QStringLiteral("TIFF compression %1 is not supported").arg(stored_.compression);
    return false;
  }

  // The page bounded, its bands planned, and what a thread holds to read
  // it counted.
  QString why = tiff::HaveSizes(stored_, reading_);
  if (why.isEmpty()) why = tiff::TileFits(stored_);
  if (why.isEmpty()) why = tiff::StoredDataFill(stored_, striles, &data_);
  if (why.isEmpty()) why = tiff::PlanBands(stored_, reading_, &bands_);
  if (why.isEmpty()) {
    // A directory read apart from libtiff is counted as the handles see it;
    // otherwise their tables of where the data lie.
    directoryBytes_ = directory.read ? tiff::DirectoryBytes(directory_.seen, data_.count)
                                     : uint64_t{data_.count} * 16;
    eachThread_ = tiff::BytesEachThread(stored_, reading_, bands_, data_, directoryBytes_);
    why = tiff::PackedPageFits(stored_, data_, eachThread_);
  }
  if (!why.isEmpty()) {
    *error = why;
    return false;
  }
  return true;
}

bool TiffDecoder::chooseLayout(QString* error) {
  TIFF* tif = main_->tif.get();
  const Storage& s = stored_;
  if (s.format == SAMPLEFORMAT_IEEEFP || s.format == SAMPLEFORMAT_COMPLEXIEEEFP) {
    *error = QStringLiteral("floating-point TIFF samples are not supported");
    return false;
  }
  if (s.samples == 0) {
    *error = QStringLiteral("the TIFF image has no samples");
    return false;
  }
  const bool wide = s.bits == 8 || s.bits == 16;
  const bool uint = s.format == SAMPLEFORMAT_UINT || s.format == SAMPLEFORMAT_VOID;
  const bool planar = s.planar == PLANARCONFIG_SEPARATE;
  if (s.photometric == PHOTOMETRIC_YCBCR && s.compression == COMPRESSION_JPEG && s.bits == 8 &&
      s.samples == 3 && !planar) {
    // libjpeg converts to RGB itself, upsampling the colour.
    jpegRgb_ = true;
    prepare(tif);
    layout_ = Layout::Rgb;
  } else if (!uint) {
    layout_ = Layout::Rgba;
  } else if ((s.photometric == PHOTOMETRIC_MINISBLACK || s.photometric == PHOTOMETRIC_MINISWHITE) &&
             (s.bits == 1 || s.bits == 2 || s.bits == 4 || wide) && (s.samples == 1 || wide)) {
    layout_ = Layout::Gray;
    invert_ = s.photometric == PHOTOMETRIC_MINISWHITE;
  } else if (s.photometric == PHOTOMETRIC_PALETTE && s.bits <= 8 && s.samples == 1) {
    layout_ = Layout::Palette;
  } else if (s.photometric == PHOTOMETRIC_RGB && wide && s.samples >= 3) {
    layout_ = Layout::Rgb;
  } else if (s.photometric == PHOTOMETRIC_SEPARATED && s.inkSet == INKSET_CMYK && wide &&
             s.samples >= 4) {
    layout_ = Layout::Cmyk;
  } else {
    layout_ = Layout::Rgba;
  }

  if (layout_ == Layout::Rgba) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) {
      *error = QStringLiteral("unsupported TIFF layout: ") + QString::fromLocal8Bit(message);
      return false;
    }
    // Set up before the bands are measured: it may tell the JPEG decoder to
    // give RGB, which changes their sizes. It stops at the first error:
    // libtiff would otherwise convert whatever a failed decode left.
    rgba_.reset(new TIFFRGBAImage{});
    if (!TIFFRGBAImageBegin(rgba_.get(), tif, 1, message)) {
      rgba_.reset();
      *error = QStringLiteral("unsupported TIFF layout: ") + QString::fromLocal8Bit(message);
      return false;
    }
    // The rows as stored; the orientation is applied to the finished picture.
    rgba_->req_orientation = rgba_->orientation;
    gray_ = s.photometric == PHOTOMETRIC_MINISBLACK || s.photometric == PHOTOMETRIC_MINISWHITE;
    const uint16_t colour = rgba_->photometric;
    if (!rgba_->isContig) {
      // libtiff's own reading takes one plane of gray or three of colour,
      // and one of alpha (or of black ink) after them.
      const bool one = colour == PHOTOMETRIC_MINISBLACK || colour == PHOTOMETRIC_MINISWHITE ||
                       colour == PHOTOMETRIC_PALETTE;
      reading_.planes = (one ? 1 : 3) + (rgba_->alpha ? 1 : 0);
    } else if (colour == PHOTOMETRIC_YCBCR) {
      uint16_t across = 1;
      uint16_t down = 1;
      TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &across, &down);
      reading_.blockRows = std::max<uint32_t>(down, 1);
    }
  }
  MeasureBands(tif, &stored_);
  reading_.converted = layout_ == Layout::Rgba;
  reading_.wholeStrips = DecodesWholeStrips(s.compression);
  // A row of blocks of subsampled colour may not split into rows of whole
  // bytes; it is what libtiff's conversion steps through.
  const uint32_t blockRows = reading_.blockRows;
  reading_.blockBytes =
      s.tiled ? TIFFVTileSize64(tif, blockRows) : TIFFVStripSize64(tif, blockRows);
  if (layout_ == Layout::Palette) {
    uint16_t* r = nullptr;
    uint16_t* g = nullptr;
    uint16_t* b = nullptr;
    if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) {
      *error = main_->failure("the TIFF palette is missing");
      return false;
    }
    const std::size_t n = std::size_t{1} << s.bits;
    // Some writers store 8-bit entries in the 16-bit table.
    bool eightBit = true;
    for (std::size_t i = 0; i < n; ++i)
      eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
    palette_.resize(n);
    gray_ = true;
    for (std::size_t i = 0; i < n; ++i) {
      const int red = eightBit ? r[i] : To8(r[i]);
      const int green = eightBit ? g[i] : To8(g[i]);
      const int blue = eightBit ? b[i] : To8(b[i]);
      palette_[i] = qRgb(red, green, blue);
      gray_ = gray_ && red == green && green == blue;
    }
  } else if (layout_ != Layout::Rgba) {
    gray_ = layout_ == Layout::Gray;
    const int colourSamples = layout_ == Layout::Gray ? 1 : layout_ == Layout::Rgb ? 3 : 4;
    reading_.planes = planar ? colourSamples : 1;
  }
  return true;
}

void TiffDecoder::close() {
  rgba_.reset();
  main_.reset();
}

void TiffDecoder::prepare(TIFF* tif) const {
  if (jpegRgb_) TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
}

void TiffDecoder::unpack(const uint8_t* const* planes, uchar* out) const {
  const int width = static_cast<int>(stored_.width);
  const int bits = stored_.bits;
  const int samples = stored_.samples;
  const bool planar = stored_.planar == PLANARCONFIG_SEPARATE;
  // Sample s of pixel x, as 8 bits (8- and 16-bit samples).
  const int stride = planar ? 1 : samples;
  const auto sample = [&](int x, int s) -> uint32_t {
    const uint8_t* base = planes[planar ? s : 0];
    const std::size_t i = std::size_t(x) * stride + (planar ? 0 : s);
    if (bits == 8) return base[i];
    uint16_t v;
    std::memcpy(&v, base + 2 * i, 2);
    return To8(v);
  };
  // Index or level of pixel x at under 8 bits, first bit highest; one of 3,
  // 5, 6 or 7 bits may run on into the next byte.
  const auto packed = [&](int x) -> uint32_t {
    const std::size_t bit = std::size_t(x) * bits;
    const uint8_t* p = planes[0] + (bit >> 3);
    const int end = int(bit & 7) + bits;  // where the sample ends, from the byte's top bit
    const uint32_t word = end <= 8 ? p[0] : uint32_t(p[0]) << 8 | p[1];
    return word >> ((end <= 8 ? 8 : 16) - end) & ((1u << bits) - 1);
  };
  switch (layout_) {
    case Layout::Gray: {
      if (bits == 8 && stride == 1) {
        std::memcpy(out, planes[0], std::size_t(width));
      } else if (bits >= 8) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<uchar>(sample(x, 0));
      } else {
        const uint32_t top = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) out[x] = static_cast<uchar>(packed(x) * 255 / top);
      }
      if (invert_) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<uchar>(255 - out[x]);
      }
      break;
    }
    case Layout::Palette: {
      const auto index = [&](int x) { return bits == 8 ? planes[0][x] : packed(x); };
      if (gray_) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<uchar>(qRed(palette_[index(x)]));
      } else {
        auto* rgb = reinterpret_cast<QRgb*>(out);
        for (int x = 0; x < width; ++x) rgb[x] = palette_[index(x)];
      }
      break;
    }
    case Layout::Rgb: {
      auto* rgb = reinterpret_cast<QRgb*>(out);
      if (bits == 8 && !planar) {
        const uint8_t* p = planes[0];
        for (int x = 0; x < width; ++x, p += samples) rgb[x] = qRgb(p[0], p[1], p[2]);
      } else {
        for (int x = 0; x < width; ++x) {
          rgb[x] = qRgb(int(sample(x, 0)), int(sample(x, 1)), int(sample(x, 2)));
        }
      }
      break;
    }
    case Layout::Cmyk: {
      auto* rgb = reinterpret_cast<QRgb*>(out);
      for (int x = 0; x < width; ++x)
        rgb[x] = InksToRgb(sample(x, 0), sample(x, 1), sample(x, 2), sample(x, 3));
      break;
    }
    case Layout::Rgba: break;
  }
}

QImage TiffDecoder::decode(int width, int height, QString* error) {
  if (!main_->tif) {
    *error = QStringLiteral("the TIFF file is not open");
    return QImage();
  }
  const int sourceWidth = static_cast<int>(stored_.width);
  const int sourceHeight = static_cast<int>(stored_.height);
  const RowFormat format = gray_ ? RowFormat::Gray8 : RowFormat::Rgb32;
  QImage picture = PictureRows::NewPicture(sourceWidth, sourceHeight, format, width, height);
  if (picture.isNull()) {
    *error = QStringLiteral("not enough memory for the picture");
    return QImage();
  }
  // Each part starts where a strip or a row of tiles of its own starts, so
  // that no strip is decoded twice; one strip is read by one thread.
  const std::vector<int> firsts =
      SplitAtBands(sourceHeight, height, static_cast<int>(stored_.bandRows),
                   tiff::ThreadsFor(stored_, reading_, bands_, data_, eachThread_, directoryBytes_,
                                    QThread::idealThreadCount(), height));
  const int parts = static_cast<int>(firsts.size()) - 1;
  if (parts <= 1) {
    PictureRows rows(sourceWidth, sourceHeight, format, &picture, 0, height);
    const bool ok = readPart(*main_, rows, error);
    close();
    return ok ? picture : QImage();
  }

  // Each thread fills a range of the picture's rows from the strips or
  // tiles those cover, through a handle of its own.
  std::vector<QString> errors(static_cast<std::size_t>(parts));
  const auto work = [&](int part) {
    QString& partError = errors[static_cast<std::size_t>(part)];
    const std::unique_ptr<Opened> file = openAnother(&partError);
    if (!file) return;
    PictureRows rows(sourceWidth, sourceHeight, format, &picture,
                     firsts[static_cast<std::size_t>(part)],
                     firsts[static_cast<std::size_t>(part) + 1]);
    if (rows.isNull()) {
      partError = QStringLiteral("not enough memory for the picture");
      return;
    }
    readPart(*file, rows, &partError);
  };
  std::vector<std::thread> pool;
  for (int part = 1; part < parts; ++part) pool.emplace_back(work, part);
  work(0);
  for (std::thread& t : pool) t.join();
  close();
  for (const QString& e : errors) {
    if (!e.isEmpty()) {
      *error = e;
      return QImage();
    }
  }
  return picture;
}

std::unique_ptr<Opened> TiffDecoder::openAnother(QString* error) const {
  auto file = std::make_unique<Opened>(main_->handle.device, main_->handle.lock, main_->handle.base,
                                       &directory_);
  if (!file->open()) {
    *error = file->failure("not a readable TIFF file");
    return nullptr;
  }
  prepare(file->tif.get());
  // Everything is unpacked as the header said: a file rewritten since
  // would be read past its buffers.
  Storage seen = ReadStorage(file->tif.get());
  MeasureBands(file->tif.get(), &seen);
  if (seen != stored_) {
    *error = QStringLiteral("the TIFF file changed while it was read");
    return nullptr;
  }
  return file;
}

bool TiffDecoder::readPart(Opened& file, PictureRows& rows, QString* error) const {
  bool ok = stored_.tiled ? readTiles(file, rows, error) : readStrips(file, rows, error);
  if (ok && !file.handle.error.isEmpty()) {
    // A warning that means lost data, or an error libtiff recovered from.
    *error = file.handle.error;
    ok = false;
  }
  if (ok && !rows.complete()) {
    *error = QStringLiteral("the TIFF image data end early");
    ok = false;
  }
  return ok;
}

template <typename ReadPlane, typename Take>
bool TiffDecoder::readBands(const Opened& file, uint32_t align, uint32_t band, PictureRows& rows,
                            QString* error, ReadPlane readPlane, Take take) const {
  std::vector<Buffer> buffers;
  for (int p = 0; p < reading_.planes; ++p) {
    buffers.push_back(Cleared(std::size_t(bands_.bytes / uint64_t(reading_.planes)), error));
    if (!buffers.back()) return false;
  }
  const auto first = static_cast<uint32_t>(rows.firstSourceRow());
  const auto end = static_cast<uint32_t>(rows.endSourceRow());
  const uint8_t* planes[4] = {};
  for (int p = 0; p < reading_.planes; ++p) planes[p] = buffers[std::size_t(p)].get();
  for (uint32_t y = first - first % align, n = 0; y < end; y += n) {
    // No more of a band than the part needs (the rest of the band that the
    // next part starts in is that part's to decode), nor of the next strip
    // or row of tiles.
    const auto next =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{y - y % align} + align, end));
    n = std::min(band, next - y);
    for (int p = 0; p < reading_.planes; ++p) {
      if (!readPlane(y, n, p, buffers[std::size_t(p)].get())) {
        *error = file.failure("the TIFF image data are damaged");
        return false;
      }
    }
    // libtiff's warnings about damaged data come through the handle.
    if (!file.handle.error.isEmpty()) {
      *error = file.handle.error;
      return false;
    }
    take(planes, y < first ? first - y : 0, n);
  }
  return true;
}

void TiffDecoder::unpackRows(const uint8_t* const* band, qint64 stride, uint32_t skip, uint32_t n,
                             PictureRows& rows) const {
  const uint8_t* planes[4] = {};
  for (uint32_t r = skip; r < n; ++r) {
    for (int p = 0; p < reading_.planes; ++p) planes[p] = band[p] + r * stride;
    unpack(planes, rows.row());
    rows.rowDone();
  }
}

Buffer TiffDecoder::newRaster(QString* error) const {
  return Cleared(std::size_t(tiff::RasterBytes(stored_, bands_)), error);
}

void TiffDecoder::convertRows(const uint8_t* const* band, qint64 tileStride, uint32_t skip,
                              uint32_t n, uint32_t* raster, PictureRows& rows) const {
  TIFFRGBAImage* img = rgba_.get();
  const uint32_t width = stored_.width;
  // libtiff's reading takes the planes as gray (or colour) and alpha.
  const auto put = [&](uint32_t* to, uint32_t w, uint32_t m, int32_t fromSkew, int32_t toSkew,
                       qint64 at) {
    uint8_t* p[4] = {};
    for (int i = 0; i < reading_.planes; ++i) p[i] = const_cast<uint8_t*>(band[i]) + at;
    if (img->isContig) {
      img->put.contig(img, to, 0, 0, w, m, fromSkew, toSkew, p[0]);
    } else {
      const bool one = reading_.planes == 1 + (img->alpha ? 1 : 0);
      uint8_t* alpha = img->alpha ? p[reading_.planes - 1] : nullptr;
      img->put.separate(img, to, 0, 0, w, m, fromSkew, toSkew, p[0], one ? p[0] : p[1],
                        one ? p[0] : p[2], alpha);
    }
  };
  const uint32_t blockRows = reading_.blockRows;
  const auto blockBytes = qint64(reading_.blockBytes);
  for (uint32_t g = 0; g < n; g += bands_.rasterRows) {
    const uint32_t m = std::min(bands_.rasterRows, n - g);
    // The groups start on whole rows of blocks.
    const qint64 at = qint64{g / blockRows} * blockBytes;
    if (!stored_.tiled) {
      put(raster, width, m, 0, 0, at);
    } else {
      // Tile by tile, as libtiff's own reading does. The last one across
      // may reach past the page; it goes a row of blocks at a time, from
      // where each starts: libtiff's conversions of 16-bit gray (and of
      // gray with more samples) step over the rest of a row short, which
      // over a whole tile would shear it.
      const uint32_t tileWidth = stored_.tileWidth;
      for (uint32_t t = 0, x = 0; x < width; ++t, x += tileWidth) {
        const uint32_t shown = std::min(tileWidth, width - x);
        const qint64 tileAt = t * tileStride + at;
        const uint32_t step = shown == tileWidth ? m : blockRows;
        for (uint32_t r = 0; r < m; r += step) {
          put(raster + std::size_t(r) * width + x, shown, std::min(step, m - r),
              int32_t(tileWidth - shown), int32_t(width - shown),
              tileAt + qint64{r / blockRows} * blockBytes);
        }
      }
    }
    for (uint32_t r = std::max(g, skip); r < g + m; ++r) {
      const uint32_t* in = raster + std::size_t(r - g) * width;
      uchar* out = rows.row();
      if (gray_) {
        for (uint32_t x = 0; x < width; ++x) out[x] = static_cast<uchar>(TIFFGetR(in[x]));
      } else {
        auto* rgb = reinterpret_cast<QRgb*>(out);
        for (uint32_t x = 0; x < width; ++x) {
          rgb[x] = qRgb(int(TIFFGetR(in[x])), int(TIFFGetG(in[x])), int(TIFFGetB(in[x])));
        }
      }
      rows.rowDone();
    }
  }
}

namespace {

// Reads rows from..to - 1 of a strip (of rowsPerStrip rows, the last one
// up to the page's `height`), one after another, with libtiff's scanline
// reading; rows past the end of the strip (or of the page) are the rest of
// its last row of blocks of subsampled colour, for which libtiff is told the
// strip and the page are as long, and then put back.
bool ReadRows(TIFF* tif, uint8_t* buffer, qint64 stride, uint32_t from, uint32_t to,
              uint32_t rowsPerStrip, uint32_t height, uint16_t plane) {
  const uint32_t strip = from / rowsPerStrip;
  const auto stripEnd =
      static_cast<uint32_t>(std::min<uint64_t>((uint64_t{strip} + 1) * rowsPerStrip, height));
  const bool past = to > stripEnd;
  const uint32_t reaching =
      past ? tiff::RowsPerStripReaching(strip, rowsPerStrip, stripEnd, to) : 0;
  if (past && reaching == 0) return false;
  uint32_t stored = rowsPerStrip;  // as the file says, which may be more than the page
  if (past) TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &stored);
  bool ok = true;
  for (uint32_t y = from; y < to && ok; ++y) {
    if (y == stripEnd) {
      if (to > height) TIFFSetField(tif, TIFFTAG_IMAGELENGTH, to);
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, reaching);
    }
    ok = TIFFReadScanline(tif, buffer + (y - from) * stride, y, plane) >= 0;
  }
  if (past) {
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, stored);
  }
  return ok;
}

}  // namespace

bool TiffDecoder::readStrips(Opened& file, PictureRows& rows, QString* error) const {
  TIFF* tif = file.tif.get();
  const Storage& s = stored_;
  const bool rgba = layout_ == Layout::Rgba;
  // Separate planes read row by row go each through a handle of its own: a
  // compressed strip decodes only onwards from its start, and one handle
  // that went from plane to plane at every row would have to start each
  // strip over (which libtiff refuses).
  std::vector<std::unique_ptr<Opened>> planeFiles;
  if (bands_.rowByRow) {
    for (int p = 1; p < reading_.planes; ++p) {
      planeFiles.push_back(openAnother(error));
      if (!planeFiles.back()) return false;
    }
  }
  // A band is a strip, or a row of blocks when rows are read one at a
  // time; the last of a page may be only partly there.
  const uint32_t blockRows = reading_.blockRows;
  const uint32_t band = bands_.rowByRow ? blockRows : s.bandRows;
  const auto readPlane = [&](uint32_t y, uint32_t n, int plane, uint8_t* buffer) {
    if (bands_.rowByRow) {
      // Whole rows of blocks, also where the page ends within one.
      const uint32_t to = y + (n + blockRows - 1) / blockRows * blockRows;
      if (plane == 0) return ReadRows(tif, buffer, s.rowBytes, y, to, s.bandRows, s.height, 0);
      Opened& planeFile = *planeFiles[std::size_t(plane - 1)];
      const bool read = ReadRows(planeFile.tif.get(), buffer, s.rowBytes, y, to, s.bandRows,
                                 s.height, uint16_t(plane));
      // What that handle found wrong is the read's, as for the first plane.
      if (file.handle.error.isEmpty()) file.handle.error = planeFile.handle.error;
      return read;
    }
    // From the start of the strip: a compressed strip decodes only from there.
    const uint32_t strip = TIFFComputeStrip(tif, y, uint16_t(plane));
    const auto want = static_cast<tmsize_t>(TIFFVStripSize64(tif, n));
    return want > 0 && TIFFReadEncodedStrip(tif, strip, buffer, want) >= want;
  };
  if (!rgba) {
    return readBands(file, s.bandRows, band, rows, error, readPlane,
                     [&](const uint8_t* const* planes, uint32_t skip, uint32_t n) {
                       unpackRows(planes, s.rowBytes, skip, n, rows);
                     });
  }
  const Buffer raster = newRaster(error);
  if (!raster) return false;
  auto* pixels = reinterpret_cast<uint32_t*>(raster.get());
  return readBands(file, s.bandRows, band, rows, error, readPlane,
                   [&](const uint8_t* const* planes, uint32_t skip, uint32_t n) {
                     convertRows(planes, 0, skip, n, pixels, rows);
                   });
}

bool TiffDecoder::readTiles(Opened& file, PictureRows& rows, QString* error) const {
  TIFF* tif = file.tif.get();
  const Storage& s = stored_;
  const uint32_t tileWidth = s.tileWidth;
  const uint32_t tileHeight = s.bandRows;
  const auto tileRowBytes = qint64(s.rowBytes);
  const uint32_t across = bands_.tilesAcross;
  // Decodes the tile of a plane that starts at x of row y into `to`. A tile
  // that lost data is not copied on: the read stops there.
  const auto readTile = [&](uint32_t x, uint32_t y, int plane, uint8_t* to) {
    const uint32_t index = TIFFComputeTile(tif, x, y, 0, uint16_t(plane));
    return TIFFReadEncodedTile(tif, index, to, static_cast<tmsize_t>(s.tileBytes)) >= 0 &&
           file.handle.error.isEmpty();
  };
  if (layout_ == Layout::Rgba) {
    // libtiff converts the tiles one by one, as they are stored.
    const Buffer raster = newRaster(error);
    if (!raster) return false;
    auto* pixels = reinterpret_cast<uint32_t*>(raster.get());
    return readBands(
        file, tileHeight, tileHeight, rows, error,
        [&](uint32_t y, uint32_t, int plane, uint8_t* buffer) {
          for (uint32_t t = 0; t < across; ++t) {
            if (!readTile(t * tileWidth, y, plane, buffer + t * s.tileBytes)) return false;
          }
          return true;
        },
        [&](const uint8_t* const* planes, uint32_t skip, uint32_t n) {
          convertRows(planes, s.tileBytes, skip, n, pixels, rows);
        });
  }
  // A row of the band holds whole tiles, so that every tile is copied alike;
  // a band one tile across is unpacked from where its tile was decoded, so
  // that a page in one tile is held once.
  const qint64 bandRowBytes = tileRowBytes * across;
  Buffer tile;
  if (bands_.tileBuffered) {
    tile = Cleared(static_cast<std::size_t>(s.tileBytes), error);
    if (!tile) return false;
  }
  return readBands(
      file, tileHeight, tileHeight, rows, error,
      [&](uint32_t y, uint32_t n, int plane, uint8_t* buffer) {
        if (!tile) return readTile(0, y, plane, buffer);
        for (uint32_t t = 0; t < across; ++t) {
          if (!readTile(t * tileWidth, y, plane, tile.get())) return false;
          for (uint32_t r = 0; r < n; ++r) {
            std::memcpy(buffer + r * bandRowBytes + t * tileRowBytes, tile.get() + r * tileRowBytes,
                        std::size_t(tileRowBytes));
          }
        }
        return true;
      },
      [&](const uint8_t* const* planes, uint32_t skip, uint32_t n) {
        unpackRows(planes, bandRowBytes, skip, n, rows);
      });
}

}  // namespace

std::unique_ptr<ScanDecoder> MakeTiffDecoder(QIODevice& device) {
  return std::make_unique<TiffDecoder>(device);
}

}  // namespace core
