// The splash window: its timer brings up the main window once and closes the
// splash; the icon is drawn unscaled from the canvas's top-left corner.
#include <QLabel>
#include <QtTest>

#include "auxwindows/window3.h"
#include "platform/canvas.h"
#include "support/labelfit.h"
#include "ui/bundle.h"

namespace {

// A 128 x 128 icon whose every pixel differs from its neighbours.
QImage PatternIcon() {
  QImage img(128, 128, QImage::Format_RGB32);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) img.setPixel(x, y, qRgb(x * 2, y * 2, (x * 7 + y * 3) % 256));
  return img;
}

}  // namespace

class TestWindow3 : public QObject {
  Q_OBJECT
 private:
  QTemporaryDir dir_;
  int mainShown_ = 0;
  bool splashOpenWhenMainShown_ = false;

 private slots:
  void initTestCase() {
    QVERIFY(PatternIcon().save(dir_.filePath("Gradimet.png"), "PNG"));
    Bundle::setResourcesFolderForTesting(dir_.path());
    Window3::setShowMainWindow([this] {
      ++mainShown_;
      splashOpenWhenMainShown_ = Window3::instance() && Window3::instance()->isVisible();
    });
  }

  void init() {
    mainShown_ = 0;
    splashOpenWhenMainShown_ = false;
    Bundle::resetCachesForTesting();
    Window3::setTimerPeriodForTesting(0);
  }

  void cleanup() {
    QPointer<Window3> w = Window3::instance();
    w->close();
    QTRY_VERIFY(!w);
  }

  void timerIsThreeSecondsAndRepeating() {
    Window3* w = Window3::instance();
    QCOMPARE(w->Timer1()->interval(), 3000);
    QVERIFY(!w->Timer1()->isSingleShot());
    QVERIFY(w->Timer1()->isActive());
    QCOMPARE(Window3::instance(), w);
    QCOMPARE(w->size(), QSize(477, 241));
  }

  void timerShowsMainWindowOnceThenSplashCloses() {
    Window3::setTimerPeriodForTesting(40);
    QPointer<Window3> w = Window3::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(mainShown_, 0);  // not before the timer
    QTRY_COMPARE(mainShown_, 1);
    // The main window came up while the splash was still there, and then
    // the splash went, taking its repeating timer with it.
    QVERIFY(splashOpenWhenMainShown_);
    QTRY_VERIFY(!w);
    QTest::qWait(200);
    QCOMPARE(mainShown_, 1);
  }

  void timerActionCalledTwiceShowsOnce() {
    QPointer<Window3> w = Window3::instance();
    w->show();
    w->Timer1_Action();
    QCOMPARE(mainShown_, 1);
    QVERIFY(!w->isVisible());
    w->Timer1_Action();
    QCOMPARE(mainShown_, 1);
  }

  // Closed early by the user: the main window must not stay hidden.
  void closingEarlyShowsMainWindowAtOnce() {
    QPointer<Window3> w = Window3::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->close();
    QCOMPARE(mainShown_, 1);
    QVERIFY(Window3::instance() != w.data());  // a closed splash is not the open one
    QTRY_VERIFY(!w);
  }

  void iconDrawnUnscaledFromTopLeft() {
    Window3* w = Window3::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->Icon()->repaint();
    const QImage& surface = w->Icon()->surface();
    QCOMPARE(surface.size(), QSize(128, 128));
    const QImage icon = PatternIcon();
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x)
        if (surface.pixel(x, y) != icon.pixel(x, y))
          QFAIL(qPrintable(QString("pixel %1,%2 differs").arg(x).arg(y)));
  }

  void noIconLeavesCanvasBare() {
    Bundle::setResourcesFolderForTesting(dir_.filePath("none"));
    Window3* w = Window3::instance();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->Icon()->repaint();
    const QRgb bare = w->Icon()->palette().color(QPalette::Window).rgb();
    QCOMPARE(w->Icon()->surface().pixel(0, 0), bare);
    QCOMPARE(w->Icon()->surface().pixel(127, 127), bare);
    Bundle::setResourcesFolderForTesting(dir_.path());
  }

  // With the font that stands in for a missing one, the texts still fit
  // their labels.
  void labelTextsFitTheirWidths() {
    Window3* w = Window3::instance();
    for (QLabel* label : {w->name(), w->version(), w->Label1(), w->Label4()})
      QVERIFY2(LabelTextFits(label), qPrintable(label->text()));
    QCOMPARE(w->Label4()->text(), QString("Thank you for your support!"));
  }
};

QTEST_MAIN(TestWindow3)
#include "tst_window3.moc"
