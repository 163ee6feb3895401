#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A file type declared to the system: dialogs filter by Name and Extensions,
// drop targets accept it by MIME name or extension.
struct FileType {
  QString Name;        // MIME-like name, e.g. "image/tiff"
  QString Extensions;  // ";"-separated, each with its dot, e.g. ".tif;.tiff"
  QString MacType;
  QString MacCreator;

  QStringList extensionList() const;                // {".tif", ".tiff"}
  bool matchesFileName(const QString& name) const;  // by extension, case-insensitive
};

}  // namespace platform
