/*
 * Builds plain curve files from point lists and reads and writes whole files for the tests. It
 * also drops root's permissions for the length of one callback and mounts a 64 KB tmpfs that a
 * test can fill to its last byte.
 */
#include "tests/support/curvefiles.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

namespace testsupport {

QByteArray PlainCurveFile(const std::vector<int32_t>& x, const std::vector<int32_t>& y) {
  // Header fields 1, 1 and the point count, then each point as y before x. For example, the points
  // (0, 0) and (255, 255) give the fields 1, 1, 2, 0, 0, 255, 255: 14 bytes. y must hold at least
  // as many entries as x.
  QByteArray out = Fields({1, 1, static_cast<int>(x.size())});
  for (size_t k = 0; k < x.size(); ++k) out += Fields({y[k], x[k]});
  return out;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray();
  QByteArray bytes = f.readAll();
  // If readAll gives a null array for an empty file, this turns it into an empty one, so null
  // still means only that the file could not be opened.
  return bytes.isNull() ? QByteArray("") : bytes;
}

bool RunUnprivileged(const std::function<void()>& fn) {
  if (geteuid() != 0) {
    fn();
    return true;
  }
  // The user "nobody"; the saved id stays root so that root can be taken
  // back afterwards.
  constexpr uid_t kNobody = 65534;
  constexpr gid_t kNogroup = 65534;
  // The group goes first: once the user id is nobody, changing the group would be refused.
  if (setresgid(kNogroup, kNogroup, 0) != 0) return false;
  if (setresuid(kNobody, kNobody, 0) != 0) {
    setresgid(0, 0, 0);
    return false;
  }
  fn();
  // The user id comes back first, because only root may set the group back to 0.
  const bool back = setresuid(0, 0, 0) == 0 && setresgid(0, 0, 0) == 0;
  if (!back) qFatal("could not become root again");
  return true;
}

SmallFileSystem::SmallFileSystem(const QString& folder) : folder_(folder) {
  const QByteArray where = QFile::encodeName(folder);
  // Mounted with 64 KB, so filling it takes only a few writes. Mode 0700 keeps it private to root.
  if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0) {
    mounted_ = true;
  } else {
    why_ = QStringLiteral("cannot mount a small file system: %1")
               .arg(QString::fromLocal8Bit(std::strerror(errno)));
  }
}

SmallFileSystem::~SmallFileSystem() {
  // A lazy detach, so a file still open below the folder does not make the unmount fail.
  if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill(const QString& name) {
  QFile f(folder_ + QLatin1Char('/') + name);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const QByteArray block(4096, '\0');
  // Blocks first, then single bytes: the last block may take only a part.
  while (f.write(block) == block.size()) {
  }
  while (f.write(block.constData(), 1) == 1) {
  }
  f.close();
  struct statvfs st {};
  // The file system counts as full only when no block is left for an ordinary user.
  return ::statvfs(QFile::encodeName(folder_).constData(), &st) == 0 && st.f_bavail == 0;
}

}  // namespace testsupport
