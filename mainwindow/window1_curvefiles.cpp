// Reading and writing curve files.

#include "mainwindow/window1.h"

bool Window1::OpenCurvefile() { return false; }
void Window1::OpenCurve() {}
bool Window1::SaveCurvefile() { return false; }
