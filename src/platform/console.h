// The console: prompts and answers, progress and reports.
//
// Tests inject their own streams. A wait for RETURN reads a line only when the
// input is an interactive terminal; at end of input, or when standard input is
// closed or redirected, it returns at once, so an unattended run never hangs.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace hov {

class Console {
 public:
  // Standard input and output; interactive when standard input is a terminal.
  Console();
  // Injected streams; `interactive` tells whether waits read from `in`.
  Console(std::istream& in, std::ostream& out, bool interactive = false);

  // Writes the text as one line, exactly as given.
  void line(std::string_view text);
  // Writes a free-format record: one blank, then the text.
  void say(std::string_view text);
  // Reads one line of input; false at end of input (the line is then empty).
  bool read_line(std::string& text);
  // Waits for RETURN when the console is interactive; returns at once otherwise.
  void wait_for_return();
  // The line " Press <RETURN> to continue..." (nothing is read).
  void press_return();
  void flush();

  bool interactive() const { return interactive_; }
  std::ostream& out() { return *out_; }

 private:
  std::istream* in_;
  std::ostream* out_;
  bool interactive_;
};

}  // namespace hov
