#pragma once
// The splash window shown at start while the main window waits hidden. Its
// timer fires after three seconds, shows the main window and closes the
// splash; the timer goes with the window, so that happens once. Closing the
// splash any other way before then shows the main window at once, so the
// program is never left running without a window.

#include <QWidget>
#include <functional>

class QLabel;
class QTimer;

namespace platform {
class Canvas;
class Graphics;
}  // namespace platform

class Window3 : public QWidget {
  Q_OBJECT
 public:
  // The open splash window, or a new one (not yet shown) when none is open.
  static Window3* instance();

  QLabel* name() const { return name_; }
  platform::Canvas* Icon() const { return Icon_; }
  QLabel* version() const { return version_; }
  QLabel* Label1() const { return Label1_; }
  QLabel* Label4() const { return Label4_; }
  QTimer* Timer1() const { return Timer1_; }

  void Icon_Paint(platform::Graphics& g);
  void Timer1_Action();

  // What brings up the main window; the program's start-up sets it. Tests
  // put their own in its place.
  static void setShowMainWindow(std::function<void()> show);

  // --- Test seam: the timer's period for windows made from now on (0 goes
  // back to the usual three seconds).
  static void setTimerPeriodForTesting(int milliseconds);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Window3();
  void CreateControls();
  void showMainWindowOnce();

  QLabel* name_ = nullptr;
  platform::Canvas* Icon_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label4_ = nullptr;
  QTimer* Timer1_ = nullptr;
  bool mainShown_ = false;
};
