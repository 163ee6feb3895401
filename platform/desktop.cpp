#include "platform/desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <array>

namespace platform {

// ------------------------------------------------------------------ Screen

namespace {
QSize& screenOverride() {
  static QSize s;
  return s;
}
}  // namespace

QSize Screen::AvailableSize() { return AvailableGeometry().size(); }

QRect Screen::AvailableGeometry(const QWidget* on) {
  QRect area(QPoint(0, 0), QSize(1024, 768));
  QScreen* s = on ? on->screen() : QGuiApplication::primaryScreen();
  if (s) area = s->availableGeometry();
  if (screenOverride().isValid()) area.setSize(screenOverride());
  return area;
}

int Screen::Depth() { return 32; }

void Screen::setAvailableSizeOverride(const QSize& size) { screenOverride() = size; }

// ------------------------------------------------------------- WindowFrame

namespace {
QSize& aroundOverride() {
  static QSize s;
  return s;
}
}  // namespace

QSize WindowFrame::Around(const QWidget* content) {
  if (aroundOverride().isValid()) return aroundOverride();
  // The frame geometry carries the window manager's frame once the window
  // is shown (before that it is the window itself); the menu bar and any
  // other widget of the window lie between the window and its content.
  const QSize around = content->window()->frameGeometry().size() - content->size();
  return around.expandedTo(QSize(0, 0));
}

QSize WindowFrame::AvailableForContent(const QWidget* content) {
  return Screen::AvailableSize() - Around(content);
}

void WindowFrame::KeepOnScreen(QWidget* window) {
  // A hidden window is placed by the window manager when it is shown.
  if (!window->isVisible()) return;
  const QRect area = Screen::AvailableGeometry(window);
  const QRect frame = window->frameGeometry();
  QPoint at = frame.topLeft();
  at.setX(qMax(area.left(), qMin(at.x(), area.left() + area.width() - frame.width())));
  at.setY(qMax(area.top(), qMin(at.y(), area.top() + area.height() - frame.height())));
  if (at != frame.topLeft()) window->move(at);
}

bool WindowFrame::Framed(const QWidget* window) {
  return window->frameGeometry() != window->geometry();
}

namespace {

// Waits on a window for its frame and then runs its task, once.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget* window, std::function<void()> then)
      : QObject(window), window_(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // The window manager's framing moves the window, or at least activates
    // it; only a shown window has a frame to ask for.
    if (watched == window_ && (e->type() == QEvent::Move || e->type() == QEvent::WindowActivate) &&
        window_->isVisible() && WindowFrame::Framed(window_)) {
      window_->removeEventFilter(this);
      const std::function<void()> then = std::move(then_);
      deleteLater();
      then();
    }
    return false;
  }

 private:
  QWidget* window_;
  std::function<void()> then_;
};

}  // namespace

void WindowFrame::WhenFramed(QWidget* window, std::function<void()> then) {
  new FrameWatch(window, std::move(then));
}

void WindowFrame::setAroundOverride(const QSize& size) { aroundOverride() = size; }

// ---------------------------------------------------------------- Keyboard

namespace {

struct KeyState {
  std::array<bool, Keyboard::KeyCount> held{};
  bool shiftAtEvent = false;
  bool scripted = false;
  bool scriptedShift = false;
  bool scriptedCommand = false;
};

KeyState& keys() {
  static KeyState k;
  return k;
}

int keyIndex(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Up: return Keyboard::Up;
    case Qt::Key_Down: return Keyboard::Down;
    case Qt::Key_Left: return Keyboard::Left;
    case Qt::Key_Right: return Keyboard::Right;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return Keyboard::Tab;
    case Qt::Key_Z: return Keyboard::Z;
    default: return -1;
  }
}

// Qt delivers key events, not key state, so the state is kept from the
// events the application sees.
class KeyTracker : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      auto* ke = static_cast<QKeyEvent*>(e);
      const int i = keyIndex(ke->key());
      if (e->type() == QEvent::KeyPress) {
        if (i >= 0) keys().held[i] = true;
        keys().shiftAtEvent = ke->modifiers() & Qt::ShiftModifier;
      } else if (i >= 0 && !ke->isAutoRepeat()) {
        keys().held[i] = false;
      }
    } else if (e->type() == QEvent::ApplicationStateChange ||
               e->type() == QEvent::WindowDeactivate) {
      // Releases that happen while another application is active never reach us.
      keys().held.fill(false);
    }
    return QObject::eventFilter(o, e);
  }
};

}  // namespace

void Keyboard::install() {
  static KeyTracker* tracker = nullptr;
  if (!tracker && QCoreApplication::instance()) {
    tracker = new KeyTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
  }
}

bool Keyboard::AsyncKeyDown(Key k) { return k >= 0 && k < KeyCount && keys().held[k]; }

bool Keyboard::AsyncShiftKey() {
  if (keys().scripted) return keys().scriptedShift;
  return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

bool Keyboard::AsyncCommandKey() {
  if (keys().scripted) return keys().scriptedCommand;
  return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool Keyboard::ShiftKey() {
  if (keys().scripted) return keys().scriptedShift;
  return keys().shiftAtEvent;
}

void Keyboard::setHeld(std::initializer_list<Key> held, bool shift, bool command) {
  keys().held.fill(false);
  for (Key k : held) keys().held[k] = true;
  keys().scripted = true;
  keys().scriptedShift = shift;
  keys().scriptedCommand = command;
}

void Keyboard::releaseAll() {
  keys().held.fill(false);
  keys().scripted = false;
  keys().scriptedShift = false;
  keys().scriptedCommand = false;
}

// ----------------------------------------------------------------- Pointer

namespace {
QPoint& lastTarget() {
  static QPoint p;
  return p;
}
}  // namespace

void Pointer::MoveMouse(double x, double y) {
  const QPoint p(qRound(x), qRound(y));
  lastTarget() = p;
  QCursor::setPos(p);
}

QPoint Pointer::lastMoveTarget() { return lastTarget(); }

// ------------------------------------------------------------------- Clock

namespace {
QDateTime& nowOverride() {
  static QDateTime t;
  return t;
}
}  // namespace

QDateTime Clock::Now() {
  return nowOverride().isValid() ? nowOverride() : QDateTime::currentDateTime();
}

void Clock::setNowOverride(const QDateTime& t) { nowOverride() = t; }

// ----------------------------------------------------------------- Cursors

QCursor Cursors::StandardPointer() { return QCursor(Qt::ArrowCursor); }
QCursor Cursors::ArrowNorthSouth() { return QCursor(Qt::SizeVerCursor); }

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace platform
