#include "platform/base/picture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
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

// ------------------------------------------------------------- text cache
// The overlays draw and measure some two hundred short texts on every
// pointer movement; shaping each text anew costs far more than drawing it.
// Text is drawn without antialiasing, so a text's pixels are a fixed set
// that moves with the drawing position: each text is drawn once into a
// stamp and then stamped in the drawing colour. Texts whose stamp would not
// be exact (gray pixels, or pixels reaching the stamp's edge) are drawn
// directly every time.

struct Span {
  int row, x0, x1;  // half-open, relative to the drawing position
};

struct TextEntry {
  double advance = 0;
  bool stampMade = false;
  bool stampExact = false;
  std::vector<Span> spans;
};

struct FontEntry {
  QFont font;
  std::unique_ptr<QFontMetricsF> metrics;
  int height = 0;
  int ascent = 0;
  QHash<QString, TextEntry> texts;
};

// Bound on the texts kept per font; beyond it the font's texts start over.
constexpr int kMaxTextsPerFont = 4096;

int PixelSize(double textSize) {
  return std::max(1, textSize > 0 ? static_cast<int>(std::lround(textSize)) : 12);
}

// The cached font of a drawing surface's current settings. The last one
// used is checked first: surfaces draw many texts in one font.
FontEntry& FontFor(const Graphics& g) {
  // Kept to the end of the run and never destroyed: fonts must not be
  // released after the application object is gone.
  static auto* fonts = new QHash<QString, FontEntry*>;
  static FontEntry* last = nullptr;
  static QString lastFamily;
  static int lastSize = 0;
  static bool lastBold = false;

  const QString family = g.TextFont.isEmpty() ? DefaultFontFamily() : g.TextFont;
  const int size = PixelSize(g.TextSize);
  if (last && size == lastSize && g.Bold == lastBold && family == lastFamily) return *last;

  const QString key = family + QLatin1Char('\n') + QString::number(size) +
                      (g.Bold ? QLatin1String("b") : QLatin1String(""));
  auto it = fonts->find(key);
  FontEntry* e = it != fonts->end() ? *it : nullptr;
  if (!e) {
    e = new FontEntry;
    e->font = g.font();
    e->metrics = std::make_unique<QFontMetricsF>(e->font);
    const QFontMetrics m(e->font);
    e->height = m.height();
    e->ascent = m.ascent();
    fonts->insert(key, e);
  }
  last = e;
  lastFamily = family;
  lastSize = size;
  lastBold = g.Bold;
  return *e;
}

TextEntry& TextFor(FontEntry& f, const QString& text) {
  auto it = f.texts.find(text);
  if (it != f.texts.end()) return *it;
  if (f.texts.size() >= kMaxTextsPerFont) f.texts.clear();
  TextEntry e;
  e.advance = f.metrics->horizontalAdvance(text);
  return *f.texts.insert(text, e);
}

void MakeStamp(const FontEntry& f, const QString& text, TextEntry& e) {
  e.stampMade = true;
  e.stampExact = false;
  e.spans.clear();
  const int pad = std::max(8, f.font.pixelSize());
  const double wide = std::ceil(e.advance) + 2.0 * pad;
  const int h = f.height + 2 * pad;
  if (wide > 8192 || h > 2048) return;
  const int w = static_cast<int>(wide);
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(0xff000000u);
  {
    QPainter p(&img);
    p.setFont(f.font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QPoint(pad, pad + f.ascent), text);
  }
  const int ox = pad, oy = pad + f.ascent;
  for (int y = 0; y < h; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    int x = 0;
    while (x < w) {
      const QRgb c = line[x] & 0xffffffu;
      if (c == 0) {
        ++x;
        continue;
      }
      if (c != 0xffffffu) return;  // a partly covered pixel
      if (y == 0 || y == h - 1 || x == 0) return;
      const int start = x;
      while (x < w && (line[x] & 0xffffffu) == 0xffffffu) ++x;
      if (x == w) return;
      if (x < w && (line[x] & 0xffffffu) != 0) return;
      e.spans.push_back({y - oy, start - ox, x - ox});
    }
  }
  e.stampExact = true;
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
  f.setPixelSize(PixelSize(TextSize));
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
  // Straight lines (the grid, the crosshairs) cover one rectangle: the pen
  // swept from one end to the other.
  if (x1 == x2 || y1 == y2) {
    const long long left = std::min(x1, x2), top = std::min(y1, y2);
    fill(target_, left, top, std::llabs(static_cast<long long>(x2) - x1) + pw,
         std::llabs(static_cast<long long>(y2) - y1) + ph, c);
    return;
  }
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
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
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
      if (inside(px, py) && (!inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) ||
                             !inside(px, py + 1)))
        fill(target_, static_cast<long long>(x) + px, static_cast<long long>(y) + py, 1, 1, c);
}

void Graphics::DrawString(const QString& text, int x, int y) {
  if (text.isEmpty() || target_->isNull()) return;
  const QImage::Format format = target_->format();
  const bool stampable = ForeColor.alpha() == 255 &&
                         (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                          format == QImage::Format_ARGB32_Premultiplied);
  FontEntry& fe = FontFor(*this);
  if (stampable) {
    TextEntry& e = TextFor(fe, text);
    if (!e.stampMade) MakeStamp(fe, text, e);
    if (e.stampExact) {
      const QRgb c = ForeColor.rgb();
      const long long w = target_->width(), h = target_->height();
      uchar* bits = target_->bits();
      const qsizetype stride = target_->bytesPerLine();
      for (const Span& s : e.spans) {
        const long long yy = static_cast<long long>(y) + s.row;
        if (yy < 0 || yy >= h) continue;
        const long long x0 = std::max<long long>(0, static_cast<long long>(x) + s.x0);
        const long long x1 = std::min<long long>(w, static_cast<long long>(x) + s.x1);
        if (x0 >= x1) continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits + yy * stride);
        std::fill(line + x0, line + x1, c);
      }
      return;
    }
  }
  QPainter p(target_);
  p.setFont(fe.font);
  p.setPen(ForeColor);
  p.drawText(QPoint(x, y), text);
}

double Graphics::StringWidth(const QString& text) const {
  return TextFor(FontFor(*this), text).advance;
}

int Graphics::TextHeight() const { return FontFor(*this).height; }
int Graphics::TextAscent() const { return FontFor(*this).ascent; }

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
      if (sx0 < 0) {
        x0 += static_cast<int>(-sx0);
        sx0 = 0;
      }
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
    const QImage part =
        src.copy(sx, sy, sw, sh).scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage partMask;
    if (mask)
      partMask = mask->copy(sx, sy, sw, sh)
                     .scaled(dw, dh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = c.y0; y < c.y1; ++y) {
      QRgb* out = reinterpret_cast<QRgb*>(target_->scanLine(y));
      const QRgb* in = reinterpret_cast<const QRgb*>(part.constScanLine(y - dy));
      const QRgb* m =
          mask ? reinterpret_cast<const QRgb*>(partMask.constScanLine(y - dy)) : nullptr;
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
    const long long sxx = static_cast<long long>(sx) + (static_cast<long long>(x - dx) * sw) / dw;
    const bool inside = sxx >= 0 && sxx < src.width();
    sourceColumn[static_cast<size_t>(x - c.x0)] = inside ? static_cast<int>(sxx) : -1;
    allColumnsInside = allColumnsInside && inside;
  }
  long long lastRow = -1;
  for (int y = c.y0; y < c.y1; ++y) {
    const long long syy = static_cast<long long>(sy) + (static_cast<long long>(y - dy) * sh) / dh;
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
    const QRgb* m =
        mask ? reinterpret_cast<const QRgb*>(mask->constScanLine(static_cast<int>(syy))) : nullptr;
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
