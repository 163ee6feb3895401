// Picking reference points and moving measuring points with mouse and keys.

#include "mainwindow/window1.h"

bool Window1::Canvas1_MouseDown(int, int) { return false; }
void Window1::Canvas1_MouseDrag(int, int) {}
void Window1::Canvas1_MouseUp(int, int) {}
void Window1::Canvas1_MouseMove(int, int) {}
void Window1::Canvas1_MouseEnter() {}
void Window1::Canvas1_MouseExit() {}
void Window1::Canvas1_Paint(platform::Graphics&) {}
bool Window1::Event_KeyDown(const QString&) { return false; }
