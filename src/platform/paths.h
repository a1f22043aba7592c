// File names read from input: "/" and "\" both separate folders.
#pragma once

#include <string>
#include <string_view>

namespace hov {

inline bool is_folder_separator(char c) { return c == '/' || c == '\\'; }
// Position of the last "/" or "\" in the name, npos when there is none.
std::size_t last_folder_separator(std::string_view name);
// True when the name holds a folder part.
bool has_folder(std::string_view name);
// The name as the operating system takes it ("\" becomes "/").
std::string native_path(std::string_view name);
// True when the name is a regular file (a folder is not a file).
bool file_exists(std::string_view name);
// True when the name is a folder.
bool is_folder(std::string_view name);
// Removes a file; true when it is gone afterwards (or was never there). When it
// is not, `why` (if given) receives the cause in words.
bool remove_file(std::string_view name, std::string* why = nullptr);
// The same file (after resolving links and relative folders), when both exist.
bool same_file(std::string_view a, std::string_view b);
// The name made absolute (from the folder the run started in) and normal, "/"
// between folders: where a file lies, for messages. The name as given when the
// working folder cannot be asked.
std::string absolute_name(std::string_view name);

}  // namespace hov
