// The sediment summary of the run header.
#pragma once

namespace hov {

struct Model;

// Prints the sediment configuration to the console and, line for line, to the
// diagnostics file: two lines when transport is off; otherwise formulation,
// formula, time steps, grain size or the size-class distribution of the
// surface layer over the active cells with the percentile ranges, adaptation,
// material, fall velocities, hard bottom, avalanching, scale factors, mixing
// and correction factor, balance and the numerical methods.
// Reads: m.sed (settings; with several sizes pbk, d35, d50, d90 as the set-up
// left them, sizes in metres, repose a slope), m.run.dtime, m.grid.ncells,
// m.flow (nsolv, ndsch and their words, deg2rad). Writes nothing.
void SED_SUMMARY(Model& m);

}  // namespace hov
