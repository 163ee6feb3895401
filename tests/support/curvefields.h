#pragma once
// Signed 16-bit fields, big-endian, one after the other: the curve file
// layout, for tests that build curve files byte by byte.

#include <QByteArray>
#include <initializer_list>

namespace testsupport {

inline QByteArray Fields(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) {
    out.append(static_cast<char>((v >> 8) & 0xff));
    out.append(static_cast<char>(v & 0xff));
  }
  return out;
}

}  // namespace testsupport
