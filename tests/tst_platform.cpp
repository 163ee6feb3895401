// The seams tests use (dialogs, keys, screen, clock) and the canvas event model.
#include <QMainWindow>
#include <QMenuBar>
#include <QtTest>

#include "platform/canvas.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

using namespace platform;

class TestPlatform : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test slot: scripted mode makes dialogs answer from a queue rather than open,
  // and clearing the record keeps earlier slots' requests and messages out of counts such as the
  // three requests checked below.
  void init() {
    Dialogs::setScripted(true);
    Dialogs::clearRecord();
  }

  void scriptedDialogsAnswerInOrder() {
    const QList<FileType> types{{"image/tiff", ".tif;.tiff", "TIFF", "????"}};
    // Queued answers are taken in call order: the open dialog gets the path and the save dialog
    // gets the cancel, which returns an empty string.
    Dialogs::answerNext("/tmp/a.tif");
    Dialogs::cancelNext();
    QCOMPARE(Dialogs::GetOpenFile(nullptr, types, "prompt"), QString("/tmp/a.tif"));
    QVERIFY(Dialogs::GetSaveFile(nullptr, types, "x.acv").isEmpty());
    // Nothing left queued: a cancel.
    QVERIFY(Dialogs::GetOpenFile(nullptr, types, "again").isEmpty());
    // The third call, made with nothing queued, is recorded as a request too.
    const auto reqs = Dialogs::requests();
    QCOMPARE(reqs.size(), 3);
    QCOMPARE(reqs[0].prompt, QString("prompt"));
    QCOMPARE(reqs[0].typeNames, QStringList{"image/tiff"});
    QCOMPARE(reqs[1].kind, DialogRequest::Save);
    QCOMPARE(reqs[1].suggestedName, QString("x.acv"));
    QCOMPARE(reqs[0].initialDirectory, Dialogs::DesktopFolder());
  }

  void messagesAreRecorded() {
    Dialogs::MsgBox("一");
    // An empty message is recorded like any other, in the order it was shown.
    Dialogs::MsgBox("");
    QCOMPARE(Dialogs::messages(), (QStringList{"一", ""}));
  }

  void fileTypesMatchByExtension() {
    FileType t{"image/tiff", ".jfx;.tif;.tiff", "TIFF", "????"};
    // Extension matching ignores case, and a name that is only an extension, such as ".tif", does
    // not match.
    QVERIFY(t.matchesFileName("scan.TIF"));
    QVERIFY(t.matchesFileName("a.tiff"));
    QVERIFY(!t.matchesFileName("a.jpg"));
    QVERIFY(!t.matchesFileName(".tif"));
  }

  void screenAndClockOverrides() {
    Screen::setAvailableSizeOverride(QSize(1440, 878));
    QCOMPARE(Screen::AvailableSize(), QSize(1440, 878));
    // An invalid QSize clears the override, and the real screen size is reported again; a null
    // QDateTime does the same for the clock.
    Screen::setAvailableSizeOverride(QSize());
    QVERIFY(Screen::AvailableSize().isValid());
    const QDateTime t(QDate(2011, 3, 5), QTime(9, 7, 2));
    Clock::setNowOverride(t);
    QCOMPARE(Clock::Now(), t);
    Clock::setNowOverride(QDateTime());
  }

  // A window on a 1440 x 878 area is moved no further than needed to lie
  // wholly within it, frame included.
  void keepOnScreenMovesTheWholeWindowIn_data() {
    QTest::addColumn<QPoint>("at");  // the frame's top-left corner
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("want");  // -1 for the corner of a frame that ends on the edge
    // Worked cases on 1440 x 878: past the bottom, 100 + 830 = 930 > 878, so y becomes 878 - 830 =
    // 48; past the right, 600 + 1000 > 1440, so x becomes 440; a window larger than the area is
    // pinned at its top-left corner.
    QTest::newRow("fits, stays") << QPoint(300, 100) << QSize(1000, 640) << QPoint(300, 100);
    QTest::newRow("past the bottom") << QPoint(300, 100) << QSize(1000, 830) << QPoint(300, -1);
    QTest::newRow("past the right") << QPoint(600, 100) << QSize(1000, 640) << QPoint(-1, 100);
    QTest::newRow("past both") << QPoint(600, 300) << QSize(1000, 830) << QPoint(-1, -1);
    QTest::newRow("above and left of the area")
        << QPoint(-50, -20) << QSize(800, 600) << QPoint(0, 0);
    QTest::newRow("larger than the area") << QPoint(100, 100) << QSize(1500, 900) << QPoint(0, 0);
  }
  void keepOnScreenMovesTheWholeWindowIn() {
    QFETCH(QPoint, at);
    QFETCH(QSize, size);
    QFETCH(QPoint, want);
    Screen::setAvailableSizeOverride(QSize(1440, 878));
    // The guard clears the override even when a failing QCOMPARE returns early.
    const auto restore = qScopeGuard([] { Screen::setAvailableSizeOverride(QSize()); });
    const QRect area = Screen::AvailableGeometry();
    QCOMPARE(area.size(), QSize(1440, 878));
    QWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The frame thickness is known only once the window is shown and exposed; resizing the client
    // by the size minus the frame makes the outer frame exactly the row's size.
    const QSize frame = w.frameGeometry().size() - w.size();
    w.resize(size - frame);
    w.move(area.topLeft() + at);
    // Checks the starting placement, so that a failure after KeepOnScreen can only come from the
    // move it makes.
    QCOMPARE(w.frameGeometry(), QRect(area.topLeft() + at, size));

    WindowFrame::KeepOnScreen(&w);

    // A -1 coordinate becomes the area's extent minus the frame's, e.g. 1440 - 1000 = 440.
    if (want.x() < 0) want.setX(area.width() - size.width());
    if (want.y() < 0) want.setY(area.height() - size.height());
    QCOMPARE(w.frameGeometry(), QRect(area.topLeft() + want, size));
  }

  // A hidden window is left where it is, for the window manager to place.
  void keepOnScreenLeavesAHiddenWindow() {
    Screen::setAvailableSizeOverride(QSize(1440, 878));
    const auto restore = qScopeGuard([] { Screen::setAvailableSizeOverride(QSize()); });
    QWidget w;
    w.resize(1000, 830);
    w.move(600, 300);
    // The widget is never shown, so it has no frame yet.
    WindowFrame::KeepOnScreen(&w);
    QCOMPARE(w.pos(), QPoint(600, 300));
  }

  // A task that waits for a window's frame runs once the shown window has
  // its frame, and only once.
  void whenFramedRunsOnceFramed() {
    QWidget w;
    w.resize(200, 100);
    QVERIFY(!WindowFrame::Framed(&w));
    int runs = 0;
    bool framedThen = false;
    WindowFrame::WhenFramed(&w, [&] {
      ++runs;
      framedThen = WindowFrame::Framed(&w);
    });
    w.move(50, 40);
    QCOMPARE(runs, 0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The task may run only after later events, so the count is polled through the event loop.
    QTRY_COMPARE(runs, 1);
    QVERIFY(framedThen);
    // A later move must not run the task a second time.
    w.move(80, 60);
    QCOMPARE(runs, 1);
  }

  // What a window adds around its content counts the menu bar in the window
  // as well as the frame; tests can set it.
  void windowFrameCountsTheMenuBar() {
    QMainWindow w;
    // A menu is added so that the menu bar has a nonzero height to count.
    w.menuBar()->addMenu("ファイル");
    auto* content = new QWidget;
    w.setCentralWidget(content);
    w.resize(500, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QSize around = WindowFrame::Around(content);
    QVERIFY(w.menuBar()->height() > 0);
    QCOMPARE(around, w.frameGeometry().size() - content->size());
    QVERIFY(around.height() >= w.menuBar()->height() + w.frameGeometry().height() - w.height());
    Screen::setAvailableSizeOverride(QSize(1440, 878));
    // AvailableForContent is the available screen size minus Around.
    QCOMPARE(WindowFrame::AvailableForContent(content), QSize(1440, 878) - around);

    WindowFrame::setAroundOverride(QSize(2, 48));
    QCOMPARE(WindowFrame::Around(content), QSize(2, 48));
    // With the override, 1440 - 2 = 1438 and 878 - 48 = 830.
    QCOMPARE(WindowFrame::AvailableForContent(content), QSize(1438, 830));
    WindowFrame::setAroundOverride(QSize());
    Screen::setAvailableSizeOverride(QSize());
    QCOMPARE(WindowFrame::Around(content), around);
  }

  void keysTrackedFromEvents() {
    // Installed before any key event is sent, so that these presses are tracked.
    Keyboard::install();
    QWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyPress(&w, Qt::Key_Up);
    QTest::keyPress(&w, Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(Keyboard::AsyncKeyDown(Keyboard::Up));
    QVERIFY(Keyboard::AsyncKeyDown(Keyboard::Left));
    QVERIFY(Keyboard::ShiftKey());
    QTest::keyRelease(&w, Qt::Key_Up);
    QVERIFY(!Keyboard::AsyncKeyDown(Keyboard::Up));
    // setHeld replaces the whole held set: Left, still down from the press above, then reads as
    // up.
    Keyboard::setHeld({Keyboard::Tab}, true, false);
    QVERIFY(Keyboard::AsyncKeyDown(Keyboard::Tab));
    QVERIFY(!Keyboard::AsyncKeyDown(Keyboard::Left));
    QVERIFY(Keyboard::AsyncShiftKey());
    Keyboard::releaseAll();
    QVERIFY(!Keyboard::AsyncKeyDown(Keyboard::Tab));
  }

  void pointerMoveIsRecorded() {
    Pointer::MoveMouse(140.4, 200.6);
    // Fractional coordinates are rounded to the nearest pixel: 140.4 becomes 140 and 200.6 becomes
    // 201.
    QCOMPARE(Pointer::lastMoveTarget(), QPoint(140, 201));
  }

  void canvasDeliversDragsOnlyAfterATakenPress() {
    Canvas c;
    c.resize(50, 50);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    QStringList log;
    bool take = false;
    // The return value of MouseDown decides whether the drag and release that follow are
    // delivered; `take` switches it between the two rounds.
    c.MouseDown = [&](int x, int y) {
      log << QString("down %1,%2").arg(x).arg(y);
      return take;
    };
    c.MouseDrag = [&](int x, int y) { log << QString("drag %1,%2").arg(x).arg(y); };
    c.MouseUp = [&](int x, int y) { log << QString("up %1,%2").arg(x).arg(y); };
    c.MouseMove = [&](int x, int y) { log << QString("move %1,%2").arg(x).arg(y); };

    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(5, 5));
    // A move event with the left button held, built by hand and sent directly, so that it counts
    // as a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(8, 8), c.mapToGlobal(QPointF(8, 8)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&c, &drag);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(8, 8));
    // A press that was not taken logs only itself, with neither the drag nor the release.
    QCOMPARE(log, QStringList{"down 5,5"});

    log.clear();
    take = true;
    QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::sendEvent(&c, &drag);
    QTest::mouseRelease(&c, Qt::LeftButton, {}, QPoint(9, 9));
    QCOMPARE(log, (QStringList{"down 5,5", "drag 8,8", "up 9,9"}));

    log.clear();
    QTest::mouseMove(&c, QPoint(20, 21));
    // A plain move with no button down goes to MouseMove; contains() is used rather than comparing
    // the whole log.
    QVERIFY(log.contains("move 20,21"));
  }

  void canvasSurfaceKeepsDrawing() {
    Canvas c;
    c.resize(20, 20);
    c.graphics().ForeColor = QColor(0, 0, 255);
    c.graphics().FillRect(0, 0, 2, 2);
    // Growing the canvas keeps what was drawn: the surface takes the new size and keeps the blue
    // pixel at (1, 1).
    c.resize(30, 30);
    QCOMPARE(c.surface().size(), QSize(30, 30));
    QCOMPARE(QColor(c.surface().pixel(1, 1)), QColor(0, 0, 255));
  }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
