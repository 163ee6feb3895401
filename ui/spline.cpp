/*
 * Forwards the plot class's two static spline computations to core/splinemath.h, so calls through
 * spline and through core give identical results.
 */
#include "ui/spline.h"

#include "core/splinemath.h"

spline::spline(QWidget* parent) : platform::Canvas(parent) {}

void spline::maketable(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                       std::vector<double>& z) {
  core::maketable(x, y, z);
}

int32_t spline::interpolate(double t, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                            const std::vector<double>& z) {
  return core::interpolate(t, x, y, z);
}
