#include <QApplication>

#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/desktop.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Module1::Create();
  platform::Keyboard::install();
  Window1::instance()->show();
  return app.exec();
}
