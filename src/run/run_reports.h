// The frame of every run on the console and in the diagnostics file: the run
// header, the start stamp and the end-of-run report.
#pragma once

namespace hov {

struct Model;

// Creates (or empties) the diagnostics file m.io.diag and writes the banner and
// the run's file and steering settings to the console and the file.
// Reads m.run (irunmode, flowpath, cardfile, simdir, wavsimfile, dtsteer,
// iwsemeth) and m.steer (iextrapwv, extrapwv, iextrapfl, extrapfl, wvdsetpath).
void RUN_HEADER(Model& m);

// Marks the start of the computation with the date and time.
// Reads m.clock; writes m.run.cpustart and m.run.clockstart.
void START_STAMP(Model& m);

// The end-of-run report: date and time, elapsed clock time, computational speed
// (flow runs only), the listed output times each output group skipped (only
// when one did) and processor time.
// Reads m.clock, m.run (flowon, timehrs, cpustart, clockstart), the groups'
// nskipped; writes m.run.cpuend and m.run.clockend.
void RUN_END(Model& m);

}  // namespace hov
