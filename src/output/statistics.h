// Flow, sediment and salinity statistics: set-up and summary.
#pragma once

#include <string>

namespace hov {

struct Model;
struct StatsWindow;

// Fixes the statistics windows after the cards and the start-up: the global
// window switches the flow kind on, and the sediment and salinity kinds when
// their transport is on; a sediment or salinity kind whose transport is off is
// switched off. A kind without a window of its own takes the global one; every
// kind samples each card time step. Creates the accumulators of the kinds that
// are on (ncellsD elements, zero) and sets stbedgrad to the bed slope |grad zb|
// of every active cell.
void STATS_INIT(Model& m);
// Prints, for the flow, sediment and salinity kinds that are on, an empty line,
// the kind's title and its window ("  Starting at:         " F7.2 " hr",
// "  Ending at:           " F7.2 " hrs") to the console and the diagnostics file.
void STATS_SUMMARY(Model& m);

// Closes a window before its datasets are written: switches it off and prints an
// empty line, "Writing <title> Statistics at: " F7.2 " hrs" and an empty line.
void close_statistics_window(Model& m, StatsWindow& w, const char* title);
// The window's start, end and sampling interval from seconds to hours.
void statistics_window_in_hours(StatsWindow& w);

// The group of the statistics datasets in the solution file: <simlabel>/Stats/
// (trailing blanks of simlabel removed).
std::string statistics_group(const Model& m);

// At a hot start inside the global statistics window: loads the first step of
// each statistics dataset of the solution file (<simlabel>/Stats/) into the
// flow accumulators, and with sediment transport into the sediment ones. A
// maximum keeps the larger of the stored and the current value (the bed slope
// of STATS_INIT survives); sums take the stored values. A missing solution file
// or statistics group gives one warning and loads nothing.
void READ_STATS(Model& m);

// After the last step: a flow statistics window still open (its end met by no
// sample) is finalised and written, stamped with its last sample time, with a
// warning. Nothing when the window never sampled.
// The same for the sediment and salinity windows (SED_STAT, SAL_STAT).
void finish_statistics_at_end(Model& m);
void finish_flow_statistics_at_end(Model& m);
void finish_transport_statistics_at_end(Model& m);

}  // namespace hov
