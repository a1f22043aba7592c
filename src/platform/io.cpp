/*
 * Sends messages to the console first and the diagnostics file second, and stops a run by throwing
 * RunStop with the same text. The waiting stops form a chain: stop_model_divergent calls
 * stop_after_wait, which writes the lines and hands the joined text to wait_and_stop. fatal throws
 * without waiting.
 */
#include "platform/io.h"

namespace hov {

void Io::say_both(std::string_view text) {
  con.say(text);
  diag.say(text);
}

void Io::line_both(std::string_view text) {
  con.line(text);
  diag.append(text);
}

void Io::line_framed(std::string_view text) {
  line_both("");
  line_both(text);
  line_both("");
}

void fatal(Io& io, const std::string& message, std::string file, long record, int status) {
  io.con.say(message);
  io.diag.say(message);
  throw RunStop(message, status, std::move(file), record);
}

void fatal(Io& io, const std::vector<std::string>& lines, std::string file, long record, int status) {
  std::string joined;
  for (const auto& l : lines) {
    io.con.say(l);
    io.diag.say(l);
    // Breaks go between lines only: "a" and "b" travel as "a\nb" in a single exception text.
    if (!joined.empty()) joined += '\n';
    joined += l;
  }
  throw RunStop(joined, status, std::move(file), record);
}

void stop_after_wait(Io& io, const std::vector<std::string>& lines, std::string file, long record) {
  std::string joined;
  for (const auto& l : lines) {
    io.say_both(l);
    if (!joined.empty()) joined += '\n';
    joined += l;
  }
  wait_and_stop(io, std::move(joined), std::move(file), record);
}

void wait_and_stop(Io& io, std::string message, std::string file, long record) {
  // The wait must come before the throw, and the message must already be written by then, or the
  // user would face a silent prompt.
  io.con.wait_for_return();
  throw RunStop(std::move(message), 1, std::move(file), record);
}

void stop_model_divergent(Io& io) {
  io.line_both("");
  stop_after_wait(io, {"ERROR: Model is divergent", "Please check model setup and restart run"});
}

}  // namespace hov
