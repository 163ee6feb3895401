#pragma once
// The natural cubic spline that evaluates every curve of the program.
// Both functions only read their inputs (maketable writes z) and are the
// computations behind the curve plots' maketable and interpolate.

#include <cstdint>
#include <vector>

namespace core {

// Builds the spline table z of the curve (x(k), y(k)), k = 0 .. x.size()-1:
// z(k) = S''(x(k)) / 6, ends 0. z is resized to x.size().
// Broken inputs never read or write outside the arrays: fewer than three
// points, or y shorter than x, give a table of zeros (so two points are the
// straight line through them); inputs that do not strictly increase give
// zeros as well.
void maketable(const std::vector<int32_t>& x, const std::vector<int32_t>& y,
               std::vector<double>& z);

// The spline's value at t, rounded to the nearest integer (halves away from
// zero). t and the result are not clamped; inputs beyond the ends extend the
// end pieces. Broken inputs never read outside the arrays: only the first
// min(x.size(), y.size()) points count, table entries missing from z count
// as 0, an empty curve gives 0, a single point its own output, a zero-width
// segment that segment's left output, and a NaN t gives 0.
int32_t interpolate(double t, const std::vector<int32_t>& x, const std::vector<int32_t>& y,
                    const std::vector<double>& z);

}  // namespace core
