#pragma once
// Whether a label's text shows whole in the label's rectangle with its font
// (wrapped when the label wraps).

#include <QFontMetrics>
#include <QLabel>

inline bool LabelTextFits(const QLabel* label) {
  const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
  const QRect need = QFontMetrics(label->font())
                         .boundingRect(QRect(0, 0, label->width(), 10000), flags, label->text());
  return need.width() <= label->width() && need.height() <= label->height();
}
