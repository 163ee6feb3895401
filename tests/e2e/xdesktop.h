#pragma once
// Drives a program on a real X display the way a user does: real X input
// events through xdotool, window lookup by title, and screenshots.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace e2e {

// Runs xdotool with the arguments; returns its standard output (trimmed).
QString xdotool(const QStringList& args);

// Polls until cond() holds or the time runs out; returns whether it held.
bool waitFor(const std::function<bool()>& cond, int timeoutMs, int stepMs = 50);

// Visible top-level windows whose title matches the regular expression.
QStringList visibleWindows(const QString& titleRegex);
QString windowName(const QString& id);
// The client area of a window (without the window manager's frame), in
// screen coordinates.
QRect clientRect(const QString& id);

void click(QPoint p);
void mouseDown(QPoint p);
void mouseMoveTo(QPoint p);
void mouseUp();
QPoint pointer();
void key(const QString& combo);
void typeText(const QString& text);

// The whole screen as it is now.
QImage screenshot();
// Saves a screenshot as an artifact of the run.
void keepScreenshot(const QString& name);

}  // namespace e2e
