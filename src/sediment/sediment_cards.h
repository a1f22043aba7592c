// Cards of the sediment transport topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the sediment transport topic before the card file is read.
void SED_DEFAULTS(Model& m);

// Topic reader of the sediment cards: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void SED_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
