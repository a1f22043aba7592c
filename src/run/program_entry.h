// The program's entry: one simulation per invocation.
#pragma once

#include <string>
#include <vector>

namespace hov {

struct Model;

// Runs one simulation: floating-point control and the OpenMP run time, STARTUP
// with the command-line arguments `args` (the program name not included),
// RUN_HEADER, then the wave model alone (run mode 1) or FLOW_DRIVER, and RUN_END.
// Returns the exit status of a normal end, 0. A stop of the run leaves as
// hov::RunStop (its status is non-zero), a fault of the program as
// hov::InternalError; the caller turns them into the exit status.
int hov_main(Model& m, const std::vector<std::string>& args);

}  // namespace hov
