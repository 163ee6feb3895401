/*
 * Puts every file dialog and message box behind one switch so that tests can answer them. In
 * normal use GetOpenFile and GetSaveFile build a DialogRequest and hand it to a Qt file dialog,
 * and MsgBox shows a message box. In scripted mode the same request is recorded instead, and the
 * answer comes from a queue of paths and cancels that the test fills with answerNext and
 * cancelNext. A test turns scripted mode on first, queues its answers, then reads back messages()
 * and requests(). All of this state lives in one shared Script object.
 */
#include "platform/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QQueue>
#include <QStandardPaths>

namespace platform {

namespace {

const char kMessageTitle[] = "Gradimet";

// Shared state for scripted mode. The queue is consumed in order, one entry per dialog, and the
// two lists only grow until clearRecord.
struct Script {
  bool on = false;
  // An answer is a path; a null QString stands for a cancel.
  QQueue<QString> answers;
  QStringList messages;
  QList<DialogRequest> requests;
};

// Built on first use and shared by every call.
Script& script() {
  static Script s;
  return s;
}

// Merges all the types into one filter entry: their names joined with ", ", then each extension
// prefixed with '*'.
QString filterFor(const QList<FileType>& types) {
  QStringList names, patterns;
  for (const FileType& t : types) {
    names << t.Name;
    for (const QString& e : t.extensionList()) patterns << QLatin1Char('*') + e;
  }
  return QStringLiteral("%1 (%2)").arg(names.join(QLatin1String(", ")),
                                       patterns.join(QLatin1Char(' ')));
}

QStringList namesOf(const QList<FileType>& types) {
  QStringList names;
  for (const FileType& t : types) names << t.Name;
  return names;
}

// The request is recorded before the queue is checked, so a dialog that finds no answer left still
// shows up in requests() and counts as cancelled.
QString scriptedAnswer(DialogRequest req) {
  Script& s = script();
  s.requests << req;
  if (s.answers.isEmpty()) return QString();
  const QString a = s.answers.dequeue();
  return a.isNull() ? QString() : a;
}

QString runDialog(QWidget* parent, const QList<FileType>& types, const DialogRequest& req) {
  QFileDialog dlg(parent, req.prompt.isEmpty() ? QString() : req.prompt, req.initialDirectory,
                  filterFor(types));
  // Qt's own dialog behaves the same on every desktop, so the prompt is
  // always shown and the dialog can be driven the same way everywhere.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  // Window-modal, so only the parent window is blocked.
  dlg.setWindowModality(Qt::WindowModal);
  if (req.kind == DialogRequest::Open) {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be accepted.
    dlg.setFileMode(QFileDialog::ExistingFile);
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!req.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(req.defaultSuffix);
    // Prefills the name field with the suggested name.
    dlg.selectFile(req.suggestedName);
  }
  // A rejected dialog returns a null string, the same value a scripted cancel gives.
  if (dlg.exec() != QDialog::Accepted) return QString();
  const QStringList files = dlg.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QString Dialogs::DesktopFolder() {
  QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  // Falls back to the home folder when no Desktop location is known or the folder is missing.
  if (d.isEmpty() || !QDir(d).exists()) d = QDir::homePath();
  return d;
}

QString Dialogs::GetOpenFile(QWidget* parent, const QList<FileType>& types, const QString& prompt) {
  DialogRequest req;
  req.kind = DialogRequest::Open;
  req.typeNames = namesOf(types);
  req.prompt = prompt;
  req.initialDirectory = DesktopFolder();
  // The request is filled in completely first, so the recorded one matches what the dialog would
  // have shown.
  if (script().on) return scriptedAnswer(req);
  return runDialog(parent, types, req);
}

QString Dialogs::GetSaveFile(QWidget* parent, const QList<FileType>& types,
                             const QString& suggestedName, const QString& defaultSuffix) {
  DialogRequest req;
  req.kind = DialogRequest::Save;
  req.typeNames = namesOf(types);
  req.suggestedName = suggestedName;
  req.defaultSuffix = defaultSuffix;
  req.initialDirectory = DesktopFolder();
  if (script().on) return scriptedAnswer(req);
  return runDialog(parent, types, req);
}

void Dialogs::MsgBox(const QString& text) {
  // Records the text instead of opening a window, so tests never block here.
  if (script().on) {
    script().messages << text;
    return;
  }
  // Without a title of its own the window system would show the
  // executable's lower-case name.
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageTitle), text, QMessageBox::Ok);
  box.exec();
}

void Dialogs::setScripted(bool on) { script().on = on; }
bool Dialogs::scripted() { return script().on; }
void Dialogs::answerNext(const QString& path) {
  // A null path is queued as an empty, non-null string, so it is not taken for a cancel.
  script().answers.enqueue(path.isNull() ? QString("") : path);
}
void Dialogs::cancelNext() { script().answers.enqueue(QString()); }
QStringList Dialogs::messages() { return script().messages; }
QList<DialogRequest> Dialogs::requests() { return script().requests; }
// Also drops queued answers but leaves scripted mode as it is.
void Dialogs::clearRecord() {
  script().messages.clear();
  script().requests.clear();
  script().answers.clear();
}

}  // namespace platform
