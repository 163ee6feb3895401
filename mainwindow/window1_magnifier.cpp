// The magnifier of the scan and the measured swatch grays.

#include <algorithm>

#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"
#include "platform/desktop.h"

namespace {

const int kSize = 200;  // the magnifier, in pixels
const int kSpan = 100;  // the scan area it shows, in scan pixels

platform::PicturePtr NewBuf() {
  return std::make_shared<platform::Picture>(kSize, kSize, platform::Screen::Depth());
}

}  // namespace

void Window1::Canvas2_Open() {
  Buf = NewBuf();
  platform::Graphics& g = Buf->graphics();
  g.ForeColor = platform::RGB(0, 0, 0);
  // Every mark is drawn with this pen from now on.
  g.PenWidth = 3;
  g.PenHeight = 3;
}

platform::Canvas* Window1::magnifierCanvas() const {
  switch (page()) {
    case Page::ReferencePoints: return Canvas3();
    case Page::Measuring: return Canvas2();
    case Page::Results: return Canvas4();
    default: return nullptr;
  }
}

void Window1::DrawLargeView(int32_t x, int32_t y) {
  const int s = sampleSize();
  const Page shown = page();
  if (!Buf) Buf = NewBuf();
  platform::Graphics& g = Buf->graphics();

  // Black stays wherever the area reaches beyond the scan.
  g.ForeColor = platform::RGB(0, 0, 0);
  g.FillRect(0, 0, kSize, kSize);

  // While a measuring point is being moved, the bare scan shows the patch
  // without the squares and labels in the way.
  const platform::PicturePtr& source =
      (mDragging >= 0 && shown == Page::Measuring) ? gspic : offpic;
  if (source)
    g.DrawPicture(*source, 0, 0, kSize, kSize, x - kSpan / 2, y - kSpan / 2, kSpan, kSpan);

  const int c = kSize / 2;  // where (x, y) shows
  if (shown == Page::ReferencePoints) {
    g.DrawLine(c, c - 20, c, c + 20);
    g.DrawLine(c - 20, c, c + 20, c);
  } else if (shown == Page::Measuring) {
    g.DrawRect(c - s, c - s, 2 * s + g.PenWidth, 2 * s + g.PenHeight);
    if (mDragging >= 0) {
      g.ForeColor = platform::RGB(0, 0, 255);
      g.DrawString(platform::Str(mDragging) + "%", 10, 20);
    }
  }

  platform::Canvas* canvas = magnifierCanvas();
  if (!canvas) return;  // the curve page has no magnifier
  platform::Graphics& cg = canvas->graphics();
  cg.DrawPicture(*Buf, 0, 0);
  cg.ForeColor = platform::RGB(0, 0, 0);
  cg.PenWidth = 1;
  cg.PenHeight = 1;
  cg.DrawRect(0, 0, kSize - 1, kSize - 1);
}

void Window1::PaintGrayrect() {
  for (int i = 0; i < 16 && i < static_cast<int>(pp.size()); ++i) {
    const int step = pp[i];
    if (step < 0 || step >= static_cast<int>(ds.size())) continue;
    // Values beyond 0..100 (from the end stretch) show as white or black.
    const double v = std::clamp((100 - static_cast<double>(ds[step])) / 100, 0.0, 1.0);
    gs(i)->setFillColor(platform::HSV(0, 0, v));
  }
}
