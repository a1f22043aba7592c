// A card file read by the real dispatcher: the project "bay" in a temporary
// folder, with the console and the diagnostics file captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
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

// A card file (END_PARAMETERS is added) and what it must leave in the Model.
struct CardCase {
  std::string cards;
  std::function<void(const Model&, const std::string& folder)> check;
  bool warns = false;  // a word that takes no effect
};

// Reads every case through the real dispatcher on a fresh Model: its check
// holds, no card is " not found", and a WARNING appears exactly when expected.
inline void run_card_cases(std::span<const CardCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    run.read(c.cards + "\nEND_PARAMETERS\n");
    c.check(run.m, run.folder);
    EXPECT_EQ(run.out.str().find("not found"), std::string::npos) << run.out.str();
    EXPECT_EQ(run.out.str().find("WARNING") != std::string::npos, c.warns) << run.out.str();
  }
}

// A card file that must stop the run, and the text (followed by the card
// file's name) that the console and the diagnostics file must both hold.
struct StopCase {
  std::string cards, message;
};

// Reads every case on a fresh Model: the run stops with a non-zero status
// naming the card file, the message is on the console and in the diagnostics
// file, and the card file is closed again.
inline void run_stop_cases(std::span<const StopCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    const std::string cardfile = run.folder + "bay.hvcards";
    try {
      run.read(c.cards + "\n");
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_NE(s.status(), 0);
      EXPECT_EQ(s.file(), cardfile);
    }
    const std::string message = c.message + cardfile;
    EXPECT_NE(run.out.str().find(message), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(message), std::string::npos) << run.diag();
    EXPECT_EQ(run.m.run.cards, nullptr);
  }
}

// The same for a braced list of cases.
inline void run_card_cases(std::initializer_list<CardCase> cases) {
  run_card_cases(std::span<const CardCase>(cases.begin(), cases.size()));
}

}  // namespace hov::test
