#pragma once
// Fonts of the small windows' labels.

#include <QFont>
#include <QString>

namespace auxwindows {

// The family at a size in pixels (the windows are laid out in pixels). A
// family that is not installed falls back to a sans-serif; an empty family
// means the system font.
QFont LabelFont(const QString& family, int pixelSize, bool bold = false);

}  // namespace auxwindows
