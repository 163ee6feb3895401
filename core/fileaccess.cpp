#include "core/fileaccess.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace core {

#ifdef Q_OS_UNIX
namespace {

// Gives the new file (open as fd) the old file's owner, group and
// permission bits, each only where it differs: Qt's own copy of the
// permissions has usually set the bits already, and a share that refuses
// every change but already shows the right values stays quiet. A refusal
// does not stop the save, as Qt's own copy ignores one: an ordinary user may
// give a file only to one of their own groups and never to another owner,
// and some shares refuse any change of owner or bits. What the file could
// not be given, with the reasons; empty when it has it all.
QString KeepOwnerAndBits(int fd, const struct stat& old) {
  QStringList lacking;
  const auto refused = [&lacking](const QString& what) {
    lacking << what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(errno)) +
                   QLatin1Char(')');
  };
  struct stat now;
  bool known = ::fstat(fd, &now) == 0;
  // Owner and group before the bits: a change of owner may clear set-id
  // bits, and the bits set last are the ones the file keeps. The group
  // first, alone, since an ordinary user may well change that and never
  // the owner.
  if (!known || now.st_gid != old.st_gid) {
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
      refused(QStringLiteral("group %1").arg(old.st_gid));
  }
  if (!known || now.st_uid != old.st_uid) {
    if (::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0)
      refused(QStringLiteral("owner %1").arg(old.st_uid));
  }
  // Set-id bits are not carried over: they would lend the rights that the
  // old file was trusted with to content it never held. Qt's copy of the
  // permissions gives a read-only file back its write bit when the saving
  // user may write anyway (root), so the bits are checked again here.
  const mode_t bits = old.st_mode & 0777;
  known = ::fstat(fd, &now) == 0;
  if (!known || (now.st_mode & 07777) != bits) {
    if (::fchmod(fd, bits) != 0)
      refused(QStringLiteral("permission bits %1").arg(bits, 4, 8, QLatin1Char('0')));
  }
  return lacking.join(QStringLiteral(", "));
}

}  // namespace
#endif

std::unique_ptr<QFile> OpenPlainFile(const QByteArray& path, QString* why) {
  const auto fail = [why](const QString& reason) {
    if (why) *why = reason;
    return nullptr;
  };
  auto file = std::make_unique<QFile>();
#ifdef Q_OS_UNIX
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(QStringLiteral("not a plain file"));
  }
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return fail(file->errorString());
  }
#else
  file->setFileName(QFile::decodeName(path));
  const QFileInfo info(file->fileName());
  if (info.exists() && !info.isFile()) return fail(QStringLiteral("not a plain file"));
  if (!file->open(QIODevice::ReadOnly)) return fail(file->errorString());
#endif
  return file;
}

void LogFileProblem(const QString& file, const QString& why) {
  qWarning().noquote() << file + QStringLiteral(": ") + why;
}

bool SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* why) {
  const auto fail = [why](const QString& reason) {
    if (why) *why = reason;
    return false;
  };
#ifdef Q_OS_UNIX
  // The save goes through a new file renamed over the target, which would
  // put a plain file in the place of a pipe or a device; the owner and bits
  // of the new file are the old file's, not those a new file gets.
  struct stat target;
  const bool exists = ::stat(QFile::encodeName(path).constData(), &target) == 0;
  if (!exists && errno != ENOENT) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (exists && !S_ISREG(target.st_mode)) return fail(QStringLiteral("not a plain file"));
#else
  const QFileInfo target(path);
  const bool exists = target.exists();
  if (exists && !target.isFile()) return fail(QStringLiteral("not a plain file"));
#endif

  // Unbuffered, so that a write the disk refuses (full, or no permission)
  // fails at once: a buffered QSaveFile only finds out in its final flush
  // and still renames the short file over the user's.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
  if (!write(file)) {
    const QString reason = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("not every byte could be written");
    file.cancelWriting();
    return fail(reason);
  }
  QString lacking;
  if (exists) {
#ifdef Q_OS_UNIX
    lacking = KeepOwnerAndBits(file.handle(), target);
#else
    file.setPermissions(target.permissions());
#endif
  }
  if (!file.commit()) return fail(file.errorString());
  // Saved all the same; one line tells what the file lost.
  if (!lacking.isEmpty())
    LogFileProblem(path, QStringLiteral("saved without the old file's ") + lacking);
  return true;
}

}  // namespace core
