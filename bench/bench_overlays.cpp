// The drawing that follows the pointer: the dimmed overlay with highlights
// (on every move over a curve plot) and the magnifier (on every move over the
// scan), on a screen-sized scan with all 101 points laid out, on the results
// page. Each is given as a ratio to one plain copy of a picture of the scan's
// size, measured in the same run. The dimmed scan is kept while the scan
// stays the same; the first dimmed drawing on a new scan is given too.
//
// Run: build/bin/bench_overlays [repetitions]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/layout.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/dialogs.h"

namespace {

constexpr int kWidth = 1030;
constexpr int kHeight = 848;

double MedianUs(int reps, const std::function<void()>& run) {
  std::vector<double> times;
  run();  // warm caches (fonts, glyphs)
  for (int i = 0; i < reps; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    times.push_back(timer.nsecsElapsed() / 1e3);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A chart-like scan: gray patches in 11 columns and 10 rows, and noise.
platform::PicturePtr ChartScan() {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const int patch = (x * 11 / kWidth) + 11 * (y * 10 / kHeight);
      const int v = std::clamp(255 - patch * 255 / 110 + int((x * 7 + y * 13) % 5) - 2, 0, 255);
      line[x] = qRgb(v, v, v);
    }
  }
  return std::make_shared<platform::Picture>(img);
}

}  // namespace

int main(int argc, char** argv) {
  // Runs without a display.
  std::vector<char*> args(argv, argv + argc);
  char platformArg[] = "-platform";
  char offscreen[] = "offscreen";
  args.push_back(platformArg);
  args.push_back(offscreen);
  int qtArgc = static_cast<int>(args.size());
  QApplication app(qtArgc, args.data());
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

  Module1::Create();
  platform::Dialogs::setScripted(true);
  Window1* w = Window1::instance();
  w->gspic = ChartScan();
  w->Canvas1()->resize(kWidth, kHeight);

  const core::MeasuringLayout layout =
      core::LayOutMeasuringPoints({300, 300, 750}, {120, 720, 120}, kWidth, kHeight);
  if (!layout.laidOut() || layout.tenout) {
    std::fprintf(stderr, "the points did not lay out\n");
    return 1;
  }
  for (int i = 0; i < 101; ++i) {
    w->dsx[i] = layout.dsx[i];
    w->dsy[i] = layout.dsy[i];
    w->ds[i] = static_cast<float>(i) + 0.3f * static_cast<float>(i % 7) - 0.9f;
  }
  w->mDragging = -1;
  w->sokuteimenu()->setCurrentIndex(6);  // 15x15: the largest holes
  w->PagePanel1()->setValue(2);

  platform::Picture copy(kWidth, kHeight);
  const double copyUs = MedianUs(reps, [&] { copy.graphics().DrawPicture(*w->gspic, 0, 0); });
  int hl = 0;
  const double screen1Us = MedianUs(reps, [&] { w->DrawScreen1(hl++ % 101); });
  // Two equal scans in turn: each drawing meets a scan it has not dimmed.
  const platform::PicturePtr scans[2] = {w->gspic, ChartScan()};
  int turn = 0;
  const double freshUs = MedianUs(reps, [&] {
    w->gspic = scans[++turn % 2];
    w->DrawScreen1(50);
  });
  w->gspic = scans[0];
  const double screenUs = MedianUs(reps, [&] { w->DrawScreen(); });
  int step = 0;
  const double largeUs = MedianUs(reps, [&] {
    ++step;
    w->DrawLargeView(100 + step % 800, 80 + step % 700);
  });

  std::printf("%d x %d scan, 101 points, results page, median of %d runs\n", kWidth, kHeight, reps);
  std::printf("%-32s %10s %8s\n", "", "time (us)", "ratio");
  std::printf("%-32s %10.0f %8.2f\n", "plain copy of the scan", copyUs, 1.0);
  std::printf("%-32s %10.0f %8.2f\n", "DrawScreen1 (dimmed)", screen1Us, screen1Us / copyUs);
  std::printf("%-32s %10.0f %8.2f\n", "DrawScreen1, on a new scan", freshUs, freshUs / copyUs);
  std::printf("%-32s %10.0f %8.2f\n", "DrawScreen", screenUs, screenUs / copyUs);
  std::printf("%-32s %10.0f %8.2f\n", "DrawLargeView", largeUs, largeUs / copyUs);
  return 0;
}
