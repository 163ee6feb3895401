// The page flow: the page panel's Change and the buttons of the four pages.

#include "mainwindow/window1.h"

#include "auxwindows/window2.h"

void Window1::PagePanel1_Change() {}
void Window1::PushButton13_Action() {
  // The open editor or a new one, beside the scan view; its top stays where
  // it opened.
  Window2* editor = Window2::instance();
  editor->Show();
  editor->setLeft(Left() + Canvas1()->width() + 5);
}
void Window1::PushButton1_Action() {}
void Window1::PushButton4_Action() {}
void Window1::PushButton3_Action() {}
void Window1::PushButton10_Action() {}
void Window1::PushButton12_Action() {}
void Window1::PushButton2_Action() {}
void Window1::ImageWell1_Open() {}
void Window1::PushButton11_Action() {}
void Window1::sokuteimenu_Change() {}
void Window1::PushButton9_Action() {}
void Window1::PushButton6_Action() {}
void Window1::PushButton8_Action() {}
void Window1::PushButton7_Action() {}
void Window1::CheckBox2_Action() {}
