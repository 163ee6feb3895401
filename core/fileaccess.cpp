#include "core/fileaccess.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace core {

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
  // put a plain file in the place of a pipe or a device; the bits of the
  // new file are the old file's, not those a new file gets.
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
  if (exists) {
#ifdef Q_OS_UNIX
    // Qt's own copy of the permissions gives a read-only file back its
    // write bit when the saving user may write anyway (root).
    if (::fchmod(file.handle(), target.st_mode & 0777) != 0) {
      const QString reason = QString::fromLocal8Bit(std::strerror(errno));
      file.cancelWriting();
      return fail(reason);
    }
#else
    file.setPermissions(target.permissions());
#endif
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

}  // namespace core
