// Cards of the salinity transport topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets every salinity setting of m.sal to its default before the card file is
// read: transport off, 30 iterations, tolerance 1e-6, a constant initial
// salinity of 30 ppt, no cell strings.
void SAL_DEFAULTS(Model& m);

// Topic reader of the salinity cards: foundcard true when the word is one of
// them (its values are then read from its line of the card file), else false.
// CALC_SALINITY switches transport on when its word begins with ON (upper
// case); the last initial-condition card (constant, dataset or points file)
// decides the initial condition.
void READ_SAL_CARDS(Model& m, std::string& cardname, bool& foundcard);

// The salinity cards as the card reference lists them.
std::vector<CardEntry> sal_card_entries();

}  // namespace hov
