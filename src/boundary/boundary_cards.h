// Cards of the boundary conditions and tides topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the boundary conditions and tides topic before the card file is read.
void BND_DEFAULTS(Model& m);

// Topic reader of the boundary cell strings, the tidal constituent block, tidal strings, corrections and gates: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void READ_BND_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
