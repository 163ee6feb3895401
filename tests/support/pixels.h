#pragma once
// Reading drawn pixels in tests: exact colours, counts and extents.

#include <QImage>
#include <QRect>

namespace testsupport {

inline constexpr QRgb kWhite = 0xffffffu;
inline constexpr QRgb kBlack = 0x000000u;
inline constexpr QRgb kRed = 0xff0000u;
inline constexpr QRgb kGreen = 0x00ff00u;
inline constexpr QRgb kBlue = 0x0000ffu;

// The pixel's colour without its alpha.
inline QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffffu; }

// The pixels of a colour inside a rectangle (the part inside the image).
inline int Count(const QImage& img, QRgb c, const QRect& r) {
  int n = 0;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += At(img, x, y) == c;
  return n;
}

// The smallest rectangle holding every pixel of a colour inside r.
inline QRect Bounds(const QImage& img, QRgb c, const QRect& r) {
  QRect b;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x)
      if (At(img, x, y) == c) b |= QRect(x, y, 1, 1);
  return b;
}

}  // namespace testsupport
