// State of the boundary conditions and tides (m.bnd): the cell-string cards,
// the cell strings read from the model parameters file, the boundary lists laid
// out on the cells, tidal gates and tidal constituents.
#pragma once

#include <string>
#include <vector>

#include "platform/arrays.h"

namespace hov {

// A cell string with one time series (water level, m, or discharge per cell of
// the string, m3/s; none for a cross-shore string).
struct BndStr {
  std::string path;     // group of the string in the model parameters file
  int ncells = 0;       // cells of the string
  int ntimes = 0;       // series times (0 for a cross-shore string)
  int itime = 0;        // interval in use: 1 after reading, moved by the boundary updates
  Array1<int> cells;    // model cell numbers, first cell of the string first
  Array1<float> times;  // h, on the clock of timehrs
  Array1<float> vals;   // (ntimes)
};

// A cell string with one water-level series per cell: vals(j, k) is the level,
// m, of cell j at times(k).
struct BndStrMulti {
  std::string path;
  int ncells = 0, ntimes = 0, itime = 0;
  Array1<int> cells;
  Array1<float> times;
  Array2<float> vals;  // (ncells, ntimes)
};

// A cell string with velocity and water-level series per cell: vals(j, k, 1) u,
// vals(j, k, 2) v (m/s), vals(j, k, 3) the water level (m) of cell j at times(k).
struct BndStrVel {
  std::string path;
  int ncells = 0, ntimes = 0, itime = 0;
  Array1<int> cells;
  Array1<float> times;
  Array3<float> vals;  // (ncells, ntimes, 3)
};

// A cell-string card as read: the group path (used) and the file word (not used:
// every string is read from the model parameters file).
struct CellStringCard {
  std::string file;
  std::string path;
  long line = 0;  // line of the card file
};

// The legacy series table: the series of boundaries 1..n concatenated; boundary
// j owns entries ptr(j-1)+1 .. ptr(j). Times in seconds.
struct LegacySeries {
  Array1<int> ptr;  // (0:n)
  int ntimes = 0;   // all entries
  Array1<float> times, vals;
};

// Entries of a boundary list with start-index array ptr (0:n): ptr(n), 0 for no list.
inline int list_entries(const Array1<int>& ptr, int n) { return n > 0 ? ptr(n) : 0; }

// Most tidal constituents a card block holds (the built-in table's size).
inline constexpr int kMaxTide = 37;

struct BoundaryState {
  // Cell-string cards, in card order (counts are the list sizes).
  int nwsestr = 0, nqstr = 0, ncsstr = 0, nmwsestr = 0, nmvelstr = 0;
  std::vector<CellStringCard> wsestrname;   // HDRIVER_CELLSTRING: water-level strings
  std::vector<CellStringCard> qstrname;     // QDRIVER_CELLSTRING: flux strings
  std::vector<CellStringCard> csstrname;    // CROSS-SHORE_CELLSTRING: cross-shore strings
  std::vector<CellStringCard> mwsestrname;  // MULTI_HDRIVER_CELLSTRING: a level series per cell
  std::vector<CellStringCard> mvelstrname;  // MULTI_VDRIVER_CELLSTRING: velocities and level per cell

  // Tidal boundary switches.
  CellStringCard tidestrname;  // TIDAL_CELLSTRING
  bool ltidestr = false;       // a TIDAL_CELLSTRING card was read
  bool ltidecards = false;     // a constituent block was read
  bool ltidecorr = true;       // nodal corrections (TIDAL_CORRECTIONS)
  bool ltide = false;          // tidal boundary on (string and constituents both given)
  int ntidestr = 0;            // 1 when ltide
  int ntidecell = 0;
  Array1<int> itidecell;  // model cells of the tidal string

  // Kinds in use and cross-shore totals (READ_BND_DATA).
  bool lwsebc = false, lmwsebc = false, lmvelbc = false, lqbc = false;
  int ncscells = 0;  // cells over all cross-shore strings

  // Cell-string records, one per card of each list.
  Array1<BndStr> wsebc, csbc, qbc;
  Array1<BndStrMulti> mwsebc;
  Array1<BndStrVel> mvelbc;

  // Tidal gates: gate j owns entries igateptr(j-1)+1 .. igateptr(j) of gatecell.
  int ngate = 0;
  Array1<int> igateptr;       // (0:ngate)
  Array1<int> gatecell;       // model cell of each gate entry
  Array1<int> igatedir;       // (ngate) face direction of the gate
  Array1<float> gatecoef1;    // (ngate) first discharge coefficient
  Array1<float> gatecoef2;    // (ngate) second discharge coefficient
  Array1<float> gatesill;     // (ngate) sill level, m, positive up
  Array1<int> igatecelldir;   // direction of each entry's gate
  Array1<int> igatecellopp;   // opposite direction of each entry
  Array1<int> gateopen;       // 1 open, 0 closed (set every step by wetting and drying)
  int igatescheme = 0;        // 1 periodic, 2 listed openings
  Array1<float> gatestart;    // h: scheme 1 per gate, scheme 2 per opening
  Array1<float> gateperiod;   // h: scheme 1 per gate
  Array1<float> gateopenlen;  // h: scheme 1 per gate, scheme 2 per opening
  Array1<int> igateopptr;     // (0:ngate) scheme 2: openings of gate j

  // Flux boundaries (BND_SETUP): boundary j owns entries iqbnd_ptr(j-1)+1 .. iqbnd_ptr(j).
  int nqbnd = 0;
  Array1<int> iqbnd_ptr;  // (0:nqbnd)
  Array1<int> iqbnd_cell, iqbnd_face, iqbnd_dir;
  Array1<float> qbnd;    // m3/s, ramp applied
  Array1<float> qangle;  // degrees from the x axis toward the y axis
  Array1<float> qpow;    // exponent of the depth in the distribution weight

  // Water-level segments: segment k owns entries iwsebnd_ptr(k-1)+1 .. iwsebnd_ptr(k).
  int nwsebnd = 0;
  Array1<int> iwsebnd_ptr;  // (0:nwsebnd)
  Array1<int> ibndkind;     // 1 level string, 2 tidal string, 3 multi-velocity cell, 4 multi-level cell
  Array1<float> wsebnd, wsebnd0, ubnd, vbnd, ubnd0, vbnd0;
  Array1<int> iwsebnd_cell, iwsebnd_face, iwsebnd_dir;
  Array1<float> etabnd;  // water level at each entry, m

  // Cross-shore strings: string s owns entries icsbnd_ptr(s-1)+1 .. icsbnd_ptr(s).
  int ncsbnd = 0;
  Array1<int> icsbnd_ptr;  // (0:ncsbnd)
  Array1<int> icsbnd_seg;  // water-level segment at the string's offshore end
  Array1<int> icsbnd_wse;  // entry of that segment whose cell is the string's first cell
  Array1<int> icsbnd_cell, icsbnd_face, icsbnd_dir;
  Array1<float> etacsbnd, ucsbnd, vcsbnd;

  // Wall faces: every ghost face that no open boundary uses.
  int nwallbnd = 0;
  Array1<int> iwallbnd_cell, iwallbnd_face, iwallbnd_dir;

  // Legacy series tables of the flux boundaries and the water-level segments
  // (BND_SERIES_TABLE; BND_SERIES_INTERP evaluates the level table).
  LegacySeries qseries, wseseries;

  // Tidal constituents of the card block, in card order.
  int ntide = 0;
  Array1<std::string> tidename;  // code as read (up to 4 characters)
  Array1<float> tidespeed;       // deg/h as read, rad/h after TIDE_PREPARE
  Array1<float> tideamp;         // m; times the node factor after TIDE_PREPARE with corrections
  Array1<float> tidephase;       // deg as read, rad after TIDE_PREPARE
  Array1<float> tidenodef;       // node factor f of the start year
  Array1<float> tideeqarg;       // equilibrium argument V0+u of the start year, degrees
  Array1<int> tidespecies;       // species of the table
  bool tideprepared = false;     // TIDE_PREPARE has converted the constituents
};

}  // namespace hov
