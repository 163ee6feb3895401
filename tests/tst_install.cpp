// Installing under a prefix puts the program, its pictures and a desktop
// entry there, and a program in that prefix finds its pictures.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

#include "ui/bundle.h"

class TestInstall : public QObject {
  Q_OBJECT
 private slots:
  void installUnderPrefix() {
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QProcess cmake;
    cmake.start(QStringLiteral("cmake"),
                {"--install", QStringLiteral(BUILD_DIR), "--prefix", prefix.path()});
    QVERIFY(cmake.waitForFinished(60000));
    QVERIFY2(cmake.exitCode() == 0, cmake.readAllStandardError().constData());

    const QDir root(prefix.path());
    for (const char* f :
         {"bin/gradimet", "share/gradimet/Gradimet.png", "share/gradimet/GradimetMask.png",
          "share/gradimet/sgs.png", "share/gradimet/cross2.png",
          "share/applications/gradimet.desktop", "share/icons/hicolor/128x128/apps/gradimet.png"})
      QVERIFY2(QFile::exists(root.filePath(QLatin1String(f))), f);
    QFile desktop(root.filePath("share/applications/gradimet.desktop"));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    const QByteArray entry = desktop.readAll();
    QVERIFY(entry.contains("Exec=gradimet"));
    QVERIFY(entry.contains("Icon=gradimet"));

    // A program in the prefix's bin folder looks for its pictures the way
    // the installed gradimet does; a copy of this test stands in for it.
    const QString copy = root.filePath(QStringLiteral("bin/tst_install"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QProcess check;
    check.start(copy, {"--check-installed"});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(check.readAllStandardOutput()).trimmed(),
             QDir(root.filePath("share/gradimet")).canonicalPath());
  }
};

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--check-installed") == 0) {
    QGuiApplication app(argc, argv);
    // Prints where the pictures were found; fails when one does not load.
    QTextStream(stdout) << Bundle::ResourcesFolder() << Qt::endl;
    const bool ok =
        Bundle::IconPicture() && Bundle::IconMaskPicture() && Bundle::sgs() && Bundle::cross2();
    return ok ? 0 : 1;
  }
  QCoreApplication app(argc, argv);
  TestInstall t;
  return QTest::qExec(&t, argc, argv);
}

#include "tst_install.moc"
