// Qt's own dialogs and message boxes speak Japanese like the rest of the
// program, whatever the system's locale, and message boxes carry the
// program's name.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "mainwindow/app.h"
#include "platform/dialogs.h"

class TestStandardTexts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The machine's locale must not matter.
    QLocale::setDefault(QLocale::c());
    QVERIFY2(gradimet::LoadStandardTranslations(),
             "Qt's Japanese translation is missing (qt6-translations-l10n)");
    // Loading again keeps the one translation.
    QVERIFY(gradimet::LoadStandardTranslations());
  }

  void standardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("キャンセル");
    QTest::newRow("open") << int(QDialogButtonBox::Open) << QStringLiteral("開く");
    QTest::newRow("save") << int(QDialogButtonBox::Save) << QStringLiteral("保存");
    // The buttons of the file dialog's question whether to replace a file.
    QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("はい(&Y)");
    QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("いいえ(&N)");
  }
  void standardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto which = static_cast<QDialogButtonBox::StandardButton>(button);
    QDialogButtonBox box(which);
    QCOMPARE(box.button(which)->text(), text);
  }

  void fileDialogs_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("accept");
    QTest::newRow("open") << false << QStringLiteral("開く") << QStringLiteral("開く(&O)");
    QTest::newRow("save") << true << QStringLiteral("名前を付けて保存")
                          << QStringLiteral("保存(&S)");
  }
  void fileDialogs() {
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QString, accept);
    // As the program's dialogs are made: Qt's own dialog, not the desktop's.
    QFileDialog dlg;
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dlg.windowTitle(), title);
    QCOMPARE(dlg.findChild<QLabel*>("lookInLabel")->text(), QStringLiteral("アドレス:"));
    QCOMPARE(dlg.findChild<QLabel*>("fileNameLabel")->text(), QStringLiteral("ファイル名(&N):"));
    QCOMPARE(dlg.findChild<QLabel*>("fileTypeLabel")->text(), QStringLiteral("ファイルの種類:"));
    auto* buttons = dlg.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QStringList texts;
    for (QAbstractButton* b : buttons->buttons()) texts << b->text();
    QVERIFY2(texts.contains(accept), qPrintable(texts.join(", ")));
    QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join(", ")));
  }

  void messageBoxCarriesTheProgramsName() {
    // The real message box, closed by the test as soon as it is up.
    QString title, ok;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      title = box->windowTitle();
      if (QAbstractButton* b = box->button(QMessageBox::Ok)) ok = b->text();
      box->done(0);
    });
    closer.start();
    // Should the box never be found, it is closed anyway and the test fails.
    QTimer::singleShot(20000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    platform::Dialogs::setScripted(false);
    platform::Dialogs::MsgBox(QStringLiteral("ファイルの保存に失敗しました"));
    platform::Dialogs::setScripted(true);
    QCOMPARE(title, QStringLiteral("Gradimet"));
    QCOMPARE(ok, QStringLiteral("OK"));
  }
};

QTEST_MAIN(TestStandardTexts)
#include "tst_standardtexts.moc"
