// Linked into every test executable: the team is the count a test sets. Without this
// the team of in-process runs and of the hov binaries the tests start would follow the
// processors other programs leave free, and a test of eight threads on a busy machine
// would run fewer. OMP_DYNAMIC=false is set before main unless the environment sets it
// (the run time's own default is false, so only the team size reads it); the tests of
// the adapting team turn it on in their own process (threads::set_adaptive).
#include <cstdlib>

namespace {

const bool kFixedTeam = setenv("OMP_DYNAMIC", "false", 0) == 0;

}  // namespace
