// Cards of the vegetation drag topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets the defaults of the vegetation drag topic before the card file is read.
void VEG_DEFAULTS(Model& m);

// Topic reader of the vegetation cards: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void VEG_CARDS(Model& m, std::string& cardname, bool& foundcard);

// The vegetation cards as the card reference lists them.
std::vector<CardEntry> veg_card_entries();

}  // namespace hov
