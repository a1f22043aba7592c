// Reading a card's values from its own line of the card file.
//
// The card file being read is m.run.cards. A topic reader that knows a card
// calls card_values() to start the card's line again after the card word, then
// takes the values in order. A missing or unreadable value stops the run with
// an input error that names the card, the line number and the card file.
#pragma once

#include <string>
#include <string_view>

#include "model.h"

namespace hov {

// The card file's reader, positioned after the card word of its current line.
RecordReader& card_values(Model& m);

// The next value of the current card line, as the card needs it.
float card_real(Model& m, std::string_view card);
double card_double(Model& m, std::string_view card);
int card_int(Model& m, std::string_view card);
std::string card_text(Model& m, std::string_view card);
// True when the current card line has another item.
bool card_has_value(Model& m);

// Stops the run: the values of the card on the current line cannot be read.
[[noreturn]] void card_value_error(Model& m, std::string_view card);

}  // namespace hov
