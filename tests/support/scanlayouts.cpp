/*
 * Builds TIFF and JPEG test files for a scan reader, together with the images it ought to produce
 * from them. WriteTiff and WriteJpeg encode a truth image through libtiff or libjpeg in a chosen
 * Tiff or Jpeg layout; through Encode and Turned they fill an expected picture with the colour
 * each stored pixel should read as, turned by its orientation. A second group assembles TIFF bytes
 * by hand (HeaderAndDirectory, WithChunks, TinyTiff, TiffOfEntries), so that headers can claim
 * huge sizes, share one compressed chunk among many strips or tiles, or place values over one
 * another. OutsizedClaim, PackedPage, PageWithTags and CraftedDirectory build such files by name
 * or parameter. BoxMean, MaxDifference and LibtiffPixels give references to compare a reader's
 * output against.
 */
#include "tests/support/scanlayouts.h"

#include <tiffio.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <numeric>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace layouts {

namespace {

// Lets a unique_ptr close the TIFF on every return; for a file opened to write, closing also
// writes out what libtiff still holds.
struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};

// The 256 colours of the colour palette.
QRgb PaletteColour(int i) { return qRgb(i, 255 - i, (i * 7) & 255); }

// The stored samples of one pixel (up to 5) for the layout, and the colour
// it should read as.
struct Pixel {
  // Samples the layout does not use stay zero.
  uint32_t s[5] = {};
  QRgb reads = 0;
};

// Gray and palette layouts take only the red channel as their level, so a colour truth reads there
// as its red.
Pixel Encode(const Tiff& layout, QRgb truth) {
  Pixel p;
  // The largest sample value at the layout's depth: 15 at 4 bits, 65535 at 16.
  const uint32_t top = (1u << layout.bits) - 1;
  const int level = qRed(truth);  // gray truths have equal channels
  switch (layout.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE: {
      // Rounds the 0..255 level to the nearest of top + 1 steps: at 4 bits, level 128 gives (128 *
      // 15 + 127) / 255 = 8.
      const uint32_t q = (uint32_t(level) * top + 127) / 255;
      // Min-is-white stores the step counted down from white.
      p.s[0] = layout.photometric == PHOTOMETRIC_MINISWHITE ? top - q : q;
      // The level the stored step stands for: step 8 at 4 bits reads as 8 * 255 / 15 = 136.
      const int v = int(layout.bits == 16 ? uint32_t(level) : q * 255 / top);
      p.reads = qRgb(v, v, v);
      p.s[1] = top / 2;  // an extra sample, ignored
      break;
    }
    case PHOTOMETRIC_PALETTE: {
      // A palette index is quantised like a gray step: level 128 at 2 bits is (128 * 3 + 127) /
      // 255 = 2.
      const uint32_t index = (uint32_t(level) * top + 127) / 255;
      p.s[0] = index;
      // A colour palette's entry is read as it stands; a gray palette holds the ramp index * 255 /
      // top, which is what WritePages writes into the colormap.
      if (layout.colourPalette) {
        p.reads = PaletteColour(int(index));
      } else {
        const int v = int(index * 255 / top);
        p.reads = qRgb(v, v, v);
      }
      break;
    }
    case PHOTOMETRIC_RGB: {
      // Multiplying by 257 spreads 0..255 over 0..65535, so 255 stays full scale at 16 bits.
      const uint32_t scale = layout.bits == 16 ? 257 : 1;
      p.s[0] = uint32_t(qRed(truth)) * scale;
      p.s[1] = uint32_t(qGreen(truth)) * scale;
      p.s[2] = uint32_t(qBlue(truth)) * scale;
      // The fourth sample, present when the layout declares an extra one, is half scale and is not
      // part of the expected colour.
      p.s[3] = top / 2;
      p.reads = truth;
      break;
    }
    case PHOTOMETRIC_SEPARATED: {
      const uint32_t scale = layout.bits == 16 ? 257 : 1;
      // Each ink is the inverse of its channel, with no black: red (255, 0, 0) stores inks 0, 255,
      // 255, 0.
      p.s[0] = uint32_t(255 - qRed(truth)) * scale;
      p.s[1] = uint32_t(255 - qGreen(truth)) * scale;
      p.s[2] = uint32_t(255 - qBlue(truth)) * scale;
      p.s[3] = 0;
      p.reads = truth;
      break;
    }
    case PHOTOMETRIC_YCBCR:
      // Written as RGB for JPEG compression (libjpeg converts), else as Y
      // with neutral colour.
      if (layout.compression == COMPRESSION_JPEG) {
        p.s[0] = uint32_t(qRed(truth));
        p.s[1] = uint32_t(qGreen(truth));
        p.s[2] = uint32_t(qBlue(truth));
      } else {
        p.s[0] = uint32_t(level);
        p.s[1] = 128;
        p.s[2] = 128;
      }
      p.reads = truth;
      break;
  }
  return p;
}

// Packs samples MSB first, a sample of under 8 bits across a byte boundary
// where it falls, 16-bit ones in the machine's order (libtiff records it).
void Put(uint8_t* row, std::size_t index, uint32_t value, int bits) {
  if (bits == 8) {
    row[index] = uint8_t(value);
  } else if (bits == 16) {
    const uint16_t v = uint16_t(value);
    // index counts samples, so a 16-bit sample begins at byte 2 * index.
    std::memcpy(row + 2 * index, &v, 2);
  } else {
    // Bit by bit, so that nothing here shares the reader's arithmetic.
    for (int b = 0; b < bits; ++b) {
      // Bit b of sample `index` within the row: at 4 bits, sample 3's first bit is bit 12, which
      // sets mask 0x08 in byte 1.
      const std::size_t bit = index * std::size_t(bits) + std::size_t(b);
      // Bits are only ever set, so the row must start zeroed, as the buffers of WritePages do.
      if (value >> (bits - 1 - b) & 1u) row[bit >> 3] |= uint8_t(0x80u >> (bit & 7));
    }
  }
}

// Sets the SHORT value of a tag in the first directory of a classic TIFF,
// for values libtiff will not write.
bool SetShortTag(const QString& path, uint16_t tag, uint16_t value) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray bytes = f.readAll();
  // Under 8 bytes there is no room for the byte order, the 42 and the first directory's offset.
  if (bytes.size() < 8) return false;
  // II marks a little-endian file; any other start is read as big-endian.
  const bool little = bytes.startsWith("II");
  // at reads one unsigned byte; u16 and u32 combine bytes in the file's order.
  const auto at = [&](qsizetype i) { return uint32_t(uchar(bytes[i])); };
  const auto u16 = [&](qsizetype i) {
    return little ? at(i) | at(i + 1) << 8 : at(i) << 8 | at(i + 1);
  };
  const auto u32 = [&](qsizetype i) {
    return little ? u16(i) | u16(i + 2) << 16 : u16(i) << 16 | u16(i + 2);
  };
  // 42 marks a classic TIFF; a BigTIFF, with 43 there, is refused.
  if (u16(2) != 42) return false;
  const qsizetype ifd = qsizetype(u32(4));
  if (ifd + 2 > bytes.size()) return false;
  const uint32_t entries = u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
    // Entries follow the 2-byte count, 12 bytes each; one that runs past the file ends the search
    // with false.
    if (entry + 12 > bytes.size()) return false;
    // Only a SHORT entry (type 3) of the tag is changed; its value lies in the first two bytes of
    // the value field at entry + 8, in the file's byte order.
    if (u16(entry) != tag || u16(entry + 2) != 3) continue;
    bytes[entry + 8] = char(little ? value & 0xff : value >> 8);
    bytes[entry + 9] = char(little ? value >> 8 : value & 0xff);
    // The size is unchanged, so writing the whole array back from the start replaces the file.
    return f.seek(0) && f.write(bytes) == bytes.size();
  }
  // No such SHORT entry gives false, so WriteTiff reports that the orientation was not set.
  return false;
}

}  // namespace

// Red (or gray) rises from 0 in the left column to 255 in the right, green rises from the top row
// to the bottom, and blue falls from left to right; width 5 gives levels 0, 63, 127, 191, 255
// across.
QImage Gradient(bool gray, int width, int height) {
  QImage img(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // A side of one pixel holds 0 rather than dividing by zero.
      const int across = width > 1 ? x * 255 / (width - 1) : 0;
      const int down = height > 1 ? y * 255 / (height - 1) : 0;
      img.setPixel(x, y, gray ? qRgb(across, across, across) : qRgb(across, down, 255 - across));
    }
  }
  return img;
}

namespace {

// The eight orientations libtiff will write; WritePages writes 1 in place of any other value, and
// WriteTiff patches the tag afterwards.
bool KnownOrientation(const Tiff& layout) {
  return layout.orientation >= 1 && layout.orientation <= 8;
}

// Writes the first page, and a second when the layout asks for one, holding the truth with every
// channel inverted; expected is filled from the first page only and then turned by the
// orientation.
bool WritePages(const QString& path, const Tiff& layout, const QImage& truth, QImage* expected) {
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(QFile::encodeName(path).constData(), layout.mode));
  if (!tif) return false;
  TIFF* t = tif.get();
  const int width = truth.width();
  const int height = truth.height();
  // Separate planes need more than one sample; a planar one-sample layout is written contiguous.
  const bool planar = layout.planar && layout.samples > 1;
  const int planes = planar ? layout.samples : 1;
  const int perRow = planar ? 1 : layout.samples;  // samples a pixel within a plane row
  // The expected picture is Grayscale8 for gray layouts, a gray palette included, and RGB32
  // otherwise.
  const bool gray = layout.photometric == PHOTOMETRIC_MINISBLACK ||
                    layout.photometric == PHOTOMETRIC_MINISWHITE ||
                    (layout.photometric == PHOTOMETRIC_PALETTE && !layout.colourPalette);

  // Sets every tag again for each page, since TIFFWriteDirectory closes the directory it has
  // written and starts an empty one.
  const auto writePage = [&](bool second) -> bool {
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(t, TIFFTAG_ORIENTATION, KnownOrientation(layout) ? layout.orientation : 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, layout.compression);
    // Samples that carry colour; when the layout has more, one of them is declared as unassociated
    // alpha.
    const int colour =
        layout.photometric == PHOTOMETRIC_SEPARATED                                        ? 4
        : layout.photometric == PHOTOMETRIC_RGB || layout.photometric == PHOTOMETRIC_YCBCR ? 3
                                                                                           : 1;
    if (layout.samples > colour) {
      const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    if (layout.photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
      // The colormap has 2^bits entries for each of red, green and blue, 16 bits each, so 0..255
      // colours are scaled by 257.
      const std::size_t n = std::size_t{1} << layout.bits;
      std::vector<uint16_t> r(n), g(n), b(n);
      for (std::size_t i = 0; i < n; ++i) {
        // A gray palette is an even ramp: at 2 bits, 0, 85, 170, 255.
        const QRgb c = layout.colourPalette ? PaletteColour(int(i))
                                            : qRgb(int(i * 255 / (n - 1)), int(i * 255 / (n - 1)),
                                                   int(i * 255 / (n - 1)));
        r[i] = uint16_t(qRed(c) * 257);
        g[i] = uint16_t(qGreen(c) * 257);
        b[i] = uint16_t(qBlue(c) * 257);
      }
      TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    if (layout.photometric == PHOTOMETRIC_YCBCR) {
      // No chroma subsampling: every pixel carries its own three samples, as Encode writes them.
      TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, uint16_t(1), uint16_t(1));
      // Y from 0 to 255 and chroma centred on 128, which Encode's neutral 128 relies on.
      float refBlackWhite[6] = {0, 255, 128, 255, 128, 255};
      TIFFSetField(t, TIFFTAG_REFERENCEBLACKWHITE, refBlackWhite);
    }
    if (layout.compression == COMPRESSION_JPEG) {
      TIFFSetField(t, TIFFTAG_JPEGQUALITY, 100);
      // libtiff then takes RGB rows and converts them to YCbCr for libjpeg, which is why Encode
      // stores RGB for JPEG-compressed YCbCr.
      if (layout.photometric == PHOTOMETRIC_YCBCR) {
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      }
    }
    if (layout.tile > 0) {
      TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(layout.tile));
      TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(layout.tile));
    } else {
      TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    }

    // Every plane's rows, packed.
    const std::size_t rowBytes = (std::size_t(width) * perRow * layout.bits + 7) / 8;
    // One zeroed buffer per plane holds all rows, each row padded to whole bytes: 10 pixels of one
    // 1-bit sample take (10 + 7) / 8 = 2 bytes.
    std::vector<std::vector<uint8_t>> data(std::size_t(planes),
                                           std::vector<uint8_t>(rowBytes * std::size_t(height)));
    // expected is created on the first page only; the second page never touches it.
    if (expected && !second) {
      *expected = QImage(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        QRgb c = truth.pixel(x, y);
        if (second) c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
        const Pixel p = Encode(layout, c);
        if (expected && !second) expected->setPixel(x, y, p.reads);
        for (int s = 0; s < layout.samples; ++s) {
          // Planar: sample s goes to plane s at pixel index x. Contiguous: every sample goes to
          // plane 0, at x * samples + s.
          uint8_t* row = data[std::size_t(planar ? s : 0)].data() + std::size_t(y) * rowBytes;
          const std::size_t index = planar ? std::size_t(x) : std::size_t(x) * perRow + s;
          Put(row, index, p.s[s], layout.bits);
        }
      }
    }

    // Each plane is written whole before the next, whichever chunk arrangement is used.
    for (int plane = 0; plane < planes; ++plane) {
      const std::vector<uint8_t>& d = data[std::size_t(plane)];
      if (layout.tile > 0) {
        // Bytes in one row of a tile, rounded up like rowBytes.
        const std::size_t tileRow = (std::size_t(layout.tile) * perRow * layout.bits + 7) / 8;
        for (int ty = 0; ty < height; ty += layout.tile) {
          for (int tx = 0; tx < width; tx += layout.tile) {
            // A fresh zeroed tile each time, so the parts of edge tiles beyond the page stay 0.
            std::vector<uint8_t> tile(tileRow * std::size_t(layout.tile));
            // Byte offset of column tx within a page row.
            const std::size_t from = std::size_t(tx) * perRow * layout.bits / 8;
            for (int r = 0; r < layout.tile && ty + r < height; ++r) {
              // At the right edge, fewer bytes remain in the page row than a tile row holds; only
              // those are copied.
              const std::size_t n = std::min(tileRow, rowBytes - from);
              std::memcpy(tile.data() + std::size_t(r) * tileRow,
                          d.data() + std::size_t(ty + r) * rowBytes + from, n);
            }
            // The plane number tells libtiff which separate plane the tile belongs to; it is 0 for
            // contiguous data.
            if (TIFFWriteTile(t, tile.data(), uint32_t(tx), uint32_t(ty), 0, uint16_t(plane)) < 0)
              return false;
          }
        }
      } else if (layout.compression == COMPRESSION_JBIG) {
        // libtiff's JBIG encoder takes the page as one strip only.
        if (TIFFWriteEncodedStrip(t, 0, const_cast<uint8_t*>(d.data()), tmsize_t(d.size())) < 0)
          return false;
      } else {
        // Rows go in order, as TIFFWriteScanline needs; with separate planes, all rows of plane 0
        // come before plane 1.
        for (int y = 0; y < height; ++y) {
          if (TIFFWriteScanline(t, const_cast<uint8_t*>(d.data()) + std::size_t(y) * rowBytes,
                                uint32_t(y), uint16_t(plane)) < 0)
            return false;
        }
      }
    }
    // Ends this page, so a second call of writePage starts the next one.
    return TIFFWriteDirectory(t) != 0;
  };
  if (!writePage(false)) return false;
  if (layout.secondPage && !writePage(true)) return false;
  // Turned once, after both pages; an orientation outside 1..8 leaves it as stored.
  if (expected) *expected = Turned(*expected, layout.orientation);
  return true;
}

}  // namespace

// False when libtiff cannot open or write the file, or when an orientation outside 1..8 finds no
// SHORT tag to patch; expected may already be filled by then.
bool WriteTiff(const QString& path, const Tiff& layout, const QImage& truth, QImage* expected) {
  if (!WritePages(path, layout, truth, expected)) return false;
  // libtiff writes no orientation it does not know: it is set afterwards.
  return KnownOrientation(layout) || SetShortTag(path, TIFFTAG_ORIENTATION, layout.orientation);
}

namespace {

// A progressive script of layout.scans scans for one component: the DC
// coefficients in one scan, then each AC coefficient on its own, the first
// (scans - 64) % 63 of them and then every one sent in more steps of
// successive approximation, as far as the 10 that libjpeg admits.
std::vector<jpeg_scan_info> ScanScript(const Jpeg& layout) {
  std::vector<jpeg_scan_info> script;
  // Fewer than 64 scans, more than 694, or more than one component gives an empty script, and
  // JpegBytes keeps libjpeg's own scans.
  if (layout.scans < 64 || layout.scans > 64 + 63 * 10 || layout.components != 1) return script;
  // Each scan covers one component, from coefficient first to last, with successive-approximation
  // bits high to low.
  const auto scan = [&](int first, int last, int high, int low) {
    jpeg_scan_info info = {};
    info.comps_in_scan = 1;
    info.component_index[0] = 0;
    info.Ss = first;
    info.Se = last;
    info.Ah = high;
    info.Al = low;
    script.push_back(info);
  };
  scan(0, 0, 0, 0);
  const int extra = layout.scans - 64;
  for (int k = 1; k <= 63; ++k) {
    // The extra scans are shared out over the AC coefficients: with 70 scans, extra is 6, so
    // coefficients 1 to 6 take two scans each and 7 to 63 take one, giving 1 + 12 + 57 = 70.
    const int steps = extra / 63 + (k <= extra % 63 ? 1 : 0);
    // The first scan of a coefficient drops its low `steps` bits; each later scan refines one bit
    // (Ah to Ah - 1).
    scan(k, k, 0, steps);
    for (int bit = steps; bit > 0; --bit) scan(k, k, bit, bit - 1);
  }
  return script;
}

}  // namespace

// Rewrites the height and width in the first frame header, so the JPEG claims a size its data do
// not hold; empty when no frame marker is found.
QByteArray ClaimingSize(QByteArray jpeg, int width, int height) {
  // The frame header, of whichever kind: baseline, progressive, arithmetic.
  qsizetype at = -1;
  // The markers SOF0, SOF1, SOF2, SOF9 and SOF10; the earliest one in the bytes is taken.
  for (const char* sof : {"\xff\xc0", "\xff\xc1", "\xff\xc2", "\xff\xc9", "\xff\xca"}) {
    const qsizetype found = jpeg.indexOf(sof);
    if (found >= 0 && (at < 0 || found < at)) at = found;
  }
  if (at < 0) return {};
  // After the 2-byte marker come a 2-byte length and a 1-byte precision, so the height sits at +5
  // and the width at +7, big-endian; only the low 16 bits of each are kept.
  jpeg[at + 5] = char(height >> 8);
  jpeg[at + 6] = char(height & 0xff);
  jpeg[at + 7] = char(width >> 8);
  jpeg[at + 8] = char(width & 0xff);
  return jpeg;
}

// Compresses the truth as stored, unturned, into memory; on a fatal error libjpeg's standard
// handler ends the program, so there is no failure return.
QByteArray JpegBytes(const Jpeg& layout, const QImage& truth) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates `out` itself and sets size when compression finishes; the buffer is released
  // with std::free at the end.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(truth.width());
  c.image_height = JDIMENSION(truth.height());
  c.input_components = layout.components;
  // One component is gray, three are RGB, and any other count is taken as CMYK.
  c.in_color_space = layout.components == 1   ? JCS_GRAYSCALE
                     : layout.components == 3 ? JCS_RGB
                                              : JCS_CMYK;
  // jpeg_set_defaults reads in_color_space, so it must come after it and before the settings
  // below, which it would otherwise reset.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, layout.quality, TRUE);
  // 1 x 1 sampling for each component: no chroma is halved, so narrow colour bands survive.
  for (int i = 0; i < c.num_components; ++i) {
    c.comp_info[i].h_samp_factor = 1;
    c.comp_info[i].v_samp_factor = 1;
  }
  // Set only for four components, where libjpeg's defaults write the Adobe marker.
  if (layout.components == 4) c.write_Adobe_marker = layout.adobe ? TRUE : FALSE;
  c.arith_code = layout.arithmetic ? TRUE : FALSE;
  if (layout.progressive) jpeg_simple_progression(&c);
  // A scan script from ScanScript replaces any progression that jpeg_simple_progression set just
  // above.
  const std::vector<jpeg_scan_info> script = ScanScript(layout);
  if (!script.empty()) {
    c.scan_info = script.data();
    c.num_scans = int(script.size());
  }
  jpeg_start_compress(&c, TRUE);
  // An orientation of 0 or less writes no Exif segment at all.
  if (layout.orientation > 0) {
    // Exif, big-endian TIFF, IFD 0 at 8 with one SHORT entry.
    const unsigned char exif[] = {
        'E', 'x', 'i', 'f',  0,    0, 'M', 'M', 0, 42, 0, 0, 0,
        8,   0,   1,   0x01, 0x12, 0, 3,   0,   0, 0,  1, 0, uint8_t(layout.orientation),
        0,   0,   0,   0,    0,    0};
    jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
  }
  // One row of interleaved samples, reused for every line.
  std::vector<JSAMPLE> row(std::size_t(truth.width()) * std::size_t(layout.components));
  for (int y = 0; y < truth.height(); ++y) {
    for (int x = 0; x < truth.width(); ++x) {
      const QRgb p = truth.pixel(x, y);
      JSAMPLE* s = row.data() + std::size_t(x) * layout.components;
      if (layout.components == 1) {
        s[0] = JSAMPLE(qRed(p));
      } else if (layout.components == 3) {
        s[0] = JSAMPLE(qRed(p));
        s[1] = JSAMPLE(qGreen(p));
        s[2] = JSAMPLE(qBlue(p));
      } else {
        // No black ink; Adobe stores each ink inverted (255 is none).
        const int inks[4] = {255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p), 0};
        // Without the Adobe marker the inks are stored as they are, so red gives 0, 255, 255, 0;
        // with it, red gives 255, 0, 0, 255.
        for (int i = 0; i < 4; ++i) s[i] = JSAMPLE(layout.adobe ? 255 - inks[i] : inks[i]);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  // Finishing writes the end of the stream and settles out and size.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // Copied into a QByteArray so that libjpeg's buffer can be freed.
  QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  std::free(out);
  return bytes;
}

// Expected is the truth as Grayscale8 for one component and RGB32 otherwise, turned by the
// orientation; false when the file cannot be opened or nothing is written.
bool WriteJpeg(const QString& path, const Jpeg& layout, const QImage& truth, QImage* expected) {
  QFile f(path);
  // The whole JPEG is built in memory before any byte is written.
  if (!f.open(QIODevice::WriteOnly) || f.write(JpegBytes(layout, truth)) <= 0) return false;
  if (expected) {
    *expected = truth.convertToFormat(layout.components == 1 ? QImage::Format_Grayscale8
                                                             : QImage::Format_RGB32);
    *expected = Turned(*expected, layout.orientation);
  }
  return true;
}

// Shows a stored picture the way an Exif or TIFF orientation value says to: 2 mirrors left-right,
// 3 mirrors both ways (a half turn), 4 mirrors top-bottom, 6 and 8 turn by 90 and 270 degrees, and
// 5 and 7 turn and then mirror left-right; any other value leaves it as stored.
QImage Turned(const QImage& stored, int orientation) {
  const auto rotated = [&](qreal degrees) {
    return stored.transformed(QTransform().rotate(degrees));
  };
  switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return rotated(90).mirrored(true, false);
    case 6: return rotated(90);
    case 7: return rotated(270).mirrored(true, false);
    case 8: return rotated(270);
    default: return stored;
  }
}

// Reduces full to width x height by a box average: each output pixel is the mean of the source
// pixels under its box, each weighted by the part of it covered, with alpha ignored.
QImage BoxMean(const QImage& full, int width, int height) {
  QImage out(width, height, QImage::Format_RGB32);
  const double sx = double(full.width()) / width;
  const double sy = double(full.height()) / height;
  // How much of source pixel [pixel, pixel + 1) lies in [begin, end), or 0 when none does: pixel 1
  // in [0, 1.5) gives 0.5.
  const auto cover = [](int pixel, double begin, double end) {
    return std::max(0.0, std::min<double>(pixel + 1, end) - std::max<double>(pixel, begin));
  };
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      double sum[3] = {0, 0, 0};
      // From the pixel where the box starts up to the last one it touches, never past the
      // picture's edge.
      for (int y = int(j * sy); y < full.height() && y < (j + 1) * sy; ++y) {
        const double wy = cover(y, j * sy, (j + 1) * sy);
        for (int x = int(i * sx); x < full.width() && x < (i + 1) * sx; ++x) {
          const double w = wy * cover(x, i * sx, (i + 1) * sx);
          const QRgb p = full.pixel(x, y);
          sum[0] += w * qRed(p);
          sum[1] += w * qGreen(p);
          sum[2] += w * qBlue(p);
        }
      }
      // Dividing by the box's area gives the weighted mean: 3 columns into 2 makes boxes 1.5 wide,
      // so column 0 is (p0 + 0.5 p1) / 1.5.
      const double area = sx * sy;
      out.setPixel(i, j,
                   qRgb(int(std::lround(sum[0] / area)), int(std::lround(sum[1] / area)),
                        int(std::lround(sum[2] / area))));
    }
  }
  return out;
}

// The largest difference of any red, green or blue channel at the same place; -1 when the sizes
// differ, and 0 for two empty pictures.
int MaxDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int most = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                       std::abs(qBlue(p) - qBlue(q))});
    }
  }
  return most;
}

namespace {

// One entry of a TIFF directory; a SHORT value sits in the low bytes.
struct IfdEntry {
  uint16_t tag, type;
  uint32_t count, value;
};

// Little-endian, low byte first; only the low 16 bits of v are used.
void AppendU16(QByteArray& out, uint32_t v) {
  out.append(char(v & 0xff));
  out.append(char((v >> 8) & 0xff));
}
// The low 16 bits go first, making the 32-bit value little-endian.
void AppendU32(QByteArray& out, uint32_t v) {
  AppendU16(out, v & 0xffff);
  AppendU16(out, v >> 16);
}

// A little-endian classic TIFF up to the end of its one directory, which
// ends at 8 + 2 + 12 x entries + 4; what the entries point to follows.
QByteArray HeaderAndDirectory(const std::vector<IfdEntry>& entries) {
  // II, 42 and the first directory at offset 8, straight after the header.
  QByteArray out("II\x2a\x00\x08\x00\x00\x00", 8);
  AppendU16(out, uint32_t(entries.size()));
  // Entries go out in the order given; WithChunks sorts them by tag, and UnknownTypeTagTiff's list
  // is already in order.
  for (const IfdEntry& e : entries) {
    AppendU16(out, e.tag);
    AppendU16(out, e.type);
    AppendU32(out, e.count);
    AppendU32(out, e.value);
  }
  // A next-directory offset of 0: the file has one page.
  AppendU32(out, 0);
  return out;
}

// A classic TIFF of one directory: `entries` and the tags that place its
// strips (of `rows` rows, when tileWidth is 0) or tiles (tileWidth x rows),
// whose data follow it, each blob once: strip or tile i is
// blobs[blobOf[i]]. The offsets and byte counts of several strips or tiles
// lie between the directory and the data.
QByteArray WithChunks(std::vector<IfdEntry> entries, uint32_t tileWidth, uint32_t rows,
                      const std::vector<QByteArray>& blobs, const std::vector<uint32_t>& blobOf) {
  const bool tiled = tileWidth != 0;
  // One chunk per blobOf entry; several chunks may name the same blob.
  const auto chunks = uint32_t(blobOf.size());
  // Header, count, 12 bytes per entry (counting the 3 strip or 4 tile tags still to come) and the
  // next offset: 6 entries in strips end at 8 + 2 + 12 * 9 + 4 = 122.
  const uint32_t directoryEnd = 8 + 2 + 12 * uint32_t(entries.size() + (tiled ? 4 : 3)) + 4;
  std::vector<uint32_t> blobAt;
  // With several chunks, their offsets and then their byte counts, 4 bytes each, fill the 8 *
  // chunks bytes before the first blob.
  uint32_t at = directoryEnd + (chunks > 1 ? 8 * chunks : 0);
  for (const QByteArray& blob : blobs) {
    blobAt.push_back(at);
    // Blobs are laid one after another in the order given.
    at += uint32_t(blob.size());
  }
  const auto offset = [&](uint32_t i) { return blobAt[blobOf[i]]; };
  const auto count = [&](uint32_t i) { return uint32_t(blobs[blobOf[i]].size()); };
  // A single chunk's offset and count fit in the entries themselves; several are found through the
  // arrays.
  const uint32_t offsets = chunks > 1 ? directoryEnd : offset(0);
  const uint32_t counts = chunks > 1 ? directoryEnd + 4 * chunks : count(0);
  if (tiled) {
    // TileWidth, TileLength, TileOffsets and TileByteCounts, all LONG (type 4).
    entries.push_back({322, 4, 1, tileWidth});
    entries.push_back({323, 4, 1, rows});
    entries.push_back({324, 4, chunks, offsets});
    entries.push_back({325, 4, chunks, counts});
  } else {
    // StripOffsets, RowsPerStrip and StripByteCounts.
    entries.push_back({273, 4, chunks, offsets});
    entries.push_back({278, 4, 1, rows});
    entries.push_back({279, 4, chunks, counts});
  }
  // The directory's entries must rise by tag, wherever the caller put them.
  std::sort(entries.begin(), entries.end(),
            [](const IfdEntry& a, const IfdEntry& b) { return a.tag < b.tag; });
  QByteArray out = HeaderAndDirectory(entries);
  // The offsets array, then the counts array, in chunk order, where directoryEnd said they would
  // be.
  if (chunks > 1) {
    for (uint32_t i = 0; i < chunks; ++i) AppendU32(out, offset(i));
    for (uint32_t i = 0; i < chunks; ++i) AppendU32(out, count(i));
  }
  // Each blob is stored once, so chunks that share a blob index point at the very same bytes.
  for (const QByteArray& blob : blobs) out += blob;
  return out;
}

}  // namespace

// A page one row high and 65303 pixels wide with 6913 samples per pixel and 16 bytes of strip,
// plus tag 60000 of type 99, which is no TIFF type, counting 5 values at offset 200, past the
// file's 150 bytes.
QByteArray UnknownTypeTagTiff() {
  // Ten entries put the strip at 8 + 2 + 120 + 4 = 134.
  const uint32_t dataAt = 8 + 2 + 10 * 12 + 4;
  QByteArray out = HeaderAndDirectory({{256, 4, 1, 65303},
                                       {257, 4, 1, 1},
                                       {258, 3, 1, 8},
                                       {259, 3, 1, 1},
                                       {262, 3, 1, 1},
                                       {273, 4, 1, dataAt},
                                       {277, 3, 1, 6913},
                                       {278, 4, 1, 1},
                                       {279, 4, 1, 16},
                                       {60000, 99, 5, 200}});
  out.append(16, '\x80');
  return out;
}

// A one-page TIFF built from a TinyPage in which every strip or tile points at the same page.data,
// so a few bytes can claim a page of any size.
QByteArray TinyTiff(const TinyPage& page) {
  const bool ycbcr = page.photometric == 6;  // PHOTOMETRIC_YCBCR
  std::vector<IfdEntry> entries = {{256, 4, 1, page.width},       {257, 4, 1, page.height},
                                   {258, 3, 1, page.bits},        {259, 3, 1, page.compression},
                                   {262, 3, 1, page.photometric}, {277, 3, 1, page.samples}};
  if (page.sampleFormat != 1) entries.push_back({339, 3, 1, page.sampleFormat});
  // YCbCrSubSampling 2, 2: the two SHORTs lie in the value field, the first in its low bytes.
  if (ycbcr) entries.push_back({530, 3, 2, 2 | 2 << 16});
  if (page.planar) entries.push_back({284, 3, 1, 2});  // PLANARCONFIG_SEPARATE
  const auto across = [](uint32_t size, uint32_t side) { return (size + side - 1) / side; };
  // Chunk height: the tile's own height, or else its width; for strips, rowsPerStrip, or else the
  // whole page as one strip.
  const uint32_t rows = page.tile           ? (page.tileHeight ? page.tileHeight : page.tile)
                        : page.rowsPerStrip ? page.rowsPerStrip
                                            : page.height;
  // A 100 x 50 page in tiles of 16 has 7 x 4 = 28 chunks, and three times that when planar with
  // three samples.
  const uint32_t chunks = (page.tile ? across(page.width, page.tile) * across(page.height, rows)
                                     : across(page.height, rows)) *
                          (page.planar ? page.samples : 1);
  // Every strip or tile is the same data.
  return WithChunks(entries, page.tile, rows, {page.data}, std::vector<uint32_t>(chunks, 0));
}

// A Zstandard frame that decodes to `bytes` zero bytes in 4-byte blocks and declares a window of
// 2^windowLog bytes: 1 GiB at windowLog 27 takes 8192 blocks, 32 KiB of file.
QByteArray ZstdZeros(qint64 bytes, int windowLog) {
  // Zstandard's frame magic number.
  QByteArray out("\x28\xb5\x2f\xfd", 4);
  // No content size, no single segment: the window is declared on its own.
  out.append('\0');
  // Window descriptor: exponent windowLog - 10 in the top five bits and no mantissa, so windowLog
  // 27 declares 128 MiB.
  out.append(char((windowLog - 10) << 3));
  // A block holds at most 128 KiB, and never more than the window.
  const qint64 most = std::min<qint64>(qint64{1} << windowLog, 128 * 1024);
  for (qint64 left = bytes; left > 0;) {
    const qint64 n = std::min(left, most);
    left -= n;
    // A block of one repeated byte: its size, type 1, and whether it is the last.
    const auto header = uint32_t(n << 3 | 1 << 1 | (left == 0 ? 1 : 0));
    out.append(char(header & 0xff));
    out.append(char((header >> 8) & 0xff));
    out.append(char((header >> 16) & 0xff));
    // The byte the block repeats: zero.
    out.append('\0');
  }
  return out;
}

namespace {

// Writes a page of one blank tile of side x side pixels with libtiff's own
// encoder (WebP lossless, LERC with Zstandard), or with `raw` as its stored
// data when given.
bool WriteBlankTile(const QByteArray& path, uint16_t compression, uint32_t side, uint16_t samples,
                    const QByteArray& raw = {}) {
  std::unique_ptr<TIFF, TiffCloser> t(TIFFOpen(path.constData(), "w"));
  // Any failure returns false; the unique_ptr closes what was opened.
  if (!t) return false;
  TIFFSetField(t.get(), TIFFTAG_IMAGEWIDTH, side);
  TIFFSetField(t.get(), TIFFTAG_IMAGELENGTH, side);
  TIFFSetField(t.get(), TIFFTAG_TILEWIDTH, side);
  TIFFSetField(t.get(), TIFFTAG_TILELENGTH, side);
  TIFFSetField(t.get(), TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(t.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // One sample is gray; anything else is RGB.
  TIFFSetField(t.get(), TIFFTAG_PHOTOMETRIC,
               samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(t.get(), TIFFTAG_COMPRESSION, compression);
  // Lossless, so the blank tile decodes exactly.
  if (compression == COMPRESSION_WEBP) TIFFSetField(t.get(), TIFFTAG_WEBP_LOSSLESS, 1);
  if (compression == COMPRESSION_LERC) {
    // LERC's own output then goes through Zstandard.
    TIFFSetField(t.get(), TIFFTAG_LERC_ADD_COMPRESSION, LERC_ADD_COMPRESSION_ZSTD);
  }
  // Given raw bytes, they are stored untouched as tile 0; success means every byte was written.
  if (!raw.isEmpty()) {
    return TIFFWriteRawTile(t.get(), 0, const_cast<char*>(raw.constData()), raw.size()) ==
           raw.size();
  }
  // Otherwise a zero tile of side * side * samples bytes goes through libtiff's encoder.
  std::vector<uint8_t> blank(std::size_t(side) * side * samples, 0);
  return TIFFWriteEncodedTile(t.get(), 0, blank.data(), tmsize_t(blank.size())) >= 0;
}

// The stored data of such a tile.
QByteArray EncodedBlankTile(uint16_t compression, uint32_t side, uint16_t samples) {
  // libtiff writes to the temporary file's path through its own handle and reads it back; the file
  // is removed when this returns.
  QTemporaryFile file;
  if (!file.open()) return {};
  const QByteArray path = QFile::encodeName(file.fileName());
  if (!WriteBlankTile(path, compression, side, samples)) return {};
  std::unique_ptr<TIFF, TiffCloser> t(TIFFOpen(path.constData(), "r"));
  if (!t) return {};
  // The stored byte count of tile 0 sizes the buffer, and the tile is read back without decoding;
  // any failure gives empty bytes.
  QByteArray raw(qsizetype(TIFFGetStrileByteCount(t.get(), 0)), '\0');
  if (TIFFReadRawTile(t.get(), 0, raw.data(), raw.size()) != raw.size()) return {};
  return raw;
}

// A gray page in one blank LERC tile, its stored data followed by a frame
// that Zstandard skips, to `stored` bytes: LERC itself spends next to
// nothing on a blank page.
QByteArray PaddedLercPage(uint32_t side, qsizetype stored) {
  QByteArray raw = EncodedBlankTile(COMPRESSION_LERC, side, 1);
  // 8 bytes go to the skippable frame's magic number and length.
  const qsizetype pad = stored - raw.size() - 8;
  // An empty tile, or one already larger than stored, gives empty bytes.
  if (raw.isEmpty() || pad < 0) return {};
  // A skippable frame: its magic number, its 4-byte little-endian length and that many zeros.
  raw += QByteArray("\x50\x2a\x4d\x18", 4);
  AppendU32(raw, uint32_t(pad));
  raw += QByteArray(pad, '\0');
  QTemporaryFile file;
  if (!file.open()) return {};
  // The padded data are written back as the tile's raw bytes.
  if (!WriteBlankTile(QFile::encodeName(file.fileName()), COMPRESSION_LERC, side, 1, raw)) {
    return {};
  }
  // The temporary file's own handle has not moved, so readAll returns the whole file libtiff
  // wrote.
  return file.readAll();
}

// Pads stored data with zeros to `size` bytes: the decoders stop where their
// own stream ends.
QByteArray PaddedTo(QByteArray data, qsizetype size) {
  // Never shortens: data already at or past size are returned as they are.
  if (data.size() < size) data.append(QByteArray(size - data.size(), '\0'));
  return data;
}

}  // namespace

// Every name OutsizedClaim builds a file for.
QStringList OutsizedClaimNames() {
  return {"6913 extra samples",
          "16385 extra samples",
          "unknown compression",
          "old-style JPEG of 6914 samples",
          "one Deflate tile",
          "YCbCr in one Deflate strip",
          "strip past the end",
          "fax strip cut short",
          "fax tile ending early",
          "arithmetic JPEG",
          "Zstandard strips sharing one frame",
          "Zstandard tiles sharing one frame",
          "Deflate tiles sharing one stream",
          "WebP tiles sharing one picture",
          "arithmetic JPEG tiles sharing one stream",
          "Zstandard tile far larger than its page",
          "gray tile far larger than its page",
          "WebP tile far larger than its page",
          "uncompressed strips sharing one block",
          "tall gray page in one Zstandard tile",
          "Zstandard tiles two across sharing one frame",
          "gray page in one LERC tile",
          "WebP tile the size of its page",
          "tile as wide as its page and far taller",
          "planar 16-bit RGB in tiles of 1073741824 pixels a side",
          "planar 16-bit RGB in strips 2147483647 pixels wide",
          "YCbCr row too wide to convert"};
}

// Builds the named file, mostly a TinyTiff with a few TinyPage fields changed; a name not in
// OutsizedClaimNames gives empty bytes.
QByteArray OutsizedClaim(const QString& name) {
  TinyPage page;
  // A zlib stream of 4096 zero bytes (qCompress puts the length first).
  const QByteArray deflated = qCompress(QByteArray(4096, '\0')).mid(4);
  if (name.endsWith(" extra samples") || name == "unknown compression" ||
      name.startsWith("old-style JPEG")) {
    // One row 65303 wide with 6914 or 16386 samples and 16 bytes of strip; compression 6 is
    // old-style JPEG and 1 is none.
    page.width = 65303;
    page.height = 1;
    page.samples = name.startsWith("16385") ? 16386 : 6914;
    page.compression = name == "unknown compression" ? 17 : name.startsWith("old-style") ? 6 : 1;
    page.data = QByteArray(16, '\x80');
  } else if (name == "one Deflate tile") {
    page.bits = 16;
    page.compression = 8;  // COMPRESSION_ADOBE_DEFLATE
    // Tiles 16384 a side at 16 bits a sample, all pointing at one zlib stream of 4096 zeros.
    page.tile = 16384;
    page.data = deflated;
  } else if (name == "YCbCr in one Deflate strip") {
    page.samples = 3;
    page.photometric = 6;  // PHOTOMETRIC_YCBCR, read through libtiff's RGBA interface
    page.compression = 8;
    page.data = deflated;
  } else if (name == "strip past the end") {
    page.width = 48;
    page.height = 48;
    page.data = QByteArray(48 * 48, '\x80');
    // The strip needs 48 * 48 = 2304 bytes, and the file, which ends with it, loses its last 100.
    return TinyTiff(page).chopped(100);
  } else if (name.startsWith("fax ")) {
    page.bits = 1;
    page.compression = 4;  // COMPRESSION_CCITTFAX4
    page.photometric = 0;  // PHOTOMETRIC_MINISWHITE
    // Tiles 16384 a side for the tile case, strips otherwise.
    page.tile = name.contains("tile") ? 16384 : 0;
    // 64 blank rows: a blank row under a blank one is one bit.
    page.data = QByteArray(8, '\xff');
    if (name.endsWith("ending early")) {
      // The end of the fax data, and enough after it that the page could
      // be blank.
      page.data += QByteArray("\x00\x10\x01\x00\x10\x01", 6);
      page.data += QByteArray(1100, '\0');
    }
  } else if (name == "arithmetic JPEG") {
    Jpeg layout;
    layout.progressive = true;
    layout.arithmetic = true;
    // A 64 x 48 gray gradient, progressive with arithmetic coding, that claims 16384 x 16384
    // pixels.
    return ClaimingSize(JpegBytes(layout, Gradient(true, 64, 48)), 16384, 16384);
  } else if (name == "Zstandard strips sharing one frame") {
    // Each strip alone could be this frame's; 13 of them at once, each read
    // through a decoder that keeps a 128 MiB window, could not.
    page.compression = 50000;  // COMPRESSION_ZSTD
    page.rowsPerStrip = 1261;
    page.data = ZstdZeros(qint64{1261} * page.width, 27);
  } else if (name == "Zstandard tiles sharing one frame") {
    page.compression = 50000;
    // Tiles 4096 a side, each pointing at one frame of 4096 * 4096 zeros with a 128 MiB window.
    page.tile = 4096;
    page.data = ZstdZeros(qint64{4096} * 4096, 27);
  } else if (name == "Deflate tiles sharing one stream") {
    page.compression = 8;
    page.tile = 1024;
    // Level-9 zlib of one 1024 x 1024 tile of zeros, read for every tile.
    page.data = qCompress(QByteArray(1024 * 1024, '\0'), 9).mid(4);
  } else if (name == "WebP tiles sharing one picture") {
    page.samples = 3;
    page.photometric = 2;      // PHOTOMETRIC_RGB
    page.compression = 50001;  // COMPRESSION_WEBP
    page.tile = 1024;
    // A lossless blank 1024 x 1024 RGB tile, padded to 96 bytes and read for every tile.
    page.data = PaddedTo(EncodedBlankTile(COMPRESSION_WEBP, 1024, 3), 96);
  } else if (name == "arithmetic JPEG tiles sharing one stream") {
    page.width = 8192;
    page.height = 8192;
    page.compression = 7;  // COMPRESSION_JPEG
    page.tile = 1024;
    Jpeg layout;
    layout.arithmetic = true;
    QImage blank(1024, 1024, QImage::Format_Grayscale8);
    blank.fill(0);
    // As long as a tile of its size must be to pass on its own.
    page.data = PaddedTo(JpegBytes(layout, blank), 2048);
  } else if (name.startsWith("WebP tile ")) {
    // A blank RGB tile, lossless, padded as far as a tile of its size needs.
    const bool pageSized = name.endsWith("the size of its page");
    // The page-sized case is a 6592 tile on a 6592 page, padded to 3979 bytes; the other is a 5600
    // tile on a 64 page, padded to 2880.
    page.tile = pageSized ? 6592 : 5600;
    page.width = pageSized ? page.tile : 64;
    page.height = page.width;
    page.samples = 3;
    page.photometric = 2;
    page.compression = 50001;  // COMPRESSION_WEBP
    page.data = PaddedTo(EncodedBlankTile(COMPRESSION_WEBP, page.tile, 3), pageSized ? 3979 : 2880);
  } else if (name.endsWith(" far larger than its page")) {
    page.width = 64;
    page.height = 64;
    const bool rgb = name.startsWith("Zstandard");
    page.bits = rgb ? 16 : 8;
    page.samples = rgb ? 3 : 1;
    page.photometric = rgb ? 2 : 1;
    page.compression = 50000;
    // Tile data just under the 128 MiB window: 4608 * 4608 * 6 = 127,401,984 bytes for 16-bit RGB,
    // and 11264 * 11264 = 126,877,696 for gray.
    page.tile = rgb ? 4608 : 11264;
    page.data = ZstdZeros(qint64{page.tile} * page.tile * page.samples * page.bits / 8, 27);
  } else if (name == "uncompressed strips sharing one block") {
    // Each strip of 64 rows holds its own bytes; all of them read the same.
    page.width = 2480;
    // 3504 rows make 55 strips, each pointing at the same 2480 * 64 = 158,720 bytes.
    page.height = 3504;
    page.rowsPerStrip = 64;
    page.data = QByteArray(2480 * 64, '\x80');
  } else if (name == "tall gray page in one Zstandard tile" ||
             name == "Zstandard tiles two across sharing one frame") {
    // 129 MB of tile and as much of window, from 4 KB.
    page.width = 8192;
    page.height = 15808;
    page.compression = 50000;
    // One tile 8192 wide for the tall page, or two 4096 wide side by side, each 15808 rows high.
    page.tile = name.startsWith("tall") ? 8192 : 4096;
    page.tileHeight = 15808;
    // The frame holds the page's 129,499,136 bytes, twice what one 4096-wide tile needs.
    page.data = ZstdZeros(qint64{page.width} * page.height, 27);
  } else if (name == "tile as wide as its page and far taller") {
    // As many pixels as the page rounded up, on a side of 16 pixels: only
    // its height is beyond any writer's.
    page.width = 4097;
    page.height = 4097;
    page.compression = 50000;
    page.tile = 16;
    // 4112 is 4097 rounded up to a multiple of 16, so the tile is 16 x 1,056,784 pixels, 4112 *
    // 4112 in all.
    page.tileHeight = 4112 * 4112 / 16;
    page.data = ZstdZeros(qint64{page.tile} * page.tileHeight, 27);
  } else if (name.startsWith("planar 16-bit RGB in ")) {
    // Their sizes are each within 64 bits; a band of three planes is not.
    page.width = 0x7fffffff;
    page.height = 0x7fffffff;
    page.bits = 16;
    page.samples = 3;
    page.photometric = 2;  // PHOTOMETRIC_RGB
    page.planar = true;
    // Tiles 2^30 a side in the tile case.
    page.tile = name.contains("tiles") ? 1u << 30 : 0;
    // 16 bytes of data for every chunk.
    page.data = QByteArray(16, '\0');
  } else if (name == "YCbCr row too wide to convert") {
    page.width = 100000000;
    page.height = 1;
    page.samples = 3;
    page.photometric = 6;      // PHOTOMETRIC_YCBCR, subsampled 2 x 2
    page.compression = 50000;  // COMPRESSION_ZSTD
    // Half as many 2 x 2 blocks as pixels across, 6 bytes each: 300,000,000 bytes of zeros in one
    // frame.
    page.data = ZstdZeros(qint64{page.width} / 2 * 6, 27);
  } else if (name == "gray page in one LERC tile") {
    // 127 MB of tile, and as much again that LERC decodes it into.
    return PaddedLercPage(11264, 3900);
  } else {
    return {};
  }
  return TinyTiff(page);
}

QStringList PackedPageNames() {
  return {"signed gray in one Zstandard strip", "YCbCr 4:2:0 in one Zstandard strip",
          "YCbCr 4:2:0 in Zstandard strips of an odd height", "small page in a larger tile",
          "gray page in one Zstandard tile"};
}

// The largest file of the named kind no bigger than mostBytes, all in Zstandard: the side grows by
// 256 and the last file that fit is returned, or empty bytes when even a side of 256 is too big or
// the name is unknown.
QByteArray PackedPage(const QString& name, int mostBytes, int windowLog) {
  TinyPage page;
  page.compression = 50000;  // COMPRESSION_ZSTD
  if (name == "small page in a larger tile") {
    page.width = 64;
    page.height = 64;
    page.bits = 16;
    page.samples = 3;
    page.photometric = 2;
    page.tile = 256;
    // A 64 x 64 16-bit RGB page in one tile of 256, whose frame fills the whole tile with 256 *
    // 256 * 6 bytes.
    page.data = ZstdZeros(qint64{256} * 256 * 6, windowLog);
    return TinyTiff(page);
  }
  const bool oddStrips = name == "YCbCr 4:2:0 in Zstandard strips of an odd height";
  const bool ycbcr = oddStrips || name == "YCbCr 4:2:0 in one Zstandard strip";
  const bool oneTile = name == "gray page in one Zstandard tile";
  if (!ycbcr && !oneTile && name != "signed gray in one Zstandard strip") return {};
  if (ycbcr) {
    page.samples = 3;
    page.photometric = 6;
  } else if (!oneTile) {
    page.sampleFormat = 2;  // SAMPLEFORMAT_INT, read through libtiff's RGBA interface
  }
  QByteArray best;
  // Sides go up to 65536 in strips and 8192 in one tile.
  for (uint32_t side = 256; side <= (oneTile ? 8192u : 65536u); side += 256) {
    page.width = side;
    // YCbCr: the last row of blocks half there (of the page, or of the
    // first of two strips, which share one frame), six bytes for each block
    // of 2 x 2 pixels.
    page.height = ycbcr && !oddStrips ? side - 1 : side;
    // For odd strips, strips of side - 1 rows give a page of side rows two strips, the second one
    // row high.
    page.rowsPerStrip = oddStrips ? side - 1 : 0;
    page.tile = oneTile ? side : 0;
    // YCbCr takes 6 bytes for each 2 x 2 block; gray takes one byte a pixel.
    const qint64 bytes = ycbcr ? qint64{side / 2} * (side / 2) * 6 : qint64{side} * side;
    page.data = ZstdZeros(bytes, windowLog);
    QByteArray file = TinyTiff(page);
    // Files only grow with the side, so the first one over mostBytes ends the search.
    if (file.size() > mostBytes) return best;
    best = std::move(file);
  }
  return best;
}

// An 8-bit gray page in strips of 64 rows, strip k filled with the byte k * 37 (mod 256), plus
// `tags` UNDEFINED tags of blockBytes each, all pointing at one block of 0x5a bytes after the
// page; a single such tag is numbered 37724, and several are numbered from 40000 up.
QByteArray PageWithTags(uint32_t width, uint32_t height, int tags, uint32_t blockBytes) {
  std::vector<IfdEntry> entries = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},
                                   {259, 3, 1, 1},     {262, 3, 1, 1},      {277, 3, 1, 1}};
  constexpr uint32_t kRows = 64;
  std::vector<QByteArray> strips;
  for (uint32_t y = 0; y < height; y += kRows) {
    // The last strip holds only the rows left: 100 rows make strips of 64 and 36.
    strips.emplace_back(qsizetype(width) * std::min(kRows, height - y), char(y / kRows * 37));
  }
  std::vector<uint32_t> each(strips.size());
  std::iota(each.begin(), each.end(), 0u);
  for (int i = 0; i < tags; ++i) {
    // Type 7 is UNDEFINED and counted in bytes: blockBytes of them, with the offset filled in
    // below.
    entries.push_back({uint16_t(tags == 1 ? 37724 : 40000 + i), 7, blockBytes, 0});
  }
  // The block follows the page; where that is does not depend on the
  // entries' values.
  const auto at = uint32_t(WithChunks(entries, 0, kRows, strips, each).size());
  for (IfdEntry& e : entries) {
    if (e.type == 7) e.value = at;
  }
  // The block of 0x5a bytes goes after the page, where the entries now point.
  return WithChunks(entries, 0, kRows, strips, each) + QByteArray(qsizetype(blockBytes), '\x5a');
}

// Rewrites the first page of a TIFF so that its directory comes before its data: the stored chunks
// are copied raw and the tags rebuilt through WithChunks, keeping only size, compression,
// photometric and chunk layout, with one 8-bit sample per pixel assumed.
QByteArray DirectoryFirst(const QString& path) {
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpen(QFile::encodeName(path).constData(), "r"));
  if (!tif) return {};
  TIFF* t = tif.get();
  uint32_t width = 0, height = 0;
  // These defaults stand when a tag is absent.
  uint16_t compression = COMPRESSION_NONE, photometric = PHOTOMETRIC_MINISBLACK;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  const bool tiled = TIFFIsTiled(t);
  uint32_t tileWidth = 0, tileHeight = 0, rowsPerStrip = height;
  if (tiled) {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &tileHeight);
  } else {
    // RowsPerStrip falls back to libtiff's default when absent.
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  }
  const uint32_t chunks = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  std::vector<QByteArray> raw;
  for (uint32_t i = 0; i < chunks; ++i) {
    uint64_t* counts = nullptr;
    // The byte counts are libtiff's own 64-bit array, fetched again for each chunk.
    TIFFGetField(t, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts);
    QByteArray chunk(qsizetype(counts[i]), '\0');
    const tmsize_t n = tiled ? TIFFReadRawTile(t, i, chunk.data(), chunk.size())
                             : TIFFReadRawStrip(t, i, chunk.data(), chunk.size());
    // A short read of any chunk gives empty bytes.
    if (n != chunk.size()) return {};
    raw.push_back(chunk);
  }

  std::vector<IfdEntry> entries = {{256, 4, 1, width},       {257, 4, 1, height},
                                   {258, 3, 1, 8},           {259, 3, 1, compression},
                                   {262, 3, 1, photometric}, {277, 3, 1, 1}};
  std::vector<uint32_t> each(raw.size());
  std::iota(each.begin(), each.end(), 0u);
  // tileWidth stays 0 for strips, which makes WithChunks write strip tags.
  return WithChunks(entries, tileWidth, tiled ? tileHeight : rowsPerStrip, raw, each);
}

// The low `bytes` bytes of value in the chosen order: 42 in two bytes is 2a 00 little-endian and
// 00 2a big-endian.
QByteArray TiffNumber(uint64_t value, int bytes, bool littleEndian) {
  QByteArray out(bytes, '\0');
  for (int i = 0; i < bytes; ++i) {
    out[littleEndian ? i : bytes - 1 - i] = char(value >> (8 * i) & 0xff);
  }
  return out;
}

// Lays out a classic or BigTIFF file with one directory at directoryAt: values longer than a word
// go to their entry's `at`, and tail goes to tailAt; each part is written over whatever earlier
// parts put at the same bytes, so placed values may overwrite the directory.
QByteArray TiffOfEntries(bool big, bool little, uint64_t directoryAt,
                         const std::vector<TiffEntry>& entries, uint64_t tailAt,
                         const QByteArray& tail) {
  const int word = big ? 8 : 4;
  QByteArray out;
  // put grows the array as needed and overwrites whatever lies at those bytes.
  const auto put = [&](uint64_t at, const QByteArray& bytes) {
    if (at + uint64_t(bytes.size()) > uint64_t(out.size()))
      out.resize(qsizetype(at) + bytes.size());
    out.replace(qsizetype(at), bytes.size(), bytes);
  };
  put(0, (little ? QByteArray("II") : QByteArray("MM")) + TiffNumber(big ? 43 : 42, 2, little));
  // BigTIFF: offsets are 8 bytes, then a reserved 0, so the directory offset sits at 8.
  if (big) put(4, TiffNumber(8, 2, little) + TiffNumber(0, 2, little));
  put(big ? 8 : 4, TiffNumber(directoryAt, word, little));
  // The entry count takes 8 bytes in a BigTIFF and 2 in a classic file; each entry is 20 or 12
  // bytes.
  QByteArray directory = TiffNumber(entries.size(), big ? 8 : 2, little);
  for (const TiffEntry& e : entries) {
    directory += TiffNumber(e.tag, 2, little) + TiffNumber(e.type, 2, little) +
                 TiffNumber(e.count, word, little);
    // A value that fits in a word sits in the entry, zero-padded; a longer one is replaced by its
    // offset.
    directory += e.value.size() > word ? TiffNumber(e.at, word, little)
                                       : e.value + QByteArray(word - e.value.size(), '\0');
  }
  // A next-directory offset of 0: one page.
  directory += TiffNumber(0, word, little);
  put(directoryAt, directory);
  for (const TiffEntry& e : entries) {
    if (e.value.size() > word) put(e.at, e.value);
  }
  // The tail goes last, over anything earlier at those bytes.
  put(tailAt, tail);
  return out;
}

// Four file kinds times five shapes, then six single cases: 26 names.
QStringList CraftedDirectoryNames() {
  QStringList names;
  for (const char* kind : {"classic II", "classic MM", "BigTIFF II", "BigTIFF MM"}) {
    for (const char* shape :
         {"4000 unknown tags", "a value the pixels need within the old directory",
          "a strip over the old directory", "a strip over the header",
          "a strip where the copy lies"}) {
      names << QString("%1: %2").arg(kind, shape);
    }
  }
  names << "classic II: directory within the header"
        << "BigTIFF II: directory within the header"
        << "PackBits without byte counts, room for its strip"
        << "PackBits without byte counts, room a strip short"
        << "PackBits without byte counts, and a tag of no known type"
        << "classic II: negative resolution";
  return names;
}

// A 64 x 32 gray page in two strips of 16 rows whose directory, values and strips overlap in the
// named way; an unknown name gives empty bytes.
QByteArray CraftedDirectory(const QString& name) {
  if (!CraftedDirectoryNames().contains(name)) return {};
  const bool big = name.startsWith("BigTIFF");
  // Only names containing " MM:" are big-endian.
  const bool little = !name.contains(" MM:");
  const int word = big ? 8 : 4;
  const auto n16 = [&](uint64_t v) { return TiffNumber(v, 2, little); };
  const auto nWord = [&](uint64_t v) { return TiffNumber(v, word, little); };
  // The directory follows the header: at 8 in a classic file, 16 in a BigTIFF.
  const uint64_t directoryAt = big ? 16 : 8;
  const uint64_t entriesAt = directoryAt + (big ? 8 : 2);
  const uint64_t entryBytes = big ? 20 : 12;
  constexpr uint32_t kWidth = 64;
  constexpr uint32_t kHeight = 32;
  constexpr uint32_t kRows = 16;
  constexpr uint32_t kBlock = 256;
  // Levels that differ along each row and down the page.
  QByteArray pixels;
  for (uint32_t y = 0; y < kHeight; ++y) {
    // Level x * 3 + y * 5, wrapping at 256.
    for (uint32_t x = 0; x < kWidth; ++x) pixels += char(x * 3 + y * 5);
  }
  std::vector<TiffEntry> entries = {{256, 3, 1, n16(kWidth)},
                                    {257, 3, 1, n16(kHeight)},
                                    {258, 3, 1, n16(8)},
                                    {259, 3, 1, n16(1)},
                                    {262, 3, 1, n16(1)}};
  // A lambda, since the end moves as entries are added.
  const auto directoryEnd = [&] {
    return entriesAt + entries.size() * entryBytes + uint64_t(word);
  };

  if (name.startsWith("PackBits")) {
    // One strip, in runs of a row of literal bytes, whose size libtiff
    // guesses from the room the directory and its values take in the file:
    // a block of 1000 bytes, counted once for each tag that points at it.
    QByteArray packed;
    for (uint32_t y = 0; y < kHeight; ++y) {
      // Count byte 63 means 64 literal bytes follow, so 32 rows of 65 bytes make a strip of 2080.
      packed += char(kWidth - 1);
      packed += pixels.mid(qsizetype(y * kWidth), kWidth);
    }
    entries[3].value = n16(32773);  // COMPRESSION_PACKBITS
    // StripOffsets, filled in below; no StripByteCounts is written.
    entries.push_back({273, 4, 1, {}});
    entries.push_back({277, 3, 1, n16(1)});
    entries.push_back({278, 3, 1, n16(kHeight)});
    // Two tags of 1000 bytes for the case a strip short, one otherwise.
    const int tags = name.endsWith("a strip short") ? 2 : 1;
    for (int i = 0; i < tags; ++i) entries.push_back({uint16_t(40000 + i), 7, 1000, {}});
    // libtiff cannot count the room of a value of a type it does not know,
    // and gives up on the guess and the page.
    if (name.endsWith("no known type")) entries.back().type = 99;
    // The strip follows the directory, and the block follows the strip.
    const uint64_t stripAt = directoryEnd();
    const uint64_t blockAt = stripAt + uint64_t(packed.size());
    entries[5].value = nWord(stripAt);
    // Entries from index 8 on are the unknown tags; each puts the same 1000 bytes at blockAt, so
    // the file holds the block once.
    for (std::size_t i = 8; i < entries.size(); ++i) {
      entries[i].value = QByteArray(1000, '\x5a');
      entries[i].at = blockAt;
    }
    return TiffOfEntries(big, little, directoryAt, entries, stripAt, packed);
  }

  const uint16_t offsetType = big ? 16 : 4;  // LONG8 in a BigTIFF
  // Two offsets, set at the end once every position is known.
  entries.push_back({273, offsetType, 2, {}});
  entries.push_back({277, 3, 1, n16(1)});
  entries.push_back({278, 3, 1, n16(kRows)});
  // Two strips of 64 * 16 = 1024 bytes each.
  entries.push_back({279, offsetType, 2, nWord(kWidth * kRows) + nWord(kWidth * kRows)});
  const bool negative = name.endsWith("negative resolution");
  if (negative) {
    // SRATIONAL -72 / 1: stored as its 32-bit two's complement and read back as signed.
    entries.push_back(
        {282, 10, 1, TiffNumber(uint32_t(-72), 4, little) + TiffNumber(1, 4, little)});
  }
  const std::size_t firstUnknown = entries.size();
  // 4000 entries take 48,000 bytes of directory in a classic file; the other shapes have 3.
  const int unknown = name.endsWith("4000 unknown tags") ? 4000 : 3;
  for (int i = 0; i < unknown; ++i) {
    entries.push_back({uint16_t(40000 + i), 7, kBlock, QByteArray(kBlock, '\x5a')});
  }
  // After the directory: the strip offsets, the byte counts, the
  // resolution (within its entry in a BigTIFF), the unknown tags' one
  // block, the strips.
  uint64_t at = directoryEnd();
  // The strip offsets get room for two words and each other long value its own size; unknown tags
  // after the first share its block, so only one block of 256 bytes is counted.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TiffEntry& e = entries[i];
    if (e.tag == 273 || e.value.size() > word) {
      e.at = i > firstUnknown ? entries[firstUnknown].at : at;
      if (i <= firstUnknown) at += uint64_t(e.tag == 273 ? 2 * word : e.value.size());
    }
  }
  const uint64_t stripsAt = at;
  // Normally the first strip sits where the strip data begin.
  uint64_t firstStrip = stripsAt;
  if (name.endsWith("a value the pixels need within the old directory")) {
    // The strip offsets lie over the count and value of the first unknown
    // tag's entry.
    entries[5].at = entriesAt + firstUnknown * entryBytes + 4;
  } else if (name.endsWith("a strip over the old directory")) {
    // The first strip's data are the directory's own bytes and what
    // follows it.
    firstStrip = directoryAt;
  } else if (name.endsWith("a strip where the copy lies")) {
    // Past the end of the file, where every handle reads the copy of the
    // directory: there is nothing there to read.
    firstStrip = stripsAt + 2 * kWidth * kRows;
  } else if (name.endsWith("a strip over the header")) {
    // The first strip's data start with the header, and its offset of the
    // first directory.
    firstStrip = 0;
  }
  // The first strip at firstStrip, and the second where it would follow an undisturbed first.
  entries[5].value = nWord(firstStrip) + nWord(stripsAt + kWidth * kRows);
  // TiffOfEntries places values after the directory, so strip offsets moved into an entry
  // overwrite it.
  QByteArray file = TiffOfEntries(big, little, directoryAt, entries, stripsAt, pixels);
  if (name.endsWith("directory within the header")) {
    // The first-directory offset points at its own field, 4 in a classic file and 8 in a BigTIFF,
    // so the directory is read from within the header.
    file.replace(big ? 8 : 4, word, nWord(big ? 8 : 4));
  }
  return file;
}

// Decodes the file from memory through libtiff's RGBA interface into an RGB32 picture, top row
// first, with errors and warnings silenced; empty when libtiff cannot open or read it, or when a
// side is 0 or above 4096.
QImage LibtiffPixels(const QByteArray& file) {
  struct Memory {
    const QByteArray* bytes;
    toff_t pos = 0;
  } memory{&file};
  const auto read = [](thandle_t h, void* buffer, tmsize_t size) -> tmsize_t {
    auto* m = static_cast<Memory*>(h);
    // At or past the end, reads return 0 bytes.
    if (m->pos >= toff_t(m->bytes->size())) return 0;
    const auto n = std::min<tmsize_t>(size, tmsize_t(toff_t(m->bytes->size()) - m->pos));
    std::memcpy(buffer, m->bytes->constData() + m->pos, std::size_t(n));
    m->pos += toff_t(n);
    return n;
  };
  const auto seek = [](thandle_t h, toff_t offset, int whence) -> toff_t {
    auto* m = static_cast<Memory*>(h);
    // No bounds are kept: a seek past the end only makes later reads return 0.
    m->pos = whence == SEEK_SET   ? offset
             : whence == SEEK_CUR ? m->pos + offset
                                  : toff_t(m->bytes->size()) + offset;
    return m->pos;
  };
  const auto size = [](thandle_t h) -> toff_t {
    return toff_t(static_cast<Memory*>(h)->bytes->size());
  };
  // Returning 1 keeps libtiff from also calling its global handlers, so nothing is printed.
  const auto silent = [](TIFF*, void*, const char*, const char*, va_list) { return 1; };
  std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                       TIFFOpenOptionsFree);
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), silent, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), silent, nullptr);
  // Mode rm reads without memory mapping; writing, closing and mapping do nothing.
  std::unique_ptr<TIFF, TiffCloser> tif(TIFFClientOpenExt(
      "", "rm", &memory, read, [](thandle_t, void*, tmsize_t) -> tmsize_t { return 0; }, seek,
      [](thandle_t) { return 0; }, size, [](thandle_t, void**, toff_t*) { return 0; },
      [](thandle_t, void*, toff_t) {}, options.get()));
  if (!tif) return {};
  uint32_t width = 0;
  uint32_t height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  // At most 4096 x 4096 pixels, so the raster stays within 64 MiB.
  if (width == 0 || height == 0 || width > 4096 || height > 4096) return {};
  std::vector<uint32_t> raster(std::size_t(width) * height);
  // Rows come top first; the 1 makes the read stop at the first error.
  if (!TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
    return {};
  }
  QImage out(int(width), int(height), QImage::Format_RGB32);
  for (uint32_t y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = raster[std::size_t(y) * width + x];
      // Alpha is dropped.
      row[x] = qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)));
    }
  }
  return out;
}

}  // namespace layouts
