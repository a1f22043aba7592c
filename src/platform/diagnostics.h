// The diagnostics file ("HOV_DIAG.txt").
//
// Every writer opens it for append, writes and closes it again, so a crash
// loses nothing. Until the start-up names the file, writes go nowhere. A
// failed open or write is remembered (the first cause), so that the run can
// say that its diagnostics are incomplete.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace hov {

class DiagFile {
 public:
  void set_path(std::string path) { path_ = std::move(path); }
  const std::string& path() const { return path_; }
  bool named() const { return !path_.empty(); }

  // Creates the file, or empties it when it exists; false when it cannot.
  bool create() const;
  // Appends lines exactly as given.
  void append(std::string_view line) const;
  void append(const std::vector<std::string>& lines) const;
  void append(std::initializer_list<std::string_view> lines) const;
  // Appends a free-format record (one blank, then the text).
  void say(std::string_view text) const;

  // True when an open or a write has failed; failure() tells the first cause.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }

 private:
  void check(std::ofstream& f) const;
  std::string path_;
  mutable std::string failure_;
};

}  // namespace hov
