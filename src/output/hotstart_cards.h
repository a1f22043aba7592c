// Cards of the hot start topic: defaults and topic reader.
#pragma once

#include <string>

namespace hov {

struct Model;

// Sets the defaults of the hot start topic before the card file is read.
void HOTSTART_DEFAULTS(Model& m);

// Topic reader of the initial-condition and hot-start output files and times: foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false.
void READ_HOTSTART_CARDS(Model& m, std::string& cardname, bool& foundcard);

}  // namespace hov
