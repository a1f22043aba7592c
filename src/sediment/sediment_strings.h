// The sediment cell strings: inflow series on flux-card and open-boundary
// strings, and sediment sources.
#pragma once

namespace hov {

struct Model;

// Reads, once at sediment start-up, the sediment series of the strings named
// on the SEDIMENT_FLUX_CELLSTRING cards (the flux list, in card order), of the
// water-level, tidal, multi-water-level and flux boundary strings whose groups
// hold "Sed_Times" (appended to the flux list in that order), and of the
// SEDIMENT_SOURCE_CELLSTRING strings (the source list). Each flux record gets
// its cells' faces towards their ghost cells.
// Reads: m.sed (sedfluxfile, sedfluxpath, sedsrcfile, sedsrcpath, nsed), m.run
// (paramsfile, flowpath), m.grid (ncells, ncface, cell2cell), m.bnd (the
// boundary strings and their cells). Writes: m.sed (sedstr, nsedfluxstr,
// srcstr, nsedsrcstr, nsedstr, qsedstr at 0), m.run.inputfiles. Any unreadable
// or inconsistent input stops the run naming file, group and dataset.
void SED_BC_READ(Model& m);

}  // namespace hov
