#pragma once
// Colours as the drawing code names them.

#include <QColor>

namespace platform {

QColor RGB(int r, int g, int b);
// Hue 0..1, saturation 0..1, value 0..1; each clamped into range.
// The 8-bit channels are Round(component * 255), so HSV(0, 0, 0.5) is #808080.
QColor HSV(double h, double s, double v);
// Brightness value 0..1: the largest of red, green and blue over 255.
double ColorValue(const QColor& c);

}  // namespace platform
