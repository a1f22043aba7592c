// The run's console and diagnostics file, and the fatal-error path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/diagnostics.h"
#include "platform/errors.h"

namespace hov {

struct Io {
  Console con;
  DiagFile diag;

  // A free-format line (one leading blank) to the console, then the diagnostics file.
  void say_both(std::string_view text);
  // A line exactly as given to the console, then the diagnostics file.
  void line_both(std::string_view text);
  // The same line between two empty lines.
  void line_framed(std::string_view text);
};

// Writes the message (free format) to the console and the diagnostics file and
// stops the run with a non-zero exit status. `file` and `record` name the input
// the error concerns when known (they travel with the RunStop).
[[noreturn]] void fatal(Io& io, const std::string& message, std::string file = {}, long record = 0, int status = 1);
// The same for a message of several lines.
[[noreturn]] void fatal(Io& io, const std::vector<std::string>& lines, std::string file = {}, long record = 0,
                        int status = 1);

// The stop that first lets an attended user read the message: writes the lines
// (free format) to the console and the diagnostics file, waits for RETURN (at
// once when standard input is closed or not a terminal) and stops the run with
// a non-zero exit status. `file` and `record` name the input the stop concerns.
[[noreturn]] void stop_after_wait(Io& io, const std::vector<std::string>& lines, std::string file = {},
                                  long record = 0);
// Its wait and stop alone, for a caller that has written the message in a layout
// of its own; `message` travels with the RunStop.
[[noreturn]] void wait_and_stop(Io& io, std::string message, std::string file = {}, long record = 0);

// The divergence stop: an empty line, "ERROR: Model is divergent" and "Please
// check model setup and restart run" (console and diagnostics file), then as
// stop_after_wait.
[[noreturn]] void stop_model_divergent(Io& io);

}  // namespace hov
