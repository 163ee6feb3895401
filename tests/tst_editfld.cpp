// The numeric entry field: whole text selected on focus and on a click, and
// a negative entry refused when the focus leaves.
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "auxwindows/editfld.h"
#include "platform/dialogs.h"

using platform::Dialogs;

namespace {

const QString kRefusal = QStringLiteral("０以上の数値を入力してください");

// A window with another field before the EditFld in the tab chain.
struct Form {
  QWidget window;
  QLineEdit* other = new QLineEdit(&window);
  EditFld* field = new EditFld(&window);
  QSignalSpy got{field, &EditFld::GotFocus};
  QSignalSpy lost{field, &EditFld::LostFocus};

  Form() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(other);
    layout->addWidget(field);
    window.resize(200, 80);
  }

  bool open() {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    other->setFocus(Qt::OtherFocusReason);
    return other->hasFocus();
  }

  // The user tabs into the field, types and tabs out again.
  void tabInTypeTabOut(const QString& typed) {
    QTest::keyClick(other, Qt::Key_Tab);
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
  }

  bool wholeTextSelected() const {
    if (field->text().isEmpty()) return true;
    return field->selectionStart() == 0 && field->selectedText() == field->text();
  }
};

}  // namespace

class TestEditFld : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Dialogs::setScripted(true);
    Dialogs::clearRecord();
  }

  void tabbingInSelectsWholeTextAndRemembersIt() {
    Form f;
    f.field->setText("12.5");
    QVERIFY(f.open());
    QTest::keyClick(f.other, Qt::Key_Tab);
    QVERIFY(f.field->hasFocus());
    QVERIFY(f.wholeTextSelected());
    QCOMPARE(f.field->TmpField, QString("12.5"));
    QCOMPARE(f.got.count(), 1);
  }

  // The click's own handling (which puts the caret at the click) must not
  // undo the selection, whether the click brings the focus or not.
  void clickSelectsWholeText() {
    Form f;
    f.field->setText("123456");
    QVERIFY(f.open());
    QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(8, f.field->height() / 2));
    QVERIFY(f.field->hasFocus());
    QVERIFY(f.wholeTextSelected());
    QCOMPARE(f.got.count(), 1);
    f.field->deselect();
    QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(12, f.field->height() / 2));
    QVERIFY(f.wholeTextSelected());
    QTest::mouseDClick(f.field, Qt::LeftButton, {}, QPoint(12, f.field->height() / 2));
    QVERIFY(f.wholeTextSelected());
  }

  void leavingEmptyChecksNothing() {
    Form f;
    f.field->setText("50");
    QVERIFY(f.open());
    f.field->changed = true;
    QTest::keyClick(f.other, Qt::Key_Tab);
    QTest::keyClick(f.field, Qt::Key_Delete);  // the whole text was selected
    QTest::keyClick(f.field, Qt::Key_Tab);
    QVERIFY(f.other->hasFocus());
    QCOMPARE(f.lost.count(), 0);
    QVERIFY(f.field->changed);
    QVERIFY(Dialogs::messages().isEmpty());
  }

  void leavingTheField_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");  // empty: left unchanged
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("negative over positive") << "50"
                                            << "-5" << true << "50" << false;
    QTest::newRow("zero over positive") << "50"
                                        << "0" << false << "0" << true;
    QTest::newRow("unchanged") << "50"
                               << "" << false << "50" << false;
    QTest::newRow("positive over positive") << "50"
                                            << "7.5" << false << "7.5" << true;
    QTest::newRow("number with trailing text") << "50"
                                               << "12abc" << false << "12abc" << true;
    QTest::newRow("negative zero") << "50"
                                   << "-0" << false << "-0" << true;
    // Every negative entry is refused, also when the field held no positive
    // number; a remembered negative text is not put back.
    QTest::newRow("negative over zero") << "0"
                                        << "-5" << true << "0" << false;
    QTest::newRow("negative over empty") << ""
                                         << "-5" << true << "" << false;
    QTest::newRow("negative over text") << "abc"
                                        << "-1" << true << "abc" << false;
    QTest::newRow("negative over negative") << "-7"
                                            << "-5" << true << "" << false;
  }
  void leavingTheField() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    Form f;
    f.field->setText(before);
    QVERIFY(f.open());
    f.tabInTypeTabOut(typed);
    if (refused) {
      // The focus comes back to the field, with the message shown once.
      QTRY_VERIFY(f.field->hasFocus());
      QCOMPARE(Dialogs::messages(), QStringList{kRefusal});
      QCOMPARE(f.lost.count(), 0);
      QVERIFY(!f.field->changed);  // untouched
      QVERIFY(f.wholeTextSelected());
    } else {
      QVERIFY(f.other->hasFocus());
      QTest::qWait(20);  // nothing comes afterwards either
      QVERIFY(f.other->hasFocus());
      QVERIFY(Dialogs::messages().isEmpty());
      QCOMPARE(f.lost.count(), 1);
      QCOMPARE(f.field->changed, changed);
    }
    QCOMPARE(f.field->text(), after);
  }

  // After a refusal the field holds the old text again; leaving it then is
  // an ordinary, unchanged exit.
  void leavingAfterRefusalIsAccepted() {
    Form f;
    f.field->setText("50");
    QVERIFY(f.open());
    f.tabInTypeTabOut("-5");
    QTRY_VERIFY(f.field->hasFocus());
    QTest::keyClick(f.field, Qt::Key_Tab);
    QVERIFY(f.other->hasFocus());
    QCOMPARE(f.lost.count(), 1);
    QVERIFY(!f.field->changed);
    QCOMPARE(Dialogs::messages().size(), 1);
  }

  // On a desktop the message box takes the activation, and after it closes
  // the window manager may give the window back only after the field has
  // been given the focus: the focus then arrives with the activation. The
  // restored text must be selected all the same, so that typing replaces
  // it instead of adding to it.
  void refusalFocusArrivingWithActivationSelectsText() {
    Form f;
    f.field->setText("50");
    QVERIFY(f.open());
    QWidget messageBox;  // stands in for the box, which scripted mode skips
    messageBox.show();
    QVERIFY(QTest::qWaitForWindowExposed(&messageBox));
    QVERIFY(f.open());

    f.tabInTypeTabOut("-5");
    // The refusal waits for the event loop; the box is active before then.
    QApplication::setActiveWindow(&messageBox);
    QTRY_COMPARE(Dialogs::messages(), QStringList{kRefusal});
    QCOMPARE(QApplication::activeWindow(), &messageBox);
    QVERIFY(!f.field->hasFocus());

    // The activation the window manager gives back, as Qt delivers it.
    QApplication::setActiveWindow(&f.window);
    QVERIFY(f.field->hasFocus());
    QCOMPARE(f.field->text(), QString("50"));
    QVERIFY(f.wholeTextSelected());
    QTest::keyClicks(f.field, "25");
    QCOMPARE(f.field->text(), QString("25"));

    // Later window switches are again no focus change of the field.
    f.field->setSelection(1, 0);
    QApplication::setActiveWindow(&messageBox);
    QApplication::setActiveWindow(&f.window);
    QVERIFY(f.field->hasFocus());
    QVERIFY(!f.field->hasSelectedText());
    QCOMPARE(f.field->TmpField, QString("50"));
  }

  // Switching to another window is not leaving the field: nothing is
  // checked then, and coming back does not overwrite the remembered text.
  void windowSwitchIsNotLeaving() {
    Form f;
    f.field->setText("50");
    QVERIFY(f.open());
    QTest::keyClick(f.other, Qt::Key_Tab);
    QTest::keyClicks(f.field, "-5");
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QCOMPARE(f.field->text(), QString("-5"));
    QCOMPARE(f.lost.count(), 0);
    QVERIFY(Dialogs::messages().isEmpty());
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QVERIFY(f.field->hasFocus());
    QCOMPARE(f.field->TmpField, QString("50"));
    QTest::keyClick(f.field, Qt::Key_Tab);
    QTRY_COMPARE(Dialogs::messages(), QStringList{kRefusal});
    QCOMPARE(f.field->text(), QString("50"));
  }
};

QTEST_MAIN(TestEditFld)
#include "tst_editfld.moc"
