// Cards of the hot start topic: defaults and topic reader.
#pragma once

#include <string>
#include <vector>

#include "core/card_help.h"

namespace hov {

struct Model;

// Sets every hot-start setting of m.out to its default before the card file is
// read: a cold start, no hot-start output, icfile "Initial_Cond_File.h5" and
// hsfile "Hot_Start.h5" (working folder), group "Datasets", hottime -1.
void HOTSTART_DEFAULTS(Model& m);

// Topic reader of the initial-condition and hot-start output cards:
// INITIAL_STARTUP_FILE file, INITIAL_CONDITION_FILE file [group],
// INITIAL_CONDITION_TIME h, HOT_START_OUTPUT_FILE file, HOT_START_TIME h,
// AUTO_HOT_START_INTERVAL h. foundcard true when the word is one of them (its
// values are then read from its line of the card file), else false. A file
// value DEFAULT or NONE (any case) on an initial-condition card means a cold
// start; any other file a hot start from it. Bare file names lie in the card
// file's folder. HOT_START_TIME and AUTO_HOT_START_INTERVAL switch the
// hot-start output on, the output file card alone does not; a negative value
// of either stops the run naming card, line and file, and 0 (with which no
// hot-start file is ever written) draws a warning that says so.
void READ_HOTSTART_CARDS(Model& m, std::string& cardname, bool& foundcard);

// After the last card: a HOT_START_TIME beyond the end of the run that DURATION_RUN
// gives draws a warning naming card and line: no hot-start file is written at that
// time.
// Reads the hot-start settings, stimet and the card lines. Writes the console and
// the diagnostics file.
void check_hot_start_time(Model& m);

// The hot-start cards as the card reference lists them.
std::vector<CardEntry> hotstart_card_entries();

}  // namespace hov
