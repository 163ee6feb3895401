// Loading the original curve from a curve file and saving the corrected
// curve into one, through the main window's buttons and dialogs.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/inversion.h"
#include "core/module1.h"
#include "core/splinemath.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "tests/support/curvefiles.h"
#include "tests/support/logcapture.h"
#include "tests/support/refusedfilecalls.h"
#include "tests/support/window1_fixture.h"
#include "ui/spline.h"

using Ints = std::vector<int32_t>;
using platform::Dialogs;
using testsupport::Fields;

namespace {

const Ints kLevels(std::begin(Module1::kStepLevels), std::end(Module1::kStepLevels));
const QString kOpenFailed = QStringLiteral("ファイルを開くことができませんでした");
const QString kSaveFailed = QStringLiteral("ファイルの保存に失敗しました");

// Everything a refused file must leave as it was.
struct CurveState {
  Ints id, od, od2;
  std::vector<double> z, z2;
  bool loaded;
  QImage plot;

  static CurveState of(Window1* w) {
    return {Module1::id,
            Module1::od,
            Module1::od2,
            Module1::z,
            Module1::z2,
            w->loaded,
            w->plot()->surface().copy()};
  }
  bool operator==(const CurveState& o) const {
    return id == o.id && od == o.od && od2 == o.od2 && z == o.z && z2 == o.z2 &&
           loaded == o.loaded && plot == o.plot;
  }
};

// The corrected curve that a file of the points (x, y) gives before any
// measurement: that curve at the step levels.
Ints SampledAtSteps(const Ints& x, const Ints& y) {
  std::vector<double> z;
  core::maketable(x, y, z);
  Ints out;
  for (int32_t level : kLevels) out.push_back(core::interpolate(level, x, y, z));
  return out;
}

QColor PlotPixel(Window1* w, int input, int output) {
  return w->plot()->surface().pixelColor(5 + input, 5 + 255 - output);
}

}  // namespace

class TestCurveFilesWindow : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  Window1* w_ = nullptr;

  QString path(const QString& name) const { return dir_.filePath(name); }
  QString writeCurve(const QString& name, const QByteArray& bytes) {
    const QString p = path(name);
    if (!testsupport::WriteBytes(p, bytes)) qFatal("cannot write %s", qPrintable(p));
    return p;
  }
  void load(const QString& file) {
    Dialogs::answerNext(file);
    w_->PushButton1()->click();
  }

 private slots:
  void initTestCase() {
    w_ = testsupport::mainWindow();
    QVERIFY(dir_.isValid());
    // An ordinary user must reach the folder too (see failedSaveKeepsTheFile).
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::WriteOther | QFileDevice::ExeOther);
  }

  void init() {
    w_->init();
    w_->CheckBox1()->setChecked(false);
    w_->fname = "chart.tif";
    Dialogs::clearRecord();
    platform::Clock::setNowOverride(QDateTime());
  }

  void savingAtStart_data() {
    QTest::addColumn<bool>("qtr");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray plain = Fields({1, 1, 16});
    QByteArray inverted = Fields({1, 1, 16});
    for (int k = 0; k < 16; ++k) {
      plain += Fields({kLevels[k], kLevels[k]});
      inverted += Fields({255 - kLevels[15 - k], 255 - kLevels[15 - k]});
    }
    QTest::newRow("plain") << false << plain;
    QTest::newRow("QTR mode") << true << inverted;
  }
  void savingAtStart() {
    QFETCH(bool, qtr);
    QFETCH(QByteArray, bytes);
    QCOMPARE(bytes.size(), 70);
    w_->CheckBox1()->setChecked(qtr);
    const QString file = path(qtr ? "start-qtr.acv" : "start.acv");
    Dialogs::answerNext(file);
    w_->PushButton3()->click();

    QCOMPARE(testsupport::ReadBytes(file), bytes);
    QVERIFY(Dialogs::messages().isEmpty());
    QCOMPARE(Dialogs::requests().size(), 1);
    const platform::DialogRequest req = Dialogs::requests().first();
    QCOMPARE(req.kind, platform::DialogRequest::Save);
    QCOMPARE(req.typeNames, QStringList{"application/curve"});
    QCOMPARE(req.suggestedName, QString("chart.tif.acv"));
    QCOMPARE(req.defaultSuffix, QString("acv"));
    QCOMPARE(req.initialDirectory, Dialogs::DesktopFolder());
  }

  void savedFileHoldsTheEditedCurve() {
    // What is saved is the corrected curve as it stands, edits included.
    const Ints od2 = {3, 9, 20, 35, 60, 88, 110, 130, 150, 170, 196, 208, 224, 240, 249, 252};
    Module1::od2 = od2;
    const QString file = path("edited.acv");
    Dialogs::answerNext(file);
    QVERIFY(w_->SaveCurvefile());
    QCOMPARE(testsupport::ReadBytes(file), testsupport::PlainCurveFile(kLevels, od2));
  }

  void overshootingCurveIsSavedAsLevels_data() {
    QTest::addColumn<bool>("qtr");
    QTest::newRow("plain") << false;
    QTest::newRow("QTR mode") << true;
  }
  void overshootingCurveIsSavedAsLevels() {
    QFETCH(bool, qtr);
    // A plausible original curve whose natural spline swings far out: flat
    // at first, then steep.
    load(writeCurve("steep.acv", Fields({1, 1, 4, 0, 0, 0, 13, 100, 26, 255, 255})));
    const Ints od2 = Module1::od2;
    QCOMPARE(*std::min_element(od2.begin(), od2.end()), -8);
    QCOMPARE(*std::max_element(od2.begin(), od2.end()), 543);

    w_->CheckBox1()->setChecked(qtr);
    const QString file = path("steep-corrected.acv");
    Dialogs::answerNext(file);
    w_->PushButton3()->click();
    QVERIFY(Dialogs::messages().isEmpty());

    QByteArray want = Fields({1, 1, 16});
    for (int k = 0; k < 16; ++k) {
      const int i = qtr ? 15 - k : k;
      const int out = std::clamp(od2[i], 0, 255);
      want += qtr ? Fields({255 - out, 255 - kLevels[i]}) : Fields({out, kLevels[i]});
    }
    QCOMPARE(testsupport::ReadBytes(file), want);
    // Only the file is limited: the corrected curve stays as computed.
    QCOMPARE(Module1::od2, od2);
  }

  void overwritingReplacesTheWholeFile() {
    const QString file = writeCurve("longer.acv", QByteArray(300, '\x7f'));
    Dialogs::answerNext(file);
    QVERIFY(w_->SaveCurvefile());
    QCOMPARE(testsupport::ReadBytes(file), testsupport::PlainCurveFile(kLevels, kLevels));
  }

  void defaultNameIsMadeOnceAndKept() {
    w_->fname.clear();
    platform::Clock::setNowOverride(QDateTime(QDate(2011, 3, 5), QTime(9, 7, 2)));
    // Even a cancelled save keeps the name it made.
    Dialogs::cancelNext();
    w_->PushButton3()->click();
    QCOMPARE(w_->fname, QString("untitled 201135972"));
    QCOMPARE(Dialogs::requests().last().suggestedName, QString("untitled 201135972.acv"));

    platform::Clock::setNowOverride(QDateTime(QDate(2012, 11, 25), QTime(18, 30, 45)));
    Dialogs::answerNext(path("untitled.acv"));
    w_->PushButton3()->click();
    QCOMPARE(w_->fname, QString("untitled 201135972"));
    QCOMPARE(Dialogs::requests().last().suggestedName, QString("untitled 201135972.acv"));
    QVERIFY(QFile::exists(path("untitled.acv")));
  }

  void suggestedNameOfAJapaneseScan() {
    w_->fname = QStringLiteral("チャート画像.tif");
    Dialogs::cancelNext();
    QVERIFY(!w_->SaveCurvefile());
    QCOMPARE(Dialogs::requests().last().suggestedName, QStringLiteral("チャート画像.tif.acv"));
  }

  void cancelledSaveShowsTheMessage() {
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    Dialogs::cancelNext();
    w_->PushButton3()->click();
    QCOMPARE(Dialogs::messages(), QStringList{kSaveFailed});
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
  }

  void failedSaveKeepsTheFile_data() {
    QTest::addColumn<QString>("folder");  // made read-only when not empty
    QTest::addColumn<QString>("target");  // relative to the test folder
    QTest::addColumn<bool>("existing");   // the target exists beforehand
    QTest::newRow("missing folder") << QString() << "no such folder/curve.acv" << false;
    QTest::newRow("existing file in a read-only folder") << "locked"
                                                         << "locked/curve.acv" << true;
    QTest::newRow("new file in a read-only folder") << "locked2"
                                                    << "locked2/new.acv" << false;
    QTest::newRow("a folder of that name") << QString() << "folder.acv" << false;
  }
  void failedSaveKeepsTheFile() {
    QFETCH(QString, folder);
    QFETCH(QString, target);
    QFETCH(bool, existing);
    const QByteArray before = Fields({4, 1, 3, 0, 0, 100, 128, 255, 255}) + "keep me";
    if (target == "folder.acv") QVERIFY(QDir(dir_.path()).mkpath("folder.acv"));
    if (!folder.isEmpty()) QVERIFY(QDir(dir_.path()).mkpath(folder));
    if (existing) {
      writeCurve(target, before);
      // Writable itself: only the folder stands in the way.
      QFile::setPermissions(path(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther);
    }
    if (!folder.isEmpty())
      QFile::setPermissions(path(folder), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther);

    Dialogs::answerNext(path(target));
    const bool ran = testsupport::RunUnprivileged([this] { w_->PushButton3()->click(); });
    if (!folder.isEmpty())
      QFile::setPermissions(
          path(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!ran) QSKIP("cannot take the rights of an ordinary user");

    QCOMPARE(Dialogs::messages(), QStringList{kSaveFailed});
    if (existing) {
      QCOMPARE(testsupport::ReadBytes(path(target)), before);
      // Nothing half-written left beside it either.
      QCOMPARE(QDir(path(folder)).entryList(QDir::Files), QStringList{"curve.acv"});
    } else if (target != "folder.acv") {
      QVERIFY(!QFile::exists(path(target)));
    }
  }

  void saveOntoAFullDisk_data() {
    QTest::addColumn<bool>("fromMenu");  // else the button ".acv"
    QTest::addColumn<bool>("existing");  // the target exists beforehand
    QTest::newRow("over an existing file, button") << false << true;
    QTest::newRow("over an existing file, menu") << true << true;
    QTest::newRow("new file, button") << false << false;
  }
  void saveOntoAFullDisk() {
    QFETCH(bool, fromMenu);
    QFETCH(bool, existing);
    const QString folder = path("full");
    QVERIFY(QDir(dir_.path()).mkpath("full"));
    testsupport::SmallFileSystem disk(folder);
    if (!disk.mounted()) QSKIP(qPrintable(disk.why()));

    // A curve the user keeps, then not a byte left beside it.
    const QByteArray before = Fields({4, 1, 3, 0, 0, 100, 128, 255, 255}) + "keep me";
    const QString target = folder + "/curve.acv";
    if (existing) QVERIFY(testsupport::WriteBytes(target, before));
    QVERIFY(disk.fill("filler"));

    testsupport::LogCapture log;
    Dialogs::answerNext(target);
    if (fromMenu) {
      w_->savecurvemenu()->trigger();
    } else {
      w_->PushButton3()->click();
    }

    QCOMPARE(Dialogs::messages(), QStringList{kSaveFailed});
    QCOMPARE(testsupport::LogCapture::lines(),
             QStringList{target + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC))});
    if (existing) {
      QCOMPARE(testsupport::ReadBytes(target), before);
    } else {
      QVERIFY(!QFile::exists(target));
    }
    // The temporary file that the save wrote into is gone too.
    QStringList left{"filler"};
    if (existing) left.prepend("curve.acv");
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), left);
  }

  // A save replaces the file's bytes, not its permission bits: a curve file
  // kept read-only stays read-only, also for root, who may write it anyway.
  // An ordinary user cannot write it at all and the save fails.
  void saveKeepsThePermissionBits_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0644") << 0644;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0600") << 0600;
    QTest::newRow("0666") << 0666;
    QTest::newRow("read-only 0444") << 0444;
    QTest::newRow("read-only 0400") << 0400;
  }
  void saveKeepsThePermissionBits() {
    QFETCH(int, mode);
    const QByteArray before = Fields({4, 1, 3, 0, 0, 100, 128, 255, 255}) + "keep me";
    const QString file = writeCurve(QStringLiteral("mode%1.acv").arg(mode, 0, 8), before);
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)), 0);
    Dialogs::answerNext(file);

    w_->PushButton3()->click();

    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(static_cast<int>(st.st_mode & 07777), mode);
    const bool mayWrite = (mode & 0200) || ::geteuid() == 0;
    if (mayWrite) {
      QVERIFY(Dialogs::messages().isEmpty());
      QCOMPARE(testsupport::ReadBytes(file), testsupport::PlainCurveFile(kLevels, kLevels));
    } else {
      QCOMPARE(Dialogs::messages(), QStringList{kSaveFailed});
      QCOMPARE(testsupport::ReadBytes(file), before);
    }
  }

  // A save also keeps the old file's owner and group where the user may
  // give them (root: anyone's; an ordinary user: only a group of their
  // own), and never fails for a copy of owner or bits that the file system
  // refuses, as some shares do: the file is saved, and one log line says
  // what it lacks. Owners are the test's own (-1) or nobody:nogroup.
  void saveKeepsOwnerAndBits_data() {
    QTest::addColumn<int>("uid");
    QTest::addColumn<int>("gid");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("chmodError");  // fchmod refuses with this; 0 lets it through
    QTest::addColumn<int>("chownError");
    QTest::addColumn<bool>("asNobody");  // saved by an ordinary user, root's file
    QTest::addColumn<int>("wantUid");    // afterwards; -1: the saving user's
    QTest::addColumn<int>("wantGid");
    QTest::addColumn<int>("wantMode");
    QTest::addColumn<QStringList>("lacking");  // what the log line names
    const auto refused = [](const QString& what, int error) {
      return what + " (" + QString::fromLocal8Bit(std::strerror(error)) + ")";
    };
    constexpr int kNobody = 65534;
    // With its bits refused, the new file keeps those it was made with.
    QTest::newRow("bits refused, EPERM")
        << -1 << -1 << 0644 << EPERM << 0 << false << -1 << -1 << 0600
        << QStringList{refused("permission bits 0644", EPERM)};
    QTest::newRow("bits refused, ENOTSUP")
        << -1 << -1 << 0664 << ENOTSUP << 0 << false << -1 << -1 << 0600
        << QStringList{refused("permission bits 0664", ENOTSUP)};
    QTest::newRow("bits refused, ENOSYS")
        << -1 << -1 << 0640 << ENOSYS << 0 << false << -1 << -1 << 0600
        << QStringList{refused("permission bits 0640", ENOSYS)};
    QTest::newRow("everything refused, nothing to change")
        << -1 << -1 << 0600 << EPERM << EPERM << false << -1 << -1 << 0600 << QStringList();
    QTest::newRow("owner kept") << kNobody << kNobody << 0640 << 0 << 0 << false << kNobody
                                << kNobody << 0640 << QStringList();
    QTest::newRow("group kept") << -1 << kNobody << 0660 << 0 << 0 << false << -1 << kNobody << 0660
                                << QStringList();
    QTest::newRow("owner kept, set-id bits dropped")
        << kNobody << kNobody << 06755 << 0 << 0 << false << kNobody << kNobody << 0755
        << QStringList();
    QTest::newRow("owner refused")
        << kNobody << kNobody << 0640 << 0 << EPERM << false << -1 << -1 << 0640
        << QStringList{refused("group 65534", EPERM), refused("owner 65534", EPERM)};
    QTest::newRow("owner and bits refused")
        << kNobody << kNobody << 0640 << ENOTSUP << ENOTSUP << false << -1 << -1 << 0600
        << QStringList{refused("group 65534", ENOTSUP), refused("owner 65534", ENOTSUP),
                       refused("permission bits 0640", ENOTSUP)};
    // No file system in the way: an ordinary user who may replace root's
    // file cannot give the new one to root.
    QTest::newRow("ordinary user over root's file")
        << 0 << 0 << 0666 << 0 << 0 << true << kNobody << kNobody << 0666
        << QStringList{refused("group 0", EPERM), refused("owner 0", EPERM)};
  }
  void saveKeepsOwnerAndBits() {
    QFETCH(int, uid);
    QFETCH(int, gid);
    QFETCH(int, mode);
    QFETCH(int, chmodError);
    QFETCH(int, chownError);
    QFETCH(bool, asNobody);
    QFETCH(int, wantUid);
    QFETCH(int, wantGid);
    QFETCH(int, wantMode);
    QFETCH(QStringList, lacking);
    const bool root = ::geteuid() == 0;
    if ((uid != -1 || gid != -1) && !root) QSKIP("cannot give a file to another user (not root)");
    const uid_t saver = asNobody ? 65534 : ::geteuid();
    const gid_t saverGroup = asNobody ? 65534 : ::getegid();

    const QString name = QStringLiteral("owner-%1.acv").arg(QTest::currentDataTag());
    const QString file = writeCurve(name, "keep me");
    const QByteArray native = QFile::encodeName(file);
    QCOMPARE(::chown(native.constData(), static_cast<uid_t>(uid), static_cast<gid_t>(gid)), 0);
    QCOMPARE(::chmod(native.constData(), static_cast<mode_t>(mode)), 0);

    testsupport::LogCapture log;
    Dialogs::answerNext(file);
    {
      testsupport::RefusedFileCalls refusing(chmodError, chownError);
      if (asNobody) {
        QVERIFY(testsupport::RunUnprivileged([this] { w_->PushButton3()->click(); }));
      } else {
        w_->PushButton3()->click();
      }
    }

    QVERIFY(Dialogs::messages().isEmpty());
    QCOMPARE(testsupport::ReadBytes(file), testsupport::PlainCurveFile(kLevels, kLevels));
    struct stat st;
    QCOMPARE(::stat(native.constData(), &st), 0);
    QCOMPARE(st.st_uid, wantUid == -1 ? saver : static_cast<uid_t>(wantUid));
    QCOMPARE(st.st_gid, wantGid == -1 ? saverGroup : static_cast<gid_t>(wantGid));
    QCOMPARE(static_cast<int>(st.st_mode & 07777), wantMode);
    const QStringList lines = testsupport::LogCapture::lines();
    if (lacking.isEmpty()) {
      QCOMPARE(lines, QStringList());
    } else {
      QCOMPARE(lines, QStringList{file + ": saved without the old file's " + lacking.join(", ")});
    }
    QCOMPARE(QDir(dir_.path()).entryList({name + "*"}, QDir::Files | QDir::Hidden),
             QStringList{name});
  }

  // The save moves a new file into place; something that is not a plain
  // file (a pipe, a device, a folder, or a symbolic link to one) would be
  // replaced by it, so it is refused and left as it was. A link to a plain
  // file is written through.
  void specialTargetsAreNotReplaced_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("viaLink");
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("link to a pipe") << "pipe" << true;
    QTest::newRow("device") << "device" << false;
    QTest::newRow("link to a device") << "device" << true;
    QTest::newRow("link to a folder") << "folder" << true;
    QTest::newRow("link to a plain file") << "file" << true;
  }
  void specialTargetsAreNotReplaced() {
    QFETCH(QString, kind);
    QFETCH(bool, viaLink);
    const QString name = kind + (viaLink ? "-link" : "");
    const QString special = path(name + "-target");
    const QByteArray specialPath = QFile::encodeName(special);
    if (kind == "pipe") {
      QCOMPARE(::mkfifo(specialPath.constData(), 0644), 0);
    } else if (kind == "device") {
      // The null device's numbers, made in the test's own folder.
      if (::mknod(specialPath.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("cannot make a device node (not root)");
    } else if (kind == "folder") {
      QVERIFY(QDir(dir_.path()).mkpath(name + "-target"));
    } else {
      writeCurve(name + "-target", "keep me");
    }
    QString target = special;
    if (viaLink) {
      target = path(name + ".acv");
      QVERIFY(QFile::link(special, target));
    }
    struct stat was;
    QCOMPARE(::stat(specialPath.constData(), &was), 0);

    testsupport::LogCapture log;
    Dialogs::answerNext(target);
    w_->PushButton3()->click();

    struct stat is;
    QCOMPARE(::stat(specialPath.constData(), &is), 0);
    QCOMPARE(is.st_mode, was.st_mode);
    if (viaLink) QVERIFY(QFileInfo(target).isSymLink());
    if (kind == "file") {
      QVERIFY(Dialogs::messages().isEmpty());
      QCOMPARE(testsupport::ReadBytes(special), testsupport::PlainCurveFile(kLevels, kLevels));
      return;
    }
    QCOMPARE(Dialogs::messages(), QStringList{kSaveFailed});
    QCOMPARE(is.st_ino, was.st_ino);
    QCOMPARE(testsupport::LogCapture::lines(), QStringList{target + ": not a plain file"});
  }

  void loadBeforeAnyMeasurement() {
    const Ints x = {0, 128, 255};
    const Ints y = {0, 200, 255};
    load(writeCurve("three.acv", testsupport::PlainCurveFile(x, y)));

    QVERIFY(Dialogs::messages().isEmpty());
    const platform::DialogRequest req = Dialogs::requests().first();
    QCOMPARE(req.kind, platform::DialogRequest::Open);
    QCOMPARE(req.typeNames, QStringList{"application/curve"});
    QCOMPARE(req.prompt,
             QStringLiteral("テスト用ネガに適用したトーンカーブファイルを選択してください"));
    QCOMPARE(req.initialDirectory, Dialogs::DesktopFolder());

    QCOMPARE(Module1::id, x);
    QCOMPARE(Module1::od, y);
    QCOMPARE(Module1::z.size(), size_t(3));
    QCOMPARE(Module1::z[1], -0.0022145669291338582);
    QCOMPARE(Module1::od2, SampledAtSteps(x, y));
    QCOMPARE(Module1::od2[7], 200);  // at 128, the middle point itself
    QVERIFY(w_->loaded);
    QCOMPARE(w_->PagePanel1()->Value(), 3);
    // The plot shows the loaded curve (gray) through its middle point.
    QCOMPARE(PlotPixel(w_, 128, 200), QColor(128, 128, 128));
  }

  void loadAfterAnAcceptedMeasurement_data() {
    QTest::addColumn<bool>("qtr");
    QTest::newRow("plain") << false;
    QTest::newRow("QTR mode") << true;
  }
  void loadAfterAnAcceptedMeasurement() {
    QFETCH(bool, qtr);
    // As "OK" leaves it: the step percentages and the flag.
    const std::vector<float> cd = {100,  97.3f, 94.1f, 89.9f, 80.4f, 69.5f, 60.2f, 49.8f,
                                   40.f, 30.6f, 21.2f, 15.5f, 9.4f,  4.4f,  1.6f,  0};
    Module1::cd = cd;
    w_->scanflg = true;
    Module1::od2[3] = 99;  // an edit, replaced by the load

    const Ints x = {0, 128, 255};
    const Ints y = {0, 200, 255};
    QByteArray file = testsupport::PlainCurveFile(x, y);
    if (qtr) {
      // The inverted file of the same curve: read back as that curve.
      file = Fields({1, 1, 3});
      for (int k = 2; k >= 0; --k) file += Fields({255 - y[k], 255 - x[k]});
    }
    w_->CheckBox1()->setChecked(qtr);
    load(writeCurve("measured.acv", file));

    QVERIFY(Dialogs::messages().isEmpty());
    QCOMPARE(Module1::id, x);
    QCOMPARE(Module1::od, y);
    std::vector<double> z;
    core::maketable(x, y, z);
    for (int i = 0; i < 16; ++i)
      QCOMPARE(Module1::od2[i], core::interpolate(core::LevelOfPercent(cd[i]), x, y, z));
    // 49.8 % is level 255 - Round(126.99) = 128: the middle point.
    QCOMPARE(Module1::od2[7], 200);
    QCOMPARE(Module1::od2[0], 0);
    QCOMPARE(Module1::od2[15], 255);
    w_->scanflg = false;
  }

  void versionFourIsReadPlainInQtrMode() {
    w_->CheckBox1()->setChecked(true);
    load(writeCurve("v4.acv", Fields({4, 1, 5, 0, 0, 40, 64, 120, 128, 210, 192, 255, 255})));
    QCOMPARE(Module1::id, (Ints{0, 64, 128, 192, 255}));
    QCOMPARE(Module1::od, (Ints{0, 40, 120, 210, 255}));
    QCOMPARE(Module1::z.size(), size_t(5));
  }

  void savedQtrFileLoadsBackInQtrMode() {
    const Ints od2 = {0, 2, 9, 20, 41, 66, 94, 120, 148, 175, 204, 216, 231, 243, 250, 255};
    Module1::od2 = od2;
    w_->CheckBox1()->setChecked(true);
    const QString file = path("roundtrip.acv");
    Dialogs::answerNext(file);
    QVERIFY(w_->SaveCurvefile());

    load(file);
    QCOMPARE(Module1::id, kLevels);
    QCOMPARE(Module1::od, od2);

    // Without QTR mode the stored, inverted points come as they are.
    w_->CheckBox1()->setChecked(false);
    load(file);
    for (int k = 0; k < 16; ++k) {
      QCOMPARE(Module1::id[k], 255 - kLevels[15 - k]);
      QCOMPARE(Module1::od[k], 255 - od2[15 - k]);
    }
  }

  void twoPointFileLoadsAsAStraightLine() {
    load(writeCurve("two.acv", Fields({1, 1, 2, 20, 0, 235, 255})));
    QVERIFY(Dialogs::messages().isEmpty());
    QCOMPARE(Module1::id, (Ints{0, 255}));
    QCOMPARE(Module1::od, (Ints{20, 235}));
    QCOMPARE(Module1::z, (std::vector<double>{0, 0}));
    for (int i = 0; i < 16; ++i)
      QCOMPARE(Module1::od2[i], static_cast<int32_t>(std::lround(20 + kLevels[i] * 215.0 / 255)));
    QCOMPARE(PlotPixel(w_, 0, 20), QColor(128, 128, 128));
    QCOMPARE(PlotPixel(w_, 51, 63), QColor(128, 128, 128));  // 20 + 51 * 215 / 255 = 63
  }

  void refusedFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");  // null: the dialog is cancelled
    QTest::addColumn<bool>("exists");
    const QByteArray pairs = Fields({0, 0, 128, 128, 255, 255});
    QTest::newRow("cancelled") << QByteArray() << true;
    QTest::newRow("version 2") << Fields({2, 1, 3}) + pairs << true;
    QTest::newRow("no points") << Fields({1, 1, 0}) << true;
    QTest::newRow("one point") << Fields({1, 1, 1, 0, 0}) << true;
    QTest::newRow("negative count") << Fields({4, 1, -3}) + pairs << true;
    QTest::newRow("equal inputs") << Fields({1, 1, 3, 0, 0, 100, 128, 200, 128}) << true;
    QTest::newRow("falling inputs") << Fields({1, 1, 3, 0, 255, 100, 128, 200, 0}) << true;
    QTest::newRow("shorter than its points") << Fields({1, 1, 16}) + pairs << true;
    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("gone") << QByteArray("") << false;
  }
  void refusedFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    // Start from a loaded curve, so that every part of the state is distinct.
    load(writeCurve("start.acv", Fields({4, 1, 5, 0, 0, 40, 64, 120, 128, 210, 192, 255, 255})));
    Module1::od2[5] = 70;  // and an edit on the corrected curve
    w_->DrawCurve(w_->plot()->graphics(), QColor(128, 128, 128));
    Dialogs::clearRecord();
    const CurveState before = CurveState::of(w_);
    QVERIFY(before.loaded);

    testsupport::LogCapture log;
    if (bytes.isNull()) {
      Dialogs::cancelNext();
      w_->PushButton1()->click();
    } else if (!exists) {
      load(path("gone.acv"));
    } else {
      load(writeCurve("refused.acv", bytes));
    }
    QCOMPARE(Dialogs::messages(), QStringList{kOpenFailed});
    QVERIFY(CurveState::of(w_) == before);
    // The reason goes to the log, with the file; a cancel has none.
    const QStringList lines = testsupport::LogCapture::lines();
    if (bytes.isNull()) {
      QCOMPARE(lines, QStringList());
    } else {
      QCOMPARE(lines.size(), 1);
      const QString file = path(exists ? "refused.acv" : "gone.acv");
      QVERIFY2(lines.first().startsWith(file + ": ") && lines.first().size() > file.size() + 2,
               qPrintable(lines.first()));
    }
  }

  // Only a plain file is read: a pipe named like a curve file would keep
  // the window waiting for ever, and a device would be read without end.
  void specialFilesAreNotRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("viaLink");
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("link to a pipe") << "pipe" << true;
    QTest::newRow("link to a device") << "device" << true;
    QTest::newRow("folder") << "folder" << false;
  }
  void specialFilesAreNotRead() {
    QFETCH(QString, kind);
    QFETCH(bool, viaLink);
    const QString name = "load-" + kind + (viaLink ? "-link" : "");
    QString target = path(name + ".acv");
    if (kind == "pipe") {
      QCOMPARE(::mkfifo(QFile::encodeName(path(name)).constData(), 0644), 0);
      if (viaLink) {
        QVERIFY(QFile::link(path(name), target));
      } else {
        target = path(name);
      }
    } else if (kind == "device") {
      QVERIFY(QFile::link("/dev/zero", target));
    } else {
      QVERIFY(QDir(dir_.path()).mkpath(name + ".acv"));
    }
    const CurveState before = CurveState::of(w_);

    testsupport::LogCapture log;
    load(target);

    QCOMPARE(Dialogs::messages(), QStringList{kOpenFailed});
    QVERIFY(CurveState::of(w_) == before);
    QCOMPARE(testsupport::LogCapture::lines(), QStringList{target + ": not a plain file"});
  }

  void cleanupTestCase() { platform::Clock::setNowOverride(QDateTime()); }
};

QTEST_MAIN(TestCurveFilesWindow)
#include "tst_curvefiles_window.moc"
