// Stops of the run that first let an attended user read the message (the
// helper itself is stop_after_wait in platform/io.h).
#pragma once

namespace hov {

struct Model;

// The stop of a run whose time step has to be halved below 1/1024 of the card
// time step: an empty line, "ERROR: Model is divergent" and
// "Please check model setup and restart run".
[[noreturn]] void stop_model_divergent(Model& m);

}  // namespace hov
