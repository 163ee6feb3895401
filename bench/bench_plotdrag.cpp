// What a drag on the curve plot costs while the enlarged editor is open,
// as a ratio to one drawing of the main plot (DrawCurve); and that drawing
// as a ratio to plotting 256 single points into a new 256 x 256 picture,
// the least a curve image can cost. Runs on the offscreen platform.
//
// Run: build/bin/bench_plotdrag [repetitions]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "auxwindows/window2.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/picture.h"
#include "ui/spline.h"

namespace {

// Median time of one call, in microseconds, over batches of calls.
double MedianUs(int reps, const std::function<void(int)>& run) {
  const int batch = 20;
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < batch; ++i) run(r * batch + i);
    times.push_back(timer.nsecsElapsed() / 1e3 / batch);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // The bench needs no display.
  std::vector<char*> args(argv, argv + argc);
  char platformFlag[] = "-platform";
  char offscreen[] = "offscreen";
  args.push_back(platformFlag);
  args.push_back(offscreen);
  int qtArgc = int(args.size());
  QApplication app(qtArgc, args.data());
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

  Module1::Create();
  Window1* w = Window1::instance();
  // A curve file of 16 points, as after loading one.
  for (size_t i = 0; i < Module1::od.size(); ++i)
    Module1::od[i] = std::min(255, Module1::id[i] + 10 * int(i % 3));
  const QColor gray = platform::HSV(0, 0, 0.5);

  const double points = MedianUs(reps, [](int) {
    platform::Picture pic(256, 256, 32);
    platform::Graphics& g = pic.graphics();
    g.ForeColor = platform::RGB(255, 100, 100);
    for (int i = 0; i < 256; ++i) g.FillRect(i, 255 - i, 1, 1);
  });
  // The main plot alone: with the editor open, DrawCurve redraws it too.
  const double drawCurve = MedianUs(reps, [&](int) { w->DrawCurve(w->plot()->graphics(), gray); });
  Window2* editor = Window2::instance();

  if (!w->plot_MouseDown(133, 132) || !w->win2prop) {
    std::fprintf(stderr, "no point held, or the editor is not open\n");
    return 1;
  }
  const double drag = MedianUs(reps, [&](int i) { w->plot_MouseDrag(133, 100 + i % 60); });
  w->plot_MouseUp(133, 132);
  editor->close();

  std::printf("median of %d batches\n", reps);
  std::printf("%-40s %10.1f us\n", "256 points into a new picture", points);
  std::printf("%-40s %10.1f us %8.2f x points\n", "DrawCurve", drawCurve, drawCurve / points);
  std::printf("%-40s %10.1f us %8.2f x DrawCurve\n", "drag event, editor open", drag,
              drag / drawCurve);
  return 0;
}
