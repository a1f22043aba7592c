/*
 * Answers questions about file names that may hold backslashes. The functions that ask the file
 * system turn these into "/" first, because POSIX takes a backslash as an ordinary character of a
 * name. File-system errors come back as false or as the unchanged name, not as exceptions.
 */
#include "platform/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

bool is_folder(std::string_view name) {
  if (name.empty()) return false;
  struct stat st {};
  return ::stat(native_path(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool remove_file(std::string_view name, std::string* why) {
  const std::string p = native_path(name);
  errno = 0;
  if (std::remove(p.c_str()) == 0) return true;
  // Saved now because the stat call inside file_exists can overwrite errno.
  const int cause = errno;
  // Removing a name that was never there fails, yet counts as success.
  if (!file_exists(name)) return true;
  if (why != nullptr) *why = cause != 0 ? std::strerror(cause) : "unknown cause";
  return false;
}

bool same_file(std::string_view a, std::string_view b) {
  std::error_code ec;
  const bool eq = std::filesystem::equivalent(native_path(a), native_path(b), ec);
  // An error counts as "not the same", so a missing file does not even match itself.
  return !ec && eq;
}

std::string absolute_name(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(native_path(name), ec);
  if (ec) return std::string(name);
  // Works on the text alone: a/./b/../c ends in a/c, and links are not resolved.
  return p.lexically_normal().generic_string();
}

}  // namespace hov
