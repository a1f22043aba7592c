#include "boundary/boundary_setup.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/face_geometry.h"
#include "model.h"

namespace hov {

namespace {

// Entries gathered for one family: (cell, face slot, direction).
struct Entries {
  std::vector<int> cell, face, dir;
  void add(int c, int k, int d) {
    cell.push_back(c);
    face.push_back(k);
    dir.push_back(d);
  }
  int size() const { return static_cast<int>(cell.size()); }
};

Array1<int> to_array(const std::vector<int>& v) {
  Array1<int> a(static_cast<std::ptrdiff_t>(v.size()));
  for (std::size_t j = 0; j < v.size(); ++j) a(static_cast<std::ptrdiff_t>(j) + 1) = v[j];
  return a;
}

// The card of record j of a list of cell-string cards (records are read in card
// order); a record without one (built by other means) is named by its path alone.
CellStringCard card_for(const std::vector<CellStringCard>& list, int j, const std::string& path) {
  if (j >= 1 && j <= static_cast<int>(list.size())) return list[static_cast<std::size_t>(j - 1)];
  return {"", path, 0};
}

// The mark of every (active cell, slot) that an open boundary uses.
class BoundarySetup {
 public:
  explicit BoundarySetup(Model& m) : m_(m), g_(m.grid), mark_(m.grid.ncells, kMaxFaces, 0) {}

  bool ghost_face(int c, int k) const { return g_.cell2cell(c, k) > g_.ncells; }

  // First slot of c with direction d whose neighbour is a ghost cell; 0 when none.
  int open_slot(int c, int d) const {
    for (int k = 1; k <= g_.ncface(c); ++k)
      if (g_.idirface(c, k) == d && ghost_face(c, k)) return k;
    return 0;
  }
  // Direction of the first ghost face of c; 0 when c has none.
  int first_ghost_dir(int c) const {
    for (int k = 1; k <= g_.ncface(c); ++k)
      if (ghost_face(c, k)) return g_.idirface(c, k);
    return 0;
  }
  // The side of a flux string: the direction of the probe cell's first ghost face
  // that every cell of the string has open. A probe in a domain corner has two open
  // sides; the first in slot order can be the channel's side wall (a string of two
  // cells across a channel two cells wide), which would turn the discharge into the
  // wall and skip the other cell. When no side is shared, the first ghost face.
  int string_side(const BndStr& s, int probe) const {
    for (int k = 1; k <= g_.ncface(probe); ++k) {
      if (!ghost_face(probe, k)) continue;
      const int d = g_.idirface(probe, k);
      bool shared = true;
      for (int j = 1; j <= s.ncells && shared; ++j) shared = s.cells(j) > 0 && open_slot(s.cells(j), d) > 0;
      if (shared) return d;
    }
    return first_ghost_dir(probe);
  }

  void use(Entries& e, int c, int k, int d) {
    e.add(c, k, d);
    mark_(c, k) = 1;
  }
  // The entry of c's open face in direction d; without one, a warning naming
  // the cell (`who`), the string and the consequence.
  void use_open_face(Entries& e, int c, int d, const std::string& path, const char* who, const char* then) {
    const int k = open_slot(c, d);
    if (k > 0) {
      use(e, c, k, d);
      return;
    }
    m_.io.say_both("WARNING: " + std::string(who) + std::to_string(g_.mapid(c)) + " of the cell string \"" + path +
                   "\" has no open face " + direction_name(d) + "; " + then);
  }
  bool used(int c, int k) const { return mark_(c, k) != 0; }

  // Entries of a water-level kind for the cells first..last of a string: a
  // middle cell gives every ghost face of its own; an end cell the ghost faces
  // that its inner neighbour has open, on its own face in that direction (a
  // face toward an active cell is skipped with a warning).
  void string_cell_entries(const BndStr& s, const Array1<int>& cells, int j, Entries& e) {
    const int n = static_cast<int>(cells.size());
    const int c = cells(j);
    if (c <= 0) return;  // a cell id that names no active cell
    if (j > 1 && j < n) {
      for (int k = 1; k <= g_.ncface(c); ++k)
        if (ghost_face(c, k)) use(e, c, k, g_.idirface(c, k));
      return;
    }
    const int inner = j == 1 ? cells(2) : cells(n - 1);
    if (inner <= 0) return;
    for (int k = 1; k <= g_.ncface(inner); ++k) {
      if (!ghost_face(inner, k)) continue;
      use_open_face(e, c, g_.idirface(inner, k), s.path, "End cell ", "that face is not part of the boundary");
    }
  }

  // A cell none of whose sides is open: every face leads to an active cell.
  bool interior(int c) const { return first_ghost_dir(c) == 0; }

  // The cells between the first and the last of a string (`card`, read as `cs`)
  // must each have a side to the outside: a boundary string runs along the edge
  // of the active grid, and an interior cell there gives no boundary face, which
  // leaves a gap in the boundary (its edge neighbour stays a wall). Refused,
  // unless `own_segment` (a string whose every cell is a segment of its own, as
  // the multi strings are): such a cell is an empty segment whose series is not
  // used, with a warning. End cells have their own rule and warning.
  void check_middle_cells(std::string_view card, const CellStringCard& cs, const Array1<int>& cells, bool own_segment) {
    const int n = static_cast<int>(cells.size());
    for (int j = 2; j <= n - 1; ++j) {
      const int c = cells(j);
      if (c <= 0 || !interior(c)) continue;
      const std::string cell = "Cell " + std::to_string(g_.mapid(c)) + " of the cell string \"" + cs.path +
                               "\" (its cell " + std::to_string(j) + " of " + std::to_string(n) +
                               ") is an interior cell: none of its sides is open";
      const std::string where = "card " + std::string(card) +
                                (cs.line > 0 ? " on line " + std::to_string(cs.line) + " of " + m_.run.cardfile : "") +
                                ", dataset \"Cells\" of the model parameters file " + m_.run.paramsfile;
      if (own_segment) {
        // An end cell takes its open sides from the cell next to it: beside an
        // interior cell it has none either.
        const std::string end = j == 2 || j == n - 1 ? " (nor that of the end cell beside it)" : "";
        m_.io.say_both("WARNING: " + cell);
        m_.io.say_both("         it gives its segment no boundary face" + end + ", so its series is not used (" +
                       where + ")");
        continue;
      }
      fatal(m_.io,
            {"ERROR: " + cell,
             "       a boundary string runs along the edge of the active grid: an interior cell between its other "
             "cells leaves a gap in the boundary",
             "       " + where},
            m_.run.paramsfile);
    }
  }

  [[noreturn]] void no_face(const std::string& path, const std::string& what) {
    fatal(m_.io,
          {"ERROR: " + what,
           "       cell string \"" + path + "\", dataset \"Cells\", model parameters file " + m_.run.paramsfile},
          m_.run.paramsfile);
  }

  static std::string direction_name(int d) {
    static const char* names[] = {"", "north", "east", "south", "west"};
    return d >= 1 && d <= 4 ? names[d] : "?";
  }

  // One entry per cell of a flux or cross-shore string, on its face in
  // direction d; a cell whose face that way is not open is skipped with a warning.
  void side_entries(const BndStr& s, int d, Entries& e) {
    const int before = e.size();
    for (int j = 1; j <= s.ncells; ++j) {
      use_open_face(e, s.cells(j), d, s.path, "Cell ", "it is not part of the boundary");
    }
    if (e.size() == before) no_face(s.path, "The cell string has no boundary face");
  }

  Model& m_;
  const GridState& g_;
  Array2<int> mark_;
};

void flux_boundaries(BoundarySetup& su, BoundaryState& b) {
  b.nqbnd = b.nqstr;
  if (b.nqstr == 0) return;
  b.iqbnd_ptr.assign(b.nqbnd + 1, 0, 0);
  b.qbnd.assign(b.nqbnd, 0.0f);
  b.qangle.assign(b.nqbnd, 0.0f);
  b.qpow.assign(b.nqbnd, 0.0f);
  Entries e;
  for (int j = 1; j <= b.nqbnd; ++j) {
    const BndStr& s = b.qbc(j);
    su.check_middle_cells("QDRIVER_CELLSTRING", card_for(b.qstrname, j, s.path), s.cells, false);
    b.qpow(j) = 0.667f;
    const int d = su.string_side(s, s.cells(2));
    if (d == 0) su.no_face(s.path, "The second cell of the flux string has no boundary face");
    // Inflow direction, into the domain: north 270, east 180, south 90, west 0.
    float angle = static_cast<float>((4 - d) * 90);
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < 0.0f) angle += 360.0f;
    b.qangle(j) = angle;
    su.side_entries(s, d, e);
    b.iqbnd_ptr(j) = e.size();
  }
  b.iqbnd_cell = to_array(e.cell);
  b.iqbnd_face = to_array(e.face);
  b.iqbnd_dir = to_array(e.dir);
}

void water_level_segments(BoundarySetup& su, BoundaryState& b) {
  int nseg = b.nwsestr + b.ntidestr;
  for (const BndStrMulti& s : b.mwsebc) nseg += s.ncells;
  for (const BndStrVel& s : b.mvelbc) nseg += s.ncells;
  b.nwsebnd = nseg;
  if (nseg == 0) return;
  b.iwsebnd_ptr.assign(nseg + 1, 0, 0);
  b.ibndkind.assign(nseg, 0);
  for (Array1<float>* a : {&b.wsebnd, &b.wsebnd0, &b.ubnd, &b.vbnd, &b.ubnd0, &b.vbnd0}) a->assign(nseg, 0.0f);

  Entries e;
  int k = 0;
  auto close_segment = [&](int kind) {
    ++k;
    b.ibndkind(k) = kind;
    b.iwsebnd_ptr(k) = e.size();
  };
  auto whole_string = [&](const BndStr& s, const Array1<int>& cells, int kind) {
    const int before = e.size();
    for (int j = 1; j <= cells.size(); ++j) su.string_cell_entries(s, cells, j, e);
    if (e.size() == before) su.no_face(s.path, "The cell string has no boundary face");
    close_segment(kind);
  };
  // Multi strings: one segment per cell; the string as a whole needs a face.
  auto per_cell = [&](const auto& s, int kind) {
    const int before = e.size();
    BndStr view;
    view.path = s.path;
    for (int j = 1; j <= s.ncells; ++j) {
      su.string_cell_entries(view, s.cells, j, e);
      close_segment(kind);
    }
    if (e.size() == before) su.no_face(s.path, "The cell string has no boundary face");
  };

  if (b.lwsebc)
    for (int j = 1; j <= b.wsebc.size(); ++j) {
      const BndStr& s = b.wsebc(j);
      su.check_middle_cells("HDRIVER_CELLSTRING", card_for(b.wsestrname, j, s.path), s.cells, false);
      whole_string(s, s.cells, 1);
    }
  if (b.ltide) {
    BndStr view;
    view.path = b.tidestrname.path;
    su.check_middle_cells("TIDAL_CELLSTRING", b.tidestrname, b.itidecell, false);
    whole_string(view, b.itidecell, 2);
  }
  if (b.lmwsebc)
    for (int j = 1; j <= b.mwsebc.size(); ++j) {
      su.check_middle_cells("MULTI_HDRIVER_CELLSTRING", card_for(b.mwsestrname, j, b.mwsebc(j).path), b.mwsebc(j).cells,
                            true);
      per_cell(b.mwsebc(j), 4);
    }
  if (b.lmvelbc)
    for (int j = 1; j <= b.mvelbc.size(); ++j) {
      su.check_middle_cells("MULTI_VDRIVER_CELLSTRING", card_for(b.mvelstrname, j, b.mvelbc(j).path), b.mvelbc(j).cells,
                            true);
      per_cell(b.mvelbc(j), 3);
    }

  b.iwsebnd_cell = to_array(e.cell);
  b.iwsebnd_face = to_array(e.face);
  b.iwsebnd_dir = to_array(e.dir);
  b.etabnd.assign(e.size(), 0.0f);
}

// Stops the run: cross-shore strings need the wave model in steering.
[[noreturn]] void cross_shore_without_waves(Model& m) {
  const std::string text = "ERROR: HOV must be run in steering to use cross-shore boundary conditions";
  m.io.say_both(text);
  m.io.con.press_return();
  wait_and_stop(m.io, text, m.run.cardfile);
}

void cross_shore_strings(Model& m, BoundarySetup& su, BoundaryState& b) {
  if (b.ncsstr <= 0) return;
  if (!m.run.waveon) cross_shore_without_waves(m);
  const GridState& g = m.grid;
  b.ncsbnd = b.ncsstr;
  b.icsbnd_ptr.assign(b.ncsbnd + 1, 0, 0);
  b.icsbnd_seg.assign(b.ncsbnd, 0);
  b.icsbnd_wse.assign(b.ncsbnd, 0);
  Entries e;
  for (int s = 1; s <= b.ncsbnd; ++s) {
    const BndStr& cs = b.csbc(s);
    su.check_middle_cells("CROSS-SHORE_CELLSTRING", card_for(b.csstrname, s, cs.path), cs.cells, false);
    const int n = cs.ncells;
    // Probe: the first cell from the middle on with exactly four faces.
    int probe = n;
    for (int p = std::max(1, n / 2); p <= n - 1; ++p) {
      if (g.ncface(cs.cells(p)) == 4) {
        probe = p;
        break;
      }
    }
    const int d = su.first_ghost_dir(cs.cells(probe));
    if (d == 0) su.no_face(cs.path, "The probe cell of the cross-shore string has no boundary face");
    su.side_entries(cs, d, e);
    b.icsbnd_ptr(s) = e.size();
  }
  b.icsbnd_cell = to_array(e.cell);
  b.icsbnd_face = to_array(e.face);
  b.icsbnd_dir = to_array(e.dir);
  for (Array1<float>* a : {&b.etacsbnd, &b.ucsbnd, &b.vcsbnd}) a->assign(e.size(), 0.0f);
}

void wall_faces(const BoundarySetup& su, const GridState& g, BoundaryState& b) {
  Entries e;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      if (su.ghost_face(i, k) && !su.used(i, k)) e.add(i, k, g.idirface(i, k));
  b.nwallbnd = e.size();
  if (b.nwallbnd == 0) return;
  b.iwallbnd_cell = to_array(e.cell);
  b.iwallbnd_face = to_array(e.face);
  b.iwallbnd_dir = to_array(e.dir);
}

}  // namespace

// Reads: m.bnd's records and counts, m.grid's face tables, m.run.waveon.
// Writes: m.bnd's flux, water-level, cross-shore and wall lists and the value
// arrays of the boundary updates (zero).
void BND_SETUP(Model& m) {
  BoundaryState& b = m.bnd;
  BoundarySetup su(m);
  flux_boundaries(su, b);
  water_level_segments(su, b);
  cross_shore_strings(m, su, b);
  wall_faces(su, m.grid, b);
}

}  // namespace hov

namespace hov {

namespace {

// Concatenates the series of the records: times in seconds, values times the
// factor of each record (its cell count for discharges, 1 for levels).
void flatten(const Array1<BndStr>& recs, int nbnd, bool per_cell, LegacySeries& t) {
  t.ptr.assign(nbnd + 1, 0, 0);
  int total = 0;
  for (const BndStr& s : recs) total += s.ntimes;
  t.ntimes = total;
  t.times.assign(total, 0.0f);
  t.vals.assign(total, 0.0f);
  int p = 0, j = 0;
  for (const BndStr& s : recs) {
    ++j;
    const float factor = per_cell ? static_cast<float>(s.ncells) : 1.0f;
    for (int k = 1; k <= s.ntimes; ++k) {
      ++p;
      t.times(p) = s.times(k) * 3600.0f;
      t.vals(p) = s.vals(k) * factor;
    }
    t.ptr(j) = p;
  }
  // Boundaries without a series of their own (the segments after the level
  // strings) own no entries.
  for (int r = j + 1; r <= nbnd; ++r) t.ptr(r) = p;
}

}  // namespace

// Reads: m.bnd.qbc, wsebc, nqbnd, nwsebnd. Writes: m.bnd.qseries, wseseries,
// ibndkind(1..nwsestr).
void BND_SERIES_TABLE(Model& m) {
  BoundaryState& b = m.bnd;
  if (b.nqstr > 0) flatten(b.qbc, b.nqbnd, true, b.qseries);
  if (b.nwsestr > 0) {
    flatten(b.wsebc, b.nwsebnd, false, b.wseseries);
    for (int k = 1; k <= b.nwsestr; ++k) b.ibndkind(k) = 1;
  }
}

// Reads: m.bnd's wall, flux, water-level and cross-shore lists; m.flow.zb;
// m.grid.ncells, ncface, cell2cell, idjface. Writes: m.flow.acoef.
void ZERO_BND_COEF(Model& m, const Array1<float>& hardzb) {
  const BoundaryState& b = m.bnd;
  const GridState& g = m.grid;
  auto& acoef = m.flow.acoef;
  auto zero = [&](const Array1<int>& cell, const Array1<int>& face) {
    for (int e = 1; e <= cell.size(); ++e) acoef(cell(e), face(e)) = 0.0f;
  };
  zero(b.iwallbnd_cell, b.iwallbnd_face);
  zero(b.iqbnd_cell, b.iqbnd_face);
  zero(b.iwsebnd_cell, b.iwsebnd_face);
  zero(b.icsbnd_cell, b.icsbnd_face);
  if (hardzb.empty()) return;
  const auto& zb = m.flow.zb;
  for (int c = 1; c <= g.ncells; ++c) {
    if (zb(c) > hardzb(c)) continue;  // not on the hard bottom
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int n = g.cell2cell(c, k);
      if (zb(n) <= hardzb(n) || zb(c) > zb(n)) {
        acoef(c, k) = 0.0f;
        acoef(n, g.idjface(c, k)) = 0.0f;
      }
    }
  }
}

// Reads: m.bnd's open lists, m.grid, m.flow cdflux, idry, icellmask, zb, m.run.dtime.
// Writes: conc of the boundary ghosts, m.flow acoef, su, sp.
void CONC_UPWIND_ASSEMBLY(Model& m, Array2<float>& conc, const Array2<float>& conc1, const Array1<float>& hardzb) {
  const BoundaryState& b = m.bnd;
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const std::ptrdiff_t nsed = conc.extent(2);
  const auto ghosts = [&](const Array1<int>& cell, const Array1<int>& face, int entries) {
    for (int e = 1; e <= entries; ++e) {
      const int c = cell(e), ghost = g.cell2cell(c, face(e));
      for (std::ptrdiff_t ks = 1; ks <= nsed; ++ks) conc(ghost, ks) = conc(c, ks);
    }
  };
  ghosts(b.iqbnd_cell, b.iqbnd_face, list_entries(b.iqbnd_ptr, b.nqbnd));
  ghosts(b.iwsebnd_cell, b.iwsebnd_face, list_entries(b.iwsebnd_ptr, b.nwsebnd));
  ghosts(b.icsbnd_cell, b.icsbnd_face, list_entries(b.icsbnd_ptr, b.ncsbnd));
  upwind_face_lengths(g, f.cdflux, f.acoef);
  ZERO_BND_COEF(m, hardzb);
  // The storage term class by class: su and sp hold one equation, so what stays is
  // the last class's.
  if (nsed < 1) return;
  const float dtime = m.run.dtime;
  for (int c = 1; c <= g.ncells; ++c) {
    const float At = static_cast<float>(f.idry(c) * f.icellmask(c)) * g.area(c) / dtime;
    f.sp(c) = -At;
    f.su(c) = At * conc1(c, nsed);
  }
}

}  // namespace hov
