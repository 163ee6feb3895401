// Start-up and the end of the program: the main window waits hidden behind
// the splash window, which brings it up once; closing the main window ends
// the program with status 0 whatever else is open; without a display the
// program says how to run it instead of crashing.
//
// The test program also serves as the child that runs the whole program
// (--run-program-and-close-main), so that the end of the event loop and the
// exit status are those of a real run.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "auxwindows/aboutbox.h"
#include "auxwindows/window3.h"
#include "core/filetypes.h"
#include "core/module1.h"
#include "mainwindow/app.h"
#include "mainwindow/window1.h"
#include "platform/dialogs.h"

namespace {

const char kChildSwitch[] = "--run-program-and-close-main";

// The visible windows of the program.
QList<QWidget*> VisibleWindows() {
  QList<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->inherits("QMenu")) shown.append(w);
  return shown;
}

// Notes when a window is first shown.
class ShowWatch : public QObject {
 public:
  explicit ShowWatch(QWidget* w) { w->installEventFilter(this); }
  qint64 shownAfterMs = -1;
  QElapsedTimer clock;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show && shownAfterMs < 0) shownAfterMs = clock.elapsed();
    return false;
  }
};

// --- the child: the real program, driven from inside -----------------------

// Runs inside the child once the application object exists: waits for the
// main window to come up from behind the splash, opens the about box beside
// it, and closes the main window. Should the program not end, the child ends
// with status 3.
void DriveTheProgram() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        auto* poll = new QTimer(QCoreApplication::instance());
        QObject::connect(poll, &QTimer::timeout, [poll] {
          if (!Window1::exists() || !Window1::instance()->isVisible()) return;
          poll->stop();
          AquaAboutBoxLarge::instance()->Show();
          const QDialogButtonBox buttons(QDialogButtonBox::Cancel);
          std::printf("standard cancel button: %s\n",
                      buttons.button(QDialogButtonBox::Cancel)->text().toUtf8().constData());
          std::printf("windows open before closing the main window: %d\n",
                      static_cast<int>(VisibleWindows().size()));
          std::fflush(stdout);
          Window1::instance()->close();
          QTimer::singleShot(5000, [] { std::_Exit(3); });
        });
        poll->start(20);
      },
      Qt::QueuedConnection);
}

}  // namespace

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // What the program makes before its application object.
    Module1::Create();
    FileTypes1::Create();
    platform::Dialogs::setScripted(true);
  }

  // While the splash shows, the main window exists in its start state but
  // only the splash is visible; the splash's timer brings up the main
  // window and takes the splash away.
  void mainWindowWaitsBehindSplash() {
    QVERIFY(!Window1::exists());
    Window3::setTimerPeriodForTesting(400);
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    App::Event_Open();

    QVERIFY(Window1::exists());
    Window1* main = Window1::instance();
    ShowWatch watch(main);
    watch.clock = sinceOpen;
    QPointer<Window3> splash = Window3::instance();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QCOMPARE(VisibleWindows(), QList<QWidget*>{splash.data()});
    QVERIFY(!main->isVisible());

    // The main window's Open event has run: start state, curve page.
    QCOMPARE(main->PagePanel1()->Value(), 3);
    QCOMPARE(main->Title(), QString("Gradimet"));
    QCOMPARE(main->Width(), 788);
    QCOMPARE(main->Height(), 638);
    QCOMPARE(Module1::id2.size(), size_t(16));
    QCOMPARE(Module1::id2[15], 255);
    QCOMPARE(main->pp[0], 100);
    QVERIFY(!main->gspic);
    QVERIFY(main->Buf);
    QVERIFY(main->offpic);  // the prompt of the empty scan view

    QTRY_VERIFY_WITH_TIMEOUT(main->isVisible(), 5000);
    QTRY_VERIFY(!splash);
    // Not before the timer (which may fire a little early, being coarse).
    QVERIFY2(watch.shownAfterMs >= 380, qPrintable(QString::number(watch.shownAfterMs)));
    QCOMPARE(VisibleWindows(), QList<QWidget*>{main});
    QCOMPARE(Window1::instance(), main);
  }

  // The splash closed before its time brings up the main window at once.
  void closingSplashEarlyShowsMainWindow() {
    Window3::setTimerPeriodForTesting(60000);
    App::Event_Open();
    Window1* main = Window1::instance();
    QPointer<Window3> splash = Window3::instance();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QVERIFY(!main->isVisible());
    splash->close();
    QVERIFY(main->isVisible());
    QTRY_VERIFY(!splash);
    Window3::setTimerPeriodForTesting(0);
  }

  void closingMainWindowEndsProgramWithZero() {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // An English system: Qt's own texts are Japanese all the same.
    env.insert("LANG", "C");
    env.insert("LC_ALL", "C");
    env.remove("LANGUAGE");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {kChildSwitch});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    // The main window and the about box were both open.
    QVERIFY2(out.contains("windows open before closing the main window: 2"), out.constData());
    QVERIFY2(out.contains("standard cancel button: キャンセル"), out.constData());
  }

  void withoutDisplaySaysHowToRun() {
    const QString program = QCoreApplication::applicationDirPath() + "/gradimet";
    if (!QFileInfo::exists(program)) QFAIL("build the program first: gradimet is missing");
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    run.setProcessEnvironment(env);
    run.start(program, {});
    QVERIFY(run.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);  // no abort, no core
    QCOMPARE(run.exitCode(), 1);
    QVERIFY2(err.contains("no display"), qPrintable(err));
    QVERIFY2(err.contains("xvfb-run -a " + program), qPrintable(err));
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0) {
    Window3::setTimerPeriodForTesting(100);
    qAddPreRoutine(DriveTheProgram);
    return gradimet::Run(argc, argv);
  }
  QApplication app(argc, argv);
  TestStartup test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
