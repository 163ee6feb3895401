// TIFF scans through libtiff's strip and tile interface, over a QIODevice.
//
// Strips and tiles are decoded one band of rows at a time and each row is
// unpacked here into 8-bit gray or RGB as it goes into the picture, so a
// page that is shrunk is never held whole. The layouts libtiff's RGBA
// interface converts better than we would (YCbCr without JPEG, CIE L*a*b*,
// and the like) are read the same way, and converted by libtiff's own
// routines a few rows at a time.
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
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "core/scaledcopy.h"
#include "core/scandecoder.h"
#include "core/scanimage.h"
#include "platform/base/numbers.h"

namespace core {

namespace {

// A band of strips larger than this is read row by row instead.
constexpr qint64 kStripBandBytes = 4 * 1024 * 1024;

// What the threads reading one page may hold at once: their buffers, the
// stored data they read in and their decoders' state.
constexpr uint64_t kThreadBudgetBytes = 256 * 1024 * 1024;

// No scan packs its page tighter than this many decoded bytes a stored byte
// (a blank page in Deflate comes to about a thousand).
constexpr uint64_t kPackedBeyondScans = 2048;

// The most one thread may hold for a page packed tighter than that, which
// is a blank page at best: a few KB of such data can claim a strip or tile
// of a hundred megabytes, and a decoder that keeps as much again.
constexpr uint64_t kMostForPackedPage = 160 * 1024 * 1024;

// One libtiff handle's view of the device. Several handles (one a thread)
// may read one device: each keeps its own position, and reads take turns.
struct Handle {
  QIODevice* device;
  QMutex* lock;
  qint64 base;     // where the TIFF starts in the device
  qint64 pos = 0;  // from base
  QString error;
  qint64 size = 0;  // the device's size when last asked (asking a file costs a system call)
};

Handle* H(thandle_t h) { return static_cast<Handle*>(h); }

tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t size) {
  Handle* handle = H(h);
  const QMutexLocker locker(handle->lock);
  // Past the end there is nothing to read, and a QBuffer would say so on the
  // console if it were asked to seek there.
  const qint64 at = handle->base + handle->pos;
  if (at >= handle->size) handle->size = handle->device->size();
  if (at >= handle->size || !handle->device->seek(at)) return 0;
  const qint64 n = handle->device->read(static_cast<char*>(buffer), size);
  if (n <= 0) return 0;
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
// damaged strip or tile that claims a large size costs what it holds. Null
// when there is no memory for it.
struct FreeBuffer {
  void operator()(uint8_t* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<uint8_t[], FreeBuffer>;
Buffer Cleared(std::size_t size) {
  return Buffer(static_cast<uint8_t*>(std::calloc(std::max<std::size_t>(size, 1), 1)));
}

uint8_t To8(uint32_t v16) { return static_cast<uint8_t>((v16 * 255 + 32767) / 65535); }

// A libtiff handle on the device, with its own error handlers.
struct Opened {
  Handle handle;
  std::unique_ptr<TIFFOpenOptions, OptionsFreer> options;
  std::unique_ptr<TIFF, TiffCloser> tif;

  Opened(QIODevice* device, QMutex* lock, qint64 base) : handle{device, lock, base, 0, {}} {}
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

// How a page is stored, as one libtiff handle reads it: everything that the
// unpacking and the band reading depend on, worked out in this one place.
// The header's is kept; every other handle on the file must find the same,
// or the file has changed under the reader.
struct Storage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bits = 1;
  uint16_t samples = 1;
  uint16_t planar = PLANARCONFIG_CONTIG;
  uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  uint16_t format = SAMPLEFORMAT_UINT;
  uint16_t inkSet = INKSET_CMYK;
  uint16_t compression = COMPRESSION_NONE;
  bool tiled = false;
  // The bands, for the layouts unpacked here. A band is a strip or a row of
  // tiles: it decodes only from its first row.
  uint32_t tileWidth = 0;  // 0 for strips
  uint32_t bandRows = 0;   // rows of a strip, or the height of a tile
  qint64 rowBytes = 0;     // a row of a strip, or of a tile, in one plane
  qint64 tileBytes = 0;

  bool operator==(const Storage& o) const {
    return std::tie(width, height, bits, samples, planar, photometric, format, inkSet, compression,
                    tiled, tileWidth, bandRows, rowBytes, tileBytes) ==
           std::tie(o.width, o.height, o.bits, o.samples, o.planar, o.photometric, o.format,
                    o.inkSet, o.compression, o.tiled, o.tileWidth, o.bandRows, o.rowBytes,
                    o.tileBytes);
  }
  bool operator!=(const Storage& o) const { return !(*this == o); }
};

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

// The last row of blocks of subsampled colour is stored whole even where its
// strip, or the page, ends within it, but libtiff hands out no row past
// either. For the rows of strip `strip` from its end up to `to` it may be
// told the page is that long, and the strips so long that those rows still
// fall in this one: the rows a strip is to be said to have, or 0 where no
// count does that without moving the strip's start past its rows.
uint32_t RowsPerStripReaching(uint32_t strip, uint32_t rowsPerStrip, uint32_t stripEnd,
                              uint32_t to) {
  if ((to - 1) / rowsPerStrip == strip) return rowsPerStrip;
  const uint64_t rows = uint64_t{to - 1} / (uint64_t{strip} + 1) + 1;
  return uint64_t{strip} * rows <= stripEnd ? static_cast<uint32_t>(rows) : 0;
}

// Whether libtiff's scanline reading can hand out every row of blocks of the
// strips of subsampled colour (blockRows rows of blocks), those that end
// within a row of blocks too.
bool ScanlinesReachEveryBlock(const Storage& s, uint32_t blockRows) {
  uint32_t strip = 0;
  for (uint64_t start = 0; start < s.height; start += s.bandRows, ++strip) {
    const uint64_t end = std::min<uint64_t>(start + s.bandRows, s.height);
    const uint64_t to = start + (end - start + blockRows - 1) / blockRows * blockRows;
    if (to > end && RowsPerStripReaching(strip, s.bandRows, uint32_t(end), uint32_t(to)) == 0) {
      return false;
    }
  }
  return true;
}

// How many pixels a byte of JPEG data can give at most.
constexpr uint64_t kJpegPixelsPerByte = kJpegBlocksPerByte * 64;
// libjpeg's most components a pixel, each of at most two bytes decoded.
constexpr uint64_t kJpegMostBytesPerPixel = 10 * 2;

// Tile sides are whole steps of 16 pixels: a page stored in one tile has a
// tile up to 15 pixels larger on each side, and writers that keep one tile
// size for every page (256 x 256 on a page of 64 x 64, say) keep one of at
// most 4096 x 4096 pixels. A tile larger than both the page so rounded up
// and this is no writer's.
constexpr uint32_t kTileStep = 16;
constexpr uint64_t kMostFixedTilePixels = uint64_t{4096} * 4096;

bool TileFitsPage(uint32_t tileWidth, uint32_t tileHeight, uint32_t width, uint32_t height) {
  const auto rounded = [](uint64_t side) { return (side + kTileStep - 1) / kTileStep * kTileStep; };
  const uint64_t tile = uint64_t{tileWidth} * tileHeight;
  return tile <= kMostFixedTilePixels || tile <= rounded(width) * rounded(height);
}

// Whether `stored` bytes of a compression can decode to `bytes` bytes of
// `pixels` pixels. The worst ratios of the common compressions are known;
// no other is taken to do better than the best of them (Zstandard's).
// Only a blank page compresses further, in the codes that can spend next to
// nothing on one (fax, JBIG, WebP, LERC); no scan comes near it.
bool CanFill(uint16_t compression, uint64_t stored, uint64_t bytes, uint64_t pixels) {
  switch (compression) {
    case COMPRESSION_NONE: return bytes <= stored;
    // A run of up to 128 bytes takes two.
    case COMPRESSION_PACKBITS: return bytes <= stored * 64;
    // Between two clear codes libtiff's decoder makes at most 4861 strings,
    // none longer than 3839 bytes: at best about 11.3 MB from 6.9 KB of codes.
    case COMPRESSION_LZW: return bytes <= stored * 1628;
    // 258 bytes for a length and a distance code of one bit each.
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return bytes <= stored * 1032;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
      return pixels <= stored * kJpegPixelsPerByte &&
             bytes <= stored * kJpegPixelsPerByte * kJpegMostBytesPerPixel;
    // A block of up to 128 KiB repeating one byte takes four.
    default: return bytes <= stored * 32768;
  }
}

// What the strips or tiles of a page are read from and decode to.
struct StoredData {
  uint64_t distinct = 0;  // bytes of the file they are read from, each counted once
  uint64_t decoded = 0;   // what all of them decode to
  uint64_t largestStored = 0;
  uint64_t largestDecoded = 0;
  uint32_t count = 0;  // strips or tiles
};

// The length of the union of byte ranges: data that several strips or tiles
// share is counted once.
uint64_t DistinctBytes(std::vector<std::pair<uint64_t, uint64_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  uint64_t total = 0;
  uint64_t reached = 0;  // the end of what has been counted
  for (const auto& [at, size] : ranges) {
    const uint64_t end = at + size;
    if (end <= reached) continue;
    total += end - std::max(at, reached);
    reached = end;
  }
  return total;
}

// Every strip or tile lies within the file, and holds enough to fill what it
// decodes to, and so does the data of the page as a whole, each byte counted
// once however many strips or tiles are read from it: a file that fails any
// of these is damaged, or made to cost far more than it holds, and is
// refused before anything is allocated for its page. (libtiff would find
// out only once it had allocated a strip's decoded size, and decoded what
// there is.) A tile is one that a writer would choose for its page.
bool StoredBytesFill(TIFF* tif, const Storage& s, uint64_t fileSize, StoredData* data,
                     QString* error) {
  // What libtiff cannot decode at all is refused before any buffer is made
  // for it.
  if (!TIFFIsCODECConfigured(s.compression)) {
    *error = QStringLiteral("TIFF compression %1 is not supported").arg(s.compression);
    return false;
  }
  if (s.bandRows == 0) return true;
  const auto tooShort = [&] {
    *error = QStringLiteral("the TIFF image data are too short for a page of %1 x %2 pixels")
                 .arg(s.width)
                 .arg(s.height);
    return false;
  };
  if (s.tiled && !TileFitsPage(s.tileWidth, s.bandRows, s.width, s.height)) {
    *error = QStringLiteral(
                 "a TIFF tile of %1 x %2 pixels is far larger than its page of %3 x "
                 "%4 pixels")
                 .arg(s.tileWidth)
                 .arg(s.bandRows)
                 .arg(s.width)
                 .arg(s.height);
    return false;
  }
  const uint32_t count = s.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  data->count = count;
  const uint32_t stripsPerPlane = s.tiled ? 1 : (s.height + s.bandRows - 1) / s.bandRows;
  // Old-style JPEG files often count their strips wrong, and libtiff reads
  // them on its own terms: their blocks are held against the whole file.
  const bool wholeFile = s.compression == COMPRESSION_OJPEG;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  if (!wholeFile) ranges.reserve(count);
  uint64_t pixels = 0;
  uint64_t claimed = 0;  // the strips' or tiles' own data, shared bytes counted each time
  // No page comes near this; beyond it the sums could only overflow.
  constexpr uint64_t kBeyondAnyPage = uint64_t{1} << 62;
  for (uint32_t i = 0; i < count; ++i) {
    // The last strip of a plane may be shorter; edge tiles are whole.
    const uint32_t rows =
        s.tiled ? s.bandRows : std::min(s.bandRows, s.height - i % stripsPerPlane * s.bandRows);
    const uint64_t bytes = s.tiled ? uint64_t(s.tileBytes) : TIFFVStripSize64(tif, rows);
    const uint64_t stripPixels = uint64_t{s.tiled ? s.tileWidth : s.width} * rows;
    data->decoded = std::min(data->decoded + bytes, kBeyondAnyPage);
    data->largestDecoded = std::max(data->largestDecoded, bytes);
    pixels = std::min(pixels + stripPixels, kBeyondAnyPage);
    if (wholeFile) continue;
    const uint64_t at = TIFFGetStrileOffset(tif, i);
    const uint64_t stored = TIFFGetStrileByteCount(tif, i);
    if (at > fileSize || stored > fileSize - at) {
      *error = QStringLiteral("the TIFF image data reach past the end of the file");
      return false;
    }
    if (!CanFill(s.compression, stored, bytes, stripPixels)) return tooShort();
    ranges.emplace_back(at, stored);
    claimed = std::min(claimed + stored, kBeyondAnyPage);
    data->largestStored = std::max(data->largestStored, stored);
  }
  data->distinct = wholeFile ? fileSize : DistinctBytes(std::move(ranges));
  if (wholeFile) data->largestStored = fileSize;
  if (CanFill(s.compression, data->distinct, data->decoded, pixels)) return true;
  // Strips or tiles that each hold enough fall short together only where
  // they are read from the same bytes.
  if (wholeFile || !CanFill(s.compression, claimed, data->decoded, pixels)) return tooShort();
  *error = QStringLiteral(
               "the TIFF %1 share their data, which could not fill a page of %2 x "
               "%3 pixels")
               .arg(s.tiled ? QStringLiteral("tiles") : QStringLiteral("strips"))
               .arg(s.width)
               .arg(s.height);
  return false;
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
      : main_(std::make_unique<Opened>(&device, &lock_, device.pos())) {}
  ~TiffDecoder() override { close(); }

  bool readHeader(ScanHeader* header, QString* error) override;
  QImage decode(int width, int height, QString* error) override;

 private:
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
  // each plane into a buffer of bufferBytes, through readPlane(y, n, plane,
  // buffer), which decodes rows y .. y + n - 1 of a plane; and hands each
  // band to take(planes, skip, n), which gives the picture its rows from
  // the skip-th on.
  template <typename ReadPlane, typename Take>
  bool readBands(const Opened& file, uint32_t align, uint32_t band, std::size_t bufferBytes,
                 PictureRows& rows, QString* error, ReadPlane readPlane, Take take) const;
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
  // How many threads at most read the page into a picture this many rows
  // high: strips and tiles decode independently, within one budget.
  int threadsFor(int height) const;
  // What one thread holds while it reads.
  uint64_t bytesEachThread() const;
  // The page's data decode to more than any scan's would.
  bool packed() const { return data_.decoded > data_.distinct * kPackedBeyondScans; }
  // Tiles are decoded into a buffer of their own and copied into the band,
  // unless libtiff converts them or the band is one tile across.
  bool tileBuffered() const {
    return stored_.tiled && layout_ != Layout::Rgba && tilesAcross() > 1;
  }
  uint32_t tilesAcross() const {
    return (stored_.width + std::max(stored_.tileWidth, 1u) - 1) / std::max(stored_.tileWidth, 1u);
  }

  QMutex lock_;
  std::unique_ptr<Opened> main_;
  // Set up on the header's handle, which alone reads such a page.
  std::unique_ptr<TIFFRGBAImage, RgbaEnder> rgba_;
  Storage stored_;
  bool jpegRgb_ = false;   // libjpeg is to give RGB for YCbCr
  bool rowByRow_ = false;  // strips too large for a band are read by scanline
  qint64 bandBytes_ = 0;   // the buffers of a band, all planes
  StoredData data_;
  Layout layout_ = Layout::Gray;
  bool gray_ = true;  // the picture is gray
  bool invert_ = false;
  int planes_ = 1;  // planes read for a row: 1, or the colour samples when planar
  // Rows of subsampled colour stored together (YCbCr read by libtiff).
  uint32_t blockRows_ = 1;
  qint64 blockBytes_ = 0;    // the stored bytes of a row of blocks, of a strip or a tile
  uint32_t rasterRows_ = 1;  // rows libtiff converts at once
  std::vector<QRgb> palette_;
};

bool TiffDecoder::readHeader(ScanHeader* header, QString* error) {
  if (!main_->open()) {
    *error = main_->failure("not a readable TIFF file");
    return false;
  }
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
  const uint64_t fileSize = SizeProc(&main_->handle);
  if (!StoredBytesFill(tif, stored_, fileSize, &data_, error)) return false;
  // The sizes libtiff works out may be found wrong on the way.
  if (!main_->handle.error.isEmpty()) {
    *error = main_->handle.error;
    return false;
  }
  // Such data is a blank page at best, and a few KB of it may claim a strip
  // or tile whose reading alone would cost hundreds of megabytes.
  const uint64_t eachThread = bytesEachThread();
  if (packed() && eachThread > kMostForPackedPage) {
    *error = QStringLiteral(
                 "the TIFF image data are packed %1 to 1, tighter than any scan's, "
                 "and reading a %2 of them would take %3 MB")
                 .arg(data_.decoded / std::max<uint64_t>(data_.distinct, 1))
                 .arg(stored_.tiled ? QStringLiteral("tile") : QStringLiteral("strip"))
                 .arg((eachThread + (1 << 20) - 1) >> 20);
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
      planes_ = (one ? 1 : 3) + (rgba_->alpha ? 1 : 0);
    } else if (colour == PHOTOMETRIC_YCBCR) {
      uint16_t across = 1;
      uint16_t down = 1;
      TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &across, &down);
      blockRows_ = std::max<uint32_t>(down, 1);
    }
  }
  MeasureBands(tif, &stored_);
  // A row of blocks of subsampled colour may not split into rows of whole
  // bytes; it is what libtiff's conversion steps through.
  blockBytes_ = s.tiled ? TIFFVTileSize64(tif, blockRows_) : TIFFVStripSize64(tif, blockRows_);
  if (blockBytes_ <= 0) {
    *error = main_->failure("the TIFF rows have no size");
    return false;
  }
  if (layout_ == Layout::Rgba) {
    // Rows of the raster libtiff converts into at once: whole blocks of
    // subsampled colour, as many as a band's worth of bytes.
    const uint64_t fits = kStripBandBytes / (uint64_t{s.width} * 4) / blockRows_ * blockRows_;
    const uint64_t page = (uint64_t{s.height} + blockRows_ - 1) / blockRows_ * blockRows_;
    rasterRows_ = static_cast<uint32_t>(std::min(std::max<uint64_t>(fits, blockRows_), page));
  }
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
    planes_ = planar ? colourSamples : 1;
  }

  // The band of rows read at once: a row of tiles, or a strip unless that
  // is so large that rows are read one at a time (whole rows of blocks of
  // subsampled colour, where libtiff's scanline reading can hand them out).
  if (s.tiled) {
    bandBytes_ = s.tileBytes * tilesAcross() * planes_;
  } else {
    rowByRow_ = s.rowBytes * s.bandRows * planes_ > kStripBandBytes &&
                !DecodesWholeStrips(s.compression) && blockBytes_ == s.rowBytes * blockRows_ &&
                ScanlinesReachEveryBlock(s, blockRows_);
    // Whole rows of blocks, which need not split into rows of whole bytes.
    const uint32_t band = rowByRow_ ? blockRows_ : s.bandRows;
    bandBytes_ = blockBytes_ * ((band + blockRows_ - 1) / blockRows_) * planes_;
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
      SplitAtBands(sourceHeight, height, static_cast<int>(stored_.bandRows), threadsFor(height));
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
  auto file =
      std::make_unique<Opened>(main_->handle.device, main_->handle.lock, main_->handle.base);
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

uint64_t TiffDecoder::bytesEachThread() const {
  // The decoders that keep as much as a strip or tile decodes to: a
  // Zstandard or LZMA window (as large as the data declare, up to what they
  // fill), a JBIG picture. Some keep twice that: a progressive JPEG's
  // coefficients (two bytes a sample), a lossless WebP picture (four bytes
  // a pixel), LERC's own decoded copy and the data it inflates to get it.
  // The others keep a few tables.
  uint64_t decoder = 1024 * 1024;
  switch (stored_.compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_LZW:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: break;
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
    case COMPRESSION_WEBP:
    case COMPRESSION_LERC: decoder += 2 * data_.largestDecoded; break;
    default: decoder += data_.largestDecoded; break;
  }
  // Its band buffers, the tile each tile of a band more than one across is
  // decoded into first, libtiff's raster for its own conversions, the
  // stored data libtiff reads a strip or tile into, and its handle's table
  // of where they lie.
  const uint64_t tile = tileBuffered() ? uint64_t(stored_.tileBytes) : 0;
  const uint64_t raster = layout_ == Layout::Rgba ? uint64_t{stored_.width} * rasterRows_ * 4 : 0;
  const uint64_t table = uint64_t{data_.count} * 16;
  return uint64_t(bandBytes_) + tile + raster + data_.largestStored + table + decoder;
}

int TiffDecoder::threadsFor(int height) const {
  // Small pages and libtiff's own conversion stay on one thread.
  // Rows of separate planes read one at a time take a handle for each
  // plane already; they are read on one thread.
  if (layout_ == Layout::Rgba || (rowByRow_ && planes_ > 1)) return 1;
  if (qint64{stored_.width} * stored_.height < (qint64{1} << 22)) return 1;
  // Data packed far beyond any scan is a blank page at best, whose decoders
  // may each hold what their strip decodes to: one thread reads it.
  if (packed()) return 1;
  // More threads only while all that they hold at once fits the budget.
  const int cores = std::clamp(QThread::idealThreadCount(), 1, 8);
  const auto byBudget = static_cast<int>(
      std::clamp<uint64_t>(kThreadBudgetBytes / std::max<uint64_t>(bytesEachThread(), 1), 1, 8));
  return std::max(1, std::min({cores, byBudget, height / 8}));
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
bool TiffDecoder::readBands(const Opened& file, uint32_t align, uint32_t band,
                            std::size_t bufferBytes, PictureRows& rows, QString* error,
                            ReadPlane readPlane, Take take) const {
  std::vector<Buffer> buffers;
  for (int p = 0; p < planes_; ++p) {
    buffers.push_back(Cleared(bufferBytes));
    if (!buffers.back()) {
      *error = QStringLiteral("not enough memory for the picture");
      return false;
    }
  }
  const auto first = static_cast<uint32_t>(rows.firstSourceRow());
  const auto end = static_cast<uint32_t>(rows.endSourceRow());
  const uint8_t* planes[4] = {};
  for (int p = 0; p < planes_; ++p) planes[p] = buffers[std::size_t(p)].get();
  for (uint32_t y = first - first % align, n = 0; y < end; y += n) {
    // No more of a band than the part needs (the rest of the band that the
    // next part starts in is that part's to decode), nor of the next strip
    // or row of tiles.
    const auto next =
        static_cast<uint32_t>(std::min<uint64_t>(uint64_t{y - y % align} + align, end));
    n = std::min(band, next - y);
    for (int p = 0; p < planes_; ++p) {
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
    for (int p = 0; p < planes_; ++p) planes[p] = band[p] + r * stride;
    unpack(planes, rows.row());
    rows.rowDone();
  }
}

Buffer TiffDecoder::newRaster(QString* error) const {
  Buffer raster = Cleared(std::size_t(stored_.width) * rasterRows_ * 4);
  if (!raster) *error = QStringLiteral("not enough memory for the picture");
  return raster;
}

void TiffDecoder::convertRows(const uint8_t* const* band, qint64 tileStride, uint32_t skip,
                              uint32_t n, uint32_t* raster, PictureRows& rows) const {
  TIFFRGBAImage* img = rgba_.get();
  const uint32_t width = stored_.width;
  // libtiff's reading takes the planes as gray (or colour) and alpha.
  const auto put = [&](uint32_t* to, uint32_t w, uint32_t m, int32_t fromSkew, int32_t toSkew,
                       qint64 at) {
    uint8_t* p[4] = {};
    for (int i = 0; i < planes_; ++i) p[i] = const_cast<uint8_t*>(band[i]) + at;
    if (img->isContig) {
      img->put.contig(img, to, 0, 0, w, m, fromSkew, toSkew, p[0]);
    } else {
      const bool one = planes_ == 1 + (img->alpha ? 1 : 0);
      uint8_t* alpha = img->alpha ? p[planes_ - 1] : nullptr;
      img->put.separate(img, to, 0, 0, w, m, fromSkew, toSkew, p[0], one ? p[0] : p[1],
                        one ? p[0] : p[2], alpha);
    }
  };
  for (uint32_t g = 0; g < n; g += rasterRows_) {
    const uint32_t m = std::min(rasterRows_, n - g);
    // The groups start on whole rows of blocks.
    const qint64 at = qint64{g / blockRows_} * blockBytes_;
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
        const uint32_t step = shown == tileWidth ? m : blockRows_;
        for (uint32_t r = 0; r < m; r += step) {
          put(raster + std::size_t(r) * width + x, shown, std::min(step, m - r),
              int32_t(tileWidth - shown), int32_t(width - shown),
              tileAt + qint64{r / blockRows_} * blockBytes_);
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
  const uint32_t reaching = past ? RowsPerStripReaching(strip, rowsPerStrip, stripEnd, to) : 0;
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
  // libtiff's conversion reads what libtiff's sizes say (subsampled colour
  // takes less than its samples); rows unpacked here must hold their samples.
  const qint64 rowNeed =
      rgba ? 1
           : (qint64{s.width} * s.bits * (s.planar == PLANARCONFIG_SEPARATE ? 1 : s.samples) + 7) /
                 8;
  if (s.rowBytes <= 0 || s.rowBytes < rowNeed) {
    *error = file.failure("the TIFF rows have no size");
    return false;
  }
  if (s.rowBytes * planes_ > kMaxDecodedBytes) {
    *error = QStringLiteral("a row of the TIFF image is too large");
    return false;
  }
  // Separate planes read row by row go each through a handle of its own: a
  // compressed strip decodes only onwards from its start, and one handle
  // that went from plane to plane at every row would have to start each
  // strip over (which libtiff refuses).
  std::vector<std::unique_ptr<Opened>> planeFiles;
  if (rowByRow_) {
    for (int p = 1; p < planes_; ++p) {
      planeFiles.push_back(openAnother(error));
      if (!planeFiles.back()) return false;
    }
  }
  // A band is a strip, or a row of blocks when rows are read one at a
  // time; the last of a page may be only partly there.
  const uint32_t band = rowByRow_ ? blockRows_ : s.bandRows;
  const auto readPlane = [&](uint32_t y, uint32_t n, int plane, uint8_t* buffer) {
    if (rowByRow_) {
      // Whole rows of blocks, also where the page ends within one.
      const uint32_t to = y + (n + blockRows_ - 1) / blockRows_ * blockRows_;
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
  const auto bufferBytes = std::size_t(bandBytes_ / planes_);
  if (!rgba) {
    return readBands(file, s.bandRows, band, bufferBytes, rows, error, readPlane,
                     [&](const uint8_t* const* planes, uint32_t skip, uint32_t n) {
                       unpackRows(planes, s.rowBytes, skip, n, rows);
                     });
  }
  const Buffer raster = newRaster(error);
  if (!raster) return false;
  auto* pixels = reinterpret_cast<uint32_t*>(raster.get());
  return readBands(file, s.bandRows, band, bufferBytes, rows, error, readPlane,
                   [&](const uint8_t* const* planes, uint32_t skip, uint32_t n) {
                     convertRows(planes, 0, skip, n, pixels, rows);
                   });
}

bool TiffDecoder::readTiles(Opened& file, PictureRows& rows, QString* error) const {
  TIFF* tif = file.tif.get();
  const Storage& s = stored_;
  const uint32_t tileWidth = s.tileWidth;
  const uint32_t tileHeight = s.bandRows;
  const qint64 tileRowBytes = s.rowBytes;
  // libtiff's conversion steps through rows of blocks of subsampled colour,
  // which its row size does not count in.
  const qint64 rowsBytes = layout_ == Layout::Rgba
                               ? blockBytes_ * ((tileHeight + blockRows_ - 1) / blockRows_)
                               : tileRowBytes * tileHeight;
  if (tileWidth == 0 || tileHeight == 0 || s.tileBytes <= 0 || tileRowBytes <= 0 ||
      rowsBytes > s.tileBytes) {
    *error = file.failure("the TIFF tiles have no size");
    return false;
  }
  const uint32_t across = tilesAcross();
  if (bandBytes_ + (tileBuffered() ? s.tileBytes : 0) > kMaxDecodedBytes) {
    *error = QStringLiteral("a band of TIFF tiles is too large");
    return false;
  }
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
        file, tileHeight, tileHeight, std::size_t(bandBytes_ / planes_), rows, error,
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
  if (tileBuffered()) {
    tile = Cleared(static_cast<std::size_t>(s.tileBytes));
    if (!tile) {
      *error = QStringLiteral("not enough memory for the picture");
      return false;
    }
  }
  return readBands(
      file, tileHeight, tileHeight, std::size_t(bandBytes_ / planes_), rows, error,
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
