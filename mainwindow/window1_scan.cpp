// Opening a chart scan: the open dialog, dropped files, fitting the scan to the screen.

#include "mainwindow/window1.h"

void Window1::OpenTifFile() {}
void Window1::Canvas1_Open() {}
void Window1::Canvas1_DropObject(const platform::DragItem&) {}
void Window1::picinit() {}
