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

}  // namespace testsupport
