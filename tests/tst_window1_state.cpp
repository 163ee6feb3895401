// The main window's start state, the reset and the one-window rule.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/module1.h"
#include "mainwindow/window1.h"
#include "tests/support/window1_fixture.h"
#include "ui/spline.h"

namespace {

// Sixteen ascending step levels from 0 to 255; VerifyStartState expects id, id2, od and od2 each
// to equal this list, so the start curves take every step level to itself.
const std::vector<int32_t> kLevels = {0,   5,   13,  26,  50,  76,  103, 128,
                                      153, 177, 205, 217, 231, 243, 250, 255};

// What the window looks like after its Open event and after every reset.
void VerifyStartState(Window1* w) {
  // Page 3 is the page that holds the curve plot, so the start state shows the curves.
  QCOMPARE(w->PagePanel1()->Value(), 3);
  QCOMPARE(Module1::id2, kLevels);
  QCOMPARE(Module1::id, kLevels);
  QCOMPARE(Module1::od, kLevels);
  QCOMPARE(Module1::od2, kLevels);
  QCOMPARE(w->Width(), 788);
  QCOMPARE(w->Height(), 638);
  QCOMPARE(w->centralWidget()->minimumSize(), QSize(788, 638));
  QCOMPARE(w->Title(), QString("Gradimet"));
  // Each of the 16 swatches of gs must match the one of gs1 at the same index; the reset test
  // paints all of gs one colour first, so a reset that skips them fails here.
  for (int i = 0; i < 16; ++i) QCOMPARE(w->gs(i)->FillColor(), w->gs1(i)->FillColor());
  QVERIFY(!w->loaded);
  QVERIFY(!w->scanflg);
  QVERIFY(!w->gspic);
  QVERIFY(w->PushButton12()->isHidden());
  QVERIFY(!w->PushButton12()->isEnabled());
  // The scan view's size with no scan; the reset test resizes it to 800 x 900, so this shows init
  // shrinks it back.
  QCOMPARE(w->Canvas1()->size(), QSize(377, 639));
  QVERIFY(w->p1);
  QCOMPARE(w->p1->Width(), 256);
}

}  // namespace

class TestWindow1State : public QObject {
  Q_OBJECT
 private slots:
  void afterTheOpenEvent() {
    Window1* w = testsupport::mainWindow();
    VerifyStartState(w);
    // One value per step level, falling from 100 to 0; only the open event is checked for it, not
    // each reset.
    QCOMPARE(w->pp,
             (std::vector<int32_t>{100, 98, 95, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 2, 0}));
    QVERIFY(w->StaticText6()->text().isEmpty());
    QVERIFY(w->fname.isEmpty());
    QCOMPARE(w->mDragging, 0);
    QCOMPARE(w->ds.size(), size_t(101));
    QCOMPARE(w->basex.size(), size_t(3));
    // Both curves are drawn: the curve plot shows what the image holds.
    QCOMPARE(w->plot()->surface().pixelColor(5 + 128, 5 + 255 - 128), QColor(128, 128, 128));
  }

  // Two calls in a row return the same window, and exactly one Window1 exists among the top-level
  // widgets.
  void accessorNeverMakesASecondWindow() {
    Window1* w = testsupport::mainWindow();
    QCOMPARE(Window1::instance(), w);
    QCOMPARE(Window1::instance(), w);
    int windows = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<Window1*>(t)) ++windows;
    QCOMPARE(windows, 1);
  }

  void resetBringsBackTheStartStateAndKeepsTheRest() {
    Window1* w = testsupport::mainWindow();
    w->move(123, 87);
    // Events are processed so that pos() reports the move before it is recorded; init must leave
    // the position unchanged.
    QCoreApplication::processEvents();
    const QPoint where = w->pos();

    // A session's worth of changes.
    w->setContentSize(1210, 900);
    w->Canvas1()->resize(800, 900);
    w->setTitle("Gradimet - chart.tif");
    w->fname = "chart.tif";
    w->loaded = true;
    w->scanflg = true;
    w->gspic = std::make_shared<platform::Picture>(800, 900);
    w->basex = {10, 20, 30};
    w->dsx[5] = 77;
    w->mDragging = 4;
    w->win2prop = true;
    Module1::cd[3] = 88.5f;
    Module1::id = {0, 128, 255};
    Module1::od = {0, 100, 255};
    Module1::od2[7] = 90;
    for (int i = 0; i < 16; ++i) w->gs(i)->setFillColor(QColor(10, 20, 30));
    w->PagePanel1()->setValue(1);
    w->PushButton12()->setVisible(true);
    w->PushButton12()->setEnabled(true);
    w->sokuteimenu()->setCurrentIndex(6);
    w->PopupMenu1()->setCurrentIndex(2);
    w->CheckBox1()->setChecked(true);
    w->CheckBox2()->setChecked(true);
    // After the check box: checking "両端揃え" measures the scan anew.
    w->ds[100] = 97.5f;
    w->StaticText6()->setText("入力 128  出力 90");

    // init is the reset under test.
    w->init();

    VerifyStartState(w);
    QCOMPARE(w->pos(), where);
    // Kept.
    QCOMPARE(w->fname, QString("chart.tif"));
    QCOMPARE(w->basex, (std::vector<int32_t>{10, 20, 30}));
    QCOMPARE(w->dsx[5], 77);
    QCOMPARE(w->ds[100], 97.5f);
    QCOMPARE(w->mDragging, 4);
    QVERIFY(w->win2prop);
    QCOMPARE(Module1::cd[3], 88.5f);
    QCOMPARE(w->sokuteimenu()->currentIndex(), 6);
    QCOMPARE(w->PopupMenu1()->currentIndex(), 2);
    QVERIFY(w->CheckBox1()->isChecked());
    QVERIFY(w->CheckBox2()->isChecked());
    QCOMPARE(w->StaticText6()->text(), QString("入力 128  出力 90"));

    // Put the options back for the tests that follow.
    w->win2prop = false;
    w->mDragging = 0;
    w->CheckBox1()->setChecked(false);
    w->CheckBox2()->setChecked(false);
    w->sokuteimenu()->setCurrentIndex(3);
    w->PopupMenu1()->setCurrentIndex(0);
  }

  void resetTwiceIsTheSameAsOnce() {
    Window1* w = testsupport::mainWindow();
    w->init();
    // A second init on an already reset window must leave the same state.
    w->init();
    VerifyStartState(w);
  }

  void returnPressesTheDefaultButtonOfThePageShown() {
    Window1* w = testsupport::mainWindow();
    w->activateWindow();
    w->PushButton2()->setFocus();
    QSignalSpy openScan(w->PushButton10(), &QPushButton::clicked);
    QSignalSpy reset(w->PushButton2(), &QPushButton::clicked);
    // Return with the focus on PushButton2 clicks PushButton10, the default button of the page
    // shown, not the focused button.
    QTest::keyClick(w->PushButton2(), Qt::Key_Return);
    QCOMPARE(openScan.size(), 1);
    QCOMPARE(reset.size(), 0);
    // The default button of another page is not pressed.
    QSignalSpy measure(w->PushButton6(), &QPushButton::clicked);
    // Keypad Enter acts like Return and does not click PushButton6.
    QTest::keyClick(w->PushButton2(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(openScan.size(), 2);
    QCOMPARE(measure.size(), 0);
  }

  void closingQuitsEvenWithOtherWindowsOpen() {
    Window1* w = testsupport::mainWindow();
    QPointer<Window1> closed = w;
    QWidget other;
    other.setWindowTitle("another window");
    other.show();

    // The close is queued so that it runs inside the event loop that exec starts below.
    QTimer::singleShot(0, w, [w] { w->close(); });
    // Should the close not end the loop, this ends it with another code.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    // After 10 seconds the loop ends with code 3, so a close that does not quit fails the
    // comparison instead of hanging.
    guard.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    // Quitting leaves the other top-level window open.
    QVERIFY(other.isVisible());

    // The closed window is gone for the accessor: the next access makes a
    // new one in the start state.
    QVERIFY(!Window1::exists());
    Window1* again = testsupport::mainWindow();
    QVERIFY(again != closed.data());
    VerifyStartState(again);
    // QTRY_VERIFY processes events until the old window is deleted, since its deletion may be
    // deferred.
    QTRY_VERIFY(closed.isNull());
  }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestWindow1State)
#include "tst_window1_state.moc"
