/*
 * Test helpers that build plain and patterned pictures and write the main window's scan fields
 * straight into it, without the open command. SetScan ends by choosing a sample size through
 * SelectSampleSize, so the sample-size menu must already hold its rows.
 */
#include "tests/support/scanstate.h"

#include <QComboBox>
#include <algorithm>

#include "mainwindow/window1.h"

namespace testsupport {

QImage Solid(int width, int height, QRgb colour) {
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

QImage Pattern(int width, int height) {
  QImage img(width, height, QImage::Format_RGB32);
  // Each channel wraps every 256 pixels: pixel (300, 2) gets red 44, green 2 and blue (900 + 10) %
  // 256 = 142.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      img.setPixel(x, y, qRgb(x % 256, y % 256, (x * 3 + y * 5) % 256));
  return img;
}

void SetScan(Window1* w, const QImage& scan) {
  w->gspic = std::make_shared<platform::Picture>(scan);
  w->Canvas1()->resize(scan.size());
  w->mDragging = -1;
  std::fill(w->basex.begin(), w->basex.end(), 0);
  std::fill(w->basey.begin(), w->basey.end(), 0);
  SelectSampleSize(w, " 9x9");
}

void ClearScan(Window1* w) {
  w->gspic.reset();
  w->Canvas1()->resize(377, 639);
}

void ParkPoints(Window1* w) {
  std::fill(w->dsx.begin(), w->dsx.end(), -1000);
  std::fill(w->dsy.begin(), w->dsy.end(), -1000);
  std::fill(w->ds.begin(), w->ds.end(), 0.0f);
}

void ShowPage(Window1* w, int page) { w->PagePanel1()->setValue(page); }

void SelectSampleSize(Window1* w, const char* row) {
  const int i = w->sokuteimenu()->findText(QString::fromLatin1(row));
  // findText needs the exact text, leading space included; with no match it gives -1 and the
  // current row stays as it was.
  if (i >= 0) w->sokuteimenu()->setCurrentIndex(i);
}

}  // namespace testsupport
