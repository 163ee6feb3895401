#pragma once
// What a TIFF page may cost to read, checked from its header before anything
// is decoded for it, in the order the reader runs the checks: its rows and
// tiles have sizes, its tiles are ones a writer would choose, its stored
// data can fill what they decode to, and the bands it is read in (with
// libtiff's conversion of them) fit the bound on every buffer. What a thread
// then holds is counted; that chooses how many threads read the page, and
// refuses data packed beyond any scan that would cost too much to read.
//
// The reader's other refusals come before these: a page with no pixels, or
// larger than a picture may be (scanimage.h), a layout or a compression it
// cannot read (tiffread.cpp), a directory no handle is to read
// (tiffdirectory.h).
//
// These are pure functions of what the header says; the reader gathers that
// from libtiff (tiffread.cpp). Every number from the file is bounded before
// a product or a sum is formed from it, or the arithmetic saturates: no
// header's numbers can make it overflow.

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/tiffdirectory.h"

namespace core::tiff {

// A band of strips larger than this is read row by row instead.
inline constexpr uint64_t kStripBandBytes = 4 * 1024 * 1024;

// What the threads reading one page may hold at once: their buffers, the
// stored data they read in, their decoders' state and what their handles
// and the header's hold of the directory. Pages that cost more are read on
// fewer threads, down to one.
inline constexpr uint64_t kThreadBudgetBytes = 256 * 1024 * 1024;

// No scan packs its page tighter than this many decoded bytes a stored byte
// (a blank page in Deflate comes to about a thousand).
inline constexpr uint64_t kPackedBeyondScans = 2048;

// The most one thread may hold for a page packed tighter than that, which
// is a blank page at best: a few KB of such data can claim a strip or tile
// of a hundred megabytes, and a decoder that keeps as much again.
inline constexpr uint64_t kMostForPackedPage = 160 * 1024 * 1024;

// Tile sides are whole steps of 16 pixels: a page stored in one tile has a
// tile up to 15 pixels larger on each side, and writers that keep one tile
// size for every page (256 x 256 on a page of 64 x 64, say) keep one of at
// most 4096 pixels a side. A tile larger than both the page so rounded up
// and that, on either side, is no writer's.
inline constexpr uint32_t kTileStep = 16;
inline constexpr uint32_t kMostFixedTileSide = 4096;

// What libtiff holds for each tag of a handle's directory besides its value.
inline constexpr uint64_t kHeldForEachTag = 128;
// libtiff holds each value it reads in a type of its own, of at most 8
// bytes a value (the offsets and sizes of strips and tiles are 64-bit).
inline constexpr uint64_t kHeldForEachValue = 8;

// How a page is stored, as one libtiff handle reads it: everything that the
// unpacking and the band reading depend on. The header's is kept; every
// other handle on the file must find the same, or the file has changed
// under the reader.
struct Storage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bits = 1;
  uint16_t samples = 1;
  uint16_t planar = 1;       // PLANARCONFIG_CONTIG
  uint16_t photometric = 0;  // PHOTOMETRIC_MINISWHITE
  uint16_t format = 1;       // SAMPLEFORMAT_UINT
  uint16_t inkSet = 1;       // INKSET_CMYK
  uint16_t compression = 1;  // COMPRESSION_NONE
  bool tiled = false;
  // The bands, for the layouts unpacked here. A band is a strip or a row of
  // tiles: it decodes only from its first row.
  uint32_t tileWidth = 0;  // 0 for strips
  uint32_t bandRows = 0;   // rows of a strip, or the height of a tile
  uint64_t rowBytes = 0;   // a row of a strip, or of a tile, in one plane
  uint64_t tileBytes = 0;

  bool operator==(const Storage& o) const;
  bool operator!=(const Storage& o) const { return !(*this == o); }
  bool separatePlanes() const { return planar == 2; }  // PLANARCONFIG_SEPARATE
};

// How the reader takes the stored rows.
struct Reading {
  bool converted = false;    // by libtiff's own conversion, not unpacked here
  int planes = 1;            // planes read for a row: 1, or each sample's own
  uint32_t blockRows = 1;    // rows of subsampled colour stored together
  uint64_t blockBytes = 0;   // the stored bytes of a row of blocks, of a strip or a tile
  bool wholeStrips = false;  // the codec decodes whole strips only (JBIG)
};

// Where each strip or tile lies in the file, and its stored bytes, as the
// header says, with what the strips decode to.
struct Striles {
  std::vector<std::pair<uint64_t, uint64_t>> stored;  // offset and bytes, in order
  uint64_t stripBytes = 0;                            // what a whole strip decodes to
  uint64_t lastStripBytes = 0;                        // what the last strip of a plane decodes to
  uint64_t fileSize = 0;
};

// What the strips or tiles of a page are read from and decode to.
struct StoredData {
  uint64_t distinct = 0;  // bytes of the file they are read from, each counted once
  uint64_t decoded = 0;   // what all of them decode to
  uint64_t largestStored = 0;
  uint64_t largestDecoded = 0;
  uint32_t count = 0;  // strips or tiles
};

// The bands the page is read in.
struct Bands {
  bool rowByRow = false;  // strips too large for a band are read by scanline
  uint64_t bytes = 0;     // the buffers of a band, all planes
  uint32_t tilesAcross = 0;
  // Tiles are decoded into a buffer of their own and copied into the band,
  // unless libtiff converts them or the band is one tile across.
  bool tileBuffered = false;
  uint32_t rasterRows = 1;  // rows libtiff converts at once
};

// Each check gives the reason the page is refused, or nothing.

// Rows, and tiles, of a size the reading can work with.
QString HaveSizes(const Storage& s, const Reading& r);

// A tile no larger than its page (rounded up to whole steps of kTileStep)
// on either side, or than kMostFixedTileSide on either side.
bool TileFitsPage(uint32_t tileWidth, uint32_t tileHeight, uint32_t width, uint32_t height);
QString TileFits(const Storage& s);

// Whether `stored` bytes of a compression can decode to `bytes` bytes of
// `pixels` pixels.
bool CanFill(uint16_t compression, uint64_t stored, uint64_t bytes, uint64_t pixels);

// Every strip or tile lies within the file, and holds enough to fill what it
// decodes to, and so does the data of the page as a whole, each byte counted
// once however many strips or tiles are read from it.
QString StoredDataFill(const Storage& s, const Striles& striles, StoredData* data);

// Whether libtiff's scanline reading can hand out every row of blocks of
// subsampled colour (blockRows rows of blocks) of the strips, those that end
// within a row of blocks too.
bool ScanlinesReachEveryBlock(const Storage& s, uint32_t blockRows);
// The last row of blocks of subsampled colour is stored whole even where its
// strip, or the page, ends within it, but libtiff hands out no row past
// either. For the rows of strip `strip` from its end up to `to` it may be
// told the page is that long, and the strips so long that those rows still
// fall in this one: the rows a strip is to be said to have, or 0 where no
// count does that without moving the strip's start past its rows.
uint32_t RowsPerStripReaching(uint32_t strip, uint32_t rowsPerStrip, uint32_t stripEnd,
                              uint32_t to);

// The bands of rows read at once (a row of tiles, a strip, or a row of
// blocks where a strip is too large), none larger than a decoded page may
// be, with its tile buffer or libtiff's conversion raster.
QString PlanBands(const Storage& s, const Reading& r, Bands* bands);

// libtiff's conversion raster: 4 bytes a pixel, for the rows it converts at
// once (bounded by PlanBands).
uint64_t RasterBytes(const Storage& s, const Bands& bands);

// What libtiff holds of a directory whose handle reads these tags, on a
// page of `striles` strips or tiles: a record for each tag, and each value
// as it is read and as it is kept, whose tables of strips or tiles libtiff
// makes as long as the page has them.
uint64_t DirectoryBytes(const std::vector<TiffTag>& seen, uint32_t striles);

// How many handles a thread reads through: one, or one for each plane
// where separate planes are read row by row.
int HandlesEachThread(const Reading& r, const Bands& bands);

// What one thread holds while it reads: its band buffers, a tile buffer,
// libtiff's raster, the stored data of a strip or tile, its decoder's state
// and what each of its handles holds of the directory.
uint64_t BytesEachThread(const Storage& s, const Reading& r, const Bands& bands,
                         const StoredData& data, uint64_t directoryBytes);

// The page's data decode to more than any scan's would.
bool Packed(const StoredData& data);

// Data packed beyond any scan are a blank page at best, and a few KB of
// them may claim a strip or tile whose reading alone would cost hundreds of
// megabytes.
QString PackedPageFits(const Storage& s, const StoredData& data, uint64_t eachThread);

// How many threads at most read a page into a picture `height` rows high,
// on `cores` cores: strips and tiles decode independently, within one
// budget, beside the header's handle, which holds `directoryBytes` while
// they read.
int ThreadsFor(const Storage& s, const Reading& r, const Bands& bands, const StoredData& data,
               uint64_t eachThread, uint64_t directoryBytes, int cores, int height);

}  // namespace core::tiff
