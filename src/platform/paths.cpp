#include "platform/paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace hov {

std::size_t last_folder_separator(std::string_view name) { return name.find_last_of("/\\"); }

bool has_folder(std::string_view name) { return last_folder_separator(name) != std::string_view::npos; }

std::string native_path(std::string_view name) {
  std::string s(name);
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

bool file_exists(std::string_view name) {
  if (name.empty()) return false;
  struct stat st {};
  return ::stat(native_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool remove_file(std::string_view name) {
  const std::string p = native_path(name);
  if (std::remove(p.c_str()) == 0) return true;
  return !file_exists(name);
}

bool same_file(std::string_view a, std::string_view b) {
  std::error_code ec;
  const bool eq = std::filesystem::equivalent(native_path(a), native_path(b), ec);
  return !ec && eq;
}

}  // namespace hov
