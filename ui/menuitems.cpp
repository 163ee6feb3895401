// The accessors of the shared menu items, found by name.

#include "ui/menuitems.h"

#include "ui/menu.h"

QAction* MenuItemAccessors::Winmenu() const { return Menu::instance()->item("Winmenu"); }
QAction* MenuItemAccessors::aboutmenu() const { return Menu::instance()->item("aboutmenu"); }
QAction* MenuItemAccessors::Lagegraph() const { return Menu::instance()->item("Lagegraph"); }
QAction* MenuItemAccessors::UntitledMenu0() const { return Menu::instance()->item("UntitledMenu0"); }
QAction* MenuItemAccessors::Gammamenuitem() const { return Menu::instance()->item("Gammamenuitem"); }
QAction* MenuItemAccessors::edit() const { return Menu::instance()->item("edit"); }
QAction* MenuItemAccessors::initmenu() const { return Menu::instance()->item("initmenu"); }
QAction* MenuItemAccessors::UntitledMenu2() const { return Menu::instance()->item("UntitledMenu2"); }
QAction* MenuItemAccessors::EditClear() const { return Menu::instance()->item("EditClear"); }
QAction* MenuItemAccessors::EditPaste() const { return Menu::instance()->item("EditPaste"); }
QAction* MenuItemAccessors::EditCopy() const { return Menu::instance()->item("EditCopy"); }
QAction* MenuItemAccessors::EditCut() const { return Menu::instance()->item("EditCut"); }
QAction* MenuItemAccessors::UntitledMenu3() const { return Menu::instance()->item("UntitledMenu3"); }
QAction* MenuItemAccessors::EditUndo() const { return Menu::instance()->item("EditUndo"); }
QAction* MenuItemAccessors::file() const { return Menu::instance()->item("file"); }
QAction* MenuItemAccessors::FileQuit() const { return Menu::instance()->item("FileQuit"); }
QAction* MenuItemAccessors::UntitledMenu5() const { return Menu::instance()->item("UntitledMenu5"); }
QAction* MenuItemAccessors::savecurvemenu() const { return Menu::instance()->item("savecurvemenu"); }
QAction* MenuItemAccessors::UntitledMenu6() const { return Menu::instance()->item("UntitledMenu6"); }
QAction* MenuItemAccessors::opentifmenuitem() const { return Menu::instance()->item("opentifmenuitem"); }
QAction* MenuItemAccessors::UntitledMenu7() const { return Menu::instance()->item("UntitledMenu7"); }
QAction* MenuItemAccessors::opencurvemenu() const { return Menu::instance()->item("opencurvemenu"); }
