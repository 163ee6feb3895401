#pragma once
// How the program touches the user's files on disk: only plain files are
// read, a save replaces a plain file whole or leaves it as it was, and a
// file that could not be read or written is named in the log with the
// reason.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace core {

// The file at path (the file system's bytes: a name in a legacy encoding
// has no QString path that reaches it), open for reading, when it is a
// plain file after symbolic links. It is opened without waiting: a pipe
// named like a scan or curve file would block for ever, and a device such
// as /dev/zero would be read without end. Null, with the reason in why,
// when it is not a plain file or cannot be opened.
std::unique_ptr<QFile> OpenPlainFile(const QByteArray& path, QString* why);

// One line in the log: "file: why".
void LogFileProblem(const QString& file, const QString& why);

// Puts what write writes in place of the file at path, whole or not at
// all: it is written beside the file and moved over it only when write
// returned true and every byte reached the disk. An existing file keeps its
// owner, group and permission bits (without set-id bits) wherever the file
// system and the user allow it; where they do not, the file is saved all the
// same and the log names what it lacks in one line. Something at path that
// is not a plain file (following symbolic links: a pipe, a device, a folder)
// is never replaced. False, with the reason in why, when nothing was saved;
// the file is then as it was.
bool SaveWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* why);

}  // namespace core
