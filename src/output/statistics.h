// Flow, sediment and salinity statistics: set-up.
#pragma once

namespace hov {

struct Model;

// Sets the statistics windows and creates and zeroes their accumulators.
void STATS_INIT(Model& m);
// Prints the statistics settings to the console and the diagnostics file.
void STATS_SUMMARY(Model& m);

}  // namespace hov
