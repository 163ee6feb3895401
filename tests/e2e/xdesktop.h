#pragma once
// Drives a program on a real X display the way a user does: real X input
// events through xdotool, window lookup by title, and screenshots.

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace e2e {

// Runs xdotool with the arguments; returns its standard output (trimmed).
QString xdotool(const QStringList& args);

// How long a wait for the program may take before it counts as failed: long
// enough for a slow sanitizer build on a busy machine.
constexpr int kPatience = 60000;

// Polls until cond() holds or the time runs out; returns whether it held.
// Events are handled meanwhile (the clipboard is served from here).
bool waitFor(const std::function<bool()>& cond, int timeoutMs = kPatience, int stepMs = 50);

// Visible top-level windows whose title matches the regular expression.
QStringList visibleWindows(const QString& titleRegex);
QString windowName(const QString& id);
// The client area of a window (without the window manager's frame), in
// screen coordinates.
QRect clientRect(const QString& id);
// What the window manager's frame adds on each side of a window, once it
// has said so (null margins before).
QMargins frameExtents(const QString& id);
// The least client size the window asks the window manager for (its size
// hints); an invalid size when it asks for none.
QSize minimumSize(const QString& id);
// Asks the window manager to give the client area of a window this size,
// as a drag at the window's corner does.
void requestSize(const QString& id, QSize size);
// The window that has the keyboard focus.
QString activeWindow();

void click(QPoint p);
void mouseDown(QPoint p);
void mouseMoveTo(QPoint p);
void mouseUp();
QPoint pointer();
void key(const QString& combo);
// Pastes the text into the focused field through the clipboard, as a user
// pastes a path. Typing would not do for text beyond the keyboard map:
// xdotool lends such a character a key code for a moment only, and a busy
// program reads the key after the loan has ended.
void pasteText(const QString& text);

// The whole screen as it is now.
QImage screenshot();
// A part of the screen as it is now.
QImage grab(const QRect& area);
// Does the action and waits until the program has redrawn that part of the
// screen; returns whether it did.
bool changes(const QRect& area, const std::function<void()>& action, int timeoutMs = kPatience);
// Saves a screenshot as an artifact of the run.
void keepScreenshot(const QString& name);

}  // namespace e2e
