#pragma once
// The about box: the program's icon, name, version and copyright line. A
// click anywhere in it closes it; at most one is open at a time.

#include <QWidget>

class QLabel;

namespace platform {
class Canvas;
class Graphics;
}  // namespace platform

class AquaAboutBoxLarge : public QWidget {
  Q_OBJECT
 public:
  // The open about box, or a new one (not yet shown) when none is open.
  static AquaAboutBoxLarge* instance();

  // Shows the box and brings it to the front (an open box is raised, not
  // duplicated).
  void Show();

  platform::Canvas* icon() const { return icon_; }
  QLabel* name() const { return name_; }
  QLabel* version() const { return version_; }
  QLabel* copyright() const { return copyright_; }

  void icon_Paint(platform::Graphics& g);
  bool Event_MouseDown(int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  AquaAboutBoxLarge();
  void CreateControls();

  platform::Canvas* icon_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* version_ = nullptr;
  QLabel* copyright_ = nullptr;
};
