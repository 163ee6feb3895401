#include "ui/menu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

Menu* g_menu = nullptr;

// The edit items act on the text field that has the focus, as a desktop
// program's standard Edit menu does; other controls (and no focus at all)
// ignore them quietly.
void SendToFocus(const char* slot) {
  QWidget* w = QApplication::focusWidget();
  if (!w) return;
  const QByteArray signature = QByteArray(slot) + "()";
  if (w->metaObject()->indexOfSlot(signature.constData()) < 0) return;
  QMetaObject::invokeMethod(w, slot);
}

// "クリア" removes the selected text, and nothing when none is selected.
void ClearFocusSelection() {
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (field && field->hasSelectedText() && !field->isReadOnly()) field->del();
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

  connect(item("FileQuit"), &QAction::triggered, qApp, [] { QCoreApplication::exit(0); });
  item("FileQuit")->setMenuRole(QAction::QuitRole);
  item("aboutmenu")->setMenuRole(QAction::AboutRole);
  const struct {
    const char* name;
    const char* slot;
  } edits[] = {
      {"EditUndo", "undo"}, {"EditCut", "cut"}, {"EditCopy", "copy"}, {"EditPaste", "paste"}};
  for (const auto& e : edits) {
    const char* slot = e.slot;
    connect(item(e.name), &QAction::triggered, this, [slot] { SendToFocus(slot); });
  }
  connect(item("EditClear"), &QAction::triggered, this, &ClearFocusSelection);
}

Menu::~Menu() = default;

void Menu::Untitled1() {
  addMenu("file", "ファイル");
  addItem("file", "opencurvemenu", "カーブを開く", "Ctrl+O");
  addItem("file", "UntitledMenu7", "-", "");
  addItem("file", "opentifmenuitem", "チャート画像を開く", "Ctrl+Alt+O");
  addItem("file", "UntitledMenu6", "-", "");
  addItem("file", "savecurvemenu", "トーンカーブを新規保存", "Ctrl+S");
  addItem("file", "UntitledMenu5", "-", "");
  addItem("file", "FileQuit", "終了", "Ctrl+Q");
}

void Menu::Untitled2() {
  addMenu("edit", "編集");
  addItem("edit", "EditUndo", "取り消し", "Ctrl+Z");
  addItem("edit", "UntitledMenu3", "-", "");
  addItem("edit", "EditCut", "カット", "Ctrl+X");
  addItem("edit", "EditCopy", "コピー", "Ctrl+C");
  addItem("edit", "EditPaste", "ペースト", "Ctrl+V");
  addItem("edit", "EditClear", "クリア", "");
  addItem("edit", "UntitledMenu2", "-", "");
  addItem("edit", "initmenu", "初期化", "Ctrl+I");
}

void Menu::Untitled3() {
  addMenu("Winmenu", "ウィンドウ");
  addItem("Winmenu", "Gammamenuitem", "ガンマ計算機", "");
  addItem("Winmenu", "UntitledMenu0", "-", "");
  addItem("Winmenu", "Lagegraph", "カーブ拡大表示", "", false);
  addItem("Winmenu", "aboutmenu", "Gradimetについて", "");
}

QMenu* Menu::addMenu(const QString& name, const QString& text) {
  auto m = std::make_unique<QMenu>(text);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name);
  m->menuAction()->setProperty("AutoEnable", true);
  connect(m.get(), &QMenu::aboutToShow, this, &Menu::aboutToShow);
  menus_.push_back(std::move(m));
  return menus_.back().get();
}

QAction* Menu::addItem(const QString& menuName, const QString& name, const QString& text,
                       const QString& shortcut, bool autoEnable) {
  QMenu* m = menu(menuName);
  auto* a = new QAction(m);
  a->setObjectName(name);
  a->setProperty("AutoEnable", autoEnable);
  // A separator keeps no text: styles would show it as a section title.
  if (text == "-")
    a->setSeparator(true);
  else
    a->setText(text);
  if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
  m->addAction(a);
  return a;
}

QMenu* Menu::menu(const QString& name) const {
  for (const auto& m : menus_)
    if (m->objectName() == name) return m.get();
  return nullptr;
}

QAction* Menu::item(const QString& name) const {
  for (const auto& m : menus_) {
    if (m->objectName() == name) return m->menuAction();
    for (QAction* a : m->actions())
      if (a->objectName() == name) return a;
  }
  return nullptr;
}

QStringList Menu::menuNames() const {
  QStringList names;
  for (const auto& m : menus_) names << m->objectName();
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
  for (const auto& m : menus_) bar->addMenu(m.get());
  return bar;
}

void Menu::shareShortcuts(QWidget* window) {
  // An item is offered to the shortcut matching of every window it has
  // been added to, as well as of the windows whose menu bar shows it.
  for (const auto& m : menus_)
    for (QAction* a : m->actions())
      if (!a->shortcut().isEmpty()) window->addAction(a);
}
