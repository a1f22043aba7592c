// The diagnostics file ("HOV_DIAG.txt").
//
// Every writer opens it for append, writes and closes it again, so a crash
// loses nothing. Until the start-up names the file, writes go nowhere.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace hov {

class DiagFile {
 public:
  void set_path(std::string path) { path_ = std::move(path); }
  const std::string& path() const { return path_; }
  bool named() const { return !path_.empty(); }

  // Creates the file, or empties it when it exists.
  void create() const;
  // Appends lines exactly as given.
  void append(std::string_view line) const;
  void append(const std::vector<std::string>& lines) const;
  void append(std::initializer_list<std::string_view> lines) const;
  // Appends a free-format record (one blank, then the text).
  void say(std::string_view text) const;

 private:
  std::string path_;
};

}  // namespace hov
