#pragma once
// The main window's scan state set directly, as opening a scan and laying
// out the points would leave it, for tests of what is drawn from it.

#include <QImage>
#include <QRgb>

class Window1;

namespace testsupport {

// A picture of one colour.
QImage Solid(int width, int height, QRgb colour);
// A picture whose neighbouring pixels all differ, every channel running
// through all 256 values.
QImage Pattern(int width, int height);

// The window holds this scan and the scan view has its size; no point is
// picked, the sample size is " 9x9" and the reference points are unset.
void SetScan(Window1* w, const QImage& scan);
// No scan: the scan view back at its designed size.
void ClearScan(Window1* w);
// Every measuring point far off the scan (nothing of it is drawn), its
// measured value 0.
void ParkPoints(Window1* w);
// Shows page 0..3 of the page panel.
void ShowPage(Window1* w, int page);
// Selects the row of the sample-size menu with this text (" 3x3" .. "15x15").
void SelectSampleSize(Window1* w, const char* row);

}  // namespace testsupport
