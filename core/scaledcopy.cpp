// The shrunken copy of a scan that does not fit the screen.
//
// Each output pixel is the exact area average of the source pixels it covers
// (a box filter with fractional edges), which is also what the measurement
// wants of a shrunken patch. Rows are taken one at a time: each is weighted
// into an accumulator of one source row's width, and an output row is made
// as soon as the source rows it covers are in, so no more than one row of
// the page is held.
#include "core/scaledcopy.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace core {

namespace {

// Where output pixel j of `to` lies over a source of `from` pixels, step =
// from / to apart; the last one ends at the source's edge exactly.
struct Extent {
  double begin;
  double end;
};
Extent Covered(int j, int to, int from, double step) {
  return {j * step, j + 1 == to ? from : (j + 1) * step};
}

// How far apart, in source rows, the output rows begin, and the first source
// row that output row `row` covers: where a part of the picture starts
// reading, worked out alike by the part and by the split into parts.
double RowStep(int sourceHeight, int height) { return static_cast<double>(sourceHeight) / height; }
int FirstSourceRow(int row, double step) { return static_cast<int>(std::floor(row * step)); }

// The fraction of source pixel s that the extent covers.
float Overlap(int s, const Extent& e) {
  return static_cast<float>(std::min<double>(s + 1, e.end) - std::max<double>(s, e.begin));
}

}  // namespace

QImage PictureRows::NewPicture(int sourceWidth, int sourceHeight, RowFormat format, int width,
                               int height) {
  if (sourceWidth < 1 || sourceHeight < 1 || width < 1 || height < 1 || width > sourceWidth ||
      height > sourceHeight) {
    return QImage();
  }
  const bool shrink = width != sourceWidth || height != sourceHeight;
  return QImage(
      width, height,
      format == RowFormat::Gray8 && !shrink ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
}

PictureRows::PictureRows(int sourceWidth, int sourceHeight, RowFormat format, int width, int height)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      channels_(format == RowFormat::Gray8 ? 1 : 4),
      shrink_(width != sourceWidth || height != sourceHeight) {
  owned_ = NewPicture(sourceWidth, sourceHeight, format, width, height);
  picture_ = &owned_;
  if (!owned_.isNull()) start(0, height);
}

PictureRows::PictureRows(int sourceWidth, int sourceHeight, RowFormat format, QImage* picture,
                         int firstRow, int endRow)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      channels_(format == RowFormat::Gray8 ? 1 : 4),
      shrink_(picture->width() != sourceWidth || picture->height() != sourceHeight),
      picture_(picture) {
  if (!picture->isNull() && firstRow >= 0 && firstRow < endRow && endRow <= picture->height()) {
    start(firstRow, endRow);
  }
}

void PictureRows::start(int firstRow, int endRow) {
  // Several parts write one picture at once, each its own rows: they must
  // not go through QImage's non-const access, which counts every detach.
  bits_ = const_cast<uchar*>(picture_->constBits());
  stride_ = picture_->bytesPerLine();
  endRow_ = endRow;
  target_ = firstRow;
  if (!shrink_) {
    firstSource_ = firstRow;
    endSource_ = endRow;
    next_ = firstRow;
    return;
  }
  const int height = picture_->height();
  rowStep_ = RowStep(sourceHeight_, height);
  firstSource_ = FirstSourceRow(firstRow, rowStep_);
  endSource_ = endRow == height
                   ? sourceHeight_
                   : std::min(sourceHeight_, static_cast<int>(std::ceil(endRow * rowStep_)));
  next_ = firstSource_;
  const std::size_t rowBytes = std::size_t(sourceWidth_) * std::size_t(channels_);
  line_.assign(rowBytes, 0);
  acc_.assign(rowBytes, 0.0f);
  const int width = picture_->width();
  const double norm =
      static_cast<double>(width) * height / (static_cast<double>(sourceWidth_) * sourceHeight_);
  const double columnStep = static_cast<double>(sourceWidth_) / width;
  for (int j = 0; j < width; ++j) {
    const Extent e = Covered(j, width, sourceWidth_, columnStep);
    const int first = static_cast<int>(std::floor(e.begin));
    const int last = std::min(sourceWidth_ - 1, static_cast<int>(std::ceil(e.end)) - 1);
    firsts_.push_back(first);
    counts_.push_back(last - first + 1);
    for (int x = first; x <= last; ++x) {
      weights_.push_back(static_cast<float>(Overlap(x, e) * norm));
    }
  }
}

uchar* PictureRows::row() {
  if (!shrink_) return bits_ + next_ * stride_;
  return line_.data();
}

void PictureRows::rowDone() {
  if (next_ >= endSource_) return;
  const int y = next_++;
  if (!shrink_) return;
  // The output rows this source row overlaps: at most two, since each output
  // row covers at least one source row.
  const int height = picture_->height();
  const std::size_t n = acc_.size();
  const uchar* in = line_.data();
  float* acc = acc_.data();
  while (target_ < endRow_) {
    const Extent e = Covered(target_, height, sourceHeight_, rowStep_);
    const float w = Overlap(y, e);
    if (w >= 1.0f) {
      for (std::size_t i = 0; i < n; ++i) acc[i] += in[i];
    } else if (w > 0.0f) {
      for (std::size_t i = 0; i < n; ++i) acc[i] += w * in[i];
    }
    if (e.end > y + 1) break;
    emitRow();
    ++target_;
  }
}

void PictureRows::emitRow() {
  auto* out = reinterpret_cast<QRgb*>(bits_ + target_ * stride_);
  const float* acc = acc_.data();
  const float* weights = weights_.data();
  // The weights carry the normalisation; sums are never negative, so adding
  // a half and truncating rounds them.
  const auto level = [](float sum) { return std::min(static_cast<int>(sum + 0.5f), 255); };
  // Where a QRgb's colour bytes lie in memory.
  constexpr bool kLittle = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
  constexpr int kRed = kLittle ? 2 : 1;
  constexpr int kGreen = kLittle ? 1 : 2;
  constexpr int kBlue = kLittle ? 0 : 3;
  const std::size_t width = firsts_.size();
  for (std::size_t i = 0; i < width; ++i) {
    const int count = counts_[i];
    if (channels_ == 1) {
      const float* p = acc + firsts_[i];
      float sum = 0;
      for (int k = 0; k < count; ++k) sum += weights[k] * p[k];
      const int v = level(sum);
      out[i] = qRgb(v, v, v);
    } else {
      const float* p = acc + 4 * firsts_[i];
      float red = 0;
      float green = 0;
      float blue = 0;
      for (int k = 0; k < count; ++k, p += 4) {
        red += weights[k] * p[kRed];
        green += weights[k] * p[kGreen];
        blue += weights[k] * p[kBlue];
      }
      out[i] = qRgb(level(red), level(green), level(blue));
    }
    weights += count;
  }
  std::fill(acc_.begin(), acc_.end(), 0.0f);
}

QImage PictureRows::take() {
  if (!complete() || picture_ != &owned_) return QImage();
  return std::move(owned_);
}

std::vector<int> SplitAtBands(int sourceHeight, int height, int bandRows, int parts) {
  std::vector<int> firsts{0};
  if (sourceHeight >= 1 && height >= 1 && height <= sourceHeight && bandRows >= 1) {
    const qint64 bands = (qint64{sourceHeight} + bandRows - 1) / bandRows;
    const qint64 count = std::min<qint64>(parts, bands);
    const double step = RowStep(sourceHeight, height);
    const auto firstSource = [&](int row) { return FirstSourceRow(row, step); };
    for (qint64 k = 1; k < count; ++k) {
      const qint64 bandStart = bands * k / count * bandRows;
      // The first output row whose source rows begin at or after the band.
      int row = static_cast<int>(std::min<double>(std::ceil(bandStart / step), height));
      while (row > 0 && firstSource(row - 1) >= bandStart) --row;
      while (row < height && firstSource(row) < bandStart) ++row;
      if (row > firsts.back() && row < height) firsts.push_back(row);
    }
  }
  firsts.push_back(height);
  return firsts;
}

QImage ScaledCopy(const QImage& source, int width, int height) {
  if (source.isNull() || width < 1 || height < 1) return QImage();
  if (width > source.width() || height > source.height()) {
    return source.convertToFormat(QImage::Format_RGB32)
        .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  const bool gray = source.format() == QImage::Format_Grayscale8;
  const QImage rows = gray ? source : source.convertToFormat(QImage::Format_RGB32);
  if (rows.isNull()) return QImage();
  PictureRows picture(rows.width(), rows.height(), gray ? RowFormat::Gray8 : RowFormat::Rgb32,
                      width, height);
  if (picture.isNull()) return QImage();
  const std::size_t rowBytes = std::size_t(rows.width()) * (gray ? 1 : 4);
  for (int y = 0; y < rows.height(); ++y) {
    std::memcpy(picture.row(), rows.constScanLine(y), rowBytes);
    picture.rowDone();
  }
  QImage out = picture.take();
  // The same size: the rows were copied as they are.
  if (!out.isNull() && out.format() != QImage::Format_RGB32) {
    out = out.convertToFormat(QImage::Format_RGB32);
  }
  return out;
}

QImage Oriented(const QImage& stored, int orientation) {
  if (stored.isNull() || orientation < 2 || orientation > 8) return stored;
  // Qt turns by quarter turns and mirrors exactly, in the picture's own
  // format: 5 and 7 are a quarter turn clockwise mirrored across or down.
  const QImage turned = SwapsSides(orientation)
                            ? stored.transformed(QTransform().rotate(orientation == 8 ? 270 : 90))
                            : stored;
  switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return turned.mirrored(true, false);
    case 7: return turned.mirrored(false, true);
    default:  // 6 and 8
      return turned;
  }
}

}  // namespace core
