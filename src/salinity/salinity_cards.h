// Cards of the salinity transport topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the salinity transport topic before the card file is read.
void SAL_DEFAULTS(Model& m);

// Topic reader of the salinity cards: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void READ_SAL_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
