// Cards of the boundary conditions and tides topic: defaults, topic reader and
// the step after the last card.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets the defaults of the boundary topic before the card file is read: no cell
// strings, gates or constituents, nodal corrections on, wall friction on,
// ponding, one-cell channels and the telescoping grid off.
void BND_DEFAULTS(Model& m);

// Topic reader of the cell-string cards (HDRIVER_, QDRIVER_, CROSS-SHORE_,
// MULTI_HDRIVER_, MULTI_VDRIVER_ and TIDAL_CELLSTRING), the constituent block
// (TIDAL_CONSTITUENTS_BEGIN .. _END), TIDAL_CORRECTIONS and the tidal-gate cards
// (TIDAL_GATE_NUMBER_ID, TIDAL_GATE_OPERATE_SCHEME): foundcard true when the word
// is one of them (its values are then read from its line), else false.
void READ_BND_CARDS(Model& m, std::string& cardname, bool& foundcard);

// After the last card: the nodal factors of the constituents for the start year
// (which the start-date cards give, wherever they stand in the file).
void finish_bnd_cards(Model& m);

// The boundary cards as the card reference lists them.
std::vector<CardEntry> bnd_card_entries();

}  // namespace hov
