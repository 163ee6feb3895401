#include "core/tiffbounds.h"

#include <tiff.h>

#include <algorithm>
#include <limits>
#include <tuple>

#include "core/scandecoder.h"
#include "core/scanimage.h"

namespace core::tiff {

namespace {

constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();

// Products and sums that stop at the largest number rather than wrap: a
// number so large refuses whatever it is held to.
uint64_t Times(uint64_t a, uint64_t b) { return b != 0 && a > kMost / b ? kMost : a * b; }
uint64_t Plus(uint64_t a, uint64_t b) { return a > kMost - b ? kMost : a + b; }

// Whether bytes <= stored * ratio, without forming the product.
bool AtMostTimes(uint64_t bytes, uint64_t stored, uint64_t ratio) {
  return bytes / ratio + (bytes % ratio != 0 ? 1 : 0) <= stored;
}

uint64_t Across(uint64_t size, uint64_t side) { return size / side + (size % side != 0 ? 1 : 0); }

// How many pixels a byte of JPEG data can give at most.
constexpr uint64_t kJpegPixelsPerByte = kJpegBlocksPerByte * 64;
// libjpeg's most components a pixel, each of at most two bytes decoded.
constexpr uint64_t kJpegMostBytesPerPixel = 10 * 2;

constexpr uint64_t kMostBandBytes = uint64_t(kMaxDecodedBytes);

// The length of the union of byte ranges: data that several strips or tiles
// share is counted once.
uint64_t DistinctBytes(std::vector<std::pair<uint64_t, uint64_t>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  uint64_t total = 0;
  uint64_t reached = 0;  // the end of what has been counted
  for (const auto& [at, size] : ranges) {
    const uint64_t end = at + size;  // within the file, so no overflow
    if (end <= reached) continue;
    total += end - std::max(at, reached);
    reached = end;
  }
  return total;
}

}  // namespace

bool Storage::operator==(const Storage& o) const {
  return std::tie(width, height, bits, samples, planar, photometric, format, inkSet, compression,
                  tiled, tileWidth, bandRows, rowBytes, tileBytes) ==
         std::tie(o.width, o.height, o.bits, o.samples, o.planar, o.photometric, o.format, o.inkSet,
                  o.compression, o.tiled, o.tileWidth, o.bandRows, o.rowBytes, o.tileBytes);
}

QString HaveSizes(const Storage& s, const Reading& r) {
  if (r.blockRows == 0 || r.blockBytes == 0 || r.planes < 1) {
    return QStringLiteral("the TIFF rows have no size");
  }
  if (!s.tiled) {
    // libtiff's conversion reads what libtiff's sizes say (subsampled colour
    // takes less than its samples); rows unpacked here must hold their
    // samples.
    const uint64_t need =
        r.converted ? 1
                    : Across(Times(Times(s.width, s.bits), s.separatePlanes() ? 1 : s.samples), 8);
    if (s.rowBytes == 0 || s.rowBytes < need) return QStringLiteral("the TIFF rows have no size");
    return {};
  }
  // libtiff's conversion steps through rows of blocks of subsampled colour,
  // which its row size does not count in.
  const uint64_t rows = s.bandRows == 0 ? 0
                        : r.converted   ? Times(r.blockBytes, Across(s.bandRows, r.blockRows))
                                        : Times(s.rowBytes, s.bandRows);
  if (s.tileWidth == 0 || s.bandRows == 0 || s.tileBytes == 0 || s.rowBytes == 0 ||
      rows > s.tileBytes) {
    return QStringLiteral("the TIFF tiles have no size");
  }
  return {};
}

bool TileFitsPage(uint32_t tileWidth, uint32_t tileHeight, uint32_t width, uint32_t height) {
  const auto rounded = [](uint64_t side) { return Across(side, kTileStep) * kTileStep; };
  return (tileWidth <= rounded(width) && tileHeight <= rounded(height)) ||
         (tileWidth <= kMostFixedTileSide && tileHeight <= kMostFixedTileSide);
}

QString TileFits(const Storage& s) {
  if (!s.tiled || TileFitsPage(s.tileWidth, s.bandRows, s.width, s.height)) return {};
  return QStringLiteral(
             "a TIFF tile of %1 x %2 pixels is far larger than its page of %3 x %4 pixels")
      .arg(s.tileWidth)
      .arg(s.bandRows)
      .arg(s.width)
      .arg(s.height);
}

// The worst ratios of the common compressions are known; no other is taken
// to do better than the best of them (Zstandard's). Only a blank page
// compresses further, in the codes that can spend next to nothing on one
// (fax, JBIG, WebP, LERC); no scan comes near it.
bool CanFill(uint16_t compression, uint64_t stored, uint64_t bytes, uint64_t pixels) {
  switch (compression) {
    case COMPRESSION_NONE: return bytes <= stored;
    // A run of up to 128 bytes takes two.
    case COMPRESSION_PACKBITS: return AtMostTimes(bytes, stored, 64);
    // Between two clear codes libtiff's decoder makes at most 4861 strings,
    // none longer than 3839 bytes: at best about 11.3 MB from 6.9 KB of codes.
    case COMPRESSION_LZW: return AtMostTimes(bytes, stored, 1628);
    // 258 bytes for a length and a distance code of one bit each.
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return AtMostTimes(bytes, stored, 1032);
    case COMPRESSION_JPEG:
    case COMPRESSION_OJPEG:
      return AtMostTimes(pixels, stored, kJpegPixelsPerByte) &&
             AtMostTimes(bytes, stored, kJpegPixelsPerByte * kJpegMostBytesPerPixel);
    // A block of up to 128 KiB repeating one byte takes four.
    default: return AtMostTimes(bytes, stored, 32768);
  }
}

// libtiff would find out only once it had allocated a strip's decoded size,
// and decoded what there is: a file that fails is damaged, or made to cost
// far more than it holds, and is refused before anything is allocated for
// its page.
QString StoredDataFill(const Storage& s, const Striles& striles, StoredData* data) {
  const auto tooShort = [&] {
    return QStringLiteral("the TIFF image data are too short for a page of %1 x %2 pixels")
        .arg(s.width)
        .arg(s.height);
  };
  *data = StoredData{};
  if (s.bandRows == 0) return {};
  data->count = uint32_t(std::min<std::size_t>(striles.stored.size(), UINT32_MAX));
  const uint64_t stripsPerPlane = s.tiled ? 1 : Across(s.height, s.bandRows);
  // Old-style JPEG files often count their strips wrong, and libtiff reads
  // them on its own terms: their blocks are held against the whole file.
  const bool wholeFile = s.compression == COMPRESSION_OJPEG;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  if (!wholeFile) ranges.reserve(striles.stored.size());
  uint64_t pixels = 0;
  for (std::size_t i = 0; i < striles.stored.size(); ++i) {
    // The last strip of a plane may be shorter; edge tiles are whole.
    const uint64_t rows =
        s.tiled ? s.bandRows
                : std::min<uint64_t>(s.bandRows, s.height - i % stripsPerPlane * s.bandRows);
    const uint64_t bytes = s.tiled              ? s.tileBytes
                           : rows == s.bandRows ? striles.stripBytes
                                                : striles.lastStripBytes;
    const uint64_t stripPixels = Times(s.tiled ? s.tileWidth : s.width, rows);
    data->decoded = Plus(data->decoded, bytes);
    data->largestDecoded = std::max(data->largestDecoded, bytes);
    pixels = Plus(pixels, stripPixels);
    if (wholeFile) continue;
    const auto [at, stored] = striles.stored[i];
    if (at > striles.fileSize || stored > striles.fileSize - at) {
      return QStringLiteral("the TIFF image data reach past the end of the file");
    }
    if (!CanFill(s.compression, stored, bytes, stripPixels)) return tooShort();
    ranges.emplace_back(at, stored);
    data->largestStored = std::max(data->largestStored, stored);
  }
  data->distinct = wholeFile ? striles.fileSize : DistinctBytes(std::move(ranges));
  if (wholeFile) data->largestStored = striles.fileSize;
  if (CanFill(s.compression, data->distinct, data->decoded, pixels)) return {};
  if (wholeFile) return tooShort();
  // Each strip or tile holds enough on its own, and the ratios are linear:
  // together they fall short only where they are read from the same bytes.
  return QStringLiteral(
             "the TIFF %1 share their data, which could not fill a page of %2 x %3 pixels")
      .arg(s.tiled ? QStringLiteral("tiles") : QStringLiteral("strips"))
      .arg(s.width)
      .arg(s.height);
}

uint32_t RowsPerStripReaching(uint32_t strip, uint32_t rowsPerStrip, uint32_t stripEnd,
                              uint32_t to) {
  if ((to - 1) / rowsPerStrip == strip) return rowsPerStrip;
  const uint64_t rows = uint64_t{to - 1} / (uint64_t{strip} + 1) + 1;
  return uint64_t{strip} * rows <= stripEnd ? static_cast<uint32_t>(rows) : 0;
}

bool ScanlinesReachEveryBlock(const Storage& s, uint32_t blockRows) {
  if (s.bandRows == 0 || blockRows == 0) return false;
  uint32_t strip = 0;
  for (uint64_t start = 0; start < s.height; start += s.bandRows, ++strip) {
    const uint64_t end = std::min<uint64_t>(start + s.bandRows, s.height);
    const uint64_t to = start + Across(end - start, blockRows) * blockRows;
    if (to > end && RowsPerStripReaching(strip, s.bandRows, uint32_t(end), uint32_t(to)) == 0) {
      return false;
    }
  }
  return true;
}

QString PlanBands(const Storage& s, const Reading& r, Bands* bands) {
  *bands = Bands{};
  const auto planes = uint64_t(r.planes);
  if (s.tiled) {
    bands->tilesAcross = uint32_t(Across(s.width, s.tileWidth));
    bands->bytes = Times(Times(s.tileBytes, bands->tilesAcross), planes);
    bands->tileBuffered = !r.converted && bands->tilesAcross > 1;
    if (Plus(bands->bytes, bands->tileBuffered ? s.tileBytes : 0) > kMostBandBytes) {
      return QStringLiteral("a band of TIFF tiles is too large");
    }
  } else {
    if (Times(s.rowBytes, planes) > kMostBandBytes) {
      return QStringLiteral("a row of the TIFF image is too large");
    }
    // A strip so large is read a row at a time (whole rows of blocks of
    // subsampled colour), where libtiff's scanline reading can hand them
    // out.
    bands->rowByRow = Times(Times(s.rowBytes, s.bandRows), planes) > kStripBandBytes &&
                      !r.wholeStrips && r.blockBytes == Times(s.rowBytes, r.blockRows) &&
                      ScanlinesReachEveryBlock(s, r.blockRows);
    // Whole rows of blocks, which need not split into rows of whole bytes.
    const uint32_t band = bands->rowByRow ? r.blockRows : s.bandRows;
    bands->bytes = Times(Times(r.blockBytes, Across(band, r.blockRows)), planes);
    if (bands->bytes > kMostBandBytes)
      return QStringLiteral("a strip of the TIFF image is too large");
  }
  if (r.converted) {
    // Rows of the raster libtiff converts into at once: whole blocks of
    // subsampled colour, as many as a band's worth of bytes.
    const uint64_t fits =
        kStripBandBytes / (std::max<uint64_t>(s.width, 1) * 4) / r.blockRows * r.blockRows;
    const uint64_t page = Across(s.height, r.blockRows) * r.blockRows;
    bands->rasterRows = uint32_t(std::min(std::max<uint64_t>(fits, r.blockRows), page));
    // A row of blocks is the least libtiff converts; a page so wide that
    // it and its band cannot be held is refused.
    if (Plus(bands->bytes, RasterBytes(s, *bands)) > kMostBandBytes) {
      return QStringLiteral("a band of the TIFF image is too large to convert");
    }
  }
  return {};
}

uint64_t RasterBytes(const Storage& s, const Bands& bands) {
  return Times(Times(s.width, bands.rasterRows), 4);
}

uint64_t DirectoryBytes(const std::vector<TiffTag>& seen, uint32_t striles) {
  uint64_t held = 0;
  for (const TiffTag& t : seen) {
    const bool table = t.tag == TIFFTAG_STRIPOFFSETS || t.tag == TIFFTAG_STRIPBYTECOUNTS ||
                       t.tag == TIFFTAG_TILEOFFSETS || t.tag == TIFFTAG_TILEBYTECOUNTS;
    const uint64_t kept = Times(table ? striles : t.count, kHeldForEachValue);
    held = Plus(held, Plus(kHeldForEachTag, Plus(t.bytes, kept)));
  }
  return held;
}

int HandlesEachThread(const Reading& r, const Bands& bands) {
  return bands.rowByRow ? std::max(r.planes, 1) : 1;
}

uint64_t BytesEachThread(const Storage& s, const Reading& r, const Bands& bands,
                         const StoredData& data, uint64_t directoryBytes) {
  // The decoders that keep as much as a strip or tile decodes to: a
  // Zstandard or LZMA window (as large as the data declare, up to what they
  // fill), a JBIG picture. Some keep twice that: a progressive JPEG's
  // coefficients (two bytes a sample), a lossless WebP picture (four bytes
  // a pixel), LERC's own decoded copy and the data it inflates to get it.
  // The others keep a few tables.
  uint64_t decoder = 1024 * 1024;
  switch (s.compression) {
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
    case COMPRESSION_LERC: decoder = Plus(decoder, Times(2, data.largestDecoded)); break;
    default: decoder = Plus(decoder, data.largestDecoded); break;
  }
  const uint64_t tile = bands.tileBuffered ? s.tileBytes : 0;
  const uint64_t raster = r.converted ? RasterBytes(s, bands) : 0;
  const uint64_t directory = Times(directoryBytes, uint64_t(HandlesEachThread(r, bands)));
  uint64_t held = 0;
  for (const uint64_t part : {bands.bytes, tile, raster, data.largestStored, directory, decoder}) {
    held = Plus(held, part);
  }
  return held;
}

bool Packed(const StoredData& data) {
  return data.decoded > Times(data.distinct, kPackedBeyondScans);
}

QString PackedPageFits(const Storage& s, const StoredData& data, uint64_t eachThread) {
  if (!Packed(data) || eachThread <= kMostForPackedPage) return {};
  return QStringLiteral(
             "the TIFF image data are packed %1 to 1, tighter than any scan's, and reading a %2 "
             "of them would take %3 MB")
      .arg(data.decoded / std::max<uint64_t>(data.distinct, 1))
      .arg(s.tiled ? QStringLiteral("tile") : QStringLiteral("strip"))
      .arg(Across(eachThread, 1 << 20));
}

int ThreadsFor(const Storage& s, const Reading& r, const Bands& bands, const StoredData& data,
               uint64_t eachThread, uint64_t directoryBytes, int cores, int height) {
  // Small pages and libtiff's own conversion stay on one thread.
  // Rows of separate planes read one at a time take a handle for each
  // plane already; they are read on one thread.
  if (r.converted || (bands.rowByRow && r.planes > 1)) return 1;
  if (uint64_t{s.width} * s.height < (uint64_t{1} << 22)) return 1;
  // Data packed far beyond any scan is a blank page at best, whose decoders
  // may each hold what their strip decodes to: one thread reads it.
  if (Packed(data)) return 1;
  // More threads only while all that they hold at once fits the budget,
  // beside the header's handle.
  const uint64_t budget = kThreadBudgetBytes - std::min(directoryBytes, kThreadBudgetBytes);
  const auto byBudget =
      static_cast<int>(std::clamp<uint64_t>(budget / std::max<uint64_t>(eachThread, 1), 1, 8));
  return std::max(1, std::min({std::clamp(cores, 1, 8), byBudget, height / 8}));
}

}  // namespace core::tiff
