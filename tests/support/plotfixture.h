#pragma once
// Helpers for the curve-plot editing tests: real mouse events on a canvas,
// the start curves, and a small scan with laid-out points so the scan
// highlight can be seen.

#include <QPoint>
#include <cstdint>
#include <vector>

class QWidget;
class Window1;

namespace testsupport {

// The 16 step levels, also the identity curve through them.
extern const std::vector<int32_t> kStepLevels;

// Identity curves, no curve file, nothing held, curve page, readout empty,
// no keys held; the plot redrawn.
void resetCurves(Window1* w);

// Mouse events as the user makes them, in the canvas's coordinates. A move
// while the button is held is a drag; without a button it goes through the
// platform's pointer, so enter and leave events follow as well.
void press(QWidget* canvas, QPoint at);
void moveTo(QWidget* canvas, QPoint at);
void release(QWidget* canvas, QPoint at);

// A white 300 x 300 scan with the 101 points on a 10 x 11 grid and each
// point measured at its own nominal percentage; the results shown.
void putScanWithPoints(Window1* w);
// No scan again, the scan view redrawn.
void dropScan(Window1* w);
// Whether the scan view's image is dimmed outside the sample squares (as
// the highlight of the pointer over a curve plot leaves it).
bool scanDimmed(Window1* w);

}  // namespace testsupport
