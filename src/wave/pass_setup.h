// Preparation of each pass of a wave step for the march.
#pragma once

namespace hov {

struct Model;

// Pass reset: clears the fields the previous pass produced (the combined-pass fields,
// currents, wind and wave forcing only in the first pass of a step), copies the
// frequencies and bin range of the spectrum file, writes the progress line
// "inside time loop, itms =" (in run mode 3 also to the diagnostics file).
// Reads m.wave.itms, ipass, iprp, nfreq, ndir, freq; writes the per-pass members.
void wave_pass_reset(Model& m);

// The step's still-water depth and water level (passes 0 and 1): in run mode 3 from
// depin and etain (a level below -900 counts as 0), depw := depin + level; otherwise,
// from the second step on, the next block of the water-level file, or level 0 without one.
// Reads m.run.irunmode, m.wave.depin, etain, itms, leta; writes m.wave.depw, wsetup.
void wave_step_depth(Model& m);

// Bins, input energy, fast mode, nested spectra and the calm test of a pass; true when
// the pass is calm (no march).
bool wave_pass_spectrum(Model& m);

// The grid orientation of a pass: imod, nim, njm, nip1, njp1 and the widths dxm, dym.
void wave_pass_orientation(Model& m);

// The per-step fields of a pass (friction, mud, current, wind, structures, cell kinds,
// reflection cells, corner currents, frequency regrouping, march set-up values); sets
// kdeep, the last column of the deep-water run handed to the march.
void wave_pass_fields(Model& m, int& kdeep);

// After pass 1 of a two-pass step: turns each of the six combined-pass fields by 180
// degrees over the pass's grid: (i, j) takes the former (nip1 - i, njp1 - j) for
// i = 1..nim, j = 1..njm; other values stay. Writes m.wave.hswell .. dsea.
void wave_turn_combined_fields(Model& m);

}  // namespace hov
