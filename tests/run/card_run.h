// A card file read by the real dispatcher: the project "bay" in a temporary
// folder, with the console and the diagnostics file captured.
#pragma once

#include <sstream>
#include <string>

#include "model.h"
#include "run/card_dispatcher.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov::test {

// A project "bay" whose card file is written into a temporary folder and read
// by the real dispatcher on a fresh Model, with the console and the
// diagnostics file captured.
struct CardRun : TestModel {
  std::string folder = dir.path() + "/";

  CardRun() {
    m.run.flowpath = folder;
    m.run.projname = "bay";
    m.run.cardfile = "bay.hvcards";
  }
  void read(const std::string& cards) {
    test::write_text(dir.file("bay.hvcards"), cards);
    READ_CARDS(m);
  }
};

// The " not found" line of a word: one blank, the word in 34 columns, " not found".
inline std::string not_found(const std::string& word) {
  return " " + word + std::string(word.size() < 34 ? 34 - word.size() : 0, ' ') + " not found\n";
}

}  // namespace hov::test
