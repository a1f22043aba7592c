// A card file read by the real dispatcher: the project "bay" in a temporary
// folder, with the console and the diagnostics file captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <vector>
#include <utility>

#include "model.h"
#include "run/card_dispatcher.h"
#include "sediment/sediment_cards.h"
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
  // Reads the cards as a whole card file: END_PARAMETERS follows them unless a
  // line of theirs begins with it.
  void read(const std::string& cards) {
    const bool ended = cards.starts_with("END_PARAMETERS") || cards.find("\nEND_PARAMETERS") != std::string::npos;
    std::string text = cards;
    if (!ended) text += (text.empty() || text.ends_with('\n') ? "" : "\n") + std::string("END_PARAMETERS\n");
    read_as_is(text);
  }
  // Reads a card file holding exactly the given text.
  void read_as_is(const std::string& text) {
    test::write_text(dir.file("bay.hvcards"), text);
    READ_CARDS(m);
  }
};

// The " not found" line of a word: one blank, the word in 34 columns, " not found".
inline std::string not_found(const std::string& word) {
  return " " + word + std::string(word.size() < 34 ? 34 - word.size() : 0, ' ') + " not found\n";
}

// The warnings of single-valued cards given again in a case's lines: a line whose
// card (or a synonym of it) an earlier line gave repeats the latest such line.
// Synonyms and repeatable cards are taken from the bed-composition table; of the
// other sediment cards, the cell-string cards may repeat, the ignored interval
// cards keep no value, and the synonyms are listed here.
inline std::string repeat_warnings(const CardRun& run, const std::string& cards) {
  auto setting = [](const std::string& word) -> std::string {
    for (const TopicCard& card : sediment_bed_cards())
      for (std::string_view name : card.names)
        if (name == word) return card.setting == kCardRepeats ? std::string() : std::string(card.names[0]);
    if (word.find("CELLSTRING") != std::string::npos || word.find("INTERVAL") != std::string::npos) return {};
    for (auto [synonym, name] : {std::pair{"WAVE-INDUCED_SED_TRANS", "WAVE_INDUCED_SED_TRANS"},
                                 {"GLOBAL_SEDIMENT_BUDGET", "GLOBAL_SEDIMENT_BALANCE"},
                                 {"NET_TRANSPORT_CAPACITY", "TRANSPORT_FORMULA"},
                                 {"SEDIMENT_MAX_ITERATIONS", "SEDIMENT_MAX_ITER"},
                                 {"AVALANCHE_MAX_ITERATIONS", "AVALANCHE_MAXIMUM_ITERATIONS"},
                                 {"ADAPTATION_COEFF_METHOD_SUSP", "ADAPTATION_COEFF_SUSPENDED"}})
      if (word == synonym) return name;
    return word;
  };
  std::vector<std::pair<std::string, int>> seen;  // (word, line) of each line
  std::string text;
  std::istringstream in(cards);
  std::string line;
  for (int k = 1; std::getline(in, line); ++k) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word.empty() || setting(word).empty()) continue;
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (setting(it->first) == setting(word)) {
        text += " WARNING: Card " + word + " on line " + std::to_string(k) + " of " + run.folder + "bay.hvcards" +
                " repeats card " + it->first + " on line " + std::to_string(it->second) +
                "; the later value is used\n";
        break;
      }
    seen.emplace_back(word, k);
  }
  return text;
}

// A card file (END_PARAMETERS is added) and what it must leave in the Model.
struct CardCase {
  std::string cards;
  std::function<void(const Model&, const std::string& folder)> check;
  bool warns = false;  // a word that takes no effect
};

// Reads every case through the real dispatcher on a fresh Model: its check
// holds, no card is " not found", every single-valued card given again warns
// naming both lines (repeat_warnings), and another WARNING appears exactly when expected.
inline void run_card_cases(std::span<const CardCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    run.read(c.cards + "\nEND_PARAMETERS\n");
    c.check(run.m, run.folder);
    EXPECT_EQ(run.out.str().find("not found"), std::string::npos) << run.out.str();
    std::string out = run.out.str();
    const std::string repeats = repeat_warnings(run, c.cards);
    for (std::size_t at = 0, next; at < repeats.size(); at = next + 1) {
      next = repeats.find('\n', at);
      const std::string warning = repeats.substr(at, next - at + 1);
      const auto found = out.find(warning);
      ASSERT_NE(found, std::string::npos) << out << "\nwants " << warning;
      out.erase(found, warning.size());
    }
    EXPECT_EQ(out.find("WARNING") != std::string::npos, c.warns) << run.out.str();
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
