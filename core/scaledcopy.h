#pragma once
// Building a scan's picture from its rows as a reader produces them, at full
// size or area-averaged into a smaller size, so that a page that is shrunk is
// never held whole; and turning the result as the file's orientation asks.

#include <QImage>
#include <cstdint>
#include <vector>

namespace core {

// How a reader hands over its rows: one byte a pixel, or one QRgb a pixel
// (the alpha byte is ignored).
enum class RowFormat { Gray8, Rgb32 };

class PictureRows {
 public:
  // Rows of sourceWidth pixels come in from the top, sourceHeight of them.
  // The picture is width x height, no larger than the source: at the
  // source's size it is Grayscale8 for gray rows and RGB32 otherwise, and a
  // smaller picture (of depth 32, RGB32) holds the exact area average of
  // what each of its pixels covers.
  PictureRows(int sourceWidth, int sourceHeight, RowFormat format, int width, int height);
  // Builds only rows [firstRow, endRow) of a picture made by NewPicture for
  // the same sizes, from the source rows firstSourceRow() .. endSourceRow()
  // - 1; several such parts may fill one picture at once, each in a thread
  // of its own.
  PictureRows(int sourceWidth, int sourceHeight, RowFormat format, QImage* picture, int firstRow,
              int endRow);
  // The picture the rows are built into, not shared with any other QImage;
  // null when the sizes do not suit.
  static QImage NewPicture(int sourceWidth, int sourceHeight, RowFormat format, int width,
                           int height);
  PictureRows(const PictureRows&) = delete;
  PictureRows& operator=(const PictureRows&) = delete;

  // Null when the picture could not be made (no memory, or a size the
  // averaging cannot give).
  bool isNull() const { return !picture_ || picture_->isNull(); }
  int firstSourceRow() const { return firstSource_; }
  int endSourceRow() const { return endSource_; }
  // Where the next source row goes: sourceWidth bytes or QRgbs.
  uchar* row();
  void rowDone();
  bool complete() const { return next_ == endSource_; }
  // The picture, once every row is in (for the whole picture only).
  QImage take();

 private:
  void start(int firstRow, int endRow);
  void emitRow();

  int sourceWidth_, sourceHeight_;
  int channels_;  // bytes a source pixel
  bool shrink_;
  QImage owned_;
  QImage* picture_ = nullptr;
  uchar* bits_ = nullptr;
  qsizetype stride_ = 0;
  int endRow_ = 0;
  int firstSource_ = 0;
  int endSource_ = 0;
  int next_ = 0;    // the source row row() hands out
  int target_ = 0;  // the output row the accumulator collects
  double rowStep_ = 1;
  std::vector<uchar> line_;  // the incoming row when shrinking
  std::vector<float> acc_;   // weighted sum of the rows of output row target_
  // For each output column: its first source column, how many it covers,
  // and (one after another) their weights times the normalisation.
  std::vector<int> firsts_;
  std::vector<int> counts_;
  std::vector<float> weights_;
};

// Where to share out the building of a picture `height` rows high from
// sourceHeight rows stored in bands of bandRows rows (strips, or rows of
// tiles: each decodes only from its first row) among at most `parts` parts
// that each decode bands of their own: the first output row of each part,
// then `height`. Every part's source rows begin in a band that no other
// part begins in, so no band is decoded from its start twice; an output row
// that covers a boundary between bands is the earlier part's, which reads
// no more of the later band than that row covers. There are never more
// parts than bands.
std::vector<int> SplitAtBands(int sourceHeight, int height, int bandRows, int parts);

// The whole of source scaled into a new width x height picture of depth 32
// (RGB32): area-averaged when it shrinks. Null when the size is below one
// pixel or the source is null.
QImage ScaledCopy(const QImage& source, int width, int height);

// The picture as shown for a TIFF or EXIF orientation (1 .. 8: 1 as stored,
// 5 to 8 exchange width and height). Other values leave it as it is.
QImage Oriented(const QImage& stored, int orientation);
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace core
