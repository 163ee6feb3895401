// The one main window: how it is fetched and built, its Close event, and how
// keys and menu updates reach its handlers.

#include "mainwindow/window1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include "ui/menu.h"

namespace {

// The open main window. Set as soon as construction starts, so that code
// running inside the Open event reaches the window being built.
QPointer<Window1> g_window1;

}  // namespace

Window1* Window1::instance() {
  if (!g_window1) new Window1;
  return g_window1.data();
}

bool Window1::exists() { return !g_window1.isNull(); }

Window1::Window1() {
  g_window1 = this;
  setAttribute(Qt::WA_DeleteOnClose);
  build();
  Canvas1_Open();
  ImageWell1_Open();
  Canvas2_Open();
  Event_Open();
}

Window1::Window1(FormOnlyTag) { build(); }

Window1::~Window1() = default;

void Window1::build() {
  Layout();
  CreateControls();
  connectHandlers();
  AddMenuHandlers();
  connect(Menu::instance(), &Menu::aboutToShow, this, [this] {
    if (QApplication::activeWindow() == this) Event_EnableMenuItems();
  });
  // Keys reach the window's KeyDown handler from whichever of its controls
  // has the focus. Filters on the objects run after the application's, so
  // the keyboard state is already up to date when the handler asks for it.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void Window1::closeEvent(QCloseEvent* e) {
  e->accept();
  // From now on the accessor makes a new window.
  if (g_window1 == this) g_window1 = nullptr;
  Event_Close();
}

void Window1::Event_Close() {
  // Closing the main window ends the program, whatever else is open.
  // Outside a running event loop (tests) there is nothing to end.
  if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void Window1::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) Event_EnableMenuItems();
}

bool Window1::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  // A key event travels up from the focus widget; handle it once, where it
  // starts, and only for this window.
  QWidget* focus = QApplication::focusWidget();
  if (w->window() != this || (focus ? w != focus : w != this)) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  if (Event_KeyDown(ke->text())) return true;
  const bool plainReturn = (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
                           (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  return plainReturn && pressDefaultButton();
}

// Return presses the default button of the page shown, as in a dialog.
bool Window1::pressDefaultButton() {
  QWidget* shown = PagePanel1_->currentWidget();
  for (QPushButton* b : shown->findChildren<QPushButton*>()) {
    if (b->isDefault() && b->isVisibleTo(shown) && b->isEnabled()) {
      b->click();
      return true;
    }
  }
  return false;
}
