#pragma once
// Modal dialogs and message boxes. Every one goes through here so that tests
// can answer them: in scripted mode no modal window ever opens, the next
// scripted answer is taken instead and every message shown is recorded.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/base/filetype.h"

class QWidget;

namespace platform {

// What a dialog was asked to show; recorded in scripted mode.
struct DialogRequest {
  enum Kind { Open, Save } kind = Open;
  QStringList typeNames;  // the file types' names, in filter order
  QString prompt;
  QString suggestedName;
  QString defaultSuffix;  // added to a typed name without one (save only)
  QString initialDirectory;
};

class Dialogs {
 public:
  // Open dialog, modal within parent, filtered by the types, starting in the
  // user's Desktop folder every time. Returns the chosen path, or an empty
  // string when cancelled.
  static QString GetOpenFile(QWidget* parent, const QList<FileType>& types, const QString& prompt);
  // Save dialog with a suggested file name; same rules. A defaultSuffix
  // (without its dot) is added to a typed name that has none before the
  // dialog asks whether to replace an existing file, so the path returned
  // is the one the user confirmed.
  static QString GetSaveFile(QWidget* parent, const QList<FileType>& types,
                             const QString& suggestedName,
                             const QString& defaultSuffix = QString());
  // Modal message box with a fixed text (which may be empty).
  static void MsgBox(const QString& text);

  // The user's Desktop folder (created paths are not made).
  static QString DesktopFolder();

  // --- Test seam -------------------------------------------------------
  // Turns scripted mode on (tests do this first). In scripted mode a dialog
  // with no scripted answer left counts as cancelled.
  static void setScripted(bool on);
  static bool scripted();
  static void answerNext(const QString& path);  // queue a chosen path
  static void cancelNext();                     // queue a cancel
  static QStringList messages();                // every message shown, in order
  static QList<DialogRequest> requests();       // every file dialog shown
  static void clearRecord();                    // forget messages, requests, answers
};

}  // namespace platform
