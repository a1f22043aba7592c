// Preparation of each pass of a wave step for the march.
//
// A pass runs, in this order: wave_pass_reset, wave_step_depth, the spectrum record
// (spectrum_input.h), wave_spectrum_bins (spectrum_bins.h; false for a calm pass, which
// skips the rest), wave_orientation (grid_orientation.h) and wave_pass_fields. After it
// the march reads, besides the fields: nim, njm, dxm, dym, dwt, dwtn, kcell, kdeep,
// icstr, nonuni2, nonuni3, dcolmin, bmsub, bmflag, the bins (nfw, freqw, dfreq, jd1, jd2,
// dth, angd, cosd, sind), spec (bin energies), hsin, hfac, hrow, rowth, rowfac,
// rowshift, tpk, wl0, kfpk, thpk, wdir (radians), lfrefl, lbrefl.
#pragma once

namespace hov {

struct WaveModel;

// Pass reset, over the allocated extent: kcell 1, ibr 0, wdiss 0, spec 0, rowfac 1,
// rowshift 0, e1d 0, wspread 0, mudw 0, dcolmin 999, bmflag 0, sxx .. dsyydy 0, crunup 1.0, icstr 10000; iprpw :=
// iprp, jd1 := 1, ifast := 0; in the first pass of a step also the currents, winds,
// the six combined-pass fields and rsgx, rsgy := 0. Writes the progress line
// "inside time loop, itms =" (in run mode 3 also to the diagnostics file) and takes the
// working copies nfw := nfreq, jd2 := ndir, freqw := freq, kmid := (ndir + 1) / 2.
// Reads m.wave.itms, ipass, iprp, nfreq, ndir, freq; writes the per-pass members.
void wave_pass_reset(WaveModel& m);

// The step's still-water depth and water level (passes 0 and 1): in run mode 3 from
// depin and etain (a level below -900 counts as 0), depw := depin + level; otherwise,
// from the second step on, the next block of the water-level file read with the
// depths of the depth file again (a block that cannot be read completely keeps the
// previous depth and level, with a warning naming file and record), or level 0
// without a level file. Reads m.wave.call.steered, m.wave.depin, etain, itms, leta, iwet;
// writes m.wave.depw, wsetup.
void wave_step_depth(WaveModel& m);

// The per-step fields of a pass on its turned grid, in order: friction and mud,
// current, wind, structure cells and depth preparation, cell kinds, reflection cells,
// corner currents, frequency regrouping, march set-up values. Sets kdeep, the last
// column of the deep-water run handed to the march.
void wave_pass_fields(WaveModel& m, int& kdeep);

// After pass 1 of a two-pass step: turns each of the six combined-pass fields by 180
// degrees over the pass's grid: (i, j) takes the former (nip1 - i, njp1 - j) for
// i = 1..nim, j = 1..njm; other values stay. Writes m.wave.hswell .. dsea.
void wave_turn_combined_fields(WaveModel& m);

}  // namespace hov
