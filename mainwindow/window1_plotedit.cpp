// Editing the corrected curve by dragging its points on the plot.

#include "mainwindow/window1.h"

bool Window1::plot_MouseDown(int, int) { return false; }
void Window1::plot_MouseDrag(int, int) {}
void Window1::plot_MouseUp(int, int) {}
void Window1::plot_MouseMove(int, int) {}
void Window1::plot_MouseEnter() {}
void Window1::plot_MouseExit() {}
