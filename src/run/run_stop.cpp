#include "run/run_stop.h"

#include <string>

#include "model.h"
#include "output/debug_output.h"

namespace hov {

// The messages, the debug datasets of the fields as they stand, then the wait
// for RETURN (none when unattended) and the stop.
void stop_model_divergent(Model& m) {
  const std::string l1 = "ERROR: Model is divergent", l2 = "Please check model setup and restart run";
  m.io.line_both("");
  m.io.say_both(l1);
  m.io.say_both(l2);
  DEBUG_OUTPUT(m);
  wait_and_stop(m.io, l1 + "\n" + l2);
}

}  // namespace hov
