#pragma once
// The global curve arrays shared by the whole program.
//  - id/od: the original curve (inputs strictly increasing), table z;
//  - id2/od2: the corrected curve at the 16 fixed step levels, table z2;
//  - cd: per step, the corrected dot percentage the corrected curve was
//    last computed from.
// They are created once at start-up and never replaced; only their
// entries and sizes change.

#include <cstdint>
#include <vector>

namespace Module1 {

extern std::vector<int32_t> id;
extern std::vector<int32_t> id2;
extern std::vector<int32_t> od;
extern std::vector<int32_t> od2;
extern std::vector<double> z;
extern std::vector<double> z2;
extern std::vector<float> cd;

// The 16 step levels, in step order.
extern const int32_t kStepLevels[16];

// Gives every array its size at creation (id, od, z: 1 entry; the others 16),
// all zero, in the order id, id2, od, od2, z, z2, cd.
void Create();

}  // namespace Module1
