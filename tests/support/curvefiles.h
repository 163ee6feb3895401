#pragma once
// Curve files and file-system conditions made by the tests themselves.

#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>

#include "tests/support/curvefields.h"

namespace testsupport {

// The plain curve file of the points (x(k), y(k)) as this program writes it.
QByteArray PlainCurveFile(const std::vector<int32_t>& x, const std::vector<int32_t>& y);

bool WriteBytes(const QString& path, const QByteArray& bytes);
// The file's bytes; a null array when it cannot be read.
QByteArray ReadBytes(const QString& path);

// Runs fn with the file permissions of an ordinary user, so that a folder
// or file without write permission refuses writing even when the tests run
// as root (who may write anywhere). False, without running fn, when the
// process can neither be unprivileged already nor become so for a moment.
bool RunUnprivileged(const std::function<void()>& fn);

// A small file system of its own (tmpfs) mounted on an empty folder for as
// long as the object lives, so that a test can fill it up. Mounting needs
// the right to mount (root outside a container that forbids it); when it is
// lacking, mounted() is false and why() says so.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const QString& folder);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  QString why() const { return why_; }
  // Takes every free block with a file of this name; true when the file
  // system is full afterwards.
  bool fill(const QString& name);

 private:
  QString folder_;
  bool mounted_ = false;
  QString why_;
};

}  // namespace testsupport
