// The accessors of the shared menu items.

#include "ui/menuitems.h"

#include "ui/menu.h"

// Every accessor goes through Menu::instance(), so the first call from any window builds all three
// menus and their items, and later calls from any object return the same QAction.
QAction* MenuItemAccessors::Winmenu() const { return Menu::instance()->Winmenu; }
// It carries QAction::AboutRole, so Qt may move it into the platform's application menu.
QAction* MenuItemAccessors::aboutmenu() const { return Menu::instance()->aboutmenu; }
QAction* MenuItemAccessors::Lagegraph() const { return Menu::instance()->Lagegraph; }
// Separators are returned like items: UntitledMenu0 has no text and isSeparator() is true.
QAction* MenuItemAccessors::UntitledMenu0() const { return Menu::instance()->UntitledMenu0; }
QAction* MenuItemAccessors::Gammamenuitem() const { return Menu::instance()->Gammamenuitem; }
// A menu's accessor returns its QMenu's menuAction(); menu() on that gives the QMenu itself.
QAction* MenuItemAccessors::edit() const { return Menu::instance()->edit; }
QAction* MenuItemAccessors::initmenu() const { return Menu::instance()->initmenu; }
QAction* MenuItemAccessors::UntitledMenu2() const { return Menu::instance()->UntitledMenu2; }
// EditClear has no shortcut; triggering it deletes the selection of the focused QLineEdit unless
// that field is read-only.
QAction* MenuItemAccessors::EditClear() const { return Menu::instance()->EditClear; }
QAction* MenuItemAccessors::EditPaste() const { return Menu::instance()->EditPaste; }
QAction* MenuItemAccessors::EditCopy() const { return Menu::instance()->EditCopy; }
QAction* MenuItemAccessors::EditCut() const { return Menu::instance()->EditCut; }
QAction* MenuItemAccessors::UntitledMenu3() const { return Menu::instance()->UntitledMenu3; }
QAction* MenuItemAccessors::EditUndo() const { return Menu::instance()->EditUndo; }
QAction* MenuItemAccessors::file() const { return Menu::instance()->file; }
// FileQuit ends the event loop with exit code 0 when triggered.
QAction* MenuItemAccessors::FileQuit() const { return Menu::instance()->FileQuit; }
QAction* MenuItemAccessors::UntitledMenu5() const { return Menu::instance()->UntitledMenu5; }
QAction* MenuItemAccessors::savecurvemenu() const { return Menu::instance()->savecurvemenu; }
QAction* MenuItemAccessors::UntitledMenu6() const { return Menu::instance()->UntitledMenu6; }
QAction* MenuItemAccessors::opentifmenuitem() const { return Menu::instance()->opentifmenuitem; }
QAction* MenuItemAccessors::UntitledMenu7() const { return Menu::instance()->UntitledMenu7; }
QAction* MenuItemAccessors::opencurvemenu() const { return Menu::instance()->opencurvemenu; }
