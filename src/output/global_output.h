// The global solution output: the datasets of every output group that is due.
#pragma once

namespace hov {
struct Model;
}  // namespace hov

namespace hov {

// For every output group whose next listed time has come (visited in the order
// WSE, VEL, EDDY, SED, MORPH, SALT, WAVE, WIND, BED, SEDMIX, WAVEADV, SHEAR; the
// TRANS group itself is never written), appends one time step of the group's
// datasets <simlabel>/<name> to its data file, at the clock after the group's
// due check, with dry cells blanked, and the SUPER files of its fields when
// SUPER output is on. One output notice at most per call, from the groups that
// give one. Reads the fields of m.flow, m.steer, m.sed, m.sal, m.wind, m.out;
// writes the data and SUPER files, the clock snap of the schedule, m.out's work
// arrays, and the percentile fields of the BED group (m.sed d16, d84, d35, d90).
void GLOBAL_OUTPUT(Model& m);

}  // namespace hov
