// The one main window: how it is fetched and built, its Close event, how
// keys and menu updates reach its handlers, and how it follows the enlarged
// editor.

#include "mainwindow/window1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include "auxwindows/window2.h"
#include "platform/base/color.h"
#include "ui/menu.h"
#include "ui/singleinstance.h"
#include "ui/spline.h"

namespace {

// The open main window. Open as soon as construction starts, so that code
// running inside the Open event reaches the window being built.
ui::SingleInstance<Window1> g_window1;

bool IsOpenMainWindow(const Window1* w) { return w && g_window1.current() == w; }

}  // namespace

Window1* Window1::instance() {
  return g_window1.get([] { new Window1; });
}

bool Window1::exists() { return g_window1.exists(); }

Window1::Window1() {
  g_window1.opening(this);
  connect(Window2::notifier(), &Window2Notifier::opened, this,
          [this](Window2* editor) { followEditor(editor); });
  setAttribute(Qt::WA_DeleteOnClose);
  build();
  Canvas1_Open();
  ImageWell1_Open();
  Canvas2_Open();
  Event_Open();
}

Window1::Window1(FormOnlyTag) { build(); }

// A new enlarged editor, whoever made it, is followed by the open main
// window: win2prop is set while the editor is open (a drag on the main plot
// then redraws it too), a change of the curve in the editor redraws the main
// plot on the curve page, the pointer over its plot highlights the scan from
// the results page on, and its close redraws the main plot on the curve page
// and, by its "Close" button, the scan view.
void Window1::followEditor(Window2* editor) {
  if (!IsOpenMainWindow(this)) return;
  win2prop = true;
  editor->setOriginalLoaded([alive = QPointer<Window1>(this)] { return alive && alive->loaded; });
  // The plot is shown on the curve page only; every way onto that page
  // draws it anew.
  connect(editor, &Window2::curveEdited, this, [this] {
    if (page() == Page::Curve) drawPlot(plot()->graphics(), platform::HSV(0, 0, 0.5));
  });
  connect(editor, &Window2::levelHovered, this, [this](int h) {
    if (page() >= Page::Results) DrawScreen1(h);
  });
  connect(editor, &Window2::closed, this, [this](bool byCloseButton) {
    // The main window lives as long as the program; at the program's end it
    // may have closed first.
    if (!IsOpenMainWindow(this)) return;
    win2prop = false;
    if (page() == Page::Curve) DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
    if (byCloseButton) DrawScreen();
  });
}

void Window1::forgetEditorUndo() {
  // Asked without making an editor.
  if (Window2::exists()) Window2::instance()->forgetUndo();
}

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
  g_window1.closed(this);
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
