#include "platform/base/picture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct Clip {
  int x0, y0, x1, y1;  // half-open
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

Clip clipRect(const QImage& img, long long x, long long y, long long w, long long h) {
  Clip c;
  c.x0 = static_cast<int>(std::max<long long>(x, 0));
  c.y0 = static_cast<int>(std::max<long long>(y, 0));
  c.x1 = static_cast<int>(std::min<long long>(x + w, img.width()));
  c.y1 = static_cast<int>(std::min<long long>(y + h, img.height()));
  return c;
}

void fill(QImage* img, long long x, long long y, long long w, long long h, QRgb rgb) {
  if (w <= 0 || h <= 0) return;
  const Clip c = clipRect(*img, x, y, w, h);
  if (c.empty()) return;
  for (int yy = c.y0; yy < c.y1; ++yy) {
    QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(yy));
    std::fill(line + c.x0, line + c.x1, rgb);
  }
}

inline int maskAlpha(QRgb m) {
  // White is transparent, black opaque, gray partly opaque.
  return 255 - std::max({qRed(m), qGreen(m), qBlue(m)});
}

inline QRgb blend(QRgb src, QRgb dst, int a) {
  if (a >= 255) return src | 0xff000000u;
  if (a <= 0) return dst;
  const int b = 255 - a;
  const int r = (qRed(src) * a + qRed(dst) * b + 127) / 255;
  const int g = (qGreen(src) * a + qGreen(dst) * b + 127) / 255;
  const int bl = (qBlue(src) * a + qBlue(dst) * b + 127) / 255;
  return qRgb(r, g, bl);
}

QImage toRgb32(const QImage& in) {
  if (in.format() == QImage::Format_RGB32) return in;
  return in.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QString DefaultFontFamily() {
  static QString family;
  if (family.isEmpty()) {
    const QStringList families = QFontDatabase::families();
    for (const char* want : {"Noto Sans CJK JP", "Noto Sans JP", "Noto Sans CJK"}) {
      if (families.contains(QLatin1String(want))) {
        family = QLatin1String(want);
        break;
      }
    }
    if (family.isEmpty()) family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }
  return family;
}

// ---------------------------------------------------------------- Graphics

Graphics::Graphics(QImage* target) : target_(target) {}

int Graphics::Width() const { return target_->width(); }
int Graphics::Height() const { return target_->height(); }

QFont Graphics::font() const {
  QFont f(TextFont.isEmpty() ? DefaultFontFamily() : TextFont);
  const int px = TextSize > 0 ? static_cast<int>(std::lround(TextSize)) : 12;
  f.setPixelSize(std::max(1, px));
  f.setBold(Bold);
  // Text drawn into pictures keeps the exact drawing colour, as labels of
  // measured values are told apart by colour.
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

void Graphics::FillRect(int x, int y, int w, int h) { fill(target_, x, y, w, h, ForeColor.rgb()); }

void Graphics::DrawRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const int pw = std::clamp(PenWidth, 1, w), ph = std::clamp(PenHeight, 1, h);
  const QRgb c = ForeColor.rgb();
  fill(target_, x, y, w, ph, c);
  fill(target_, x, static_cast<long long>(y) + h - ph, w, ph, c);
  fill(target_, x, y, pw, h, c);
  fill(target_, static_cast<long long>(x) + w - pw, y, pw, h, c);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  const QRgb c = ForeColor.rgb();
  const int pw = std::max(1, PenWidth), ph = std::max(1, PenHeight);
  long long dx = std::llabs(static_cast<long long>(x2) - x1);
  long long dy = -std::llabs(static_cast<long long>(y2) - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  long long err = dx + dy;
  long long x = x1, y = y1;
  // Lines far outside the picture would take long to walk point by point;
  // clip the walk to a generous box around the image.
  const long long limit = 4LL * (target_->width() + target_->height() + 16);
  if (dx > limit || -dy > limit) {
    QPainter p(target_);
    p.setPen(QPen(ForeColor, 1));
    p.drawLine(x1, y1, x2, y2);
    return;
  }
  for (;;) {
    fill(target_, x, y, pw, ph, c);
    if (x == x2 && y == y2) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void Graphics::DrawOval(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  const QRgb c = ForeColor.rgb();
  const double rx = w / 2.0, ry = h / 2.0;
  auto inside = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= w || py >= h) return false;
    const double u = (px + 0.5 - rx) / rx, v = (py + 0.5 - ry) / ry;
    return u * u + v * v <= 1.0;
  };
  // The outline is the set of pixels inside the ellipse that touch a pixel
  // outside it.
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
      if (inside(px, py) && (!inside(px - 1, py) || !inside(px + 1, py) ||
                             !inside(px, py - 1) || !inside(px, py + 1)))
        fill(target_, static_cast<long long>(x) + px, static_cast<long long>(y) + py, 1, 1, c);
}

void Graphics::DrawString(const QString& text, int x, int y) {
  QPainter p(target_);
  p.setFont(font());
  p.setPen(ForeColor);
  p.drawText(QPoint(x, y), text);
}

double Graphics::StringWidth(const QString& text) const {
  return QFontMetricsF(font()).horizontalAdvance(text);
}

int Graphics::TextHeight() const { return QFontMetrics(font()).height(); }
int Graphics::TextAscent() const { return QFontMetrics(font()).ascent(); }

void Graphics::DrawPicture(const Picture& pic, int x, int y) {
  DrawPicture(pic, x, y, pic.Width(), pic.Height(), 0, 0, pic.Width(), pic.Height());
}

void Graphics::DrawPicture(const Picture& pic, int dx, int dy, int dw, int dh, int sx, int sy,
                           int sw, int sh) {
  if (pic.isNull() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const QImage& src = pic.image();
  const Picture* maskPic = pic.mask();
  const QImage* mask = maskPic && !maskPic->isNull() ? &maskPic->image() : nullptr;
  const Clip c = clipRect(*target_, dx, dy, dw, dh);
  if (c.empty()) return;

  // A one-to-one copy of an unmasked picture is a plain row copy.
  if (!mask && dw == sw && dh == sh) {
    for (int y = c.y0; y < c.y1; ++y) {
      const long long syy = static_cast<long long>(sy) + (y - dy);
      if (syy < 0 || syy >= src.height()) continue;
      QRgb* out = reinterpret_cast<QRgb*>(target_->scanLine(y));
      const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(syy)));
      long long sx0 = static_cast<long long>(sx) + (c.x0 - dx);
      int x0 = c.x0, x1 = c.x1;
      if (sx0 < 0) { x0 += static_cast<int>(-sx0); sx0 = 0; }
      const long long avail = src.width() - sx0;
      if (avail <= 0) continue;
      x1 = static_cast<int>(std::min<long long>(x1, x0 + avail));
      if (x1 > x0) std::memcpy(out + x0, in + sx0, sizeof(QRgb) * (x1 - x0));
    }
    return;
  }

  // Shrinking a source that lies wholly inside the picture: smooth scaling
  // keeps a reduced scan faithful to the patches' mean gray.
  const bool shrinking = dw < sw || dh < sh;
  if (shrinking && sx >= 0 && sy >= 0 && sx + static_cast<long long>(sw) <= src.width() &&
      sy + static_cast<long long>(sh) <= src.height()) {
    const QImage part = src.copy(sx, sy, sw, sh).scaled(dw, dh, Qt::IgnoreAspectRatio,
                                                        Qt::SmoothTransformation);
    QImage partMask;
    if (mask)
      partMask = mask->copy(sx, sy, sw, sh).scaled(dw, dh, Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
    for (int y = c.y0; y < c.y1; ++y) {
      QRgb* out = reinterpret_cast<QRgb*>(target_->scanLine(y));
      const QRgb* in = reinterpret_cast<const QRgb*>(part.constScanLine(y - dy));
      const QRgb* m = mask ? reinterpret_cast<const QRgb*>(partMask.constScanLine(y - dy)) : nullptr;
      for (int x = c.x0; x < c.x1; ++x)
        out[x] = m ? blend(in[x - dx], out[x], maskAlpha(m[x - dx])) : (in[x - dx] | 0xff000000u);
    }
    return;
  }

  // Otherwise each destination pixel shows the source pixel it falls on;
  // where that lies outside the picture nothing is drawn. The source column
  // of each destination column is worked out once, not once per row.
  std::vector<int> sourceColumn(static_cast<size_t>(c.x1 - c.x0));
  bool allColumnsInside = true;
  for (int x = c.x0; x < c.x1; ++x) {
    const long long sxx = static_cast<long long>(sx) +
                          (static_cast<long long>(x - dx) * sw) / dw;
    const bool inside = sxx >= 0 && sxx < src.width();
    sourceColumn[static_cast<size_t>(x - c.x0)] = inside ? static_cast<int>(sxx) : -1;
    allColumnsInside = allColumnsInside && inside;
  }
  long long lastRow = -1;
  for (int y = c.y0; y < c.y1; ++y) {
    const long long syy = static_cast<long long>(sy) +
                          (static_cast<long long>(y - dy) * sh) / dh;
    if (syy < 0 || syy >= src.height()) continue;
    QRgb* out = reinterpret_cast<QRgb*>(target_->scanLine(y));
    // Enlarging without a mask: a row from the same source row as the row
    // above is a copy of it.
    if (!mask && allColumnsInside && syy == lastRow && &src != target_) {
      const QRgb* above = reinterpret_cast<const QRgb*>(target_->constScanLine(y - 1));
      std::memcpy(out + c.x0, above + c.x0, sizeof(QRgb) * static_cast<size_t>(c.x1 - c.x0));
      continue;
    }
    lastRow = syy;
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(syy)));
    const QRgb* m = mask ? reinterpret_cast<const QRgb*>(mask->constScanLine(static_cast<int>(syy)))
                         : nullptr;
    for (int x = c.x0; x < c.x1; ++x) {
      const int sxx = sourceColumn[static_cast<size_t>(x - c.x0)];
      if (sxx < 0) continue;
      out[x] = m ? blend(in[sxx], out[x], maskAlpha(m[sxx])) : (in[sxx] | 0xff000000u);
    }
  }
}

QColor Graphics::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return QColor(0, 0, 0);
  return QColor(target_->pixel(x, y));
}

// ----------------------------------------------------------------- Picture

Picture::Picture(int width, int height, int depth) : depth_(depth) {
  if (width > 0 && height > 0) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    if (!image_.isNull()) image_.fill(0xffffffffu);
  }
  graphics_ = std::make_unique<Graphics>(&image_);
}

Picture::Picture(const QImage& image) : image_(toRgb32(image)), depth_(32) {
  graphics_ = std::make_unique<Graphics>(&image_);
}

Picture* Picture::Mask(bool create) {
  if (!mask_ && create) {
    mask_ = std::make_unique<Picture>(Width(), Height());
    if (!mask_->isNull()) mask_->image().fill(0xff000000u);
  }
  return mask_.get();
}

QImage Picture::composited() const {
  QImage out = image_.convertToFormat(QImage::Format_ARGB32);
  if (!mask_ || mask_->isNull()) return out;
  const QImage& m = mask_->image();
  for (int y = 0; y < out.height() && y < m.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const QRgb* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
    for (int x = 0; x < out.width() && x < m.width(); ++x)
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), maskAlpha(ml[x]));
  }
  return out;
}

}  // namespace platform
