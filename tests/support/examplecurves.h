#pragma once
// The example curves that the curve tests share: the step levels, and the
// three- and five-point curves whose tables and values the tests work out.

#include <cstdint>
#include <iterator>
#include <vector>

#include "core/module1.h"

namespace testsupport {

using Ints = std::vector<int32_t>;

inline const Ints kSteps(std::begin(Module1::kStepLevels), std::end(Module1::kStepLevels));
inline const Ints kThreeX = {0, 128, 255};
inline const Ints kThreeY = {0, 200, 255};
inline const Ints kFiveX = {0, 64, 128, 192, 255};
inline const Ints kFiveY = {0, 40, 120, 210, 255};

}  // namespace testsupport
