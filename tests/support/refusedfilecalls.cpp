/*
 * Each replacement fails with errno set to the refusal stored by RefusedFileCalls, or, while that
 * refusal is 0, hands the call to the next definition dlsym finds after this one. The constructor
 * stores both refusals and the destructor zeroes them, so a refusal lasts only while the object
 * lives.
 */
#include "tests/support/refusedfilecalls.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

int chmodRefusal = 0;
int chownRefusal = 0;

// The C library's own function of that name: the next definition after
// this program's.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fchmod(int fd, mode_t mode) noexcept {
  if (chmodRefusal != 0) {
    errno = chmodRefusal;
    return -1;
  }
  // Looked up once, at the first call let through; later calls reuse it.
  static const auto next = Next<int (*)(int, mode_t)>("fchmod");
  return next(fd, mode);
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) noexcept {
  if (chownRefusal != 0) {
    errno = chownRefusal;
    return -1;
  }
  static const auto next = Next<int (*)(int, uid_t, gid_t)>("fchown");
  return next(fd, owner, group);
}

namespace testsupport {

RefusedFileCalls::RefusedFileCalls(int chmodError, int chownError) {
  chmodRefusal = chmodError;
  chownRefusal = chownError;
}

RefusedFileCalls::~RefusedFileCalls() {
  chmodRefusal = 0;
  chownRefusal = 0;
}

}  // namespace testsupport
