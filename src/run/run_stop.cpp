#include "run/run_stop.h"

namespace hov {

void stop_after_wait(Model& m, const std::vector<std::string>& lines, std::string file) {
  std::string joined;
  for (const auto& l : lines) {
    m.io.say_both(l);
    if (!joined.empty()) joined += '\n';
    joined += l;
  }
  m.io.con.wait_for_return();
  throw RunStop(joined, 1, std::move(file));
}

void stop_model_divergent(Model& m) {
  m.io.line_both("");
  stop_after_wait(m, {"ERROR: Model is divergent", "Please check model setup and restart run"});
}

}  // namespace hov
