// A temporary folder for one test, removed afterwards.
#pragma once

#include <string>
#include <vector>

namespace hov::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const;

 private:
  std::string path_;
};

// Writes text to a file (replacing it).
void write_text(const std::string& path, const std::string& text);
// The whole file; empty when it cannot be read.
std::string read_text(const std::string& path);
// The lines of a text, without their line ends (a last line without one included).
std::vector<std::string> text_lines(const std::string& text);

}  // namespace hov::test
