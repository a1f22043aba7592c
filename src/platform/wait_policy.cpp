#include "platform/wait_policy.h"

#include <cstdlib>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace hov::threads {

void use_wait_policy(char** argv) {
#if defined(__linux__) && defined(__GNUC__)
  if (argv == nullptr || argv[0] == nullptr) return;
  if (std::getenv("OMP_WAIT_POLICY") != nullptr || std::getenv("GOMP_SPINCOUNT") != nullptr) return;
  if (setenv("GOMP_SPINCOUNT", kSpinCount, 0) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again (no /proc): the run time's own policy stays.
  unsetenv("GOMP_SPINCOUNT");
#else
  (void)argv;
#endif
}

}  // namespace hov::threads
