// Splitting file names read from input.
#pragma once

#include <string>

namespace hov {

struct Model;

// Splits a file name into its folder (through the last "/" or "\", empty when
// none), its base name and its extension (the text after the last "." that
// follows the folder, empty when there is none). Nothing is cut.
//   "D:\job\bay.hvcards" -> "D:\job\", "bay", "hvcards"
//   "runs/bay.rev/inlet" -> "runs/bay.rev/", "inlet", ""
void FILEPARTS(const std::string& name, std::string& dir, std::string& base, std::string& ext);

// The console line " Press <RETURN> to continue..." (nothing is read).
void PRESS_RETURN(Model& m);

// A file name given on a card: a bare name lies in the card file's folder
// (m.run.flowpath is put in front), a name with a folder is used as given.
std::string in_card_folder(const Model& m, const std::string& name);

}  // namespace hov
