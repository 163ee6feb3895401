#pragma once
// libtiff reading from a QIODevice, for the TIFF layouts Qt's reader refuses.

#include <QIODevice>
#include <QImage>
#include <QString>

namespace core {

struct TiffDecode {
  QImage image;  // Grayscale8 for gray photometrics, RGB32 otherwise
  QString error;
};

// Decodes the first image of the TIFF at the device's current position
// through libtiff's RGBA interface (which handles CMYK, YCbCr, palettes and
// most bit depths). Pictures over maxBytes at 4 bytes a pixel are refused
// before anything is allocated; errors are reported, never printed.
TiffDecode DecodeTiffRgba(QIODevice& device, qint64 maxBytes);

}  // namespace core
