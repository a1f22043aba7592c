/*
 * Writes to a named file by opening, writing and closing it within one call, and passes each
 * result through one check that keeps the first cause. errno is zeroed before each open, so a
 * stale value is not taken for the cause. The failure text is mutable so that const writers can
 * record it, and it is never cleared: after an earlier failure create() returns false too.
 */
#include "platform/diagnostics.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace hov {

namespace {

// The cause of the last failed open or write, in words.
std::string cause() { return errno != 0 ? std::string(std::strerror(errno)) : std::string("write error"); }

}  // namespace

void DiagFile::check(std::ofstream& f) const {
  // Closing flushes the buffered text, so a write error such as a full disk may show in fail()
  // only after it.
  if (f.is_open()) f.close();
  if (f.fail() && failure_.empty()) failure_ = cause();
}

bool DiagFile::create() const {
  if (path_.empty()) return true;
  errno = 0;
  std::ofstream f(path_, std::ios::out | std::ios::trunc);
  check(f);
  return failure_.empty();
}

void DiagFile::append(std::string_view line) const { append({line}); }

void DiagFile::append(const std::vector<std::string>& lines) const {
  if (path_.empty()) return;
  errno = 0;
  std::ofstream f(path_, std::ios::out | std::ios::app);
  for (const auto& l : lines) f << l << '\n';
  check(f);
}

void DiagFile::append(std::initializer_list<std::string_view> lines) const {
  if (path_.empty()) return;
  errno = 0;
  std::ofstream f(path_, std::ios::out | std::ios::app);
  for (auto l : lines) f << l << '\n';
  check(f);
}

void DiagFile::say(std::string_view text) const {
  if (path_.empty()) return;
  errno = 0;
  std::ofstream f(path_, std::ios::out | std::ios::app);
  f << ' ' << text << '\n';
  check(f);
}

}  // namespace hov
