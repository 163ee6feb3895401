// The enlarged editor on its own, with no main window: what it tells through
// its signals, what it asks of whoever listens, and that it never makes a
// main window itself.
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "auxwindows/window2.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "tests/support/plotfixture.h"
#include "tests/support/window1_fixture.h"

namespace {

void CloseAndForget(Window2* e) {
  e->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestEditorSignals : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testsupport::prepareProgram(); }
  void init() {
    Module1::id = {0, 128, 255};
    Module1::od = {0, 100, 255};
    Module1::id2 = testsupport::kStepLevels;
    Module1::od2 = testsupport::kStepLevels;
  }
  void cleanup() {
    if (Window2::exists()) CloseAndForget(Window2::instance());
    QVERIFY(!Window1::exists());
  }

  void everyNewEditorIsAnnouncedOnce() {
    QSignalSpy opened(Window2::notifier(), &Window2Notifier::opened);
    Window2* e = Window2::instance();
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).value<Window2*>(), e);
    // Reaching the open editor again announces nothing.
    Window2::instance()->Show();
    QCOMPARE(opened.count(), 1);
    CloseAndForget(e);
    Window2* fresh = Window2::instance();
    QCOMPARE(opened.count(), 2);
    QCOMPARE(opened.at(1).at(0).value<Window2*>(), fresh);
  }

  // The curve file {0, 128, 255} -> {0, 100, 255}: at input 128 the original
  // curve gives 100, 61 %.
  void pointerTellsTheHighlight_data() {
    QTest::addColumn<int>("loaded");  // -1: nobody answers
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("highlight");
    QTest::newRow("nobody answers") << -1 << QPoint(267, 265) << 50;
    QTest::newRow("no curve file") << 0 << QPoint(267, 265) << 50;
    QTest::newRow("curve file") << 1 << QPoint(267, 265) << 61;
    QTest::newRow("left of the levels") << 1 << QPoint(7, 265) << 0;
    QTest::newRow("below the levels") << 0 << QPoint(267, 524) << 0;
  }
  void pointerTellsTheHighlight() {
    QFETCH(int, loaded);
    QFETCH(QPoint, at);
    QFETCH(int, highlight);
    Window2* e = Window2::instance();
    if (loaded >= 0) e->setOriginalLoaded([loaded] { return loaded == 1; });
    QSignalSpy hovered(e, &Window2::levelHovered);
    e->Lplot_MouseMove(at.x(), at.y());
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(hovered.at(0).at(0).toInt(), highlight);
    // Leaving the plot tells nothing: the highlight stays.
    e->Lplot_MouseExit();
    QCOMPARE(hovered.count(), 1);
  }

  void dragAsksWhetherACurveFileIsLoaded() {
    Window2* e = Window2::instance();
    // Point 0 of the file lies at 0, 100 %.
    const auto dragPointZero = [e] {
      QVERIFY(e->Lplot_MouseDown(10, 300));
      e->Lplot_MouseDrag(10, 264);
      e->Lplot_MouseUp(10, 264);
    };
    dragPointZero();
    QCOMPARE(e->StaticText1()->text(), QString("IN: 100  OUT: 50"));
    bool loaded = true;
    e->setOriginalLoaded([&loaded] { return loaded; });
    dragPointZero();
    QCOMPARE(e->StaticText1()->text(), QString("IN: 100(100)  OUT: 50"));
    // Asked at every drag, not once.
    loaded = false;
    dragPointZero();
    QCOMPARE(e->StaticText1()->text(), QString("IN: 100  OUT: 50"));
    e->setOriginalLoaded({});
  }

  // Every change of the curve made here is told, so that the main plot can
  // follow: each drag event and an undo, and nothing else.
  void curveEditsAreTold() {
    Window2* e = Window2::instance();
    QSignalSpy edited(e, &Window2::curveEdited);
    QVERIFY(e->Lplot_MouseDown(266, 300));
    e->Lplot_MouseUp(266, 300);
    QCOMPARE(edited.count(), 0);
    QVERIFY(e->Lplot_MouseDown(266, 300));
    e->Lplot_MouseDrag(266, 200);
    e->Lplot_MouseDrag(266, 100);
    e->Lplot_MouseUp(266, 100);
    QCOMPARE(edited.count(), 2);
    QCOMPARE(Module1::od2[7], 210);
    e->Show();
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Module1::od2[7], 128);
    QCOMPARE(edited.count(), 3);
    // Nothing left to undo: nothing changes, nothing is told.
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edited.count(), 3);
  }

  // Once told to forget, Ctrl+Z puts nothing back until the next drag.
  void forgottenUndoPutsNothingBack() {
    Window2* e = Window2::instance();
    e->Show();
    const auto drag = [e](int toRow) {
      QVERIFY(e->Lplot_MouseDown(266, 300));
      e->Lplot_MouseDrag(266, toRow);
      e->Lplot_MouseUp(266, toRow);
    };
    drag(100);
    QCOMPARE(Module1::od2[7], 210);
    e->forgetUndo();
    Module1::od2[7] = 60;
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Module1::od2[7], 60);
    drag(200);
    QCOMPARE(Module1::od2[7], 160);
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Module1::od2[7], 60);
  }

  void closedOnceTellingHow_data() {
    QTest::addColumn<bool>("button");
    QTest::newRow("Close button") << true;
    QTest::newRow("close box") << false;
  }
  void closedOnceTellingHow() {
    QFETCH(bool, button);
    Window2* e = Window2::instance();
    e->Show();
    QSignalSpy closed(e, &Window2::closed);
    if (button)
      e->PushButton1()->click();
    else
      e->close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toBool(), button);
    QVERIFY(!Window2::exists());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

QTEST_MAIN(TestEditorSignals)
#include "tst_editorsignals.moc"
