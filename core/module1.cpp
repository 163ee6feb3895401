#include "core/module1.h"

namespace Module1 {

std::vector<int32_t> id;
std::vector<int32_t> id2;
std::vector<int32_t> od;
std::vector<int32_t> od2;
std::vector<double> z;
std::vector<double> z2;
std::vector<float> cd;

const int32_t kStepLevels[16] = {0,   5,   13,  26,  50,  76,  103, 128,
                                 153, 177, 205, 217, 231, 243, 250, 255};

namespace {
// assign() keeps each vector object, so references held elsewhere stay valid.
template <typename T>
void Fresh(std::vector<T>& a, std::size_t entries) {
  a.assign(entries, T(0));
}
}  // namespace

void Create() {
  Fresh(id, 1);
  Fresh(id2, 16);
  Fresh(od, 1);
  Fresh(od2, 16);
  Fresh(z, 1);
  Fresh(z2, 16);
  Fresh(cd, 16);
}

}  // namespace Module1
