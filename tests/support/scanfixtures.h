#pragma once
// Chart-scan files made by the tests themselves: TIFFs written with libtiff
// and JPEGs written with Qt, all showing four vertical bands of known
// colours, so a reader's output can be checked pixel by pixel.

#include <QImage>
#include <QString>
#include <cstdint>

namespace fixtures {

// Cmyk16 is a layout Qt's own TIFF reader refuses.
enum class Kind { Gray8, Gray16, Rgb, Cmyk, Cmyk16 };

// The colour of band b (0..3) of a fixture of this kind, as it should look
// once read (the CMYK inks converted the way libtiff does).
QRgb BandColour(Kind kind, int band);
// The band column x of a picture of width w belongs to.
inline int BandOf(int x, int w) { return x * 4 / w; }

// Writes a width x height TIFF of the kind with the libtiff compression
// (COMPRESSION_NONE, COMPRESSION_LZW, ...). False when libtiff refuses.
bool WriteTiff(const QString& path, Kind kind, uint16_t compression, int width, int height);

// A TIFF whose header declares width x height 8-bit RGB pixels but whose
// only strip holds 16 bytes: a file cut short, or an absurd size made
// without writing it.
bool WriteHugeTiffHeader(const QString& path, uint32_t width, uint32_t height);

// The bands as a Grayscale8 (Gray8) or RGB32 (Rgb) picture.
QImage BandImage(Kind kind, int width, int height);

// A JPEG of BandImage, baseline or progressive, at quality 100.
bool WriteJpeg(const QString& path, Kind kind, int width, int height, bool progressive);

}  // namespace fixtures
