// Laying out and measuring the points, and turning the measurement into the corrected curve.

#include "mainwindow/window1.h"

void Window1::PushButton5_Action() {}
void Window1::MesureSteps() {}
void Window1::putds() {}
