// Cards of the statistics topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets the defaults of the statistics topic before the card file is read: the
// four windows (global, flow, sediment, salinity) off with start and end -1,
// the sample counters 0.
void STATS_DEFAULTS(Model& m);

// Topic reader of GLOBAL_STATISTICS, SEDIMENT_STATISTICS, HYDRO_STATISTICS or
// FLOW_STATISTICS (the flow window) and SALINITY_STATISTICS, each with the start
// and the end of its window in hours: foundcard true when the word is one of
// them (the window is then read, switched on and kept in seconds), else false.
void READ_STATS_CARDS(Model& m, std::string& cardname, bool& foundcard);

// The statistics cards as the card reference lists them.
std::vector<CardEntry> stats_card_entries();

}  // namespace hov
