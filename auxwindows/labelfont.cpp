#include "auxwindows/labelfont.h"

#include <QGuiApplication>

namespace auxwindows {

QFont LabelFont(const QString& family, int pixelSize, bool bold) {
  QFont font = QGuiApplication::font();
  if (!family.isEmpty()) {
    font.setFamily(family);
    // Where the family is missing the font matcher takes a sans-serif.
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace auxwindows
