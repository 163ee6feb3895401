// The menu commands of the main window and which of them are available.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "auxwindows/aboutbox.h"
#include "auxwindows/gammawin.h"
#include "auxwindows/window2.h"
#include "mainwindow/window1.h"

namespace {

// Brings the main window's menu items up to date before Qt matches a
// keyboard shortcut against them: a disabled QAction never fires, and the
// gamma calculator switches shared items off, so the enabling must come
// first, as it does when a menu opens. The enlarged editor, which takes the
// shortcuts without a menu bar of its own, gets the same enabling.
class ShortcutEnabling : public QObject {
 public:
  explicit ShortcutEnabling(Window1* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // Qt offers the key to the focus widget as a ShortcutOverride before it
    // looks for a shortcut; only keys with Ctrl (Command) carry ours.
    if (e->type() != QEvent::ShortcutOverride || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    QWidget* top = static_cast<QWidget*>(watched)->window();
    if (top == window_ || qobject_cast<Window2*>(top)) window_->Event_EnableMenuItems();
    return false;
  }

 private:
  Window1* window_;
};

}  // namespace

void Window1::AddMenuHandlers() {
  // The items are shared by every window with the menu bar; only the main
  // window binds them, once. A window built only to look at its form is not
  // the main window and binds nothing.
  if (!exists() || instance() != this) return;
  const struct {
    QAction* item;
    bool (Window1::*handler)();
  } bindings[] = {
      {opencurvemenu(), &Window1::opencurvemenu_Action},
      {savecurvemenu(), &Window1::savecurvemenu_Action},
      {initmenu(), &Window1::initmenu_Action},
      {opentifmenuitem(), &Window1::opentifmenuitem_Action},
      {aboutmenu(), &Window1::aboutmenu_Action},
      {Gammamenuitem(), &Window1::Gammamenuitem_Action},
      {Lagegraph(), &Window1::Lagegraph_Action},
  };
  for (const auto& b : bindings) {
    auto handler = b.handler;
    connect(b.item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  }
  new ShortcutEnabling(this);
}

void Window1::Event_EnableMenuItems() {
  for (QAction* a :
       {opencurvemenu(), savecurvemenu(), opentifmenuitem(), initmenu(), Gammamenuitem()})
    a->setEnabled(true);
  Lagegraph()->setEnabled(page() == Page::Curve);
}

bool Window1::opencurvemenu_Action() {
  OpenCurve();
  return false;
}

bool Window1::savecurvemenu_Action() {
  saveCurve();
  return false;
}

bool Window1::initmenu_Action() {
  init();
  return false;
}

bool Window1::opentifmenuitem_Action() {
  OpenTifFile();
  return false;
}

bool Window1::aboutmenu_Action() {
  AquaAboutBoxLarge::instance()->Show();
  return false;
}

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
