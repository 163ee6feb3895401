// The scan view's overlays: reference points, measuring points, measured values.

#include "mainwindow/window1.h"

void Window1::DrawScreen() {}
void Window1::DrawScreen1(int32_t) {}
