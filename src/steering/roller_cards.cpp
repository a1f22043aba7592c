#include "steering/roller_cards.h"

#include "core/card_values.h"
#include "model.h"

namespace hov {

// Writes: calcroller, rolldiss, rolleff, rolltol, rollscheme.
void ROLLER_DEFAULTS(Model& m) {
  SteeringState& s = m.steer;
  s.calcroller = false;
  s.rolldiss = 0.1f;
  s.rolleff = 1.0f;
  s.rolltol = 0.001f;
  s.rollscheme = kRollerUpwind1;
}

namespace {

// ROLLER_SCHEME word: Lax when it begins with LAX, second-order upwind when it
// begins with UPWIND2 (upper case), first-order upwind for any other word.
void roller_scheme(Model& m, std::string_view card) {
  const std::string word = card_text(m, card);
  m.steer.rollscheme = word_begins(word, "LAX")       ? kRollerLax
                       : word_begins(word, "UPWIND2") ? kRollerUpwind2
                                                      : kRollerUpwind1;
}

const TopicCard roller_cards[] = {
    {{"CALC_ROLLER"}, [](Model& m, std::string_view c) { m.steer.calcroller = word_begins(card_text(m, c), "ON"); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.steer.calcroller); },
      "The surface roller of breaking waves in a coupled run; any word beginning with ON switches it on, any other "
      "off."}},
    {{"ROLLER_DISSIPATION_COEFFICIENT"}, [](Model& m, std::string_view c) { m.steer.rolldiss = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.steer.rolldiss); }, "The roller's dissipation coefficient."}},
    {{"ROLLER_EFFICIENCY_COEFFICIENT"}, [](Model& m, std::string_view c) { m.steer.rolleff = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.steer.rolleff); },
      "The share of the wave-breaking dissipation that feeds the roller."}},
    {{"ROLLER_NORM_TOLERANCE"}, [](Model& m, std::string_view c) { m.steer.rolltol = card_real(m, c); },
     {"real", [](const Model& m) { return card_shown(m.steer.rolltol); }, "The tolerance of the roller iteration."}},
    {{"ROLLER_SCHEME"}, roller_scheme,
     {"word", "UPWIND",
      "The roller's advection scheme: a word beginning with LAX the Lax scheme, with UPWIND2 second-order upwind, any "
      "other first-order upwind."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the roller setting of the card.
void ROLLER_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, roller_cards, cardname, foundcard);
}

std::vector<CardEntry> roller_card_entries() { return card_entries(roller_cards); }

}  // namespace hov
