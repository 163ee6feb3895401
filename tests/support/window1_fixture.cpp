#include "tests/support/window1_fixture.h"

#include <QMainWindow>
#include <QTest>

#include "core/filetypes.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace testsupport {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform has no window manager to tell a window's least
// size to, and says so at every new size the main window is given.
void DropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  g_previousHandler(type, context, text);
}

}  // namespace

void prepareProgram() {
  static bool done = false;
  if (done) return;
  done = true;
  Module1::Create();
  FileTypes1::Create();
  platform::Dialogs::setScripted(true);
  platform::Keyboard::install();
  g_previousHandler = qInstallMessageHandler(DropPlatformNoise);
}

Window1* mainWindow() {
  prepareProgram();
  const bool isNew = !Window1::exists();
  Window1* w = Window1::instance();
  if (isNew) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) qWarning("main window not exposed");
  }
  return w;
}

QRect windowRect(QWidget* control) {
  auto* mw = qobject_cast<QMainWindow*>(control->window());
  QWidget* content = mw ? mw->centralWidget() : control->window();
  return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
}

}  // namespace testsupport
