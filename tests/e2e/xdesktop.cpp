/*
 * Lets an end-to-end test drive a real X display by running the command-line tools xdotool,
 * xwininfo and xprop and parsing their text output. It finds windows by title, reads their
 * geometry, frame and size hints, and sends pointer and key input. Screen grabs are taken through
 * Qt and compared to tell when the program has reacted. waitFor and changes supply the polling,
 * because the program answers asynchronously.
 */
#include "xdesktop.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QtTest>

namespace e2e {

// Runs one xdotool call, waiting at most 10 s; on a timeout it kills the process and returns a
// null string. The output is trimmed so a single window id compares as is.
QString xdotool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
    return QString();
  }
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Tests the condition before the first wait, so a condition that already holds returns at once.
// qWait keeps events flowing in the test process between tries.
bool waitFor(const std::function<bool()>& cond, int timeoutMs, int stepMs) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > timeoutMs) return false;
    QTest::qWait(stepMs);
  }
  return true;
}

// xdotool prints one window id per line; no output, including a timed-out call, yields an empty
// list.
QStringList visibleWindows(const QString& titleRegex) {
  const QString out = xdotool({"search", "--onlyvisible", "--name", titleRegex});
  return out.isEmpty() ? QStringList() : out.split('\n', Qt::SkipEmptyParts);
}

QString windowName(const QString& id) { return xdotool({"getwindowname", id}); }

// Any field missing from the xwininfo output reads as 0, since an empty capture converts to 0.
QRect clientRect(const QString& id) {
  QProcess p;
  p.start(QStringLiteral("xwininfo"), {"-id", id});
  p.waitForFinished(10000);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  auto field = [&](const char* name) {
    const QRegularExpression re(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
    return re.match(out).captured(1).toInt();
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
               field("Height"));
}

// xprop lists the extents as left, right, top, bottom, while QMargins takes left, top, right,
// bottom, hence the reordered captures. No frame yet gives null margins, which callers poll on.
QMargins frameExtents(const QString& id) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"});
  p.waitForFinished(10000);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpression re(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
  const QRegularExpressionMatch m = re.match(out);
  if (!m.hasMatch()) return QMargins();
  // left, right, top, bottom
  return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                  m.captured(4).toInt());
}

// With no minimum size in the hints this returns an invalid QSize, which never equals a real
// window size.
QSize minimumSize(const QString& id) {
  QProcess p;
  p.start(QStringLiteral("xprop"), {"-id", id, "WM_NORMAL_HINTS"});
  p.waitForFinished(10000);
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(out);
  return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

// Only a request: the window manager decides the size, so callers read it back with clientRect.
void requestSize(const QString& id, QSize size) {
  xdotool({"windowsize", id, QString::number(size.width()), QString::number(size.height())});
}

QString activeWindow() { return xdotool({"getactivewindow"}); }

// X delivers input in the order it is sent, so the program handles every
// step after the ones before it; the test waits only where it needs to see
// the program's answer.
void click(QPoint p) {
  // Moving first makes the click land at p, not wherever the pointer was.
  mouseMoveTo(p);
  xdotool({"click", "1"});
}

void mouseDown(QPoint p) {
  mouseMoveTo(p);
  xdotool({"mousedown", "1"});
}

void mouseMoveTo(QPoint p) {
  xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
}

void mouseUp() { xdotool({"mouseup", "1"}); }

// Reads the X= and Y= lines of xdotool's shell-style output.
QPoint pointer() {
  const QString out = xdotool({"getmouselocation", "--shell"});
  const QRegularExpression rx(QStringLiteral("X=(\\d+)")), ry(QStringLiteral("Y=(\\d+)"));
  return QPoint(rx.match(out).captured(1).toInt(), ry.match(out).captured(1).toInt());
}

// --clearmodifiers keeps modifiers that are already held from joining the combination.
void key(const QString& combo) { xdotool({"key", "--clearmodifiers", combo}); }

// Goes through the clipboard, so text in any script, such as a Japanese file name, arrives as one
// paste rather than being typed key by key.
void pasteText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  key(QStringLiteral("ctrl+v"));
}

QImage screenshot() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->grabWindow(0).toImage() : QImage();
}

QImage grab(const QRect& area) {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage() : QImage();
}

// The area counts as changed once a grab differs from the one taken before the action, checked
// every 100 ms until the timeout.
bool changes(const QRect& area, const std::function<void()>& action, int timeoutMs) {
  const QImage before = grab(area);
  action();
  return waitFor([&] { return grab(area) != before; }, timeoutMs, 100);
}

void keepScreenshot(const QString& name) {
  const QString dir = QStringLiteral(E2E_ARTIFACTS);
  // Creates the artifacts folder if needed before saving into it.
  QDir().mkpath(dir);
  screenshot().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace e2e
