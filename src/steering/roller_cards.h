// Cards of the surface roller topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the surface roller topic before the card file is read.
void ROLLER_DEFAULTS(Model& m);

// Topic reader of the surface roller cards: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void ROLLER_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
