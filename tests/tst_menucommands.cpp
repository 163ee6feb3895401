// The menu commands as the main window handles them: which items are
// available when, what each command does, the shortcuts (also after another
// window switched the shared items off), the edit items and quitting.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "auxwindows/aboutbox.h"
#include "auxwindows/gammawin.h"
#include "auxwindows/window2.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/dialogs.h"
#include "tests/support/window1_fixture.h"
#include "ui/menu.h"

using platform::Dialogs;

namespace {

// The 16 fixed step levels copied into a vector, so IsReset can compare them with the Module1
// arrays using ==.
const std::vector<int32_t> kLevels(std::begin(Module1::kStepLevels),
                                   std::end(Module1::kStepLevels));

// The five commands the gamma calculator switches off, and its own item.
QList<QAction*> Commands(Window1* w) {
  // Only these must be enabled on every page; Lagegraph is left out because its state depends on
  // the page.
  return {w->opencurvemenu(), w->savecurvemenu(), w->opentifmenuitem(), w->initmenu(),
          w->Gammamenuitem()};
}

// What the gamma calculator does to the shared items when it opens.
void SwitchOffLikeTheGammaCalculator(Window1* w) {
  // Four commands and Lagegraph are switched off, then Gammamenuitem on, so each test can check
  // that the main window turns this around.
  for (QAction* a : {w->opencurvemenu(), w->savecurvemenu(), w->opentifmenuitem(), w->initmenu(),
                     w->Lagegraph()})
    a->setEnabled(false);
  w->Gammamenuitem()->setEnabled(true);
}

// A session's worth of changes that the reset undoes.
void MessUp(Window1* w) {
  // Each change is one that IsReset looks at: od2 no longer equals the step levels, id shrinks to
  // three entries, both flags are set, and the title and page change.
  Module1::od2[5] = 3;
  Module1::id = {0, 128, 255};
  Module1::od = {0, 90, 255};
  w->loaded = true;
  w->scanflg = true;
  w->setTitle("Gradimet - chart.tif");
  w->PagePanel1()->setValue(1);
}

// After a reset od2 and id both hold the 16 step levels, both flags are false, the title is the
// plain one and the page is 3.
bool IsReset(Window1* w) {
  return Module1::od2 == kLevels && Module1::id == kLevels && !w->loaded && !w->scanflg &&
         w->Title() == "Gradimet" && w->PagePanel1()->Value() == 3;
}

}  // namespace

// Drives the fixture's main window through the shared items, recording dialogs and messages
// through Dialogs instead of showing them.
class TestMenuCommands : public QObject {
  Q_OBJECT

  Window1* w_ = nullptr;

  // Shortcuts reach a window only while it is active; returns false when activation times out, so
  // the caller's QVERIFY fails.
  bool activateMain() {
    w_->activateWindow();
    return QTest::qWaitForWindowActive(w_);
  }

 private slots:
  void initTestCase() {
    w_ = testsupport::mainWindow();
    QVERIFY(activateMain());
  }

  void init() {
    // Runs before every test: w_->init() and clearing the dialog record keep one test's state and
    // recorded requests out of the next.
    w_->init();
    Dialogs::clearRecord();
  }

  void enablingFollowsThePage_data() {
    QTest::addColumn<int>("page");
    for (int p = 0; p < 4; ++p) QTest::newRow(qPrintable(QString::number(p))) << p;
  }
  void enablingFollowsThePage() {
    QFETCH(int, page);
    w_->PagePanel1()->setValue(page);
    SwitchOffLikeTheGammaCalculator(w_);
    // Gammamenuitem is switched off as well, so the enabling below has to turn it on too.
    w_->Gammamenuitem()->setEnabled(false);
    w_->Event_EnableMenuItems();
    for (QAction* a : Commands(w_)) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // Lagegraph follows the page: enabled only on page 3, disabled on pages 0 to 2.
    QCOMPARE(w_->Lagegraph()->isEnabled(), page == 3);
  }

  void enablingLeavesTheOtherItemsAlone() {
    w_->aboutmenu()->setEnabled(false);
    w_->EditCopy()->setEnabled(false);
    // The enabling touches only the command items; aboutmenu and EditCopy keep their state and are
    // re-enabled afterwards for later tests.
    w_->Event_EnableMenuItems();
    QVERIFY(!w_->aboutmenu()->isEnabled());
    QVERIFY(!w_->EditCopy()->isEnabled());
    w_->aboutmenu()->setEnabled(true);
    w_->EditCopy()->setEnabled(true);
  }

  void openingAMenuEnablesItsItems() {
    QVERIFY(activateMain());
    w_->PagePanel1()->setValue(2);
    SwitchOffLikeTheGammaCalculator(w_);
    w_->Lagegraph()->setEnabled(true);
    QMenu* file = Menu::instance()->menu("file");
    // Opening the menu must run the enabling: Lagegraph was turned on by hand on page 2, so
    // finding it off afterwards shows the enabling ran.
    file->popup(w_->mapToGlobal(QPoint(10, 10)));
    QVERIFY(file->isVisible());
    file->close();
    for (QAction* a : Commands(w_)) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!w_->Lagegraph()->isEnabled());
  }

  void shortcutWorksAfterItsItemWasSwitchedOff() {
    QVERIFY(activateMain());
    MessUp(w_);
    SwitchOffLikeTheGammaCalculator(w_);
    QVERIFY(!w_->initmenu()->isEnabled());
    // A real key press to the window: Qt matches the shortcut only after the
    // window's enabling has run.
    QTest::keyClick(w_->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    // The reset ran although initmenu was off before the key press, and it asked for no dialog and
    // showed no message.
    QVERIFY(IsReset(w_));
    QVERIFY(w_->initmenu()->isEnabled());
    QVERIFY(Dialogs::requests().isEmpty());
    QVERIFY(Dialogs::messages().isEmpty());
  }

  void shortcutsReachTheirCommands_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("kind");  // the dialog it asks for
    QTest::newRow("Ctrl+O") << QKeyCombination(Qt::ControlModifier, Qt::Key_O)
                            << int(platform::DialogRequest::Open);
    QTest::newRow("Ctrl+S") << QKeyCombination(Qt::ControlModifier, Qt::Key_S)
                            << int(platform::DialogRequest::Save);
  }
  void shortcutsReachTheirCommands() {
    QFETCH(QKeyCombination, key);
    QFETCH(int, kind);
    QVERIFY(activateMain());
    SwitchOffLikeTheGammaCalculator(w_);
    // The next dialog is answered with cancel, so the command returns at once; exactly one request
    // shows the shortcut ran its command once.
    Dialogs::cancelNext();
    QTest::keyClick(w_->windowHandle(), key.key(), key.keyboardModifiers());
    QCOMPARE(Dialogs::requests().size(), 1);
    QCOMPARE(int(Dialogs::requests().first().kind), kind);
  }

  // The enlarged editor shows no menu bar, but the shared bar's shortcuts
  // work while it is active, with the main window's enabling; Ctrl+Z stays
  // the editor's own undo.
  void shortcutsWorkWhileTheEditorIsActive_data() {
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("fires");
    const auto ctrl = [](Qt::Key k) { return QKeyCombination(Qt::ControlModifier, k); };
    QTest::newRow("Ctrl+O") << ctrl(Qt::Key_O) << "opencurvemenu" << true;
    QTest::newRow("Ctrl+Alt+O") << QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O)
                                << "opentifmenuitem" << true;
    QTest::newRow("Ctrl+S") << ctrl(Qt::Key_S) << "savecurvemenu" << true;
    QTest::newRow("Ctrl+I") << ctrl(Qt::Key_I) << "initmenu" << true;
    QTest::newRow("Ctrl+Q") << ctrl(Qt::Key_Q) << "FileQuit" << true;
    QTest::newRow("Ctrl+X") << ctrl(Qt::Key_X) << "EditCut" << true;
    QTest::newRow("Ctrl+C") << ctrl(Qt::Key_C) << "EditCopy" << true;
    QTest::newRow("Ctrl+V") << ctrl(Qt::Key_V) << "EditPaste" << true;
    // Ctrl+Z must not trigger EditUndo here, so the spy count stays 0.
    QTest::newRow("Ctrl+Z") << ctrl(Qt::Key_Z) << "EditUndo" << false;
  }
  void shortcutsWorkWhileTheEditorIsActive() {
    QFETCH(QKeyCombination, key);
    QFETCH(QString, item);
    QFETCH(bool, fires);
    MessUp(w_);
    w_->PagePanel1()->setValue(3);
    SwitchOffLikeTheGammaCalculator(w_);
    // The QPointer turns null once the editor is deleted, which is awaited after closing it.
    QPointer<Window2> editor = Window2::instance();
    editor->Show();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QSignalSpy triggered(Menu::instance()->item(item), &QAction::triggered);
    Dialogs::cancelNext();
    // The key goes to the editor's window, not the main window; the spy counts how often the item
    // fired.
    QTest::keyClick(editor->windowHandle(), key.key(), key.keyboardModifiers());
    QCOMPARE(triggered.count(), fires ? 1 : 0);
    if (item == "initmenu") QVERIFY(IsReset(w_));
    if (item == "opencurvemenu" || item == "opentifmenuitem")
      QCOMPARE(int(Dialogs::requests().value(0).kind), int(platform::DialogRequest::Open));
    if (item == "savecurvemenu")
      QCOMPARE(Dialogs::messages(), QStringList{"ファイルの保存に失敗しました"});
    editor->close();
    // Polls until the editor is deleted, so each row starts with a fresh instance.
    QTRY_VERIFY(editor.isNull());
    QVERIFY(activateMain());
  }

  void anotherWindowDoesNotEnableTheMainWindowsItems() {
    // A window showing the shared bar, like the gamma calculator.
    QMainWindow other;
    other.setMenuBar(Menu::instance()->buildMenuBar(&other));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    MessUp(w_);
    SwitchOffLikeTheGammaCalculator(w_);
    QTest::keyClick(other.windowHandle(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!w_->initmenu()->isEnabled());
    QVERIFY(!IsReset(w_));
    other.close();
    QVERIFY(activateMain());
  }

  void theMainWindowUndoesTheCalculatorsSwitching() {
    MessUp(w_);  // on the measuring page
    w_->Event_EnableMenuItems();
    // Opens the calculator, which switches the commands off; the check below confirms initmenu is
    // off.
    w_->Gammamenuitem()->trigger();
    QPointer<GammaWin> calculator = GammaWin::instance();
    QVERIFY(QTest::qWaitForWindowActive(calculator));
    QVERIFY(!w_->initmenu()->isEnabled());
    // The calculator has no enabling of its own: its Ctrl+I does nothing.
    QTest::keyClick(calculator->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(!IsReset(w_));

    // Back in the main window the commands are there again.
    QVERIFY(activateMain());
    // Back in the main window the commands are on again, but Lagegraph stays off because MessUp
    // left the page at 1.
    for (QAction* a : Commands(w_)) QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!w_->Lagegraph()->isEnabled());
    QTest::keyClick(w_->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(IsReset(w_));
    QVERIFY(w_->Lagegraph()->isEnabled());
    calculator->close();
    QTRY_VERIFY(calculator.isNull());
    QVERIFY(activateMain());
  }

  void eachCommandRunsOnce() {
    // Only the main window binds the shared items; a second window built
    // from the form binds nothing.
    Window1 formOnly(Window1::FormOnly);
    w_->Event_EnableMenuItems();
    Dialogs::cancelNext();
    w_->opencurvemenu()->trigger();
    // One dialog request and one message show that exactly one handler answered the trigger, not
    // one per window.
    QCOMPARE(Dialogs::requests().size(), 1);
    QCOMPARE(Dialogs::messages(), QStringList{"ファイルを開くことができませんでした"});
  }

  void cancelledSaveFromTheMenuShowsTheMessage() {
    w_->PagePanel1()->setValue(1);
    Dialogs::cancelNext();
    w_->savecurvemenu()->trigger();
    QCOMPARE(Dialogs::messages(), QStringList{"ファイルの保存に失敗しました"});
    // The cancelled save shows its message and leaves the page where it was.
    QCOMPARE(w_->PagePanel1()->Value(), 1);
  }

  void resetFromTheMenuAsksNothing() {
    MessUp(w_);
    w_->Event_EnableMenuItems();
    w_->initmenu()->trigger();
    QVERIFY(IsReset(w_));
    QVERIFY(Dialogs::requests().isEmpty());
    // The reset from the menu asks nothing: no dialog request and no message are recorded.
    QVERIFY(Dialogs::messages().isEmpty());
  }

  void aboutShowsTheOneAboutBox() {
    w_->aboutmenu()->trigger();
    QPointer<AquaAboutBoxLarge> box = AquaAboutBoxLarge::instance();
    QVERIFY(box->isVisible());
    w_->aboutmenu()->trigger();
    // A second trigger reuses the existing box, and the scan of top-level widgets confirms only
    // one is visible.
    QCOMPARE(AquaAboutBoxLarge::instance(), box.data());
    int boxes = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<AquaAboutBoxLarge*>(t) && t->isVisible()) ++boxes;
    QCOMPARE(boxes, 1);
    box->close();
    QTRY_VERIFY(box.isNull());
    QVERIFY(activateMain());
  }

  void editItemsActOnTheFocusedField() {
    QWidget host;
    // The button is a focus target that holds no editable text, used further down.
    auto* field = new QLineEdit("abcdef", &host);
    auto* button = new QPushButton("x", &host);
    button->move(0, 40);
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);

    // Selects three characters from index 1; copy puts them on the clipboard, and cut then leaves
    // "aef".
    field->setSelection(1, 3);  // "bcd"
    Menu::instance()->item("EditCopy")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("bcd"));
    Menu::instance()->item("EditCut")->trigger();
    QCOMPARE(field->text(), QString("aef"));
    field->setCursorPosition(3);
    // The cursor is at the end, so paste appends "bcd"; undo takes back only the paste.
    Menu::instance()->item("EditPaste")->trigger();
    QCOMPARE(field->text(), QString("aefbcd"));
    Menu::instance()->item("EditUndo")->trigger();
    QCOMPARE(field->text(), QString("aef"));
    field->setSelection(0, 2);
    // Clear removes the selected "ae" without touching the clipboard, which still holds "bcd".
    Menu::instance()->item("EditClear")->trigger();
    QCOMPARE(field->text(), QString("f"));
    QCOMPARE(QApplication::clipboard()->text(), QString("bcd"));
    // Without a selection it removes nothing.
    field->setCursorPosition(0);
    Menu::instance()->item("EditClear")->trigger();
    QCOMPARE(field->text(), QString("f"));

    // Harmless, and silent, where there is no text to act on.
    QTest::failOnWarning(QRegularExpression(".*"));
    button->setFocus();
    for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"})
      Menu::instance()->item(name)->trigger();
    host.close();
    QVERIFY(activateMain());
    // With focus cleared no widget is focused; the items must then leave the field alone, and the
    // state set by init() must still count as reset.
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"})
      Menu::instance()->item(name)->trigger();
    QCOMPARE(field->text(), QString("f"));
    QVERIFY(IsReset(w_));
  }

  // Last: the program ends its event loop.
  void ctrlQQuits() {
    QVERIFY(activateMain());
    // Queued so the key press is sent from inside the event loop started below.
    QTimer::singleShot(
        0, w_, [this] { QTest::keyClick(w_->windowHandle(), Qt::Key_Q, Qt::ControlModifier); });
    QTimer guard;
    guard.setSingleShot(true);
    // If Ctrl+Q does not end the loop within 10 s, the loop exits with 3 and the comparison fails
    // instead of hanging.
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    guard.start(10000);
    // Ctrl+Q must end the loop with code 0.
    QCOMPARE(QCoreApplication::exec(), 0);
  }
};

QTEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
