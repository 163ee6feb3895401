// Writes the seed corpus of the curve file fuzzer into the folder given as
// the only argument: valid version 1 and 4 files, plain and inverted, and
// broken ones next to them.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <initializer_list>

#include "core/curvefile.h"
#include "core/module1.h"
#include "tests/support/curvefields.h"

namespace {
using testsupport::Fields;

bool Save(const QDir& dir, const char* name, const QByteArray& bytes) {
  QFile f(dir.filePath(QString::fromLatin1(name)));
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray Written(bool qtr) {
  const std::vector<int32_t> steps(std::begin(Module1::kStepLevels),
                                   std::end(Module1::kStepLevels));
  std::vector<int32_t> od2 = steps;
  for (int32_t& v : od2) v = v * v / 255;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  core::WriteCurve(buffer, steps, od2, qtr);
  return bytes;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  // What an earlier run of the fuzzer added goes: every run starts from the
  // same seeds.
  if (!dir.removeRecursively() || !dir.mkpath(QStringLiteral("."))) return 1;
  const bool ok =
      Save(dir, "plain16", Written(false)) && Save(dir, "inverted16", Written(true)) &&
      Save(dir, "v4five", Fields({4, 1, 5, 0, 0, 40, 64, 120, 128, 210, 192, 255, 255, 0, 2})) &&
      Save(dir, "v1multi", Fields({1, 5, 3, 10, 0, 128, 100, 245, 255, 2, 0, 0, 255, 255})) &&
      Save(dir, "twopoints", Fields({1, 1, 2, 255, 0, 0, 255})) &&
      Save(dir, "falling", Fields({1, 1, 3, 0, 255, 100, 128, 200, 0})) &&
      Save(dir, "negative", Fields({4, 1, -3})) && Save(dir, "short", Fields({1, 1, 16, 0, 0}));
  return ok ? 0 : 1;
}
