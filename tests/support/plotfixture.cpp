/*
 * Puts the main window into a known state for the curve-plot tests and drives it. Curves are reset
 * to the identity through the step levels, and mouse events go through QTest. A synthetic scan can
 * be put in and taken out, and its dimming is checked by sampling one corner pixel.
 */
#include "tests/support/plotfixture.h"

#include <QLabel>
#include <QTest>

#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "ui/spline.h"

namespace testsupport {

const std::vector<int32_t> kStepLevels = {0,   5,   13,  26,  50,  76,  103, 128,
                                          153, 177, 205, 217, 231, 243, 250, 255};

void resetCurves(Window1* w) {
  Module1::id = kStepLevels;
  Module1::od = kStepLevels;
  Module1::od2 = kStepLevels;
  w->loaded = false;
  w->mDragging = -1;
  if (w->PagePanel1()->Value() != 3) w->PagePanel1()->setValue(3);
  w->StaticText6()->clear();
  platform::Keyboard::releaseAll();
  w->DrawCurve(w->plot()->graphics(), platform::HSV(0, 0, 0.5));
}

void press(QWidget* canvas, QPoint at) { QTest::mousePress(canvas, Qt::LeftButton, {}, at); }
void moveTo(QWidget* canvas, QPoint at) { QTest::mouseMove(canvas, at); }
void release(QWidget* canvas, QPoint at) { QTest::mouseRelease(canvas, Qt::LeftButton, {}, at); }

void putScanWithPoints(Window1* w) {
  w->gspic = std::make_shared<platform::Picture>(300, 300);
  for (int i = 0; i <= 100; ++i) {
    // Ten points a row, 28 pixels apart across and 26 down. Point 100 starts an eleventh row at
    // (20, 280), and the farthest column sits at x 272.
    w->dsx[i] = 20 + (i % 10) * 28;
    w->dsy[i] = 20 + (i / 10) * 26;
    w->ds[i] = float(i);
  }
  w->DrawScreen();
}

void dropScan(Window1* w) {
  w->gspic = nullptr;
  w->DrawScreen();
}

// The width check makes sure the image is the 300-pixel scan put in here.
bool scanDimmed(Window1* w) {
  // (295, 295) lies outside every sample square.
  return w->offpic && w->offpic->Width() == 300 &&
         w->offpic->image().pixelColor(295, 295) != QColor(255, 255, 255);
}

}  // namespace testsupport
