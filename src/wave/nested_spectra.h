// Nested boundary spectra (option ibnd >= 1): the spectra a parent run saved at points
// along this grid's seaward boundary, combined into the step's spectrum with per-row
// energy factors and direction shifts.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct WaveModel;
struct WaveState;

// The per-row energy factor rowfac(j) and shift rowshift(j) (bins) of rows 1..nj of the
// seaward column from the nest points 1..nnest (enest relative to the mean, dnest in
// bins): the ends of the boundary, points nnest + 1 = (xorig, yorig) and nnest + 2 =
// (xorig - L sin a, yorig + L cos a) (L the sum of the row widths dya, a the azimuth),
// take the values of their nearest point; row j, at s = dya(1) + .. + dya(j-1) along the
// boundary, (xorig - s sin a, yorig + s cos a), takes the values of the last point nearer
// than 5 m, else the inverse squared-distance mean over all nnest + 2 points.
// Reads xnest, ynest, enest, dnest, xorig, yorig, azsin, azcos, dya, nj; writes the two
// ends' entries, rowfac, rowshift.
void nest_row_factors(WaveState& w);

// Turns the spectrum rows f = 1..nfw of `spec` over the bins jd1..nb by v bins: first a
// move by the whole part of v (what passes either end piles up in the end bin), then, for
// a fraction t of at least 0.01 in magnitude, t of each bin to its neighbour (the share
// that would leave the range is lost). Nothing for |v| < 0.01.
void turn_spectrum_bins(Array2<float>& spec, int nfw, int jd1, int nb, float v);

// The nested spectra of a pass, after the seed of an empty spectrum (the first point's
// spectrum is in spec, the others in nestspec): the points' records merge into the
// step's (wspd the largest, fpk the smallest, wlev the highest); with ifast 2 each
// point's spectrum is regrouped as the fast mode regroups; spec becomes the mean of the
// points' spectra; enest(p) the point's energy over the mean, dnest(p) its mean
// direction's offset from the combined one in bins; hbmax the mean of the points' caps;
// the row factors (nest_row_factors); then the turn by the parent grid's azimuth
// r = aznest - azimuth: wdir += r, and, when |v| >= 0.01 with v = r / dth (dth in
// degrees), " Child Grid total rotation bin(s) =" with v rounded and the turn of spec by
// v bins. Reads the bins (jd1, jd2, nfw, dth, angd via cosd/sind, ifast), nnest, aznest;
// writes spec, wspd, fpk, wlev, wdir, hbmax, enest, dnest, rowfac, rowshift, specwork.
void wave_nested_spectra(WaveModel& m);

}  // namespace hov
