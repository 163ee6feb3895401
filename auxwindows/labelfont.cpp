/*
 * Makes the fonts and black, top-aligned labels the small windows use, with sizes given in pixels.
 */
#include "auxwindows/labelfont.h"

#include <QGuiApplication>
#include <QLabel>

namespace auxwindows {

QFont LabelFont(const QString& family, int pixelSize, bool bold) {
  QFont font = QGuiApplication::font();
  // An empty family keeps the application font's face, so only the size and weight change.
  if (!family.isEmpty()) {
    font.setFamily(family);
    // Where the family is missing the font matcher takes a sans-serif.
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  bool multiLine, Qt::Alignment horizontal) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setFont(font);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(pal);
  // The vertical alignment is always top, whatever horizontal alignment the caller passes.
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setWordWrap(multiLine);
  return label;
}

}  // namespace auxwindows
