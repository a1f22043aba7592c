// Cards of the output topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets the defaults of the output topic before the card file is read: every
// switch off, compression 0, every output group inactive with its name, next 1
// and the file projname + "_sol.h5" (the card file's folder is put in front by
// the output schedule).
void OUTPUT_DEFAULTS(Model& m);

// Topic reader of the output cards: time series and time lists 1 to 4, the
// list-number and file cards of the output groups with their synonyms, the
// ON/OFF switches (exactly ON switches on, a word beginning with OFF off, any
// other word leaves the switch), the observation increments and blocks, and
// the accepted cards without effect. foundcard true when the word is one of
// them (its values are then read), else false.
void READ_OUTPUT_CARDS(Model& m, std::string& cardname, bool& foundcard);

// Reads the cell-id lines of observation group k (1..4) after its begin card,
// at most 1000 ids.
void READ_OBS_CELLS(Model& m, int k);

// The output cards as the card reference lists them.
std::vector<CardEntry> output_card_entries();

}  // namespace hov
