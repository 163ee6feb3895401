#pragma once
// Screen, keyboard, pointer and clock services, each with a seam for tests.

#include <QCursor>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace platform {

class Screen {
 public:
  // Usable area of the main screen (without panels and menu bar).
  static QSize AvailableSize();
  // The usable area, with its place on the desktop, of the screen that
  // widget is on (the main screen when there is no widget).
  static QRect AvailableGeometry(const QWidget* on = nullptr);
  static int Depth();  // always 32 here
  // Tests set the area (for example 1440 x 878); an invalid size clears it.
  static void setAvailableSizeOverride(const QSize& size);
};

// What a top-level window takes on the screen beyond its content: the
// window manager's frame and title bar, and the menu bar where it lives in
// the window rather than at the top of the screen.
class WindowFrame {
 public:
  // The width and height that content's window adds around content.
  static QSize Around(const QWidget* content);
  // The screen's available size less what the window adds around content:
  // the room left for the content itself.
  static QSize AvailableForContent(const QWidget* content);
  // Moves a shown window, no further than needed, so that all of it, frame
  // included, lies within the available area of the screen it is on. A
  // window larger than the area goes to the area's top-left corner, where
  // its title bar and menu bar can still be reached.
  static void KeepOnScreen(QWidget* window);
  // Whether the window manager has framed window: a new window shows
  // before its frame is there, and until then its frame is taken as
  // nothing (so is a window that gets no frame).
  static bool Framed(const QWidget* window);
  // Runs then once, at the first move or activation of window after which
  // it is framed: for what needs the whole size of a newly shown window.
  // Never for a window that gets no frame.
  static void WhenFramed(QWidget* window, std::function<void()> then);
  // Tests set what a window adds (QSize(0, 0): nothing, as with the menu
  // bar at the top of the screen); an invalid size clears it.
  static void setAroundOverride(const QSize& size);
};

// Which keys are held down right now. Qt reports key events only, so the
// state is tracked by an application-wide event filter installed by
// Keyboard::install().
class Keyboard {
 public:
  enum Key { Up, Down, Left, Right, Tab, Z, KeyCount };
  static void install();
  static bool AsyncKeyDown(Key k);
  static bool AsyncShiftKey();
  // Command on the Mac keyboard; Ctrl on Linux and Windows.
  static bool AsyncCommandKey();
  // Whether Shift was down for the key event being handled.
  static bool ShiftKey();

  // --- Test seam: pretend these keys and modifiers are held. ---
  static void setHeld(std::initializer_list<Key> keys, bool shift = false, bool command = false);
  static void releaseAll();
};

class Pointer {
 public:
  // Puts the system's mouse pointer at a global screen position.
  static void MoveMouse(double x, double y);
  // The last position asked for (tests read it; offscreen has no pointer).
  static QPoint lastMoveTarget();
};

class Clock {
 public:
  static QDateTime Now();                          // local date and time
  static void setNowOverride(const QDateTime& t);  // invalid clears it
};

class Cursors {
 public:
  static QCursor StandardPointer();
  static QCursor ArrowNorthSouth();
};

// Shows the busy pointer over the whole program while it lives.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace platform
