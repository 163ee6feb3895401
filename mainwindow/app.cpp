#include "mainwindow/app.h"

#include <QLibraryInfo>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "auxwindows/window3.h"
#include "core/filetypes.h"
#include "core/module1.h"
#include "core/textutilities.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "ui/bundle.h"

namespace {

// --- No display -----------------------------------------------------------
// Qt gives up with a fatal error when its platform plugin cannot reach a
// display, which would end the program in an abort and a hint to reinstall
// it. While the application object is being made, such an error is turned
// into a plain explanation and a normal failing exit instead; Qt's own
// warnings (which name the cause) still come first.

const char* g_programPath = "gradimet";
QtMessageHandler g_previousHandler = nullptr;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (type != QtFatalMsg) {
    if (g_previousHandler) {
      g_previousHandler(type, context, message);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
    return;
  }
  std::fprintf(stderr,
               "Gradimet cannot start: no display could be opened for its windows.\n"
               "Gradimet is a desktop program. Run it in a graphical desktop session, or on a\n"
               "machine without one under a virtual X server, for example:\n"
               "    xvfb-run -a %s\n",
               g_programPath);
  std::fflush(stderr);
  // Nothing has been written and nothing is open; leave without running the
  // destructors of a half-made application object.
  std::_Exit(EXIT_FAILURE);
}

std::unique_ptr<App> MakeApplication(int& argc, char** argv) {
  if (argc > 0 && argv[0] && *argv[0]) g_programPath = argv[0];
  g_previousHandler = qInstallMessageHandler(StartupMessageHandler);
  auto app = std::make_unique<App>(argc, argv);
  qInstallMessageHandler(g_previousHandler);
  return app;
}

// --- Shut-down ---------------------------------------------------------------

// Windows still open when the loop ends, and closed ones still waiting to be
// deleted, go before the application object does. The shared menus are not
// windows of their own: the menu bar instance releases them.
void ReleaseWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (!w->parent() && !qobject_cast<QMenu*>(w)) windows.append(w);
  for (const QPointer<QWidget>& w : windows) delete w.data();
}

}  // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {}

void App::Event_Open() {
  Window3::setShowMainWindow([] {
    Window1* w = Window1::instance();
    w->show();
    w->raise();
    w->activateWindow();
  });
  Window1::instance()->hide();
  Window3::instance()->show();
}

namespace gradimet {

bool LoadStandardTranslations() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  static const QString kName = QStringLiteral("qtbase_ja");
  if (app->findChild<QTranslator*>(kName, Qt::FindDirectChildrenOnly)) return true;
  // Owned by the application object, so it goes with it.
  auto* translator = new QTranslator(app);
  translator->setObjectName(kName);
  if (!translator->load(kName, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  Module1::Create();
  FileTypes1::Create();
  int status = 0;
  {
    std::unique_ptr<App> app = MakeApplication(argc, argv);
    LoadStandardTranslations();
    platform::Keyboard::install();
    // Raised once the event loop runs.
    QTimer::singleShot(0, &App::Event_Open);
    status = app->exec();

    Bundle::ReleaseCursor();
    ReleaseWindows();
  }  // the menu bar instance goes with the application object
  TextUtilities::Release();
  FileTypes1::Release();
  return status;
}

}  // namespace gradimet
