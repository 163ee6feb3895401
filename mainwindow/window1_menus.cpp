// The menu commands of the main window and which of them are available.

#include "mainwindow/window1.h"

#include "auxwindows/gammawin.h"
#include "auxwindows/window2.h"

void Window1::AddMenuHandlers() {}
void Window1::Event_EnableMenuItems() {}
bool Window1::opencurvemenu_Action() { return false; }
bool Window1::savecurvemenu_Action() { return false; }
bool Window1::initmenu_Action() { return false; }
bool Window1::opentifmenuitem_Action() { return false; }
bool Window1::aboutmenu_Action() { return false; }
bool Window1::Gammamenuitem_Action() {
  // An open calculator is shown again as it is; only a new one switches
  // the menu items.
  GammaWin::instance()->Show();
  return false;
}
bool Window1::Lagegraph_Action() {
  // Shown where it is; only "拡大表示" places it beside the scan view.
  Window2::instance()->Show();
  return false;
}
