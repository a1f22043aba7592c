// Stops of the run that first let an attended user read the message.
#pragma once

#include <string>
#include <vector>

#include "model.h"

namespace hov {

// Writes the lines (free format) to the console and, once it is named, to the
// diagnostics file; waits for RETURN (at once when standard input is closed or
// not a terminal); stops the run with a non-zero exit status. `file` names the
// input the stop concerns, when there is one.
[[noreturn]] void stop_after_wait(Model& m, const std::vector<std::string>& lines, std::string file = {});

// The stop of a run whose time step has to be halved below 1/1024 of the card
// time step: an empty line, "ERROR: Model is divergent" and
// "Please check model setup and restart run".
[[noreturn]] void stop_model_divergent(Model& m);

}  // namespace hov
