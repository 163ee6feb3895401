// Opening and fitting a 600 dpi A4 chart scan (4960 x 7016) through the main
// window, with the fit to a 1440 x 878 screen, for a gray LZW TIFF, an RGB
// LZW TIFF and a noisy RGB JPEG at quality 90: the time as a ratio to
// ImageMagick decoding and resizing the same file (and, for the JPEG, to
// djpeg decoding it at 1/8 scale), and the program's extra peak memory for
// the page, against the page's size decoded at 32 bits. A 16000 x 16000
// 16-bit RGB Deflate TIFF is opened for its peak memory alone.
//
// Each open runs in a child process of its own, so that peaks do not mix.
// Run: build/bin/bench_scanopen [repetitions [folder]]; the pages are kept in
// the folder when one is given, to time other tools on them.
#include <tiffio.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/filetypes.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace {

constexpr int kWidth = 4960;
constexpr int kHeight = 7016;

// A chart-like page: a grid of gray patches with scanner noise.
uint8_t Level(int x, int y, int channel) {
  const int patch = (x / 400) + 13 * (y / 500);
  uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(channel) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return uint8_t(std::clamp(int(patch * 255 / 180) + int(h % 9) - 4, 0, 255));
}

bool WriteTiff(const QString& path, bool rgb) {
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!t) return false;
  const int samples = rgb ? 3 : 1;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  std::vector<uint8_t> row(std::size_t(kWidth) * samples);
  bool ok = true;
  for (int y = 0; y < kHeight && ok; ++y) {
    for (int x = 0; x < kWidth; ++x)
      for (int s = 0; s < samples; ++s) row[std::size_t(x) * samples + s] = Level(x, y, s);
    ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
  }
  TIFFClose(t);
  return ok;
}

// 16-bit RGB that Deflate packs into little: a smooth ramp.
bool WriteHugeTiff(const QString& path, int side) {
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!t) return false;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(side));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(side));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(t, TIFFTAG_ZIPQUALITY, 9);
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
  std::vector<uint16_t> row(std::size_t(side) * 3);
  bool ok = true;
  for (int y = 0; y < side && ok; ++y) {
    std::fill(row.begin(), row.end(), uint16_t((y / 64) * 257));
    ok = TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
  }
  TIFFClose(t);
  return ok;
}

bool WriteJpeg(const QString& path) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kWidth; ++x) line[x] = qRgb(Level(x, y, 0), Level(x, y, 1), Level(x, y, 2));
  }
  QImageWriter writer(path, "jpeg");
  writer.setQuality(90);
  return writer.write(img);
}

long StatusKb(const char* field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
  }
  return -1;
}

// The child: opens the file reps times through the main window's open
// command, printing the median milliseconds and the extra peak memory of
// the first open.
int OpenChild(int argc, char** argv, const QString& path, int reps) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Module1::Create();
  FileTypes1::Create();
  platform::Dialogs::setScripted(true);
  platform::Screen::setAvailableSizeOverride(QSize(1440, 878));
  Window1* w = Window1::instance();
  w->show();
  app.processEvents();

  // Resets the peak to what is in use now.
  QFile clear("/proc/self/clear_refs");
  if (clear.open(QIODevice::WriteOnly)) {
    clear.write("5");
    clear.close();
  }
  const long before = StatusKb("VmRSS:");
  std::vector<double> times;
  long extra = -1;
  for (int i = 0; i < reps; ++i) {
    platform::Dialogs::clearRecord();
    platform::Dialogs::answerNext(path);
    QElapsedTimer timer;
    timer.start();
    w->OpenTifFile();
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (i == 0) extra = StatusKb("VmHWM:") - before;
    if (!platform::Dialogs::messages().isEmpty() || !w->gspic) return 1;
  }
  std::sort(times.begin(), times.end());
  // Read back by the parent, so written with a point whatever the locale.
  std::printf("%s %ld %d %d\n", QByteArray::number(times[times.size() / 2], 'f', 1).constData(),
              extra, w->gspic->Width(), w->gspic->Height());
  return 0;
}

struct Opened {
  double ms = -1;
  long extraKb = -1;
  QString size;
};

Opened OpenInChild(const QString& self, const QString& path, int reps) {
  QProcess child;
  child.start(self, {"--open", path, QString::number(reps)});
  child.waitForFinished(-1);
  const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
  Opened out;
  if (child.exitCode() != 0 || f.size() != 4) return out;
  out.ms = f[0].toDouble();
  out.extraKb = f[1].toLong();
  out.size = QString("%1 x %2").arg(QString(f[2]), QString(f[3]));
  return out;
}

double MedianMs(int reps, const std::function<bool()>& run) {
  std::vector<double> times;
  for (int i = 0; i < reps; ++i) {
    QElapsedTimer timer;
    timer.start();
    if (!run()) return -1;
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(program, args);
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--open") {
    return OpenChild(argc, argv, QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3])));
  }
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int reps = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;
  const QString self = app.applicationFilePath();

  QTemporaryDir temporary;
  const QDir dir(args.size() > 2 ? args[2] : temporary.path());
  const QString grayTiff = dir.filePath("page-gray.tif");
  const QString rgbTiff = dir.filePath("page-rgb.tif");
  const QString rgbJpeg = dir.filePath("page-rgb.jpg");
  const QString hugeTiff = dir.filePath("huge-16bit.tif");
  if (!WriteTiff(grayTiff, false) || !WriteTiff(rgbTiff, true) || !WriteJpeg(rgbJpeg) ||
      !WriteHugeTiff(hugeTiff, 16000)) {
    std::fprintf(stderr, "could not write the pages\n");
    return 1;
  }
  const QString convert = QStandardPaths::findExecutable("convert");
  const QString djpeg = QStandardPaths::findExecutable("djpeg");

  std::printf("%d x %d page, fitted to a 1440 x 878 screen, median of %d runs\n", kWidth, kHeight,
              reps);
  std::printf("%-9s %9s %9s %7s %9s %7s %11s %9s\n", "file", "open (ms)", "IM (ms)", "ratio",
              "1/8 (ms)", "ratio", "extra (MB)", "of page");
  const double page32 = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
  for (const QString& path : {grayTiff, rgbTiff, rgbJpeg}) {
    const Opened opened = OpenInChild(self, path, reps);
    if (opened.ms < 0) {
      std::fprintf(stderr, "%s did not open\n", qPrintable(path));
      return 1;
    }
    const double im = convert.isEmpty() ? -1 : MedianMs(reps, [&] {
      return Run(convert, {path, "-resize", "599x848", "pgm:-"});
    });
    const bool jpeg = path.endsWith(".jpg");
    const double scaled = jpeg && !djpeg.isEmpty()
                              ? MedianMs(reps,
                                         [&] {
                                           return Run(djpeg, {"-scale", "1/8", path});
                                         })
                              : -1;
    const char* name = path == grayTiff ? "gray TIFF" : path == rgbTiff ? "RGB TIFF" : "RGB JPEG";
    const double extraMb = double(opened.extraKb) / 1024.0;
    // A baseline that was not measured (no such tool, or not a JPEG) is shown as "-".
    const auto figure = [](double v, const char* format) {
      char text[32] = "-";
      if (v > 0) std::snprintf(text, sizeof text, format, v);
      return std::string(text);
    };
    std::printf(
        "%-9s %9.1f %9s %7s %9s %7s %11.1f %9.3f\n", name, opened.ms, figure(im, "%.1f").c_str(),
        figure(im > 0 ? opened.ms / im : 0, "%.2f").c_str(), figure(scaled, "%.1f").c_str(),
        figure(scaled > 0 ? opened.ms / scaled : 0, "%.2f").c_str(), extraMb, extraMb / page32);
  }
  const Opened huge = OpenInChild(self, hugeTiff, 1);
  if (huge.ms < 0) {
    std::fprintf(stderr, "the 16000 x 16000 page did not open\n");
    return 1;
  }
  std::printf(
      "16000 x 16000 16-bit RGB Deflate TIFF (%lld KB): opened in %.0f ms as %s, extra "
      "peak memory %.1f MB\n",
      QFile(hugeTiff).size() / 1024, huge.ms, qPrintable(huge.size), double(huge.extraKb) / 1024.0);
  return 0;
}
