#pragma once
// The program's one menu bar: three menus whose items exist once and are
// shown by every window that has a menu bar (the main window and the gamma
// calculator), so enabling an item shows in all of them. Each menu and item
// is a member named after it; its QAction's objectName is that name too.
// The items written "-" are separators (QAction::isSeparator()).

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QWidget;

class Menu : public QObject {
  Q_OBJECT
 public:
  // The shared instance, made on first use and kept until the application
  // object goes away.
  static Menu* instance();

  // The menus and their items, in the order they appear; set once by the
  // constructor. A menu's member is its QMenu's menuAction().
  QAction* file = nullptr;  // "ファイル"
  QAction* opencurvemenu = nullptr;
  QAction* UntitledMenu7 = nullptr;
  QAction* opentifmenuitem = nullptr;
  QAction* UntitledMenu6 = nullptr;
  QAction* savecurvemenu = nullptr;
  QAction* UntitledMenu5 = nullptr;
  QAction* FileQuit = nullptr;
  QAction* edit = nullptr;  // "編集"
  QAction* EditUndo = nullptr;
  QAction* UntitledMenu3 = nullptr;
  QAction* EditCut = nullptr;
  QAction* EditCopy = nullptr;
  QAction* EditPaste = nullptr;
  QAction* EditClear = nullptr;
  QAction* UntitledMenu2 = nullptr;
  QAction* initmenu = nullptr;
  QAction* Winmenu = nullptr;  // "ウィンドウ"
  QAction* Gammamenuitem = nullptr;
  QAction* UntitledMenu0 = nullptr;
  QAction* Lagegraph = nullptr;
  QAction* aboutmenu = nullptr;

  // Lookups by name, for the tests; the program uses the members.
  // The item or menu of that name (separators included), or nullptr.
  QAction* item(const QString& name) const;
  // The names of the menus left to right.
  QStringList menuNames() const;
  // The names of one menu's items top to bottom.
  QStringList itemNames(const QString& menuName) const;
  QMenu* menu(const QString& name) const;

  // A new menu bar for window holding the shared menus; window owns it.
  QMenuBar* buildMenuBar(QWidget* window);
  // Makes the items' shortcuts work while window, which shows no menu bar
  // of its own, is the active window; as on a desktop whose one menu bar
  // stays above every window of the program.
  void shareShortcuts(QWidget* window);

 signals:
  // One of the shared menus is about to open in the active window.
  void aboutToShow();

 private:
  Menu();
  ~Menu() override;
  static void release();

  // Each builds one menu and its items, in the order they appear.
  void Untitled1();
  void Untitled2();
  void Untitled3();

  QList<QAction*> menuActions() const;
  QAction* addMenu(const QString& name, const QString& text);
  QAction* addItem(QAction* menu, const QString& name, const QString& text,
                   const QKeySequence& shortcut);
  QAction* addSeparator(QAction* menu, const QString& name);

  std::vector<std::unique_ptr<QMenu>> menus_;
};
