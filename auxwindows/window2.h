#pragma once
// The enlarged curve editor: the curve plot of the curve page at twice the
// size, where the 16 points of the corrected curve are dragged like on the
// main plot, with a one-step undo (Ctrl+Z). It edits Module1::od2 in place.
// At most one is open; a closed editor is deleted and the next access makes
// a new one.
//
// The editor knows nothing of the main window; it tells what happens
// through signals. Whoever makes an editor (the main window's button and
// menu item, or a test), every new one is announced by notifier()'s
// opened() while it opens, before it draws anything. The main window
// listens to that from when it is built: it sets its win2prop, so that a
// drag on the main plot redraws the editor too, connects the editor's
// signals (a drag here redraws the main plot in turn) and hands it what the
// editor asks of the main window.

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/base/picture.h"

class QCheckBox;
class QLabel;
class QPushButton;
class spline;
class Window2;

// Announces each new enlarged editor; one for the program (Window2::notifier()).
class Window2Notifier : public QObject {
  Q_OBJECT
 signals:
  // editor is opening: built, not yet drawn or shown.
  void opened(Window2* editor);
};

class Window2 : public QWidget {
  Q_OBJECT
 public:
  // The open editor, or a new one (built and opened, not yet shown).
  static Window2* instance();
  // Whether an editor is open, without making one.
  static bool exists();
  // What announces every new editor.
  static Window2Notifier* notifier();

  // Whether the main window has an original curve loaded from a file, asked
  // by the readout, which then brackets the original curve's value. Unset,
  // none is loaded.
  void setOriginalLoaded(std::function<bool()> loaded);

  ~Window2() override;

  // Shows the editor and brings it to the front.
  void Show();
  // Global position of the content area's top-left corner.
  int Left() const;
  int Top() const;
  // Moves the window so that its content area starts at global x.
  void setLeft(int x);

  // Drops the pending undo, so that Ctrl+Z does nothing until the next
  // drag here. For when the corrected curve is replaced from outside the
  // editor: the level an undo would put back belongs to the curve before,
  // and would dent the new one.
  void forgetUndo();

  // --- form building -----------------------------------------------------
  void Layout();
  void CreateControls();
  void CreateControls0();

  // --- control accessors -------------------------------------------------
  spline* Lplot() const { return Lplot_; }
  QPushButton* PushButton1() const { return PushButton1_; }
  QCheckBox* curvedisp1() const { return curvedisp1_; }
  QCheckBox* curvedisp2() const { return curvedisp2_; }
  QLabel* StaticText1() const { return StaticText1_; }

  // --- control event handlers ---------------------------------------------
  void Lplot_MouseMove(int x, int y);
  void Lplot_MouseUp(int x, int y);
  void Lplot_MouseExit();
  void Lplot_MouseEnter();
  void Lplot_MouseDrag(int x, int y);
  bool Lplot_MouseDown(int x, int y);
  void Lplot_Paint(platform::Graphics& g);
  void PushButton1_Action();
  void curvedisp1_Action();
  void curvedisp2_Action();

  // --- window events -----------------------------------------------------
  // key: the typed text (not looked at). Never consumes the key.
  bool Event_KeyDown(const QString& key);
  void Event_Close();
  void Event_Open();

  // --- methods -------------------------------------------------------------
  // Draws a new curve image p1 and shows it on g (the enlarged plot's
  // surface) at (10, 10), scaled to 512 x 512. c: colour of the original
  // curve. Rebuilds both spline tables, as the main plot's drawing does.
  void DrawCurve(platform::Graphics& g, const QColor& c);

  // --- properties ----------------------------------------------------------
  // The point held by the last press, 0..15, until its release; -1 when
  // that press held none and after the release. 0 before the first press.
  int32_t mDragging = 0;
  int32_t tpy = 0;          // the held point's level at the press; what undo puts back
  platform::PicturePtr p1;  // the curve image, 256 x 256
  // The point whose last drag can be undone, -1 for none. Starts at -1: a
  // new editor has nothing to undo, and a drag of point 0 stays undoable.
  // Used only by the window's own handlers; public so tests can look.
  int32_t iochanged = -1;

  static constexpr int kWidth = 573;
  static constexpr int kHeight = 598;

 signals:
  // The pointer over the plot names dot percentage h for the scan's
  // highlight: the original curve's value at the pointer's input while an
  // original curve is loaded, else the input; 0 outside the plot's levels.
  void levelHovered(int h);
  // The editor is closing (once, however it closes). byCloseButton: by its
  // "Close" button, which also takes the highlight off the scan.
  void closed(bool byCloseButton);
  // The corrected curve was changed here, by a drag event or by the undo.
  // The editor shows the change already; whoever else shows the curve
  // redraws it.
  void curveEdited();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  Window2();
  void connectHandlers();

  // Whether Ctrl was down for the key press being handled. The live key
  // state can already be up again when a quickly typed Ctrl+Z is handled.
  bool commandAtKey_ = false;
  // Set by the "Close" button for the close it starts.
  bool closingByButton_ = false;
  std::function<bool()> originalLoaded_;
  // What originalLoaded_ answers; false while it is unset.
  bool originalLoaded() const;

  spline* Lplot_ = nullptr;
  QPushButton* PushButton1_ = nullptr;
  QCheckBox* curvedisp1_ = nullptr;
  QCheckBox* curvedisp2_ = nullptr;
  QLabel* StaticText1_ = nullptr;
};
