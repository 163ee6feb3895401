#include "mainwindow/scanshade.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scanshade {

namespace {

// Per channel the shaded value is (shade * a + d * (255 - a) + 127) / 255,
// a = 255 - mask gray: the rounding of a masked picture drawn over another.
// x / 255 is computed as (x + (x >> 8) + 1) >> 8, which is exact for every
// x that occurs here (all below 65536).
constexpr uint32_t kOpacity = 255 - kMaskGray;
constexpr uint32_t kKeep = 255 - kOpacity;
constexpr uint32_t kOffset = kShade * kOpacity + 127;

void ShadeRow(const QRgb* in, QRgb* out, int n) {
  int x = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel in a 16-bit lane.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi16(static_cast<short>(kKeep));
  const __m128i offset = _mm_set1_epi16(static_cast<short>(kOffset));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xff000000u));
  auto shade = [&](__m128i v) {
    v = _mm_add_epi16(_mm_mullo_epi16(v, keep), offset);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), one), 8);
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i lo = shade(_mm_unpacklo_epi8(p, zero));
    const __m128i hi = shade(_mm_unpackhi_epi8(p, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  for (; x < n; ++x) out[x] = Shaded(in[x]);
}

// out made ready for the scan's pixels, keeping its buffer when it can.
void Prepare(const QImage& scan, QImage* out) {
  if (out->size() != scan.size() || out->format() != QImage::Format_RGB32)
    *out = QImage(scan.size(), QImage::Format_RGB32);
}

QImage Rgb32(const QImage& scan) {
  return scan.format() == QImage::Format_RGB32 ? scan : scan.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QRgb Shaded(QRgb p) {
  // Red and blue side by side in the two halves of one word, then green.
  auto divide = [](uint32_t v) {
    return ((v + ((v >> 8) & 0x00ff00ffu) + 0x00010001u) >> 8) & 0x00ff00ffu;
  };
  constexpr uint32_t kPair = kOffset | (kOffset << 16);
  const uint32_t rb = divide((p & 0x00ff00ffu) * kKeep + kPair);
  const uint32_t g = divide(((p >> 8) & 0xffu) * kKeep + kPair);
  return 0xff000000u | rb | ((g & 0xffu) << 8);
}

void CopyScan(const QImage& scan, QImage* out) {
  const QImage in = Rgb32(scan);
  Prepare(in, out);
  if (out->isNull()) return;
  const size_t bytes = sizeof(QRgb) * static_cast<size_t>(in.width());
  for (int y = 0; y < in.height(); ++y) std::memcpy(out->scanLine(y), in.constScanLine(y), bytes);
}

QImage ShadedScan(const QImage& scan) {
  const QImage in = Rgb32(scan);
  QImage out(in.size(), QImage::Format_RGB32);
  if (out.isNull()) return out;
  for (int y = 0; y < in.height(); ++y)
    ShadeRow(reinterpret_cast<const QRgb*>(in.constScanLine(y)),
             reinterpret_cast<QRgb*>(out.scanLine(y)), in.width());
  return out;
}

void Punch(const QImage& shaded, const QImage& scan, const std::vector<QRect>& holes, QImage* out) {
  CopyScan(shaded, out);
  if (out->isNull()) return;
  // A fully transparent part of the shade leaves the scan as it is.
  const QImage in = Rgb32(scan);
  const QRect all = in.rect().intersected(out->rect());
  for (const QRect& hole : holes) {
    const QRect r = hole.intersected(all);
    if (r.isEmpty()) continue;
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(reinterpret_cast<QRgb*>(out->scanLine(y)) + r.left(),
                  reinterpret_cast<const QRgb*>(in.constScanLine(y)) + r.left(),
                  sizeof(QRgb) * static_cast<size_t>(r.width()));
  }
}

}  // namespace scanshade
