// The enlarged plot: drawing the curve image at twice the size, dragging
// points on it, its readout, and the one-step undo. A canvas position
// (x, y) stands for input level x \ 2 - 5 and output level 260 - y \ 2.

#include <QCheckBox>
#include <QLabel>

#include "auxwindows/window2.h"
#include "core/module1.h"
#include "ui/curveimage.h"
#include "ui/plotedit.h"
#include "ui/spline.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"
#include "platform/desktop.h"

namespace {

int32_t InputAt(int x) { return platform::IntDiv(x, 2) - 5; }
int32_t OutputAt(int y) { return 260 - platform::IntDiv(y, 2); }

bool IsPoint(int32_t k) {
  return k >= 0 && size_t(k) < Module1::id2.size() && size_t(k) < Module1::od2.size();
}

}  // namespace

void Window2::DrawCurve(platform::Graphics& g, const QColor& c) {
  p1 = curveimage::NewImage([this](platform::Graphics& pg) { DrawGrid(pg); },
                            curvedisp2()->isChecked(), curvedisp1()->isChecked(), c,
                            curveimage::CircleCorner::Shifted);
  g.DrawPicture(*p1, 10, 10, 512, 512, 0, 0, p1->Width(), p1->Height());
  Lplot()->update();
}

void Window2::DrawGrid(platform::Graphics& g) { curveimage::DrawGrid(g); }

void Window2::Lplot_Paint(platform::Graphics& g) {
  if (!p1) return;
  g.DrawPicture(*p1, 10, 10, 512, 512, 0, 0, p1->Width(), p1->Height());
}

bool Window2::Lplot_MouseDown(int x, int) {
  mDragging = plotedit::HitPoint(InputAt(x), Module1::id2);
  if (!IsPoint(mDragging)) {
    mDragging = -1;
    return false;
  }
  const int32_t k = mDragging;
  tpy = Module1::od2[k];
  // The pointer goes onto the point, so the drag starts from its level.
  const QPoint at =
      Lplot()->mapToGlobal(QPoint(2 * Module1::id2[k] + 10, 2 * (255 - Module1::od2[k]) + 10));
  platform::Pointer::MoveMouse(at.x(), at.y());
  Lplot()->setMouseCursorShape(platform::Cursors::ArrowNorthSouth());
  return true;
}

void Window2::Lplot_MouseDrag(int, int y) {
  const int32_t k = mDragging;
  if (!IsPoint(k)) return;
  const int32_t a = plotedit::Pct(Module1::id2[k]);
  const int32_t c = plotedit::Pct(OutputAt(y));
  const auto b =
      Window1::instance()->loaded ? plotedit::OriginalPointPct(k, Module1::od) : std::nullopt;
  StaticText1()->setText(plotedit::Readout(a, b, c));

  Module1::od2[k] = plotedit::ClampLevel(OutputAt(y));
  // Only this plot follows; the main plot is redrawn when the editor closes.
  DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5));
}

void Window2::Lplot_MouseUp(int, int) {
  const int32_t k = mDragging;
  // A press and release that changed nothing leaves nothing to undo, also
  // not an earlier drag.
  if (IsPoint(k)) iochanged = Module1::od2[k] == tpy ? -1 : k;
  mDragging = -1;
  Lplot()->setMouseCursorShape(platform::Cursors::StandardPointer());
}

void Window2::Lplot_MouseMove(int x, int y) {
  Window1* main = Window1::instance();
  const int32_t a = plotedit::Pct(InputAt(x));
  const int32_t c = plotedit::Pct(OutputAt(y));
  int32_t h = 0;
  QString readout = plotedit::Readout(a, std::nullopt, c);
  if (!readout.isEmpty()) {
    if (main->loaded) {
      h = plotedit::Pct(spline::interpolate(InputAt(x), Module1::id, Module1::od, Module1::z));
      readout = plotedit::Readout(a, h, c);
    } else {
      h = a;
    }
  }
  StaticText1()->setText(readout);
  if (main->PagePanel1()->Value() >= 2) main->DrawScreen1(h);
}

void Window2::Lplot_MouseEnter() {}

void Window2::Lplot_MouseExit() {
  Lplot()->setMouseCursorShape(platform::Cursors::StandardPointer());
  // The scan keeps a highlight made from here.
  StaticText1()->setText(QString());
}

void Window2::curvedisp1_Action() { DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5)); }

void Window2::curvedisp2_Action() { DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5)); }

bool Window2::Event_KeyDown(const QString&) {
  // Ctrl counts when it is down now or was down for the key being handled.
  const bool command = platform::Keyboard::AsyncCommandKey() || commandAtKey_;
  if (command && platform::Keyboard::AsyncKeyDown(platform::Keyboard::Z) && IsPoint(iochanged)) {
    Module1::od2[iochanged] = tpy;
    iochanged = -1;
    DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5));
  }
  // The key goes on to whatever else handles it.
  return false;
}
