// Salinity boundary series: the salinity of the water entering through each open
// boundary string, read from the string's group of the model parameters file.
#pragma once

namespace hov {

struct Model;
struct SalStr;

// Builds m.sal.salstr and salbnd: one record per water-level string, then the tidal
// string (when the tidal boundary is on), each multi-water-level string and each flux
// string, each with its "Sal_Times" (h), "Salinity" (ppt) and the string's cells.
// A group whose "Sal_Times" or "Salinity" is missing or unreadable, or whose lengths
// ("Salinity" against "Sal_Times", "Cells" against the string) disagree, stops the
// run with the kind's message ("ERROR: Salinity must be specified at ...") and the
// file and group, after a wait for RETURN.
// Reads m.bnd (kind flags, strings, itidecell), m.run.paramsfile.
void SAL_BND_READ(Model& m);

// The salinity of a string record at time t (h): linear between series times, the
// first value before the first time, the last after the last (a single time: a
// constant). Moves the record's interval pointer forward, never back; `small`
// widens the comparison with the next time.
float salinity_at(SalStr& s, double t, float small);

// salbnd of every record at the current time m.run.timehrs.
void SAL_BND_VALUES(Model& m);

// The ghost neighbour of every boundary cell takes the cell's salinity, in this
// order: the entries of every flux boundary, every wall entry, the entries of every
// water-level segment and of every cross-shore string. Reads m.bnd lists, m.grid;
// writes m.sal.sal of those ghost cells.
void SAL_BND_GHOSTS(Model& m);

}  // namespace hov
