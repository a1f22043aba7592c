// A card file read by the real dispatcher: the project "bay" in a temporary
// folder, with the console and the diagnostics file captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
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

// A card file and what it must set.
using Check = std::function<void(const Model&, const std::string& folder)>;
struct CardCase {
  std::string cards;
  Check check;
};

// Reads each case's cards (then END_PARAMETERS) on a fresh project and checks
// the settings; the reading must write nothing (no " not found", no warning).
inline void run_cases(std::initializer_list<CardCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    run.read(c.cards + "\nEND_PARAMETERS\n");
    c.check(run.m, run.folder);
    EXPECT_EQ(run.out.str(), "");
  }
}

}  // namespace hov::test
