#pragma once
// Labels of the small windows: their fonts and how they are made.

#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace auxwindows {

// The family at a size in pixels (the windows are laid out in pixels). A
// family that is not installed falls back to a sans-serif; an empty family
// means the system font.
QFont LabelFont(const QString& family, int pixelSize, bool bold = false);

// A black label at a fixed place, aligned to the top; multi-line labels wrap.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  bool multiLine, Qt::Alignment horizontal);

}  // namespace auxwindows
