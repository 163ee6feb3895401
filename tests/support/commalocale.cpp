#include "tests/support/commalocale.h"

#include <langinfo.h>
#include <locale.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

namespace {

const char* const kInstalled[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
const char kMade[] = "de_DE.UTF-8";

// Whether the installed locale can be loaded and writes decimals with a
// comma.
bool HasCommaDecimals(const QString& name) {
  const locale_t l = newlocale(LC_ALL_MASK, name.toLatin1().constData(), locale_t(0));
  if (!l) return false;
  const bool comma = QByteArray(nl_langinfo_l(RADIXCHAR, l)) == ",";
  freelocale(l);
  return comma;
}

// The decimal point of the C library's current locale, as printf writes it.
QString CurrentDecimalPoint() { return QString::fromLatin1(localeconv()->decimal_point); }

}  // namespace

QProcessEnvironment CommaLocale::environment(QProcessEnvironment env) const {
  env.insert("LC_ALL", name);
  env.insert("LANG", name);
  env.remove("LANGUAGE");
  if (locPath.isEmpty())
    env.remove("LOCPATH");
  else
    env.insert("LOCPATH", locPath);
  return env;
}

bool CommaLocale::setInProcess() const {
  if (!available()) return false;
  if (!locPath.isEmpty()) qputenv("LOCPATH", QFile::encodeName(locPath));
  return setlocale(LC_ALL, name.toLatin1().constData()) != nullptr && CurrentDecimalPoint() == ",";
}

CommaLocale MakeCommaLocale(const QString& folder) {
  CommaLocale out;
  // LOCPATH of the caller's own would hide the installed locales.
  if (qEnvironmentVariableIsEmpty("LOCPATH")) {
    for (const char* name : kInstalled) {
      if (HasCommaDecimals(QString::fromLatin1(name))) {
        out.name = QString::fromLatin1(name);
        return out;
      }
    }
  }
  const QString localedef = QStandardPaths::findExecutable("localedef");
  if (localedef.isEmpty()) {
    out.whyNot = "no comma-decimal locale is installed, and localedef is missing to make one";
    return out;
  }
  QDir(folder).mkpath(".");
  const QString target = QDir(folder).filePath(kMade);
  QProcess run;
  // -c: a warning from the locale's sources does not stop the output.
  run.start(localedef, {"-c", "-i", "de_DE", "-f", "UTF-8", target});
  // Not loaded here to check it: glibc's newlocale keeps LOCPATH's copy
  // (a leak the sanitizer build reports). Whoever takes the locale checks
  // its decimal point.
  if (!run.waitForFinished(120000) || !QFileInfo(target + "/LC_NUMERIC").isFile()) {
    out.whyNot = "no comma-decimal locale is installed, and localedef could not make de_DE (" +
                 QString::fromLocal8Bit(run.readAllStandardError()).trimmed() +
                 "; the Debian package locales provides its sources)";
    return out;
  }
  out.name = QString::fromLatin1(kMade);
  out.locPath = folder;
  return out;
}

}  // namespace testsupport
