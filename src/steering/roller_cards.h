// Cards of the surface roller topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets the five roller settings of m.steer to their defaults before the card
// file is read: roller off, dissipation 0.1, efficiency 1.0, tolerance 0.001,
// first-order upwind.
void ROLLER_DEFAULTS(Model& m);

// Topic reader of CALC_ROLLER (on when its word begins with ON, upper case),
// ROLLER_DISSIPATION_COEFFICIENT, ROLLER_EFFICIENCY_COEFFICIENT,
// ROLLER_NORM_TOLERANCE and ROLLER_SCHEME (LAX..., UPWIND2..., else first-order
// upwind): foundcard true when the word is one of them (its value is then read
// from its line of the card file), else false.
void ROLLER_CARDS(Model& m, std::string& cardname, bool& foundcard);

// The roller cards as the card reference lists them.
std::vector<CardEntry> roller_card_entries();

}  // namespace hov
