// Steering cards and their defaults: the coupling of the flow and wave models.
//
// These cards are read before everything else, by the start-up's pre-scan of
// the card file (the card-file dispatcher passes over them), because the run
// mode must be known before the start-up decides what to run.
#pragma once

#include <string_view>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets the steering defaults.
// Writes m.run: irunmode 3, iwsemeth -1, dtsteer -1 (not given), flowon, waveon
// and lcardin false, flowpath and simdir empty; m.steer: ncycle 0, iextrapfl and
// iextrapwv 2 (automatic).
void STEERING_DEFAULTS(Model& m);

// Acts on one record of the card file when its first item `word` is a steering
// card (exact, case-sensitive comparison); any other word changes nothing.
// Reads the card's values from the current record of m.run.cards; a value that
// cannot be read stops the run naming the card, the line and the card file.
// Writes m.run: irunmode, waveon, dtsteer, iwsemeth, simdir, wavsimfile;
// m.steer: wavprojname, iextrapfl, extrapfl, iextrapwv, extrapwv, wvdsetpath.
void STEERING_CARDS(Model& m, std::string_view word);

// The steering cards as the card reference lists them.
std::vector<CardEntry> steering_card_entries();

}  // namespace hov
