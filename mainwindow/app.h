#pragma once
// The program's beginning and end: the globals made before the application
// object, the main window made and hidden behind the splash window, and the
// globals released after the event loop.

#include <QApplication>

class App : public QApplication {
  Q_OBJECT
 public:
  // The application object. It holds nothing of its own.
  App(int& argc, char** argv);

  // The application's Open event, run once when the event loop has started:
  // the main window is made (its Open event puts it in its start state) and
  // hidden, and the splash window is shown. The splash's timer brings up the
  // main window three seconds later; closing the splash early brings it up
  // at once.
  static void Event_Open();
};

namespace gradimet {

// Qt's own texts (the buttons, labels and titles of the standard dialogs and
// message boxes) in Japanese, as the rest of the program speaks, whatever the
// system's locale. Needs the application object; loaded once per
// application. False when Qt's Japanese translation is not installed (the
// texts stay English).
bool LoadStandardTranslations();

// The whole program; returns its exit status. Where no display can be
// reached it says so and how to run it instead, and exits with status 1.
int Run(int argc, char** argv);

}  // namespace gradimet
