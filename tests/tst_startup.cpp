// Start-up and the end of the program: the main window waits hidden behind
// the splash window, which brings it up once; closing the main window ends
// the program with status 0 whatever else is open; without a display the
// program says how to run it instead of crashing.
//
// The test program also serves as the child that runs the whole program
// (--run-program-and-close-main), so that the end of the event loop and the
// exit status are those of a real run; and (--run-program-and-calculate) so
// that typed numbers meet the locale the program's start-up takes from the
// environment.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>

#include "auxwindows/aboutbox.h"
#include "auxwindows/editfld.h"
#include "auxwindows/gammawin.h"
#include "auxwindows/window3.h"
#include "core/filetypes.h"
#include "core/module1.h"
#include "mainwindow/app.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/commalocale.h"
#include "ui/menu.h"

namespace {

const char kChildSwitch[] = "--run-program-and-close-main";
const char kCalculateSwitch[] = "--run-program-and-calculate";

// What the calculating child types, each "calc:" (then clicks "計算") or
// "leave:" (then leaves the field with Tab), in order.
QStringList g_entries;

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

// Runs then inside the child, once the application object exists and the
// main window has come up from behind the splash.
void OnceTheMainWindowIsUp(std::function<void()> then) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [then] {
        auto* poll = new QTimer(QCoreApplication::instance());
        QObject::connect(poll, &QTimer::timeout, [poll, then] {
          if (!Window1::exists() || !Window1::instance()->isVisible()) return;
          poll->stop();
          then();
        });
        poll->start(20);
      },
      Qt::QueuedConnection);
}

// Runs inside the child once the application object exists: waits for the
// main window to come up from behind the splash, opens the about box beside
// it, and closes the main window. Should the program not end, the child ends
// with status 3.
void DriveTheProgram() {
  OnceTheMainWindowIsUp([] {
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
}

// Runs inside the child: once the main window is up, proposes a name for a
// new curve file (the save dialog is cancelled), then opens the gamma
// calculator from its menu item and works through the entries as the user
// would, printing one line per entry; closes the main window at the end.
// Message boxes are recorded instead of shown.
void DriveTheCalculator() {
  OnceTheMainWindowIsUp([] {
    QTimer::singleShot(30000, [] { std::_Exit(3); });
    using platform::Dialogs;
    Dialogs::setScripted(true);
    std::printf("decimal point: %s\n", std::localeconv()->decimal_point);

    platform::Clock::setNowOverride(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    Dialogs::cancelNext();
    Menu::instance()->item("savecurvemenu")->trigger();
    const QString proposed =
        Dialogs::requests().isEmpty() ? "(none)" : Dialogs::requests().last().suggestedName;
    std::printf("proposed curve file: %s\n", proposed.toUtf8().constData());

    Menu::instance()->item("Gammamenuitem")->trigger();
    GammaWin* w = GammaWin::instance();
    if (!QTest::qWaitForWindowActive(w)) std::printf("calculator not active\n");
    EditFld* field = w->EditField2();
    for (int i = 0; i < g_entries.size(); ++i) {
      Dialogs::clearRecord();
      const bool leave = g_entries[i].startsWith("leave:");
      const QString typed = g_entries[i].section(':', 1);
      if (leave) {
        // Into the field from elsewhere, so that it remembers its text.
        w->PushButton1()->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
      } else {
        QTest::mouseClick(field, Qt::LeftButton);  // selects the whole text
        QTest::keyClicks(field, typed);
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
      }
      QTest::qWait(50);  // a refusal's message comes once the focus change is done
      QString messages;
      for (const QString& m : Dialogs::messages()) messages += "<" + m + ">";
      std::printf("entry %d: %s | %s | %s\n", i, w->StaticText1()->text().toUtf8().constData(),
                  field->text().toUtf8().constData(), messages.toUtf8().constData());
    }
    std::fflush(stdout);
    w->close();
    Window1::instance()->close();
  });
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

  // Under a locale that writes decimals with a comma, the numbers typed
  // into the calculator and the numbers the program writes keep a point;
  // checked through the program's own start-up, which takes the locale
  // from the environment.
  void numbersUnderCommaLocale() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const testsupport::CommaLocale locale = testsupport::MakeCommaLocale(folder.path());
    if (!locale.available()) QSKIP(qPrintable(locale.whyNot));

    const QString prompt = QStringLiteral("数値を入力して「計算」ボタンを押してください");
    // In order: each entry goes on from the one before. The shown result,
    // the field's text and the messages shown, each in <>.
    const struct {
      const char* entry;
      QString shown;
      const char* field;
      const char* messages;
    } cases[] = {
        // Read as -0 it would pass the range test.
        {"calc:-0.5", prompt, "", "<>"},
        {"calc:99.5", "Gamma = 138.28", "99.5", ""},
        {"calc:1.5", "Gamma = 0.17", "1.5", ""},
        {"calc:.5", "Gamma = 0.13", ".5", ""},
        // The field's own check on leaving it: the text it had comes back.
        {"leave:-0.5", "Gamma = 0.13", ".5", "<０以上の数値を入力してください>"},
    };
    QStringList args{kCalculateSwitch};
    for (const auto& c : cases) args << QString::fromUtf8(c.entry);

    QProcess child;
    child.setProcessEnvironment(locale.environment(QProcessEnvironment::systemEnvironment()));
    child.start(QCoreApplication::applicationFilePath(), args);
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());

    // The program must really have run under the comma locale, or nothing
    // here is shown.
    QVERIFY2(out.contains("decimal point: ,\n"),
             qPrintable("the program did not take the locale " + locale.name +
                        (locale.locPath.isEmpty() ? QString() : " from " + locale.locPath) + ":\n" +
                        out));
    QVERIFY2(out.contains("proposed curve file: untitled 20241231235958.acv\n"), qPrintable(out));
    for (int i = 0; i < int(std::size(cases)); ++i) {
      const QString want = QStringLiteral("entry %1: %2 | %3 | %4\n")
                               .arg(i)
                               .arg(cases[i].shown, QString::fromUtf8(cases[i].field),
                                    QString::fromUtf8(cases[i].messages));
      QVERIFY2(out.contains(want),
               qPrintable(QString::fromUtf8(cases[i].entry) + ": want " + want + "got\n" + out));
    }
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
  if (argc > 1 && std::strcmp(argv[1], kCalculateSwitch) == 0) {
    for (int i = 2; i < argc; ++i) g_entries << QString::fromUtf8(argv[i]);
    Window3::setTimerPeriodForTesting(100);
    qAddPreRoutine(DriveTheCalculator);
    return gradimet::Run(2, argv);
  }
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
