// Cards of the wind and atmospheric pressure topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets every wind and pressure setting of m.wind to its default before the card
// file is read: no curve and no field, drag coefficient 0.4, density ratio
// 0.0012, anemometer at 10 m, ambient pressure 1010 hPa, the Eulerian frame.
void WIND_DEFAULTS(Model& m);

// Topic reader of the wind and pressure cards: foundcard true when the word is
// one of them (its values are then read from its line of the card file), else
// false. A bare file name lies in the card file's folder; every file named is
// an input of the run. The last card that sets the field format decides it.
void READ_WIND_CARDS(Model& m, std::string& cardname, bool& foundcard);

// The reader of the tidal-model input card: knows only TPXO_INPUT_FILE (foundcard
// true) and reads nothing of its line; any other word gives false. It is not among
// the topic readers of a run, so there the card is " not found". Writes foundcard.
void READ_TPXO_CARD(Model& m, std::string& cardname, bool& foundcard);

// The wind and pressure cards as the card reference lists them.
std::vector<CardEntry> wind_card_entries();

}  // namespace hov
