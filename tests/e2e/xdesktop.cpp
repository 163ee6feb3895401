#include "xdesktop.h"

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

bool waitFor(const std::function<bool()>& cond, int timeoutMs, int stepMs) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > timeoutMs) return false;
    QTest::qWait(stepMs);
  }
  return true;
}

QStringList visibleWindows(const QString& titleRegex) {
  const QString out = xdotool({"search", "--onlyvisible", "--name", titleRegex});
  return out.isEmpty() ? QStringList() : out.split('\n', Qt::SkipEmptyParts);
}

QString windowName(const QString& id) { return xdotool({"getwindowname", id}); }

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

void click(QPoint p) {
  mouseMoveTo(p);
  xdotool({"click", "1"});
  QTest::qWait(150);
}

void mouseDown(QPoint p) {
  mouseMoveTo(p);
  xdotool({"mousedown", "1"});
  QTest::qWait(150);
}

void mouseMoveTo(QPoint p) {
  xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
  QTest::qWait(80);
}

void mouseUp() {
  xdotool({"mouseup", "1"});
  QTest::qWait(150);
}

QPoint pointer() {
  const QString out = xdotool({"getmouselocation", "--shell"});
  const QRegularExpression rx(QStringLiteral("X=(\\d+)")), ry(QStringLiteral("Y=(\\d+)"));
  return QPoint(rx.match(out).captured(1).toInt(), ry.match(out).captured(1).toInt());
}

void key(const QString& combo) {
  xdotool({"key", "--clearmodifiers", combo});
  QTest::qWait(200);
}

void typeText(const QString& text) {
  xdotool({"type", "--delay", "60", text});
  QTest::qWait(200);
}

QImage screenshot() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->grabWindow(0).toImage() : QImage();
}

void keepScreenshot(const QString& name) {
  const QString dir = QStringLiteral(E2E_ARTIFACTS);
  QDir().mkpath(dir);
  screenshot().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace e2e
