// Cards of the wind and atmospheric pressure topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the wind and atmospheric pressure topic before the card file is read.
void WIND_DEFAULTS(Model& m);

// Topic reader of the wind and pressure cards: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void READ_WIND_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
