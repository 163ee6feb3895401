// The calculator's accessors of the shared menu items, found by name.

#include <QAction>

#include "auxwindows/gammawin.h"
#include "mainwindow/menu.h"

// Each accessor asks Menu::instance() for the action registered under the given name on every
// call, and keeps no pointer of its own, so the name strings below must match the menu's exactly.
QAction* GammaWin::menuItem(const char* name) const { return Menu::instance()->item(name); }

// The calculator's own code switches only some of these. StaticText1_Open enables Gammamenuitem
// and disables Lagegraph, initmenu, savecurvemenu, opentifmenuitem and opencurvemenu.
QAction* GammaWin::Winmenu() const { return menuItem("Winmenu"); }
QAction* GammaWin::aboutmenu() const { return menuItem("aboutmenu"); }
QAction* GammaWin::Lagegraph() const { return menuItem("Lagegraph"); }
QAction* GammaWin::UntitledMenu0() const { return menuItem("UntitledMenu0"); }
QAction* GammaWin::Gammamenuitem() const { return menuItem("Gammamenuitem"); }
QAction* GammaWin::edit() const { return menuItem("edit"); }
QAction* GammaWin::initmenu() const { return menuItem("initmenu"); }
QAction* GammaWin::UntitledMenu2() const { return menuItem("UntitledMenu2"); }
QAction* GammaWin::EditClear() const { return menuItem("EditClear"); }
QAction* GammaWin::EditPaste() const { return menuItem("EditPaste"); }
QAction* GammaWin::EditCopy() const { return menuItem("EditCopy"); }
QAction* GammaWin::EditCut() const { return menuItem("EditCut"); }
QAction* GammaWin::UntitledMenu3() const { return menuItem("UntitledMenu3"); }
QAction* GammaWin::EditUndo() const { return menuItem("EditUndo"); }
QAction* GammaWin::file() const { return menuItem("file"); }
QAction* GammaWin::FileQuit() const { return menuItem("FileQuit"); }
QAction* GammaWin::UntitledMenu5() const { return menuItem("UntitledMenu5"); }
// The menu bar is shared, so disabling this action from the calculator disables it for every
// window showing that bar.
QAction* GammaWin::savecurvemenu() const { return menuItem("savecurvemenu"); }
QAction* GammaWin::UntitledMenu6() const { return menuItem("UntitledMenu6"); }
QAction* GammaWin::opentifmenuitem() const { return menuItem("opentifmenuitem"); }
QAction* GammaWin::UntitledMenu7() const { return menuItem("UntitledMenu7"); }
QAction* GammaWin::opencurvemenu() const { return menuItem("opencurvemenu"); }
