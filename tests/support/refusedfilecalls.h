#pragma once
// Makes the calls that change an open file's permission bits (fchmod) or
// owner and group (fchown) fail with a chosen error while a
// RefusedFileCalls lives, as some network shares mounted through FUSE do
// (EPERM, ENOTSUP, ENOSYS). Every such call of the test program is caught,
// Qt's own included: the program defines both functions itself, which puts
// them before the C library's, as a preloaded library would. Only a test
// program that compiles refusedfilecalls.cpp in has them.

namespace testsupport {

class RefusedFileCalls {
 public:
  // An error of 0 lets that call through.
  RefusedFileCalls(int chmodError, int chownError);
  ~RefusedFileCalls();
  RefusedFileCalls(const RefusedFileCalls&) = delete;
  RefusedFileCalls& operator=(const RefusedFileCalls&) = delete;
};

}  // namespace testsupport
