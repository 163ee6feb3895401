// The main window's accessors of the shared menu items, found by name.

#include "mainwindow/menu.h"
#include "mainwindow/window1.h"

// Each accessor returns the QAction that the shared Menu singleton holds under the accessor's own
// name, fetched through Menu::instance() on every call. The items belong to the menu, not to the
// window, so a caller that enables or disables one changes it wherever that menu item shows. The
// window adds nothing to the lookup, so every accessor returns exactly what item() returns for
// that name.
QAction* Window1::Winmenu() const { return Menu::instance()->item("Winmenu"); }
QAction* Window1::aboutmenu() const { return Menu::instance()->item("aboutmenu"); }
QAction* Window1::Lagegraph() const { return Menu::instance()->item("Lagegraph"); }
QAction* Window1::UntitledMenu0() const { return Menu::instance()->item("UntitledMenu0"); }
QAction* Window1::Gammamenuitem() const { return Menu::instance()->item("Gammamenuitem"); }
QAction* Window1::edit() const { return Menu::instance()->item("edit"); }
QAction* Window1::initmenu() const { return Menu::instance()->item("initmenu"); }
QAction* Window1::UntitledMenu2() const { return Menu::instance()->item("UntitledMenu2"); }
// The Edit items are only looked up here; the main window's menu handlers bind none of them.
QAction* Window1::EditClear() const { return Menu::instance()->item("EditClear"); }
QAction* Window1::EditPaste() const { return Menu::instance()->item("EditPaste"); }
QAction* Window1::EditCopy() const { return Menu::instance()->item("EditCopy"); }
QAction* Window1::EditCut() const { return Menu::instance()->item("EditCut"); }
QAction* Window1::UntitledMenu3() const { return Menu::instance()->item("UntitledMenu3"); }
QAction* Window1::EditUndo() const { return Menu::instance()->item("EditUndo"); }
QAction* Window1::file() const { return Menu::instance()->item("file"); }
QAction* Window1::FileQuit() const { return Menu::instance()->item("FileQuit"); }
QAction* Window1::UntitledMenu5() const { return Menu::instance()->item("UntitledMenu5"); }
// The curve, scan and reset items from here down are among those the main window binds and
// enables.
QAction* Window1::savecurvemenu() const { return Menu::instance()->item("savecurvemenu"); }
QAction* Window1::UntitledMenu6() const { return Menu::instance()->item("UntitledMenu6"); }
QAction* Window1::opentifmenuitem() const { return Menu::instance()->item("opentifmenuitem"); }
QAction* Window1::UntitledMenu7() const { return Menu::instance()->item("UntitledMenu7"); }
QAction* Window1::opencurvemenu() const { return Menu::instance()->item("opencurvemenu"); }
