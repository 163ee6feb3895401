#pragma once
// What the program logs while a LogCapture lives, one text a line: its
// warnings (the log lines of refused files), and every message of any kind.

#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    all().clear();
    previous_ = qInstallMessageHandler(&LogCapture::take);
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  static QStringList& all() {
    static QStringList l;
    return l;
  }

 private:
  static void take(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) lines() << text;
    all() << text;
  }
  QtMessageHandler previous_;
};

}  // namespace testsupport
