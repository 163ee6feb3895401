// Opening and fitting a 600 dpi A4 chart scan (5000 x 7000) the way the
// program does it, as a ratio to Qt decoding the same file alone, for a gray
// TIFF and the same page as JPEG; and the peak memory of opening and fitting
// the page in RGB (measured in a child process of its own).
//
// Run: build/bin/bench_scanopen [repetitions]
#include <tiffio.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/fit.h"
#include "core/scaledcopy.h"
#include "core/scanimage.h"

namespace {

constexpr int kWidth = 5000;
constexpr int kHeight = 7000;

// A chart-like page: a grid of gray patches with a little scanner noise.
uint8_t Level(int x, int y) {
  const int patch = (x / 400) + 13 * (y / 500);
  const uint32_t noise = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u);
  return uint8_t(std::clamp(int(patch * 255 / 180) + int(noise % 7) - 3, 0, 255));
}

bool WriteTiff(const QString& path, bool rgb) {
  TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
  if (!t) return false;
  const int samples = rgb ? 3 : 1;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  std::vector<uint8_t> row(std::size_t(kWidth) * samples);
  bool ok = true;
  for (int y = 0; y < kHeight && ok; ++y) {
    for (int x = 0; x < kWidth; ++x)
      for (int s = 0; s < samples; ++s) row[std::size_t(x) * samples + s] = Level(x, y);
    ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
  }
  TIFFClose(t);
  return ok;
}

bool WriteJpeg(const QString& path) {
  QImage img(kWidth, kHeight, QImage::Format_Grayscale8);
  for (int y = 0; y < kHeight; ++y) {
    uchar* line = img.scanLine(y);
    for (int x = 0; x < kWidth; ++x) line[x] = Level(x, y);
  }
  QImageWriter writer(path, "jpeg");
  writer.setQuality(90);
  return writer.write(img);
}

// What the program does with a dialog's file: open, fit, shrink.
QImage OpenAndFit(const QString& path) {
  core::ScanLoad scan = core::LoadScanFile(path);
  if (scan.image.isNull()) return {};
  const core::ScreenFit fit =
      core::FitToScreen(scan.image.width(), scan.image.height(), 1440, 878, 280, 638);
  if (!fit.shrink || fit.resizeFailed) return scan.image;
  return core::ScaledCopy(scan.image, fit.newWidth, fit.newHeight);
}

QImage DecodeOnly(const QString& path) {
  QImageReader reader(path);
  reader.setAllocationLimit(core::kMaxDecodedMegabytes);
  return reader.read();
}

double MedianMs(int reps, const std::function<bool()>& run) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    QElapsedTimer timer;
    timer.start();
    if (!run()) return -1;
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

long PeakKb() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

int RgbMemoryChild(const QString& path) {
  const long before = PeakKb();
  const QImage fitted = OpenAndFit(path);
  const long after = PeakKb();
  std::printf("%ld %ld %d %d\n", before, after, fitted.width(), fitted.height());
  return fitted.isNull() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == "--rgb-memory") return RgbMemoryChild(args[2]);
  const int reps = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;

  QTemporaryDir dir;
  const QString grayTiff = dir.filePath("page-gray.tif");
  const QString rgbTiff = dir.filePath("page-rgb.tif");
  const QString grayJpeg = dir.filePath("page-gray.jpg");
  if (!WriteTiff(grayTiff, false) || !WriteTiff(rgbTiff, true) || !WriteJpeg(grayJpeg)) {
    std::fprintf(stderr, "could not write the pages\n");
    return 1;
  }

  std::printf("5000 x 7000 page, fitted to a 1440 x 878 screen, median of %d runs\n", reps);
  std::printf("%-10s %12s %14s %8s\n", "file", "decode (ms)", "open+fit (ms)", "ratio");
  for (const QString& path : {grayTiff, grayJpeg}) {
    const double decode = MedianMs(reps, [&] { return !DecodeOnly(path).isNull(); });
    const double open = MedianMs(reps, [&] { return !OpenAndFit(path).isNull(); });
    std::printf("%-10s %12.1f %14.1f %8.2f\n", path.endsWith(".tif") ? "gray TIFF" : "gray JPEG",
                decode, open, open / decode);
  }

  QProcess child;
  child.start(app.applicationFilePath(), {"--rgb-memory", rgbTiff});
  child.waitForFinished(-1);
  const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
  if (child.exitCode() != 0 || f.size() != 4) {
    std::fprintf(stderr, "the RGB page did not open\n");
    return 1;
  }
  std::printf("RGB TIFF: peak memory %ld MB (%ld MB before opening), fitted to %s x %s\n",
              f[1].toLong() / 1024, f[0].toLong() / 1024, f[2].constData(), f[3].constData());
  return 0;
}
