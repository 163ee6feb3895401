#pragma once
// Pictures and their drawing surfaces, with the semantics the drawing code is
// written against:
//  - a Picture is an opaque 32-bit image (new pictures are white) that may
//    carry a mask: a second picture of the same size in which white is
//    transparent, black opaque and gray partly opaque;
//  - a Graphics draws into one image and keeps its settings (colour, pen,
//    text size) between uses, like the surface of a picture does;
//  - DrawRect outlines inside the given rectangle, DrawLine includes both
//    ends, the pen is PenWidth x PenHeight pixels hanging right and down from
//    the point it is drawn at, DrawString's y is the baseline, drawing outside
//    the image is cut off, and nothing is antialiased.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <memory>

namespace platform {

class Picture;

class Graphics {
 public:
  // Draws into *target, which must outlive the Graphics.
  explicit Graphics(QImage* target);

  QColor ForeColor = QColor(0, 0, 0);
  int PenWidth = 1;
  int PenHeight = 1;
  // Text size in pixels; 0 means the default size (12).
  double TextSize = 0;
  // Font family; empty means the program's default sans-serif family.
  QString TextFont;
  bool Bold = false;

  int Width() const;
  int Height() const;

  void FillRect(int x, int y, int w, int h);
  void DrawRect(int x, int y, int w, int h);
  void DrawLine(int x1, int y1, int x2, int y2);
  // Outline of the ellipse inscribed in the rectangle, pen 1 x 1.
  void DrawOval(int x, int y, int w, int h);
  void DrawString(const QString& text, int x, int y);
  double StringWidth(const QString& text) const;
  int TextHeight() const;  // ascent + descent (+ leading) of the current font
  int TextAscent() const;

  // The whole picture at (x, y), unscaled, through its mask if it has one.
  void DrawPicture(const Picture& pic, int x, int y);
  // The source rectangle scaled into the destination rectangle, through the
  // mask. Source parts outside the picture draw nothing.
  void DrawPicture(const Picture& pic, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                   int sh);

  // Colour of a pixel; pixels outside give black. Read by the tests.
  QColor Pixel(int x, int y) const;

  QImage* target() const { return target_; }
  QFont font() const;

 private:
  QImage* target_;
};

class Picture {
 public:
  // A new white picture. Depth is recorded for the caller; storage is always
  // 32-bit RGB.
  Picture(int width, int height, int depth = 32);
  // Wraps an existing image (converted to 32-bit RGB).
  explicit Picture(const QImage& image);

  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  int Depth() const { return depth_; }
  bool isNull() const { return image_.isNull(); }

  // The picture's own drawing surface; its settings persist.
  Graphics& graphics() { return *graphics_; }

  // The mask picture, or nullptr when there is none. With create set, a
  // missing mask is made (all black: fully opaque).
  Picture* Mask(bool create = true);
  const Picture* mask() const { return mask_.get(); }

  const QImage& image() const { return image_; }
  QImage& image() { return image_; }
  // The picture as ARGB with the mask applied as alpha (255 - mask value).
  QImage composited() const;

 private:
  QImage image_;
  int depth_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Picture> mask_;
};

using PicturePtr = std::shared_ptr<Picture>;

// The default sans-serif family of the program's texts (a Japanese font).
QString DefaultFontFamily();

}  // namespace platform
