#pragma once
// The accessors of the shared menu bar's items, one per item and menu, named
// after it. Every window that shows the menu bar has them and gets the same
// QAction objects.

class QAction;

class MenuItemAccessors {
 public:
  QAction* Winmenu() const;
  QAction* aboutmenu() const;
  QAction* Lagegraph() const;
  QAction* UntitledMenu0() const;
  QAction* Gammamenuitem() const;
  QAction* edit() const;
  QAction* initmenu() const;
  QAction* UntitledMenu2() const;
  QAction* EditClear() const;
  QAction* EditPaste() const;
  QAction* EditCopy() const;
  QAction* EditCut() const;
  QAction* UntitledMenu3() const;
  QAction* EditUndo() const;
  QAction* file() const;
  QAction* FileQuit() const;
  QAction* UntitledMenu5() const;
  QAction* savecurvemenu() const;
  QAction* UntitledMenu6() const;
  QAction* opentifmenuitem() const;
  QAction* UntitledMenu7() const;
  QAction* opencurvemenu() const;
};
