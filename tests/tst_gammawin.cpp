// The gamma calculator window: its form, the calculation as the user meets
// it (typing, clicking "計算"), the refusal of values outside 0 .. 100, one
// window at a time, and the switching of the shared menu items.
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "auxwindows/editfld.h"
#include "auxwindows/gammawin.h"
#include "mainwindow/window1.h"
#include "platform/dialogs.h"
#include "support/labelfit.h"
#include "support/window1_fixture.h"
#include "tests/support/gammacases.h"
#include "ui/menu.h"

using platform::Dialogs;

namespace {

const QString kPrompt = QStringLiteral("数値を入力して「計算」ボタンを押してください");
const char* const kSwitchedOff[] = {"opencurvemenu", "savecurvemenu", "opentifmenuitem", "initmenu",
                                    "Lagegraph"};

QAction* Item(const char* name) { return Menu::instance()->item(name); }

void SetAllItems(bool enabled) {
  for (const char* name : kSwitchedOff) Item(name)->setEnabled(enabled);
  Item("Gammamenuitem")->setEnabled(enabled);
}

// Opens the calculator as the menu command does and waits until it can be
// typed into.
GammaWin* OpenCalculator() {
  testsupport::mainWindow()->Gammamenuitem_Action();
  GammaWin* w = GammaWin::instance();
  if (!QTest::qWaitForWindowActive(w)) qWarning("calculator not active");
  return w;
}

// The user selects the field's text, types and clicks "計算".
void TypeAndCalculate(GammaWin* w, const QString& typed) {
  QTest::mouseClick(w->EditField2(), Qt::LeftButton);  // selects the whole text
  if (typed.isEmpty())
    QTest::keyClick(w->EditField2(), Qt::Key_Delete);
  else
    QTest::keyClicks(w->EditField2(), typed);
  QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
}

void CloseCalculator() {
  if (!GammaWin::exists()) return;
  QPointer<GammaWin> w = GammaWin::instance();
  w->close();
  QTRY_VERIFY(w.isNull());
}

}  // namespace

class TestGammaWin : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { testsupport::mainWindow(); }
  void init() { Dialogs::clearRecord(); }
  void cleanup() { CloseCalculator(); }

  void form() {
    GammaWin* w = OpenCalculator();
    QCOMPARE(w->windowTitle(), QString("ガンマ計算機"));
    QCOMPARE(w->centralWidget()->size(), QSize(300, 300));
    QCOMPARE(w->minimumSize(), w->maximumSize());  // not resizable
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);

    QCOMPARE(testsupport::windowRect(w->EditField2()), QRect(135, 75, 40, 22));
    QCOMPARE(testsupport::windowRect(w->PushButton1()), QRect(121, 122, 69, 20));
    QCOMPARE(testsupport::windowRect(w->StaticText1()), QRect(40, 173, 233, 89));
    QCOMPARE(testsupport::windowRect(w->StaticText2()), QRect(179, 75, 20, 20));
    QVERIFY(w->EditField2()->text().isEmpty());
    QVERIFY(w->EditField2()->TmpField.isEmpty());
    QVERIFY(w->EditField2()->alignment() & Qt::AlignRight);
    QCOMPARE(w->PushButton1()->text(), QString("計算"));
    QVERIFY(!w->PushButton1()->isDefault());
    QCOMPARE(w->StaticText1()->text(), kPrompt);
    QVERIFY(w->StaticText1()->wordWrap());
    QVERIFY(w->StaticText1()->alignment() & Qt::AlignHCenter);
    QCOMPARE(w->StaticText2()->text(), QString("%"));
    for (QLabel* l : {w->StaticText1(), w->StaticText2()})
      QVERIFY2(LabelTextFits(l), qPrintable(l->objectName()));
    const QFontMetrics fm(w->PushButton1()->font());
    QVERIFY(fm.horizontalAdvance(w->PushButton1()->text()) < w->PushButton1()->width() - 8);

    // The field has the focus at once; Tab goes on to the button.
    QVERIFY(w->EditField2()->hasFocus());
    QCOMPARE(w->EditField2()->nextInFocusChain(), w->PushButton1());
  }

  // The bar shows the very items of the main window's bar.
  void sharedMenuBar() {
    GammaWin* w = OpenCalculator();
    QMenuBar* own = w->menuBar();
    QMenuBar* main = testsupport::mainWindow()->menuBar();
    QVERIFY(own != main);
    QCOMPARE(own->actions(), main->actions());
    QCOMPARE(own->actions().size(), 3);
    QCOMPARE(w->opencurvemenu(), testsupport::mainWindow()->opencurvemenu());
    QCOMPARE(w->Gammamenuitem(), Item("Gammamenuitem"));
  }

  void calculation_data() {
    testsupport::AddWorkedGammaRows();
    QTest::newRow("100") << "100"
                         << "100% ではガンマ値は求まりません";
  }
  void calculation() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    GammaWin* w = OpenCalculator();
    TypeAndCalculate(w, typed);
    QCOMPARE(w->StaticText1()->text(), shown);
    QCOMPARE(w->EditField2()->text(), typed);  // the field keeps the entry
    QVERIFY(Dialogs::messages().isEmpty());
  }

  // Each press replaces the result.
  void everyPressReplacesTheResult() {
    GammaWin* w = OpenCalculator();
    TypeAndCalculate(w, "50");
    TypeAndCalculate(w, "90");
    QCOMPARE(w->StaticText1()->text(), QString("Gamma = 6.58"));
  }

  void refused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("100.5") << "100.5";
    QTest::newRow("-1") << "-1";
    QTest::newRow("no number") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("overflow") << "1e999";
  }
  // The empty notice, the field emptied and focused, the result kept.
  // Clicking the button leaves the focus in the field, so a negative entry
  // meets the calculator's check, not the field's own.
  void refused() {
    QFETCH(QString, typed);
    GammaWin* w = OpenCalculator();
    TypeAndCalculate(w, "25");
    TypeAndCalculate(w, typed);
    QCOMPARE(Dialogs::messages(), QStringList{QString()});
    QCOMPARE(w->EditField2()->text(), QString());
    QVERIFY(w->EditField2()->hasFocus());
    QCOMPARE(w->StaticText1()->text(), QString("Gamma = 0.5"));
    QTest::qWait(20);  // nothing follows
    QCOMPARE(Dialogs::messages().size(), 1);
  }

  // Creating the calculator disables the main window's commands and enables
  // its own item on the shared bar.
  void creationSwitchesTheSharedItems() {
    SetAllItems(true);
    Item("Gammamenuitem")->setEnabled(false);
    OpenCalculator();
    for (const char* name : kSwitchedOff) QVERIFY2(!Item(name)->isEnabled(), name);
    QVERIFY(Item("Gammamenuitem")->isEnabled());
    Window1* main = testsupport::mainWindow();
    QVERIFY(!main->opencurvemenu()->isEnabled());
    QVERIFY(!main->Lagegraph()->isEnabled());
  }

  // The main window gives its commands back when it is next active, and
  // "カーブ拡大表示" only on the curve page.
  void mainWindowRestoresItsCommands() {
    OpenCalculator();
    Window1* main = testsupport::mainWindow();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    for (const char* name :
         {"opencurvemenu", "savecurvemenu", "opentifmenuitem", "initmenu", "Gammamenuitem"})
      QVERIFY2(Item(name)->isEnabled(), name);
    QCOMPARE(Item("Lagegraph")->isEnabled(), main->PagePanel1()->Value() == 3);
  }

  // Choosing "ガンマ計算機" on the shared bar opens the calculator.
  void itemOpensTheCalculator() {
    QVERIFY(!GammaWin::exists());
    Item("Gammamenuitem")->setEnabled(true);
    Item("Gammamenuitem")->trigger();
    QVERIFY(GammaWin::exists());
    QVERIFY(GammaWin::instance()->isVisible());
  }

  // A second choice shows the same window as it was, and switches nothing.
  void secondChoiceShowsTheSameWindow() {
    GammaWin* first = OpenCalculator();
    TypeAndCalculate(first, "70");
    SetAllItems(true);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    GammaWin* again = OpenCalculator();
    QCOMPARE(again, first);
    QCOMPARE(again->EditField2()->text(), QString("70"));
    QCOMPARE(again->StaticText1()->text(), QString("Gamma = 1.94"));
    for (const char* name : kSwitchedOff) QVERIFY2(Item(name)->isEnabled(), name);
    int calculators = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<GammaWin*>(w) && w->isVisible()) ++calculators;
    QCOMPARE(calculators, 1);
  }

  // A closed calculator is gone; the next one starts afresh and switches
  // the items again.
  void closedWindowIsMadeAnew() {
    QPointer<GammaWin> first = OpenCalculator();
    TypeAndCalculate(first, "30");
    first->close();
    QVERIFY(!GammaWin::exists());
    QTRY_VERIFY(first.isNull());
    SetAllItems(true);
    GammaWin* second = OpenCalculator();
    QVERIFY(second->EditField2()->text().isEmpty());
    QCOMPARE(second->StaticText1()->text(), kPrompt);
    QVERIFY(second->EditField2()->hasFocus());
    QVERIFY(!Item("initmenu")->isEnabled());
  }
};

QTEST_MAIN(TestGammaWin)
#include "tst_gammawin.moc"
