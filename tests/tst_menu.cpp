// The shared menu bar: its menus and items, their shortcuts, and one item
// object shown by every window's bar.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "mainwindow/window1.h"
#include "tests/support/window1_fixture.h"
#include "ui/menu.h"
#include "ui/menuitems.h"

class TestMenu : public QObject {
  Q_OBJECT
 private slots:
  void menusInOrder() {
    // menuNames() gives the top-level menus in bar order, and item() given a menu's name returns
    // that menu's own action, whose text is the title shown in the bar.
    QCOMPARE(Menu::instance()->menuNames(), (QStringList{"file", "edit", "Winmenu"}));
    QCOMPARE(Menu::instance()->item("file")->text(), QString("ファイル"));
    QCOMPARE(Menu::instance()->item("edit")->text(), QString("編集"));
    QCOMPARE(Menu::instance()->item("Winmenu")->text(), QString("ウィンドウ"));
    // itemNames() lists a menu's items in display order with the separators (the UntitledMenuN
    // names) included, so a moved item or a dropped separator fails here.
    QCOMPARE(Menu::instance()->itemNames("file"),
             (QStringList{"opencurvemenu", "UntitledMenu7", "opentifmenuitem", "UntitledMenu6",
                          "savecurvemenu", "UntitledMenu5", "FileQuit"}));
    QCOMPARE(Menu::instance()->itemNames("edit"),
             (QStringList{"EditUndo", "UntitledMenu3", "EditCut", "EditCopy", "EditPaste",
                          "EditClear", "UntitledMenu2", "initmenu"}));
    QCOMPARE(Menu::instance()->itemNames("Winmenu"),
             (QStringList{"Gammamenuitem", "UntitledMenu0", "Lagegraph", "aboutmenu"}));
  }

  void items_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    // An empty QKeySequence: items without a shortcut must compare equal to it, so an unexpected
    // key on such an item fails.
    const QKeySequence none;
    struct {
      const char* name;
      const char* text;
      QKeySequence key;
    } rows[] = {
        {"opencurvemenu", "カーブを開く", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"UntitledMenu7", "-", none},
        {"opentifmenuitem", "チャート画像を開く", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)},
        {"UntitledMenu6", "-", none},
        {"savecurvemenu", "トーンカーブを新規保存", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"UntitledMenu5", "-", none},
        {"FileQuit", "終了", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"EditUndo", "取り消し", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"UntitledMenu3", "-", none},
        {"EditCut", "カット", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"EditCopy", "コピー", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"EditPaste", "ペースト", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"EditClear", "クリア", none},
        {"UntitledMenu2", "-", none},
        {"initmenu", "初期化", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"Gammamenuitem", "ガンマ計算機", none},
        {"UntitledMenu0", "-", none},
        {"Lagegraph", "カーブ拡大表示", none},
        {"aboutmenu", "Gradimetについて", none},
    };
    // Each item name is also the row tag, so a failing row names its item; fromUtf8 turns the
    // UTF-8 literals into QStrings.
    for (const auto& r : rows)
      QTest::newRow(r.name) << QString(r.name) << QString::fromUtf8(r.text) << r.key;
  }
  void items() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QAction* a = Menu::instance()->item(name);
    QVERIFY(a);
    QCOMPARE(a->objectName(), name);
    // A text of "-" in the table marks a separator; only non-separators have their text compared.
    QCOMPARE(a->isSeparator(), text == "-");
    if (!a->isSeparator()) QCOMPARE(a->text(), text);
    QCOMPARE(a->shortcut(), shortcut);
  }

  // Each member, and each window's accessor, is the item of its own name;
  // a slip in the wiring would hand out a neighbour.
  void membersAreTheNamedItems() {
    using Member = QAction* Menu::*;
    using Accessor = QAction* (MenuItemAccessors::*)() const;
    // Member points at a QAction* field of Menu and Accessor at a const getter of
    // MenuItemAccessors; each row pairs both with the name the item must carry.
    const struct {
      const char* name;
      Member member;
      Accessor accessor;
    } rows[] = {
        {"file", &Menu::file, &MenuItemAccessors::file},
        {"opencurvemenu", &Menu::opencurvemenu, &MenuItemAccessors::opencurvemenu},
        {"UntitledMenu7", &Menu::UntitledMenu7, &MenuItemAccessors::UntitledMenu7},
        {"opentifmenuitem", &Menu::opentifmenuitem, &MenuItemAccessors::opentifmenuitem},
        {"UntitledMenu6", &Menu::UntitledMenu6, &MenuItemAccessors::UntitledMenu6},
        {"savecurvemenu", &Menu::savecurvemenu, &MenuItemAccessors::savecurvemenu},
        {"UntitledMenu5", &Menu::UntitledMenu5, &MenuItemAccessors::UntitledMenu5},
        {"FileQuit", &Menu::FileQuit, &MenuItemAccessors::FileQuit},
        {"edit", &Menu::edit, &MenuItemAccessors::edit},
        {"EditUndo", &Menu::EditUndo, &MenuItemAccessors::EditUndo},
        {"UntitledMenu3", &Menu::UntitledMenu3, &MenuItemAccessors::UntitledMenu3},
        {"EditCut", &Menu::EditCut, &MenuItemAccessors::EditCut},
        {"EditCopy", &Menu::EditCopy, &MenuItemAccessors::EditCopy},
        {"EditPaste", &Menu::EditPaste, &MenuItemAccessors::EditPaste},
        {"EditClear", &Menu::EditClear, &MenuItemAccessors::EditClear},
        {"UntitledMenu2", &Menu::UntitledMenu2, &MenuItemAccessors::UntitledMenu2},
        {"initmenu", &Menu::initmenu, &MenuItemAccessors::initmenu},
        {"Winmenu", &Menu::Winmenu, &MenuItemAccessors::Winmenu},
        {"Gammamenuitem", &Menu::Gammamenuitem, &MenuItemAccessors::Gammamenuitem},
        {"UntitledMenu0", &Menu::UntitledMenu0, &MenuItemAccessors::UntitledMenu0},
        {"Lagegraph", &Menu::Lagegraph, &MenuItemAccessors::Lagegraph},
        {"aboutmenu", &Menu::aboutmenu, &MenuItemAccessors::aboutmenu},
    };
    const Menu* menu = Menu::instance();
    // The fixture's main window is bound as a MenuItemAccessors, so its getters are called through
    // the accessor pointers in the rows.
    const MenuItemAccessors& window = *testsupport::mainWindow();
    for (const auto& r : rows) {
      // Reads the field through the member pointer; the three checks below require field, name
      // lookup and window getter to give one and the same object.
      QAction* a = menu->*r.member;
      QVERIFY2(a, r.name);
      QCOMPARE(a->objectName(), QString(r.name));
      QCOMPARE(menu->item(r.name), a);
      QCOMPARE((window.*r.accessor)(), a);
    }
  }

  // One key per item: a platform's further bindings of a standard key
  // (Shift+Del for cut, Shift+Ins for paste, ...) are not the program's.
  void oneKeyPerItem() {
    for (const QString& menuName : Menu::instance()->menuNames())
      for (const QString& name : Menu::instance()->itemNames(menuName)) {
        QAction* a = Menu::instance()->item(name);
        // shortcuts() must have exactly one entry when shortcut() is set and none otherwise, so a
        // standard key that expands to several platform bindings fails.
        QVERIFY2(a->shortcuts().size() == (a->shortcut().isEmpty() ? 0 : 1), qPrintable(name));
      }
  }

  // A name not in any menu gives null; one that only extends a real name ("Lagegraph") must not
  // match it.
  void unknownNameFindsNothing() { QVERIFY(!Menu::instance()->item("Lagegraph2")); }

  void oneItemSharedByEveryBar() {
    Menu* menu = Menu::instance();
    // instance() returns the same object on every call.
    QCOMPARE(Menu::instance(), menu);
    QWidget a, b;
    QMenuBar* barA = menu->buildMenuBar(&a);
    QMenuBar* barB = menu->buildMenuBar(&b);
    // Both bars hold the very same three menu actions, not copies of them.
    QCOMPARE(barA->actions(), barB->actions());
    QCOMPARE(barA->actions().size(), 3);
    QAction* lage = menu->item("Lagegraph");
    // Action 2 of each bar is the Winmenu menu, and its submenu holds the shared Lagegraph action.
    QVERIFY(barA->actions()[2]->menu()->actions().contains(lage));
    QVERIFY(barB->actions()[2]->menu()->actions().contains(lage));
    // Disabling the one item shows in both bars.
    lage->setEnabled(false);
    // Index 2 in Winmenu is Lagegraph (after Gammamenuitem and the UntitledMenu0 separator), so
    // disabling it through the shared pointer shows in bar B.
    QVERIFY(!barB->actions()[2]->menu()->actions()[2]->isEnabled());
    // Re-enabled because the item is shared by every later test in this process.
    lage->setEnabled(true);
  }

  void mainWindowReachesTheSharedItems() {
    Window1* w = testsupport::mainWindow();
    QCOMPARE(w->Lagegraph(), Menu::instance()->item("Lagegraph"));
    QCOMPARE(w->opencurvemenu(), Menu::instance()->item("opencurvemenu"));
    QCOMPARE(w->FileQuit(), Menu::instance()->item("FileQuit"));
    QCOMPARE(w->file(), Menu::instance()->item("file"));
    // The main window's bar holds exactly the three menu actions, in bar order.
    QCOMPARE(w->menuBar()->actions(), (QList<QAction*>{w->file(), w->edit(), w->Winmenu()}));
  }
};

// QTEST_MAIN creates a full application object, which the widgets and bars built here need.
QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
