// The card reference (docs/cards.md, written by tools/make_card_reference from
// the card tables): every word it lists is one the card file's reading knows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "card_run.h"
#include "platform/errors.h"
#include "steering/coupling_cards.h"

namespace hov {
namespace {

// Every card word of the reference: the dispatcher's topics, then the steering cards.
std::vector<std::string_view> reference_words() {
  std::vector<std::string_view> words;
  for (const CardTopic& t : card_topics()) {
    EXPECT_NE(t.cards, nullptr) << t.name;
    if (t.cards == nullptr) continue;
    for (const CardEntry& e : t.cards())
      for (std::string_view n : e.names) words.push_back(n);
  }
  for (const CardEntry& e : steering_card_entries())
    for (std::string_view n : e.names) words.push_back(n);
  return words;
}

// A card file of one line, the word alone, is read by the real dispatcher: a
// word it knows either reads (a card without values) or stops the run for its
// missing values; only a word it does not know draws the " not found" line.
TEST(CardReference, EveryListedWordIsOneTheCardFileReads) {
  test::CardRun run;
  for (std::string_view word : reference_words()) {
    run.out.str("");
    run.m.run.cardfile = "bay.hvcards";
    try {
      run.read(std::string(word) + "\nEND_PARAMETERS\n");
    } catch (const RunStop&) {
      // a known card whose values are missing
    }
    EXPECT_EQ(run.console().find("not found"), std::string::npos) << word << "\n" << run.console();
  }
}

// The check works: a word in no table draws the line.
TEST(CardReference, AWordInNoTableIsNotFound) {
  test::CardRun run;
  run.read("GRID_ANGLES 30\n");
  EXPECT_NE(run.console().find(test::not_found("GRID_ANGLES")), std::string::npos) << run.console();
}

}  // namespace
}  // namespace hov
