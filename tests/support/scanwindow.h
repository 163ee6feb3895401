#pragma once
// Helpers for tests that take a chart scan through the main window: scans
// written by the tests, opening them through the scripted open dialog, and
// reading where the magnifier looks.

#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>

class Window1;

namespace testsupport {

// A gray picture whose every pixel differs from its neighbours (a hash of
// its position), so that a view shifted by one pixel shows.
QImage NoisyGrayImage(int width, int height);

// Writes a gray picture as an uncompressed or LZW TIFF; false on failure.
bool WriteGrayTiff(const QString& path, const QImage& gray, bool lzw = true);

// Answers the next open dialog with path and runs the window's open command.
void OpenThroughDialog(Window1* w, const QString& path);

// Whether the magnifier image Buf shows source around (x, y) at twice its
// size: pixel (u, v) of Buf holds source pixel (x - 50 + u / 2, y - 50 + v / 2)
// (black outside source). Checked away from the marks at the centre. Empty
// when it does; otherwise what differs.
QString MagnifierMismatch(const Window1* w, const QImage& source, int x, int y);

}  // namespace testsupport
