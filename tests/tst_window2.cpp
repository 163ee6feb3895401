// The enlarged curve editor: its form, one editor at a time, dragging points
// on the doubled geometry, its readout, the one-step undo with Ctrl+Z, its
// own display options, how it closes, and how it and the main plot follow
// each other.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

#include "auxwindows/window2.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/curvefiles.h"
#include "tests/support/plotfixture.h"
#include "tests/support/scanwindow.h"
#include "tests/support/window1_fixture.h"
#include "ui/menu.h"
#include "ui/spline.h"

using testsupport::moveTo;
using testsupport::press;
using testsupport::release;

namespace {

const QColor kCorrected(255, 100, 100);

// Canvas column of an input level and canvas row of an output level on the
// enlarged plot (the first of the two pixels each level takes).
int ColumnOf(int level) { return 2 * level + 10; }
int RowOf(int level) { return 2 * (255 - level) + 10; }

bool HasColour(const QImage& img, const QColor& c) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) return true;
  return false;
}

void CloseAndForget(Window2* e) {
  e->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestWindow2 : public QObject {
  Q_OBJECT
  Window1* w = nullptr;

  // A new editor, shown.
  Window2* openEditor() {
    if (Window2::exists()) CloseAndForget(Window2::instance());
    Window2* e = Window2::instance();
    // Clear of the main window, so that the pointer over it finds it.
    e->move(w->frameGeometry().right() + 10, 0);
    e->Show();
    if (!QTest::qWaitForWindowExposed(e)) qWarning("editor not exposed");
    return e;
  }

  // Drags point k of the corrected curve in the editor to output level
  // `level` and lets it go.
  void dragPoint(Window2* e, int k, int level) {
    const int x = ColumnOf(Module1::id2[k]);
    press(e->Lplot(), QPoint(x, 300));
    moveTo(e->Lplot(), QPoint(x, RowOf(level)));
    release(e->Lplot(), QPoint(x, RowOf(level)));
  }

  void undoKey(QWidget* target) { QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier); }

  void redrawMain() { w->DrawCurve(w->plot()->graphics(), platform::HSV(0, 0, 0.5)); }

  // Whether the main plot shows the curves as they are now, that is what a
  // drawing made afresh shows.
  bool mainPlotIsCurrent() {
    const QImage shown = w->plot()->surface().copy();
    redrawMain();
    return shown == w->plot()->surface();
  }

  // Runs one of the main window's commands by its button, menu item or
  // check box; a curve file the commands load is answered with file. False
  // for a name of no command.
  bool runCommand(const QString& command, const QString& file) {
    if (command == "OK") {
      w->PushButton7()->click();
    } else if (command == "LOAD") {
      platform::Dialogs::answerNext(file);
      w->PushButton1()->click();
    } else if (command == "opencurvemenu") {
      platform::Dialogs::answerNext(file);
      w->opencurvemenu()->trigger();
    } else if (command == "LOAD cancelled") {
      platform::Dialogs::cancelNext();
      w->PushButton1()->click();
    } else if (command == "DISCARD") {
      w->PushButton4()->click();
    } else if (command == "init") {
      w->PushButton2()->click();
    } else if (command == "initmenu") {
      w->initmenu()->trigger();
    } else if (command == "measure") {
      w->PushButton6()->click();
    } else if (command == "stretch") {
      w->CheckBox2()->click();
    } else {
      return false;
    }
    return true;
  }

 private slots:
  void initTestCase() { w = testsupport::mainWindow(); }
  void init() { testsupport::resetCurves(w); }
  void cleanup() {
    if (Window2::exists()) CloseAndForget(Window2::instance());
  }
  void cleanupTestCase() { testsupport::resetCurves(w); }

  void form() {
    Window2* e = openEditor();
    QCOMPARE(e->windowTitle(), QString("拡大表示"));
    QCOMPARE(e->size(), QSize(573, 598));
    QCOMPARE(e->minimumSize(), QSize(573, 598));
    QCOMPARE(e->maximumSize(), QSize(573, 598));
    QVERIFY(e->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(e->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(e->findChildren<QMenuBar*>().isEmpty());
    QCOMPARE(e->Lplot()->geometry(), QRect(20, 14, 532, 532));
    QCOMPARE(e->PushButton1()->geometry(), QRect(30, 558, 69, 20));
    QCOMPARE(e->PushButton1()->text(), QString("Close"));
    QVERIFY(!e->PushButton1()->isDefault());
    QCOMPARE(e->curvedisp1()->geometry(), QRect(311, 558, 114, 20));
    QCOMPARE(e->curvedisp1()->text(), QString("オリジナルカーブ"));
    QVERIFY(e->curvedisp1()->isChecked());
    QCOMPARE(e->curvedisp2()->geometry(), QRect(458, 558, 94, 20));
    QCOMPARE(e->curvedisp2()->text(), QString("補正カーブ"));
    QVERIFY(e->curvedisp2()->isChecked());
    QCOMPARE(e->StaticText1()->geometry(), QRect(118, 558, 166, 20));
    QVERIFY(e->StaticText1()->text().isEmpty());
    // The curve image at twice the size from (10, 10): both curves on the
    // diagonal, each level two pixels wide.
    const QImage& s = e->Lplot()->surface();
    for (int dx : {0, 1})
      for (int dy : {0, 1})
        QCOMPARE(s.pixelColor(ColumnOf(40) + dx, RowOf(40) + dy), QColor(128, 128, 128));
    QCOMPARE(s.pixelColor(ColumnOf(41), RowOf(40)), QColor(255, 255, 255));
  }

  void circlesStartTwoBeforeThePoint() {
    Window2* e = openEditor();
    e->curvedisp1()->setChecked(false);
    w->curvedisp1()->setChecked(false);
    const QImage& img = e->p1->image();
    const QImage& main = w->p1->image();
    // Point (0, 0): the editor's circle starts at column -2, the main plot's
    // at -1, so its right side is one column further left.
    QCOMPARE(img.pixelColor(2, 255), kCorrected);
    QVERIFY(img.pixelColor(3, 255) != kCorrected);
    QCOMPARE(main.pixelColor(3, 255), kCorrected);
    // Point (255, 255): its bottom lies at row 2 instead of 3.
    QCOMPARE(img.pixelColor(255, 2), kCorrected);
    QVERIFY(img.pixelColor(255, 3) != kCorrected);
    // Inside the image both rules agree.
    QCOMPARE(img.pixelColor(126, 127), kCorrected);
    QCOMPARE(img.pixelColor(130, 127), kCorrected);
    w->curvedisp1()->setChecked(true);
  }

  void oneEditorAtATime() {
    QVERIFY(!Window2::exists());
    QVERIFY(!w->win2prop);
    Window2* e = openEditor();
    QVERIFY(w->win2prop);
    QCOMPARE(Window2::instance(), e);
    e->tpy = 77;
    QPointer<Window2> old(e);
    CloseAndForget(e);
    QVERIFY(old.isNull());
    QVERIFY(!Window2::exists());
    QVERIFY(!w->win2prop);
    Window2* fresh = Window2::instance();
    QCOMPARE(fresh->tpy, 0);
    QCOMPARE(fresh->iochanged, -1);
    QVERIFY(w->win2prop);
  }

  void pressHoldsByColumnOnly_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("held");
    QTest::newRow("260") << 260 << -1;
    QTest::newRow("261") << 261 << -1;
    QTest::newRow("262") << 262 << 7;
    QTest::newRow("266") << 266 << 7;
    QTest::newRow("271") << 271 << 7;
    QTest::newRow("272") << 272 << -1;
  }
  void pressHoldsByColumnOnly() {
    QFETCH(int, column);
    QFETCH(int, held);
    Window2* e = openEditor();
    for (int row : {0, 266, 531}) {
      press(e->Lplot(), QPoint(column, row));
      QCOMPARE(e->mDragging, held);
      QCOMPARE(e->Lplot()->cursor().shape(), held >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
      release(e->Lplot(), QPoint(column, row));
      QCOMPARE(e->mDragging, -1);
      QCOMPARE(e->Lplot()->cursor().shape(), Qt::ArrowCursor);
    }
  }

  void pointerIsPutOntoTheHeldPoint() {
    Module1::od2[7] = 200;
    Window2* e = openEditor();
    press(e->Lplot(), QPoint(265, 500));
    QCOMPARE(platform::Pointer::lastMoveTarget(), e->Lplot()->mapToGlobal(QPoint(266, 120)));
    QCOMPARE(e->tpy, 200);
    moveTo(e->Lplot(), QPoint(266, 120));
    QCOMPARE(Module1::od2[7], 200);
    QCOMPARE(e->StaticText1()->text(), QString("IN: 50  OUT: 22"));
    release(e->Lplot(), QPoint(266, 120));
    QCOMPARE(e->iochanged, -1);
  }

  void dragSetsTheLevel_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    QTest::newRow("270") << 270 << 125 << "IN: 50  OUT: 51";
    QTest::newRow("8") << 8 << 255 << "IN: 50  OUT: 0";
    QTest::newRow("9") << 9 << 255 << "IN: 50  OUT: 0";
    QTest::newRow("7") << 7 << 255 << "";
    QTest::newRow("0") << 0 << 255 << "";
    QTest::newRow("-1, above the canvas") << -1 << 255 << "";
    QTest::newRow("522") << 522 << 0 << "IN: 50  OUT: 100";
    QTest::newRow("523") << 523 << 0 << "IN: 50  OUT: 100";
    QTest::newRow("524") << 524 << 0 << "";
    QTest::newRow("700, below the canvas") << 700 << 0 << "";
  }
  void dragSetsTheLevel() {
    QFETCH(int, row);
    QFETCH(int, level);
    QFETCH(QString, text);
    Window2* e = openEditor();
    press(e->Lplot(), QPoint(266, 266));
    moveTo(e->Lplot(), QPoint(266, 300));
    moveTo(e->Lplot(), QPoint(266, row));
    QCOMPARE(Module1::od2[7], level);
    QCOMPARE(e->StaticText1()->text(), text);
    QCOMPARE(e->p1->image().pixelColor(128, 255 - level), kCorrected);
    // The main plot on the curve page follows at once.
    QCOMPARE(w->plot()->surface().pixelColor(5 + 128, 260 - level), kCorrected);
    release(e->Lplot(), QPoint(266, row));
    QCOMPARE(e->iochanged, 7);
  }

  void dragReadoutWithACurveFile() {
    Module1::id = {0, 128, 255};
    Module1::od = {0, 100, 255};
    w->loaded = true;
    Window2* e = openEditor();
    press(e->Lplot(), QPoint(ColumnOf(5), 0));
    moveTo(e->Lplot(), QPoint(ColumnOf(5), RowOf(128)));
    QCOMPARE(e->StaticText1()->text(), QString("IN: 98(61)  OUT: 50"));
    release(e->Lplot(), QPoint(ColumnOf(5), RowOf(128)));
    // The file has no point 7: no bracket.
    press(e->Lplot(), QPoint(ColumnOf(128), 0));
    moveTo(e->Lplot(), QPoint(ColumnOf(128), RowOf(128)));
    QCOMPARE(e->StaticText1()->text(), QString("IN: 50  OUT: 50"));
    release(e->Lplot(), QPoint(ColumnOf(128), RowOf(128)));
  }

  void readoutUnderThePointer_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("centre") << false << QPoint(266, 264) << "IN: 50  OUT: 50";
    QTest::newRow("centre, curve file") << true << QPoint(267, 265) << "IN: 50(61)  OUT: 50";
    QTest::newRow("column 8") << false << QPoint(8, 264) << "IN: 100  OUT: 50";
    QTest::newRow("column 7") << false << QPoint(7, 264) << "";
    QTest::newRow("row 8") << false << QPoint(266, 8) << "IN: 50  OUT: 0";
    QTest::newRow("row 524") << true << QPoint(266, 524) << "";
  }
  void readoutUnderThePointer() {
    QFETCH(bool, loaded);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    if (loaded) {
      Module1::id = {0, 128, 255};
      Module1::od = {0, 100, 255};
      w->loaded = true;
      redrawMain();
    }
    Window2* e = openEditor();
    moveTo(e->Lplot(), QPoint(100, 100));
    moveTo(e->Lplot(), at);
    QCOMPARE(e->StaticText1()->text(), text);
    // Leaving the plot empties the readout (unlike the main plot's).
    moveTo(e->PushButton1(), QPoint(5, 5));
    QCOMPARE(e->StaticText1()->text(), QString());
  }

  void undoPutsTheLastDragBack() {
    Module1::od2[3] = 100;
    Window2* e = openEditor();
    dragPoint(e, 3, 150);
    QCOMPARE(Module1::od2[3], 150);
    const QString text = e->StaticText1()->text();
    QCOMPARE(text, QString("IN: 90  OUT: 41"));
    undoKey(e);
    QCOMPARE(Module1::od2[3], 100);
    QCOMPARE(e->p1->image().pixelColor(26, 155), kCorrected);
    QCOMPARE(e->Lplot()->surface().pixelColor(ColumnOf(26), RowOf(100)), kCorrected);
    QCOMPARE(e->StaticText1()->text(), text);
    // Once only: a second Ctrl+Z leaves a later change on the main plot.
    press(w->plot(), QPoint(31, 20));
    moveTo(w->plot(), QPoint(31, 140));
    release(w->plot(), QPoint(31, 140));
    QCOMPARE(Module1::od2[3], 120);
    undoKey(e);
    QCOMPARE(Module1::od2[3], 120);
  }

  void aFreshEditorHasNothingToUndo() {
    Module1::od2[0] = 30;
    Module1::od2[5] = 90;
    const std::vector<int32_t> before = Module1::od2;
    Window2* e = openEditor();
    undoKey(e);
    QCOMPARE(Module1::od2, before);
  }

  void aDragOfPointZeroCanBeUndone() {
    Window2* e = openEditor();
    dragPoint(e, 0, 40);
    QCOMPARE(Module1::od2[0], 40);
    QCOMPARE(e->iochanged, 0);
    undoKey(e);
    QCOMPARE(Module1::od2[0], 0);
  }

  void aPressWithoutChangeDropsThePendingUndo() {
    Module1::od2[3] = 100;
    Window2* e = openEditor();
    dragPoint(e, 3, 150);
    dragPoint(e, 5, 76);
    QCOMPARE(e->iochanged, -1);
    undoKey(e);
    QCOMPARE(Module1::od2[3], 150);
    QCOMPARE(Module1::od2[5], 76);
  }

  void ctrlZIsTheEditorsUndoWhereverTheFocusIs() {
    // Make the shared "取り消し" item's Ctrl+Z reach every window, as a
    // global menu bar would: the editor must still get the key.
    QAction* editUndo = Menu::instance()->item("EditUndo");
    const Qt::ShortcutContext context = editUndo->shortcutContext();
    editUndo->setShortcutContext(Qt::ApplicationShortcut);
    QSignalSpy menuUndo(editUndo, &QAction::triggered);
    Window2* e = openEditor();
    for (QWidget* focus : {static_cast<QWidget*>(e), static_cast<QWidget*>(e->PushButton1()),
                           static_cast<QWidget*>(e->curvedisp2())}) {
      Module1::od2[3] = 100;
      dragPoint(e, 3, 150);
      undoKey(focus);
      QCOMPARE(Module1::od2[3], 100);
    }
    QCOMPARE(menuUndo.count(), 0);
    // A quick Ctrl+Z: Ctrl is up again by the time the key is handled.
    Module1::od2[3] = 100;
    dragPoint(e, 3, 150);
    platform::Keyboard::setHeld({}, false, false);
    undoKey(e);
    platform::Keyboard::releaseAll();
    QCOMPARE(Module1::od2[3], 100);
    // Z alone is no undo.
    dragPoint(e, 3, 150);
    QTest::keyClick(e, Qt::Key_Z);
    QCOMPARE(Module1::od2[3], 150);
    editUndo->setShortcutContext(context);
  }

  void ownDisplayOptions() {
    // Off the diagonal, where the original curve does not cover it.
    Module1::od2[7] = 200;
    redrawMain();
    Window2* e = openEditor();
    e->curvedisp2()->setChecked(false);
    QVERIFY(!HasColour(e->p1->image(), kCorrected));
    QVERIFY(HasColour(w->p1->image(), kCorrected));
    QVERIFY(w->curvedisp2()->isChecked());
    e->curvedisp1()->setChecked(false);
    QVERIFY(!HasColour(e->p1->image(), QColor(128, 128, 128)));
    QVERIFY(HasColour(w->p1->image(), QColor(128, 128, 128)));
    e->curvedisp2()->setChecked(true);
    QVERIFY(HasColour(e->p1->image(), kCorrected));
  }

  void mainPlotDragRedrawsTheEditor() {
    Window2* e = openEditor();
    press(w->plot(), QPoint(133, 20));
    moveTo(w->plot(), QPoint(133, 60));
    QCOMPARE(Module1::od2[7], 200);
    QCOMPARE(e->p1->image().pixelColor(128, 55), kCorrected);
    QCOMPARE(e->Lplot()->surface().pixelColor(ColumnOf(128), RowOf(200)), kCorrected);
    release(w->plot(), QPoint(133, 60));
    // It records nothing to undo in the editor.
    QCOMPARE(e->iochanged, -1);
  }

  // A change made in the editor, by a drag or by its undo, shows on the
  // main plot at once on the curve page, so that both plots show the curve
  // that a save would write. Elsewhere the plot is not shown, and every way
  // back onto the curve page draws it anew.
  void mainPlotFollowsTheEditor_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("curve page") << 3;
    QTest::newRow("results page") << 2;
  }
  void mainPlotFollowsTheEditor() {
    QFETCH(int, page);
    w->PagePanel1()->setValue(page);
    Window2* e = openEditor();
    const QImage before = w->plot()->surface().copy();
    const int x = ColumnOf(128);
    const auto mainPlotFollows = [&] {
      if (page == 3) {
        QVERIFY(mainPlotIsCurrent());
      } else {
        QCOMPARE(w->plot()->surface(), before);
      }
    };
    press(e->Lplot(), QPoint(x, 300));
    for (int level : {170, 200}) {
      moveTo(e->Lplot(), QPoint(x, RowOf(level)));
      QCOMPARE(Module1::od2[7], level);
      mainPlotFollows();
    }
    release(e->Lplot(), QPoint(x, RowOf(200)));
    undoKey(e);
    QCOMPARE(Module1::od2[7], 128);
    mainPlotFollows();
  }

  // Whatever replaces the corrected curve from outside the editor leaves
  // the editor nothing to undo: putting back the level from before would
  // dent the new curve. A drag on the main plot and a load that was
  // refused replace nothing, and the undo stays.
  void outsideChangesDropTheEditorsUndo_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("undoStays");
    QTest::newRow("OK") << "OK" << false;
    QTest::newRow("LOAD") << "LOAD" << false;
    QTest::newRow("menu カーブを開く") << "opencurvemenu" << false;
    QTest::newRow("DISCARD") << "DISCARD" << false;
    QTest::newRow("初期化") << "init" << false;
    QTest::newRow("menu 初期化") << "initmenu" << false;
    QTest::newRow("測定") << "measure" << false;
    QTest::newRow("両端揃え") << "stretch" << false;
    QTest::newRow("LOAD cancelled") << "LOAD cancelled" << true;
    QTest::newRow("drag on the main plot") << "main plot" << true;
  }
  void outsideChangesDropTheEditorsUndo() {
    QFETCH(QString, command);
    QFETCH(bool, undoStays);
    QTemporaryDir dir;
    const QString file = dir.filePath("curve.acv");
    QVERIFY(
        testsupport::WriteBytes(file, testsupport::PlainCurveFile({0, 128, 255}, {0, 110, 255})));
    testsupport::putScanWithPoints(w);
    w->scanflg = false;
    const auto restore = qScopeGuard([this] {
      w->scanflg = false;
      w->CheckBox2()->setChecked(false);
      platform::Dialogs::clearRecord();
      testsupport::dropScan(w);
    });
    int page = 3;
    if (command == "measure") page = 1;
    if (command == "OK" || command == "stretch") page = 2;
    w->PagePanel1()->setValue(page);
    // Step 128 is dragged from 90 to 200 in the editor: an undo would put
    // 90 back.
    Module1::od2[7] = 90;
    redrawMain();
    Window2* e = openEditor();
    dragPoint(e, 7, 200);
    QCOMPARE(Module1::od2[7], 200);

    if (!runCommand(command, file)) {
      // Point 3, on the main plot.
      press(w->plot(), QPoint(31, 20));
      moveTo(w->plot(), QPoint(31, 140));
      release(w->plot(), QPoint(31, 140));
      QCOMPARE(Module1::od2[3], 120);
    }
    if (command == "LOAD") QCOMPARE(Module1::od2[7], 110);

    const std::vector<int32_t> replaced = Module1::od2;
    const QImage shown = e->Lplot()->surface().copy();
    undoKey(e);
    if (undoStays) {
      std::vector<int32_t> undone = replaced;
      undone[7] = 90;
      QCOMPARE(Module1::od2, undone);
    } else {
      QCOMPARE(Module1::od2, replaced);
      QCOMPARE(e->Lplot()->surface(), shown);
    }
  }

  // The main window's commands that replace a curve redraw an open editor
  // as well, so that both plots show the curves that would be saved.
  void editorFollowsTheMainWindowsCurveChanges_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("OK") << "OK";
    QTest::newRow("LOAD") << "LOAD";
    QTest::newRow("menu カーブを開く") << "opencurvemenu";
    QTest::newRow("DISCARD") << "DISCARD";
    QTest::newRow("初期化") << "init";
    QTest::newRow("menu 初期化") << "initmenu";
  }
  void editorFollowsTheMainWindowsCurveChanges() {
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString file = dir.filePath("curve.acv");
    QVERIFY(
        testsupport::WriteBytes(file, testsupport::PlainCurveFile({0, 128, 255}, {0, 60, 255})));
    // A measured table, a loaded original curve and an edited corrected
    // curve: each command changes at least one of the curves.
    testsupport::putScanWithPoints(w);
    Module1::id = {0, 128, 255};
    Module1::od = {0, 200, 255};
    w->loaded = true;
    w->scanflg = false;
    Module1::od2[7] = 220;
    w->PagePanel1()->setValue(command == "OK" ? 2 : 3);
    redrawMain();
    Window2* e = openEditor();
    const QImage before = e->Lplot()->surface().copy();

    QVERIFY(runCommand(command, file));

    const QImage shown = e->Lplot()->surface().copy();
    QVERIFY(shown != before);
    // What the editor shows is what it draws from the curves as they are.
    e->DrawCurve(e->Lplot()->graphics(), platform::HSV(0, 0, 0.5));
    QCOMPARE(shown, e->Lplot()->surface());
    QVERIFY(w->win2prop);
    testsupport::dropScan(w);
  }

  void closing_data() {
    QTest::addColumn<bool>("button");
    QTest::addColumn<int>("page");
    QTest::newRow("Close, curve page") << true << 3;
    QTest::newRow("close box, curve page") << false << 3;
    QTest::newRow("Close, results page") << true << 2;
    QTest::newRow("close box, results page") << false << 2;
  }
  void closing() {
    QFETCH(bool, button);
    QFETCH(int, page);
    testsupport::putScanWithPoints(w);
    w->PagePanel1()->setValue(page);
    Window2* e = openEditor();
    dragPoint(e, 7, 200);
    // Only the curve page's plot follows the drag.
    const QPoint onMainPlot(5 + 128, 5 + 55);
    QCOMPARE(w->plot()->surface().pixelColor(onMainPlot) == kCorrected, page == 3);
    // The pointer over the editor's plot highlights the scan; leaving the
    // plot keeps the highlight.
    moveTo(e->Lplot(), QPoint(100, 100));
    moveTo(e->Lplot(), QPoint(266, 264));
    moveTo(e->PushButton1(), QPoint(5, 5));
    QVERIFY(testsupport::scanDimmed(w));

    if (button)
      e->PushButton1()->click();
    else
      e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Window2::exists());
    QVERIFY(!w->win2prop);
    QCOMPARE(w->plot()->surface().pixelColor(onMainPlot) == kCorrected, page == 3);
    // Only the button takes the highlight off the scan.
    QCOMPARE(testsupport::scanDimmed(w), !button);
    // The edit stays.
    QCOMPARE(Module1::od2[7], 200);
    testsupport::dropScan(w);
  }

  // "拡大表示" puts the editor beside the scan view, its left edge 5 pixels
  // right of it and its top where it opened, as long as all of it, frame
  // included, lies on the screen there; otherwise it is moved onto the
  // screen, no further than needed. The main window stands at mainLeft.
  void enlargeButtonPlacesTheEditor_data() {
    QTest::addColumn<QSize>("screen");   // the available area
    QTest::addColumn<int>("scanWidth");  // 0: no scan, the scan view at 377
    QTest::addColumn<int>("mainLeft");
    QTest::addColumn<QPoint>("moved");  // an open editor moved by this first; null: a new editor
    QTest::addColumn<bool>("beside");
    QTest::newRow("no scan") << QSize(1440, 878) << 0 << 0 << QPoint() << true;
    QTest::newRow("600 wide scan, 1920 x 1080")
        << QSize(1920, 1080) << 600 << 326 << QPoint() << true;
    QTest::newRow("600 wide scan, 1440 x 878")
        << QSize(1440, 878) << 600 << 326 << QPoint() << false;
    QTest::newRow("600 wide scan, 1366 x 768")
        << QSize(1366, 768) << 600 << 289 << QPoint() << false;
    QTest::newRow("open editor moved, back beside")
        << QSize(1440, 878) << 0 << 0 << QPoint(-60, 30) << true;
    QTest::newRow("open editor moved below the screen")
        << QSize(1366, 768) << 600 << 289 << QPoint(0, 400) << false;
  }
  void enlargeButtonPlacesTheEditor() {
    QFETCH(QSize, screen);
    QFETCH(int, scanWidth);
    QFETCH(int, mainLeft);
    QFETCH(QPoint, moved);
    QFETCH(bool, beside);
    const QPoint mainAt = w->pos();
    platform::Screen::setAvailableSizeOverride(screen);
    // The window adds nothing around its content, as with the menu bar at
    // the top of the screen: the scan is shown at its own size.
    platform::WindowFrame::setAroundOverride(QSize(0, 0));
    const auto restore = qScopeGuard([this, mainAt] {
      platform::Screen::setAvailableSizeOverride(QSize());
      platform::WindowFrame::setAroundOverride(QSize());
      platform::Dialogs::clearRecord();
      w->init();
      w->move(mainAt);
    });
    w->move(mainLeft, 0);
    QTemporaryDir dir;
    if (scanWidth > 0) {
      const QString scan = dir.filePath("scan.tif");
      QVERIFY(testsupport::WriteGrayTiff(scan, testsupport::NoisyGrayImage(scanWidth, 640)));
      testsupport::OpenThroughDialog(w, scan);
      QCOMPARE(w->Canvas1()->width(), scanWidth);
      // On to the curve page, as after "OK".
      w->PagePanel1()->setValue(3);
    }
    QCOMPARE(w->frameGeometry().left(), mainLeft);
    const int besideLeft = w->Left() + w->Canvas1()->width() + 5;

    Window2* open = nullptr;
    int frameTop = 0;
    if (!moved.isNull()) {
      w->PushButton13()->click();
      open = Window2::instance();
      open->move(open->pos() + moved);
      frameTop = open->frameGeometry().top();
    }
    w->PushButton13()->click();

    QVERIFY(Window2::exists());
    Window2* e = Window2::instance();
    if (open) QCOMPARE(e, open);
    QVERIFY(e->isVisible());
    const QRect area = platform::Screen::AvailableGeometry(e);
    QCOMPARE(area.size(), screen);
    const QRect frame = e->frameGeometry();
    QVERIFY2(area.contains(frame), qPrintable(QString("frame %1,%2 %3 x %4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    if (beside) {
      QCOMPARE(e->Left(), besideLeft);
    } else {
      QVERIFY(e->Left() < besideLeft);
      QCOMPARE(frame.right(), area.right());
    }
    // An open editor keeps its top, unless its bottom would leave the
    // screen: then it goes up just so far.
    if (open) {
      if (frameTop + frame.height() - 1 <= area.bottom()) {
        QCOMPARE(frame.top(), frameTop);
      } else {
        QCOMPARE(frame.bottom(), area.bottom());
      }
    }
  }

  void menuItemOnlyShowsTheEditor() {
    QVERIFY(!w->Lagegraph_Action());
    QVERIFY(Window2::exists());
    Window2* e = Window2::instance();
    QVERIFY(e->isVisible());
    e->move(e->pos() + QPoint(-40, 20));
    const QPoint at = e->pos();
    w->Lagegraph_Action();
    QCOMPARE(Window2::instance(), e);
    QCOMPARE(e->pos(), at);
  }
};

QTEST_MAIN(TestWindow2)
#include "tst_window2.moc"
