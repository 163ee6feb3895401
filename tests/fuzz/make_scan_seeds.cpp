// Writes the seed corpus of the scan reader fuzzer into the folder given as
// the only argument: small TIFFs in several layouts and compressions, and
// JPEGs baseline and progressive, gray, colour and CMYK, one with EXIF; and
// odd ones: palette indices that straddle bytes, an orientation out of
// range, a tag libtiff reports as an error, a JPEG of too many scans, tiny
// files that claim huge pages, tiny files of large pages packed as densely
// as their compression goes, and directories, values and data placed where
// only a crafted file puts them.
#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstdio>

#include "core/scanimage.h"
#include "tests/support/scanlayouts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  // What an earlier run of the fuzzer added goes: every run starts from the
  // same seeds.
  if (!dir.removeRecursively() || !dir.mkpath(".")) return 1;
  const QImage gray = layouts::Gradient(true, 24, 16);
  const QImage colour = layouts::Gradient(false, 24, 16);
  bool ok = true;
  // Each seed's file, once: two seeds of one name would leave only the
  // second for the fuzzer.
  QSet<QString> names;
  const auto path = [&](const QString& name) {
    if (names.contains(name)) {
      std::fprintf(stderr, "two seeds would be written to %s\n", qPrintable(name));
      ok = false;
    }
    names.insert(name);
    return dir.filePath(name);
  };

  struct TiffSeed {
    const char* name;
    uint16_t photometric, bits, samples, compression;
    bool planar;
    int tile;
  };
  const TiffSeed tiffs[] = {
      {"gray-lzw.tif", PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_LZW, false, 0},
      {"gray1-g4.tif", PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4, false, 0},
      {"gray16-deflate.tif", PHOTOMETRIC_MINISBLACK, 16, 1, COMPRESSION_ADOBE_DEFLATE, false, 0},
      {"palette4.tif", PHOTOMETRIC_PALETTE, 4, 1, COMPRESSION_PACKBITS, false, 0},
      {"rgb-tiled-planar.tif", PHOTOMETRIC_RGB, 8, 3, COMPRESSION_LZW, true, 16},
      {"cmyk16.tif", PHOTOMETRIC_SEPARATED, 16, 4, COMPRESSION_NONE, false, 0},
      {"ycbcr-jpeg.tif", PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_JPEG, false, 0},
      {"ycbcr-plain.tif", PHOTOMETRIC_YCBCR, 8, 3, COMPRESSION_NONE, false, 0},
      {"palette3.tif", PHOTOMETRIC_PALETTE, 3, 1, COMPRESSION_NONE, false, 0},
      {"palette7-lzw.tif", PHOTOMETRIC_PALETTE, 7, 1, COMPRESSION_LZW, false, 0},
  };
  for (const TiffSeed& t : tiffs) {
    layouts::Tiff layout;
    layout.photometric = t.photometric;
    layout.bits = t.bits;
    layout.samples = t.samples;
    layout.compression = t.compression;
    layout.planar = t.planar;
    layout.tile = t.tile;
    const bool grayTruth =
        t.photometric != PHOTOMETRIC_RGB && t.photometric != PHOTOMETRIC_SEPARATED &&
        !(t.photometric == PHOTOMETRIC_YCBCR && t.compression == COMPRESSION_JPEG);
    ok = layouts::WriteTiff(path(t.name), layout, grayTruth ? gray : colour, nullptr) && ok;
  }
  layouts::Tiff turned;
  turned.orientation = 6;
  turned.mode = "w8";
  ok = layouts::WriteTiff(path("bigtiff-turned.tif"), turned, gray, nullptr) && ok;
  layouts::Tiff unturned;
  unturned.orientation = 9;
  ok = layouts::WriteTiff(path("orientation9.tif"), unturned, gray, nullptr) && ok;
  const auto save = [&](const char* name, const QByteArray& bytes) {
    QFile f(path(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  };
  ok = save("unknown-tag-type.tif", layouts::UnknownTypeTagTiff()) && ok;
  layouts::Jpeg manyScans;
  manyScans.progressive = true;
  manyScans.scans = core::kMaxJpegScans + 1;
  manyScans.quality = 75;
  ok = save("too-many-scans.jpg", layouts::JpegBytes(manyScans, layouts::Gradient(true, 16, 8))) &&
       ok;

  struct JpegSeed {
    const char* name;
    int components;
    bool progressive;
    int orientation;
  };
  const JpegSeed jpegs[] = {{"gray.jpg", 1, false, 0},
                            {"rgb-progressive.jpg", 3, true, 0},
                            {"cmyk.jpg", 4, false, 0},
                            {"rgb-exif.jpg", 3, false, 6}};
  for (const JpegSeed& j : jpegs) {
    layouts::Jpeg layout;
    layout.components = j.components;
    layout.progressive = j.progressive;
    layout.orientation = j.orientation;
    layout.quality = 75;
    ok = layouts::WriteJpeg(path(j.name), layout, j.components == 1 ? gray : colour, nullptr) && ok;
  }
  // Files of a few KB that claim pages far beyond their data, or that their
  // data fill as densely as they can.
  const auto fileName = [](QString name) {
    const bool jpeg = name.endsWith("JPEG");
    name.replace(' ', '-').replace(':', '-');
    return name + (jpeg ? ".jpg" : ".tif");
  };
  for (const QString& name : layouts::OutsizedClaimNames()) {
    ok = save(qPrintable(fileName(name)), layouts::OutsizedClaim(name)) && ok;
  }
  // Smaller than the largest a file of 4 KB can hold, and with the window a
  // Zstandard encoder would choose for them rather than the largest: under
  // the sanitizers each would cost a second, and every input made from them
  // as much. The fuzzer may grow them.
  for (const QString& name : layouts::PackedPageNames()) {
    ok = save(qPrintable(fileName(name)), layouts::PackedPage(name, 320, 17)) && ok;
  }
  // The crafted directories that fit in 4 KB (4000 tags do not).
  for (const QString& name : layouts::CraftedDirectoryNames()) {
    const QByteArray file = layouts::CraftedDirectory(name);
    if (file.size() <= 4096) ok = save(qPrintable(fileName(name)), file) && ok;
  }
  return ok ? 0 : 1;
}
