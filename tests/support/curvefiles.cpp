#include "tests/support/curvefiles.h"

#include <unistd.h>

#include <QFile>
#include <vector>

namespace testsupport {

QByteArray PlainCurveFile(const std::vector<int32_t>& x, const std::vector<int32_t>& y) {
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
  if (setresgid(kNogroup, kNogroup, 0) != 0) return false;
  if (setresuid(kNobody, kNobody, 0) != 0) {
    setresgid(0, 0, 0);
    return false;
  }
  fn();
  const bool back = setresuid(0, 0, 0) == 0 && setresgid(0, 0, 0) == 0;
  if (!back) qFatal("could not become root again");
  return true;
}

}  // namespace testsupport
