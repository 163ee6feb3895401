#pragma once
// The main window as the tests meet it: built once per test program on the
// offscreen platform, with the curve arrays created and every dialog
// scripted (no modal window ever opens).

#include <QRect>

class QWidget;
class Window1;

namespace testsupport {

// Creates the curve arrays and the file types, scripts the dialogs and tracks the keyboard.
// Safe to call more than once; the window helpers call it themselves.
void prepareProgram();

// The open main window (made through Window1::instance() on first use and
// shown), with its Open event run.
Window1* mainWindow();

// A control's rectangle in its window's content area (window coordinates,
// as the form gives them), wherever it lies on a page or in a group box.
QRect windowRect(QWidget* control);

}  // namespace testsupport
