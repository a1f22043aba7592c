#include "run/run_stop.h"

#include "model.h"

namespace hov {

void stop_model_divergent(Model& m) {
  m.io.line_both("");
  stop_after_wait(m.io, {"ERROR: Model is divergent", "Please check model setup and restart run"});
}

}  // namespace hov
