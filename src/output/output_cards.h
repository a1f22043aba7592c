// Cards of the output topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the output topic before the card file is read.
void OUTPUT_DEFAULTS(Model& m);

// Topic reader of the output cards: foundcard true when the word is one of
// them (its values are then read from the card file), else false. So far it
// knows TIME_LIST_1 to TIME_LIST_4, which replace output time list 1 to 4.
void READ_OUTPUT_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
