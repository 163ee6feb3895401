#pragma once
// The gamma calculator: the user types a dot percentage and presses "計算";
// the window shows the gamma for which that percentage, as a fraction,
// raised to the gamma gives 0.5. It shows the program's shared menu bar and,
// when it is made, disables the commands that belong to the main window.
// At most one is open; a closed one is deleted and the next access makes a
// new one.

#include <QMainWindow>

#include "ui/menuitems.h"

class EditFld;
class QAction;
class QLabel;
class QPushButton;

class GammaWin : public QMainWindow, public MenuItemAccessors {
  Q_OBJECT
 public:
  // The open calculator, or a new one (built, not yet shown) when none is
  // open. A window still being built counts as open.
  static GammaWin* instance();
  // Whether a calculator is open, without making one.
  static bool exists();

  // Shows the window and brings it to the front.
  void Show();

  // The content area below the menu bar, as designed.
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 300;

  // --- form building -----------------------------------------------------
  void Layout();
  void CreateControls();

  // --- control accessors -------------------------------------------------
  EditFld* EditField2() const { return EditField2_; }
  QPushButton* PushButton1() const { return PushButton1_; }
  QLabel* StaticText1() const { return StaticText1_; }
  QLabel* StaticText2() const { return StaticText2_; }

  // --- handlers ------------------------------------------------------------
  void PushButton1_Action();
  void StaticText1_Open();
  void Event_Open();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  GammaWin();

  QWidget* content_ = nullptr;
  EditFld* EditField2_ = nullptr;
  QPushButton* PushButton1_ = nullptr;
  QLabel* StaticText1_ = nullptr;
  QLabel* StaticText2_ = nullptr;
};
