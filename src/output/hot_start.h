// Starting from an initial-condition (hot-start) file.
#pragma once

namespace hov {

struct Model;

// Prints the hot-start settings to the console and the diagnostics file: an
// empty line, "Cold Start" or "Hot Start", and while hot-start output is on
// "  Writing Hot Start File" with the output time and the recurring interval
// (F8.2, h) of the cards that gave them.
void HOTSTART_SUMMARY(Model& m);
// Reads the initial condition of a hot start and sets timesec, timehrs and hottime.
void READ_HOTSTART(Model& m);
// Completes a hot start after READ_HOTSTART (statistics, wet and dry state,
// velocities in dry cells, boundary ghost cells, sediment).
void HOTSTART_INIT(Model& m);

}  // namespace hov
