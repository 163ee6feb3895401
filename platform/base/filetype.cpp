/*
 * Splits the semicolon-separated extension text into trimmed entries and matches file names
 * against them by suffix.
 */
#include "platform/base/filetype.h"

namespace platform {

QStringList FileType::extensionList() const {
  QStringList out;
  for (const QString& e : Extensions.split(';', Qt::SkipEmptyParts)) out << e.trimmed();
  return out;
}

bool FileType::matchesFileName(const QString& name) const {
  // The name must be longer than the extension, so a bare ".tif" does not match.
  for (const QString& e : extensionList())
    if (name.endsWith(e, Qt::CaseInsensitive) && name.size() > e.size()) return true;
  return false;
}

}  // namespace platform
