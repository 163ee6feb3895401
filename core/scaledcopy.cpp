// The shrunken copy of a scan that does not fit the screen.
//
// Gray scans, the usual kind, are averaged here straight from their 8-bit
// rows: Qt would first widen a 600 dpi page to 32 bits, which costs more
// than decoding it. Each output pixel is the exact area average of the
// source pixels it covers (a box filter with fractional edges), which is
// also what the measurement wants of a shrunken patch.
#include <QThread>
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "core/scanimage.h"

namespace core {

namespace {

// The source pixels one output pixel covers, with the covered fraction of
// each.
struct Span {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Span> Spans(int from, int to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int j = 0; j < to; ++j) {
    const double begin = j * step;
    const double end = (j + 1) * step;
    const int first = static_cast<int>(std::floor(begin));
    const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
    Span& span = spans[static_cast<std::size_t>(j)];
    span.first = first;
    for (int s = first; s <= last; ++s) {
      span.weights.push_back(
          static_cast<float>(std::min<double>(s + 1, end) - std::max<double>(s, begin)));
    }
  }
  return spans;
}

void AverageRows(const QImage& source, QImage& target, const std::vector<Span>& columns,
                 const std::vector<Span>& rows, float norm, int firstRow, int endRow) {
  std::vector<float> sums(static_cast<std::size_t>(source.width()));
  float* acc = sums.data();
  const int width = source.width();
  for (int j = firstRow; j < endRow; ++j) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    const Span& rowSpan = rows[static_cast<std::size_t>(j)];
    for (std::size_t k = 0; k < rowSpan.weights.size(); ++k) {
      const uchar* line = source.constScanLine(rowSpan.first + static_cast<int>(k));
      const float w = rowSpan.weights[k];
      for (int x = 0; x < width; ++x) acc[x] += w * line[x];
    }
    auto* out = reinterpret_cast<QRgb*>(target.scanLine(j));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Span& colSpan = columns[i];
      float sum = 0;
      for (std::size_t k = 0; k < colSpan.weights.size(); ++k) {
        sum += colSpan.weights[k] * acc[colSpan.first + static_cast<int>(k)];
      }
      const int v = std::clamp(static_cast<int>(std::lround(sum * norm)), 0, 255);
      out[i] = qRgb(v, v, v);
    }
  }
}

QImage ShrinkGray(const QImage& source, int width, int height) {
  QImage target(width, height, QImage::Format_RGB32);
  if (target.isNull()) return target;
  const std::vector<Span> columns = Spans(source.width(), width);
  const std::vector<Span> rows = Spans(source.height(), height);
  const float norm = static_cast<float>(static_cast<double>(width) * height /
                                        (static_cast<double>(source.width()) * source.height()));

  // Output rows are independent; a large page is shared out among the cores.
  const qint64 pixels = qint64{source.width()} * source.height();
  const int workers = pixels < (1 << 22) ? 1
                                         : std::clamp(QThread::idealThreadCount(), 1,
                                                      std::min(8, std::max(1, height / 16)));
  if (workers == 1) {
    AverageRows(source, target, columns, rows, norm, 0, height);
    return target;
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < workers; ++t) {
    threads.emplace_back(AverageRows, std::cref(source), std::ref(target), std::cref(columns),
                         std::cref(rows), norm, height * t / workers, height * (t + 1) / workers);
  }
  for (std::thread& t : threads) t.join();
  return target;
}

}  // namespace

QImage ScaledCopy(const QImage& source, int width, int height) {
  if (source.isNull() || width < 1 || height < 1) return QImage();
  if (source.format() == QImage::Format_Grayscale8 && width <= source.width() &&
      height <= source.height()) {
    return ShrinkGray(source, width, height);
  }
  return source.convertToFormat(QImage::Format_RGB32)
      .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace core
