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
// begins with UPWIND2, first-order upwind for any other word (upper case). A word
// that does not begin with LAX or UPWIND names no scheme: it warns that
// first-order upwind is used.
void roller_scheme(Model& m, std::string_view card) {
  const std::string word = card_text(m, card);
  m.steer.rollscheme = word_begins(word, "LAX")       ? kRollerLax
                       : word_begins(word, "UPWIND2") ? kRollerUpwind2
                                                      : kRollerUpwind1;
  if (!word_begins(word, "LAX") && !word_begins(word, "UPWIND"))
    card_warning(m, card, "Unknown word " + word + " ignored, first-order upwind is used");
}

// ROLLER_DISSIPATION_COEFFICIENT: the roller loses g rolldiss R / c0 per unit
// time, rolldiss standing for the slope of the roller's front (about 0.1); a
// slope lies above 0 (no loss would let the roller grow without end) and at
// most 1.
void roller_dissipation(Model& m, std::string_view card) {
  const float v = card_real(m, card);
  if (!(v > 0.0f && v <= 1.0f))
    card_refuse(m, card, "must lie above 0 and at most 1 (it is " + card_number(v) + "): the slope of the roller's front");
  m.steer.rolldiss = v;
}

// ROLLER_EFFICIENCY_COEFFICIENT: the share of the breaking dissipation that
// feeds the roller, 0 to 1.
void roller_efficiency(Model& m, std::string_view card) {
  const float v = card_real(m, card);
  if (!(v >= 0.0f && v <= 1.0f))
    card_refuse(m, card,
                "must lie within 0 to 1 (it is " + card_number(v) + "): the share of the breaking waves' energy "
                "that feeds the roller");
  m.steer.rolleff = v;
}

// ROLLER_NORM_TOLERANCE: the iteration stops when its root mean square change
// falls below it, so it must be positive.
void roller_tolerance(Model& m, std::string_view card) {
  const float v = card_real(m, card);
  if (!(v > 0.0f))
    card_refuse(m, card, "must be positive (it is " + card_number(v) + "): the change at which the roller iteration stops");
  m.steer.rolltol = v;
}

const TopicCard roller_cards[] = {
    {{"CALC_ROLLER"}, [](Model& m, std::string_view c) { m.steer.calcroller = word_begins(card_text(m, c), "ON"); },
     {"ON or OFF", [](const Model& m) { return card_shown(m.steer.calcroller); },
      "The surface roller of breaking waves in a coupled run; any word beginning with ON switches it on, any other "
      "off."}},
    {{"ROLLER_DISSIPATION_COEFFICIENT"}, roller_dissipation,
     {"real, above 0 to 1", [](const Model& m) { return card_shown(m.steer.rolldiss); },
      "The roller's dissipation coefficient, the slope of the roller's front."}},
    {{"ROLLER_EFFICIENCY_COEFFICIENT"}, roller_efficiency,
     {"real, 0 to 1", [](const Model& m) { return card_shown(m.steer.rolleff); },
      "The share of the wave-breaking dissipation that feeds the roller."}},
    {{"ROLLER_NORM_TOLERANCE"}, roller_tolerance,
     {"real, above 0", [](const Model& m) { return card_shown(m.steer.rolltol); },
      "The tolerance of the roller iteration."}},
    {{"ROLLER_SCHEME"}, roller_scheme,
     {"word", "UPWIND",
      "The roller's advection scheme: a word beginning with LAX the Lax scheme, with UPWIND2 second-order upwind, any "
      "other first-order upwind (a word that does not begin with LAX or UPWIND warns)."}},
};

}  // namespace

// Reads: the card's line of the card file. Writes: the roller setting of the card.
void ROLLER_CARDS(Model& m, std::string& cardname, bool& foundcard) {
  read_topic_card(m, roller_cards, cardname, foundcard);
}

std::vector<CardEntry> roller_card_entries() { return card_entries(roller_cards); }

}  // namespace hov
