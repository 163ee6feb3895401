// One open window of a class at a time: the window being built is already
// the open one, a closed window is gone even before it is deleted, and only
// the open window's close counts.
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <QtTest>

#include "ui/singleinstance.h"

namespace {

// A window used the way the program's windows use the accessor.
class Probe : public QWidget {
 public:
  static ui::SingleInstance<Probe> open;
  static int built;
  static Probe* instance() {
    return open.get([] { new Probe; });
  }

  Probe() {
    open.opening(this);
    ++built;
    setAttribute(Qt::WA_DeleteOnClose);
    // What code run during construction meets.
    seenWhileBuilding = instance();
  }

  Probe* seenWhileBuilding = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    open.closed(this);
    e->accept();
  }
};

ui::SingleInstance<Probe> Probe::open;
int Probe::built = 0;

void DeletePending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class TestSingleInstance : public QObject {
  Q_OBJECT

 private slots:
  void init() { Probe::built = 0; }
  void cleanup() {
    if (Probe::open.exists()) Probe::open.current()->close();
    DeletePending();
  }

  void oneWindowFromTheStartOfItsConstruction() {
    QVERIFY(!Probe::open.exists());
    QCOMPARE(Probe::open.current(), nullptr);
    QCOMPARE(Probe::built, 0);
    Probe* p = Probe::instance();
    QCOMPARE(Probe::built, 1);
    QCOMPARE(p->seenWhileBuilding, p);
    QCOMPARE(Probe::instance(), p);
    QCOMPARE(Probe::open.current(), p);
    QCOMPARE(Probe::built, 1);
  }

  void closedIsGoneBeforeItIsDeleted() {
    QPointer<Probe> old = Probe::instance();
    old->close();
    QVERIFY(!old.isNull());  // deletion is still pending
    QVERIFY(!Probe::open.exists());
    QCOMPARE(Probe::open.current(), nullptr);
    Probe* fresh = Probe::instance();
    QVERIFY(fresh != old);
    QCOMPARE(Probe::built, 2);
    DeletePending();
    QVERIFY(old.isNull());
    QCOMPARE(Probe::instance(), fresh);
  }

  void aLateCloseOfAnEarlierWindowLeavesTheNewerOpen() {
    Probe* earlier = Probe::instance();
    // Built directly, the way a constructor always makes itself the open one.
    Probe* newer = new Probe;
    QCOMPARE(Probe::open.current(), newer);
    earlier->close();
    QCOMPARE(Probe::open.current(), newer);
    QCOMPARE(Probe::instance(), newer);
  }

  void deletedWithoutClosingIsGone() {
    delete Probe::instance();
    QVERIFY(!Probe::open.exists());
    QVERIFY(Probe::instance() != nullptr);
    QCOMPARE(Probe::built, 2);
  }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
