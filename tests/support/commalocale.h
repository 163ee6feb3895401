#pragma once
// A C library locale that writes decimals with a comma (German), for
// checking that number texts stay the program's own whatever the user's
// locale. An installed one is used when there is one; otherwise one is
// compiled with localedef into a folder of the test's own.

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

struct CommaLocale {
  QString name;     // the value for LANG / LC_ALL, e.g. "de_DE.UTF-8"
  QString locPath;  // the LOCPATH it needs; empty for an installed locale
  QString whyNot;   // why no comma locale could be had

  bool available() const { return !name.isEmpty(); }
  // The environment with this locale for every category (LC_ALL and LANG
  // set, LANGUAGE and any LOCPATH of the caller's replaced).
  QProcessEnvironment environment(QProcessEnvironment env) const;
  // Switches this process's C library locale to it; false when it is not
  // taken. LOCPATH is set for as long as the process lives.
  bool setInProcess() const;
};

// Finds or makes a comma locale; a made one is written under folder, which
// must outlive its use. Whoever takes it checks that it was taken: a made
// one is not loaded here.
CommaLocale MakeCommaLocale(const QString& folder);

}  // namespace testsupport
