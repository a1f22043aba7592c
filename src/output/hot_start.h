// Starting from an initial-condition (hot-start) file, and writing one.
#pragma once

#include <string>

namespace hov {

struct Model;
struct OutputState;

// Prints the hot-start settings to the console and the diagnostics file: an
// empty line, "Cold Start" or "Hot Start" (at a hot start with the full path of
// the initial-condition file), and while hot-start output is on "  Writing Hot
// Start File" with the output time and the recurring interval (F8.2, h) of the
// cards that gave them and the full path of the hot-start file.
void HOTSTART_SUMMARY(Model& m);

// Reads the initial condition of a hot start from m.out.icfile (a hot-start
// file, or a solution file of an earlier run with its label as group): the
// water level (Water_Elevation, the root dataset eta, or Water_Pressure), the
// currents (Current_Velocity, or u and v), with sediment the bed, layers,
// fractions and concentrations, with salinity the salinity. Names the file
// does not hold are passed over without a word; a missing current, sediment or
// salinity quantity falls back to a stated value with a warning. A record
// holding the null value -999 is not read: its cell keeps its start-up value.
// Sets the boundary ramp's start values (means over each water-level segment),
// hottime (the last output time: every dataset of the run's own output holds
// each time of its group's output list up to it; -1 when none) and the clock
// (INITIAL_CONDITION_TIME, else the time of the last dataset read, else
// hottime), all in 64 bits as stored; the later steps that an output cut short
// left in some datasets are hidden, to be written again. In run mode 3 the wave
// state of the run that wrote the file (both wave forcing levels with their times,
// the count of wave runs, with sediment the cells wet since the last wave run, with
// the roller its energy on the wave grid, with sediment the wave grid's depths) is
// read for the steering start to continue: the levels straight into the wave forcing
// (m.flow.waves, allocated before by PRESTART), the rest into m.out.hotwaves; a file
// without it, or a start at another time than the write, warns and leaves the levels
// at their start values (the wave model runs afresh). A file holding the wave
// state of a run with the wave model in line, read in run mode 2 or 4, warns that
// the state is not used; such a run, and one whose wave model runs afresh in run
// mode 3, does not continue the waves of the run it restarts from: hottime is
// then at most the start time, and every step of its output after it is hidden;
// in run mode 2 or 4 so are the wave runs stamped after it in the wave data file
// of the run that wrote the file (its property "Wave_Data_File").
// The run stops, with a non-zero status: when the file is missing (after a wait
// for RETURN, which never blocks unattended); when it cannot be read as a data
// file (empty, truncated, another kind of file) or holds no water level, naming
// the file and the cause; when a dataset it holds cannot serve (no step,
// another number of values per step than the grid has cells, a value that is
// not finite), naming the file, the dataset and the cause (the size found and
// the cell count; the record); and when one of the run's own output files
// cannot be read or belongs to another grid; and when the start time is at or
// past the end of the run (DURATION_RUN, require_time_to_run), before any step
// of the output files is hidden.
void READ_HOTSTART(Model& m);

// Completes a hot start after READ_HOTSTART: the statistics gathered so far
// (inside the global window; a warning when a window is already running), the
// wet and dry state, still dry cells, the ghost cells of the boundaries (u, v,
// p from the boundary cell, zb too except at flux boundaries, the depth
// max(hmin, p/grav - zb) of the boundary cell in both), the old-time copies,
// uv, and eta (-999 in dry cells).
void HOTSTART_INIT(Model& m);

// The equilibrium start of the sediment concentrations when the initial
// condition held none (lceqstart): Ctk = pbk(surface) x the capacity CtstarP of
// the transport formula in use (after the hiding and exposure factors with
// several sizes, a varying d50 or a tracer). The flow start-up calls it after
// its bed shear and eddy viscosity; it does nothing otherwise.
void HOTSTART_EQUILIBRIUM(Model& m);

// A hot-start write goes through the temporary file "<hsfile>.tmp" beside the
// hot-start file; a run stopped in the middle of one leaves it behind. At the
// next start it is removed, with a warning naming it (console and diagnostics
// file): this run's own "<hsfile>.tmp" and, at a hot start, "<icfile>.tmp"
// beside the initial-condition file (most often the hot-start file of the run
// that was cut short). One that is an input of the run is kept, with a
// warning. A removal that fails stops the run naming the file and the cause.
void remove_hot_start_leftover(Model& m);

// A hot-start file name that is a folder stops the run naming it: at the start of a
// run that writes hot-start files (lhotstart, called by the flow start-up with
// hsfile) and at every write.
void refuse_hot_start_folder(Model& m, const std::string& name);

// True when a hot-start file is due at the clock `now` (h), the previous offer
// being at `prev`: HOT_START_TIME when prev < hstime <= now, the interval when a
// multiple of it lies in (prev, now] (never for an interval <= 0); 1e-6 h slack.
bool hot_start_due(const OutputState& o, double prev, double now);

}  // namespace hov
