/*
 * Reads and writes lines over two borrowed streams: only pointers are kept, so injected streams
 * must outlive the Console. Each written line is flushed at once, and a read flushes pending
 * output first, so a prompt is visible before the program blocks.
 */
#include "platform/console.h"

#include <unistd.h>

#include <iostream>

namespace hov {

Console::Console() : in_(&std::cin), out_(&std::cout), interactive_(isatty(STDIN_FILENO) != 0) {}

Console::Console(std::istream& in, std::ostream& out, bool interactive)
    : in_(&in), out_(&out), interactive_(interactive) {}

void Console::line(std::string_view text) {
  *out_ << text << '\n';
  out_->flush();
}

void Console::say(std::string_view text) {
  *out_ << ' ' << text << '\n';
  out_->flush();
}

bool Console::read_line(std::string& text) {
  text.clear();
  out_->flush();
  if (!in_->good()) return false;
  if (!std::getline(*in_, text)) {
    text.clear();
    return false;
  }
  // A line that ended in CR LF still holds its CR here; "abc\r" is returned as "abc".
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return true;
}

void Console::wait_for_return() {
  if (!interactive_) return;
  std::string ignored;
  read_line(ignored);
}

void Console::press_return() { line(" Press <RETURN> to continue..."); }

void Console::flush() { out_->flush(); }

}  // namespace hov
