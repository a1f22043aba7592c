/*
 * Gives a test a uniquely named folder tied to an object's lifetime, with small helpers to write,
 * read and split text files in it.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace hov::test {

TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/hov_test_XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null character.
  std::vector<char> buf(base.begin(), base.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

// HOV_KEEP_TEST_DIRS set in the environment keeps the folders for a look after a failure.
TempDir::~TempDir() {
  if (std::getenv("HOV_KEEP_TEST_DIRS") != nullptr) return;
  // The error_code overload reports failure without throwing a filesystem error out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

void write_text(const std::string& path, const std::string& text) {
  // Binary mode keeps the bytes exactly as given, with no line-end translation.
  std::ofstream f(path, std::ios::out | std::ios::trunc | std::ios::binary);
  f << text;
}

std::string read_text(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

}  // namespace hov::test
