/*
 * Splits file names at the last folder separator and last dot, and uses that split to place bare
 * card names in the card folder.
 */
#include "core/file_names.h"

#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

void FILEPARTS(const std::string& name, std::string& dir, std::string& base, std::string& ext) {
  const std::string_view full = fw::rtrim(name);
  const std::size_t sep = last_folder_separator(full);
  const std::size_t start = sep == std::string_view::npos ? 0 : sep + 1;
  dir = std::string(full.substr(0, start));
  const std::string_view rest = full.substr(start);
  // Only the last dot splits: "a.b.txt" gives "a.b" and "txt", and ".cfg" gives an empty base.
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) {
    base = std::string(rest);
    ext.clear();
  } else {
    base = std::string(rest.substr(0, dot));
    ext = std::string(rest.substr(dot + 1));
  }
}

void PRESS_RETURN(Model& m) { m.io.con.press_return(); }

std::string in_card_folder(const Model& m, const std::string& name) {
  std::string dir, base, ext;
  FILEPARTS(name, dir, base, ext);
  // The name goes out as passed; trailing blanks are trimmed only for the split.
  return dir.empty() ? m.run.flowpath + name : name;
}

}  // namespace hov
