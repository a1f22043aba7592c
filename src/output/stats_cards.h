// Cards of the statistics topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the statistics topic before the card file is read.
void STATS_DEFAULTS(Model& m);

// Topic reader of the global, flow, sediment and salinity statistics: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void READ_STATS_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
