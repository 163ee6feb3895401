#include "ui/menu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

Menu* g_menu = nullptr;

// "クリア" removes the selected text, and nothing when none is selected.
void ClearSelection(QLineEdit* field) {
  if (field->hasSelectedText() && !field->isReadOnly()) field->del();
}

}  // namespace

Menu* Menu::instance() {
  if (!g_menu) {
    g_menu = new Menu;
    // The menus are widgets: they must go before the application object does.
    qAddPostRoutine(&Menu::release);
  }
  return g_menu;
}

void Menu::release() {
  delete g_menu;
  g_menu = nullptr;
}

Menu::Menu() {
  Untitled1();
  Untitled2();
  Untitled3();

  connect(FileQuit, &QAction::triggered, qApp, [] { QCoreApplication::exit(0); });
  FileQuit->setMenuRole(QAction::QuitRole);
  aboutmenu->setMenuRole(QAction::AboutRole);
  // The edit items act on the text field that has the focus, as a desktop
  // program's standard Edit menu does; other controls (and no focus at all)
  // ignore them quietly.
  const struct {
    QAction* item;
    void (*command)(QLineEdit*);
  } edits[] = {
      {EditUndo, [](QLineEdit* field) { field->undo(); }},
      {EditCut, [](QLineEdit* field) { field->cut(); }},
      {EditCopy, [](QLineEdit* field) { field->copy(); }},
      {EditPaste, [](QLineEdit* field) { field->paste(); }},
      {EditClear, &ClearSelection},
  };
  for (const auto& e : edits) {
    const auto command = e.command;
    connect(e.item, &QAction::triggered, this, [command] {
      if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) command(field);
    });
  }
}

Menu::~Menu() = default;

// The shortcuts are the platform's standard keys where it has one for the
// command, but only its first binding: the other ones (Shift+Del for cut,
// Shift+Ins for paste, ...) are not the program's, and the text fields take
// them by themselves. Quit has a standard key only on some platforms (none
// under the Windows key scheme, which is also Qt's default where no desktop
// theme says otherwise), so its key is written out, like those without one.
void Menu::Untitled1() {
  file = addMenu("file", "ファイル");
  opencurvemenu = addItem(file, "opencurvemenu", "カーブを開く", QKeySequence(QKeySequence::Open));
  UntitledMenu7 = addSeparator(file, "UntitledMenu7");
  opentifmenuitem = addItem(file, "opentifmenuitem", "チャート画像を開く",
                            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
  UntitledMenu6 = addSeparator(file, "UntitledMenu6");
  savecurvemenu =
      addItem(file, "savecurvemenu", "トーンカーブを新規保存", QKeySequence(QKeySequence::Save));
  UntitledMenu5 = addSeparator(file, "UntitledMenu5");
  FileQuit = addItem(file, "FileQuit", "終了", QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void Menu::Untitled2() {
  edit = addMenu("edit", "編集");
  EditUndo = addItem(edit, "EditUndo", "取り消し", QKeySequence(QKeySequence::Undo));
  UntitledMenu3 = addSeparator(edit, "UntitledMenu3");
  EditCut = addItem(edit, "EditCut", "カット", QKeySequence(QKeySequence::Cut));
  EditCopy = addItem(edit, "EditCopy", "コピー", QKeySequence(QKeySequence::Copy));
  EditPaste = addItem(edit, "EditPaste", "ペースト", QKeySequence(QKeySequence::Paste));
  EditClear = addItem(edit, "EditClear", "クリア", QKeySequence());
  UntitledMenu2 = addSeparator(edit, "UntitledMenu2");
  initmenu = addItem(edit, "initmenu", "初期化", QKeySequence(Qt::CTRL | Qt::Key_I));
}

void Menu::Untitled3() {
  Winmenu = addMenu("Winmenu", "ウィンドウ");
  Gammamenuitem = addItem(Winmenu, "Gammamenuitem", "ガンマ計算機", QKeySequence());
  UntitledMenu0 = addSeparator(Winmenu, "UntitledMenu0");
  Lagegraph = addItem(Winmenu, "Lagegraph", "カーブ拡大表示", QKeySequence());
  aboutmenu = addItem(Winmenu, "aboutmenu", "Gradimetについて", QKeySequence());
}

QAction* Menu::addMenu(const QString& name, const QString& text) {
  auto m = std::make_unique<QMenu>(text);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  connect(m.get(), &QMenu::aboutToShow, this, &Menu::aboutToShow);
  menus_.push_back(std::move(m));
  return menus_.back()->menuAction();
}

QAction* Menu::addItem(QAction* menu, const QString& name, const QString& text,
                       const QKeySequence& shortcut) {
  auto* a = new QAction(text, menu->menu());
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  menu->menu()->addAction(a);
  return a;
}

QAction* Menu::addSeparator(QAction* menu, const QString& name) {
  // A separator keeps no text: styles would show it as a section title.
  auto* a = new QAction(menu->menu());
  a->setObjectName(name);
  a->setSeparator(true);
  menu->menu()->addAction(a);
  return a;
}

QList<QAction*> Menu::menuActions() const { return {file, edit, Winmenu}; }

QMenu* Menu::menu(const QString& name) const {
  for (QAction* m : menuActions())
    if (m->objectName() == name) return m->menu();
  return nullptr;
}

QAction* Menu::item(const QString& name) const {
  for (QAction* m : menuActions()) {
    if (m->objectName() == name) return m;
    for (QAction* a : m->menu()->actions())
      if (a->objectName() == name) return a;
  }
  return nullptr;
}

QStringList Menu::menuNames() const {
  QStringList names;
  for (QAction* m : menuActions()) names << m->objectName();
  return names;
}

QStringList Menu::itemNames(const QString& menuName) const {
  QStringList names;
  if (QMenu* m = menu(menuName))
    for (QAction* a : m->actions()) names << a->objectName();
  return names;
}

QMenuBar* Menu::buildMenuBar(QWidget* window) {
  auto* bar = new QMenuBar(window);
  for (QAction* m : menuActions()) bar->addMenu(m->menu());
  return bar;
}

void Menu::shareShortcuts(QWidget* window) {
  // An item is offered to the shortcut matching of every window it has
  // been added to, as well as of the windows whose menu bar shows it.
  for (QAction* m : menuActions())
    for (QAction* a : m->menu()->actions())
      if (!a->shortcut().isEmpty()) window->addAction(a);
}
