#pragma once
// The canvas class of both curve plots. Its two computations work only on
// their arguments, so every plot (and code without a plot) computes the
// same; they are the natural cubic spline of core/splinemath.h, which the
// program's code calls directly. They stay as the plots' own methods and do
// nothing but pass on.

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

class spline : public platform::Canvas {
  Q_OBJECT
 public:
  explicit spline(QWidget* parent = nullptr);

  // Resizes z to x's size and fills it with the curve's spline table.
  static void maketable(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                        std::vector<double>& z);
  // The curve's value at t, rounded; neither t nor the result is clamped.
  static int32_t interpolate(double t, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                             const std::vector<double>& z);
};
