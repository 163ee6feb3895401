// The magnifier of the scan and the measured swatch grays.

#include "mainwindow/window1.h"

void Window1::Canvas2_Open() {}
void Window1::DrawLargeView(int32_t, int32_t) {}
void Window1::PaintGrayrect() {}
