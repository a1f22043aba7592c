// The global solution output: the datasets of every output group that is due.
#pragma once

#include <string_view>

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

// Where GLOBAL_OUTPUT puts a dataset <simlabel>/<name>: the output group whose
// schedule writes it, and whether it goes to the solution file instead of the
// group's file (the wave-detail group's "Wave_Rad_Str_Mag", "Stokes_Velocity"
// and "Roller_Energy"). The size-class and layer names of the mixing group
// ("Concentration_01", "Fraction_02 (3)", ...) and the percentiles of the bed
// group ("D05" ... "D95") are recognised by their form. Group 0 for a name no
// group writes.
struct OutputDatasetHome {
  int group = 0;
  bool solfile = false;
};
OutputDatasetHome output_dataset_home(std::string_view name);

}  // namespace hov
