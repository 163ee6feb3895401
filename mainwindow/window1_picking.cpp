// Picking reference points and moving measuring points with mouse and keys.

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "ui/bundle.h"

namespace {

// A press this close to a measuring point picks it: squared distance in
// pixels, a distance under 8.
constexpr int32_t kPickRadiusSquared = 64;

// Notes the key of every key press. Installed after the window's own key
// filter, so it runs first and the window's KeyDown handler can ask which
// key it is answering.
class KeyWatcher : public QObject {
 public:
  using QObject::QObject;
  int key = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) key = static_cast<QKeyEvent*>(e)->key();
    return false;
  }
};

bool IsNudgeOrCycleKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
  }
}

}  // namespace

void Window1::watchKeys() {
  if (keyWatcher_) return;
  keyWatcher_ = new KeyWatcher(this);
  installEventFilter(keyWatcher_);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(keyWatcher_);
}

bool Window1::Canvas1_MouseDown(int x, int y) {
  if (page() != Page::Measuring) return true;

  // Measuring page: the first click picks a point, the second drops it.
  if (mDragging < 0) {
    mDragging = -1;
    const int n = static_cast<int>(std::min(dsx.size(), dsy.size()));
    for (int i = 0; i < n; ++i) {
      const int64_t dx = int64_t{x} - dsx[i];
      const int64_t dy = int64_t{y} - dsy[i];
      if (dx * dx + dy * dy < kPickRadiusSquared) {
        mDragging = i;
        DrawScreen();
      }
    }
  } else if (mDragging < static_cast<int32_t>(std::min(dsx.size(), dsy.size()))) {
    dsx[mDragging] = x;
    dsy[mDragging] = y;
    mDragging = -1;
    DrawScreen();
    DrawLargeView(x, y);
  } else {
    mDragging = -1;
  }
  return false;
}

void Window1::Canvas1_MouseDrag(int x, int y) {
  const Page shown = page();
  if (shown == Page::ReferencePoints || shown == Page::Results) DrawLargeView(x, y);
}

void Window1::Canvas1_MouseUp(int x, int y) {
  const Page shown = page();
  if (shown == Page::Measuring) return;
  if (shown == Page::ReferencePoints) {
    // The point goes where the button is released.
    const int k = PopupMenu1()->currentIndex();
    if (k >= 0 && k < static_cast<int>(std::min(basex.size(), basey.size()))) {
      basex[k] = x;
      basey[k] = y;
    }
  }
  DrawScreen();
  DrawLargeView(x, y);
}

void Window1::Canvas1_MouseMove(int x, int y) { DrawLargeView(x, y); }

void Window1::Canvas1_MouseEnter() {
  if (page() != Page::ReferencePoints) return;
  if (std::shared_ptr<QCursor> cross = Bundle::cross2()) {
    Canvas1()->setMouseCursorShape(*cross);
  } else {
    Canvas1()->setMouseCursorShape(QCursor(Qt::CrossCursor));
  }
}

void Window1::Canvas1_MouseExit() {
  Canvas1()->setMouseCursorShape(platform::Cursors::StandardPointer());
}

void Window1::Canvas1_Paint(platform::Graphics& g) {
  if (offpic) g.DrawPicture(*offpic, 0, 0);
}

// Keys on the reference-point page nudge the current reference point (all
// arrows held act, Shift for steps of 10) and Tab cycles which point is
// current. Arrows and Tab are taken here, so that they neither change the
// point-number popup nor move the keyboard focus.
bool Window1::Event_KeyDown(const QString&) {
  int key = 0;
  if (keyWatcher_) std::swap(key, static_cast<KeyWatcher*>(keyWatcher_)->key);
  if (page() != Page::ReferencePoints) return false;

  using platform::Keyboard;
  const int k = PopupMenu1()->currentIndex();
  if (k < 0 || k > 2 || basex.size() < 3 || basey.size() < 3) return false;

  if (basex[k] > 0 && basey[k] > 0) {
    const int32_t step = Keyboard::ShiftKey() ? 10 : 1;
    if (Keyboard::AsyncKeyDown(Keyboard::Up)) basey[k] -= step;
    if (Keyboard::AsyncKeyDown(Keyboard::Down)) basey[k] += step;
    if (Keyboard::AsyncKeyDown(Keyboard::Left)) basex[k] -= step;
    if (Keyboard::AsyncKeyDown(Keyboard::Right)) basex[k] += step;
  }
  if (Keyboard::AsyncKeyDown(Keyboard::Tab)) {
    if (Keyboard::AsyncShiftKey()) {
      PopupMenu1()->setCurrentIndex(k == 0 ? 2 : k - 1);
    } else {
      PopupMenu1()->setCurrentIndex(k == 2 ? 0 : k + 1);
    }
  }
  DrawScreen();
  DrawLargeView(basex[k], basey[k]);
  return IsNudgeOrCycleKey(key);
}
