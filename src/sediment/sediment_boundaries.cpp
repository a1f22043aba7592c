/*
 * Supplies the sediment that enters through the edges of the grid and closes the concentration
 * equation there. SED_INFLOW_LOAD first writes capacities and string concentrations into the ghost
 * cells and marks the string inflow ghosts in strghost. BOUND_C then reads them for one class,
 * moves each boundary face's share into the source terms and clears its coefficient. It therefore
 * has to run after the coefficients of that class are built and before they are solved.
 */
#include "sediment/sediment_boundaries.h"

#include <algorithm>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// The boundary cell's velocity points into the domain through a face of direction
// dir by more than `thresh`.
bool admits_inflow(const FlowState& f, int c, int dir, float thresh) {
  // The comparisons are strict, so still water admits nothing even at a threshold of 0, and a
  // direction outside 1 to 4 never does.
  switch (dir) {
    case 1: return f.v(c) < -thresh;
    case 2: return f.u(c) < -thresh;
    case 3: return f.v(c) > thresh;
    case 4: return f.u(c) > thresh;
    default: return false;
  }
}

// Calls fn(cell, face slot) for the entries 1..n of a boundary list.
template <class Fn>
void each_entry(const Array1<int>& cells, const Array1<int>& faces, int n, Fn fn) {
  for (int j = 1; j <= n; ++j) fn(cells(j), faces(j));
}

// The last pointer of a list is its entry count; with no strings the pointer array is not read.
int entries(int n, const Array1<int>& ptr) { return n > 0 ? ptr(n) : 0; }

}  // namespace

void SED_INFLOW_LOAD(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const auto& g = m.grid;
  const auto& b = m.bnd;
  const int nsed = s.nsed, nd = g.ncellsD;
  const float ramp = m.run.ramp;
  // BOUND_C compares this size with ncellsD before it trusts the marks, and the fill drops the
  // marks of the previous step.
  if (s.strghost.size() != nd) s.strghost.assign(nd, 0);
  s.strghost.fill(0);

  // 1. Ghost capacities at the inflow faces of the open boundaries.
  auto open_face = [&](int c, int k) {
    if (!admits_inflow(f, c, g.idirface(c, k), 0.0f)) return;
    const int gh = g.cell2cell(c, k);
    for (int ks = 1; ks <= nsed; ++ks)
      s.CtstarP(gh, ks) = s.iinflowbc == 2 ? ramp * s.rhosed * s.sedinrate / (f.uv(c) * f.h(c))
                                           : s.inflowfac * ramp * s.CtstarP(c, ks);
  };
  each_entry(b.iwsebnd_cell, b.iwsebnd_face, entries(b.nwsebnd, b.iwsebnd_ptr), open_face);
  each_entry(b.iqbnd_cell, b.iqbnd_face, entries(b.nqbnd, b.iqbnd_ptr), open_face);
  each_entry(b.icsbnd_cell, b.icsbnd_face, entries(b.ncsbnd, b.icsbnd_ptr), open_face);

  // 2. The sediment flux strings.
  const double t = m.run.timehrs;
  // This comes after the open boundaries on purpose: a ghost that belongs to both ends up with the
  // string's values.
  for (int str = 1; str <= s.nsedfluxstr; ++str) {
    SedStr& r = s.sedstr(str);
    if (r.ntimes < 1 || r.nscells < 1) continue;
    int& p = r.itime;
    // The pointer is kept from the last step, so the search is usually short; the clamp leaves
    // room for record p + 1, or gives 1 for a single record.
    p = std::clamp(p, 1, std::max(1, r.ntimes - 1));
    while (p < r.ntimes - 1 && t + f.small >= r.times(p + 1)) ++p;
    while (p > 1 && t < r.times(p)) --p;
    float l = 0.0f;
    if (r.ntimes > 1) {
      const double span = static_cast<double>(r.times(p + 1)) - r.times(p);
      // With records at 0 h and 2 h and t = 0.5 h, l = 0.25 and the value is 0.75 of the first
      // plus 0.25 of the second. Two records at the same time give the later one.
      l = span > 0.0 ? static_cast<float>((t - r.times(p)) / span) : 1.0f;
      l = std::clamp(l, 0.0f, 1.0f);
    }
    const int p2 = std::min(p + 1, r.ntimes);
    auto value = [&](int k) { return (1.0f - l) * r.vals(p, k) + l * r.vals(p2, k); };
    float total = 0.0f;
    if (r.bctype == 1) {
      total = ramp * s.inflowfac * value(1);
      for (int ks = 1; ks <= nsed; ++ks) {
        float share = 0.0f;
        for (int j = 1; j <= r.nscells; ++j) {
          const int c = r.cells(j);
          share += s.pbk1(c, ks);
          s.pbk(g.cell2cell(c, r.cellface(j)), ks, 1) = s.pbk1(c, ks);
        }
        // The share is a plain mean over the cells: a total of 10 with fractions 0.2 and 0.4 in
        // two cells gives 10 * 0.6 / 2 = 3 for the class.
        s.qsedstr(str, ks) = total * share / static_cast<float>(r.nscells);
      }
    } else {
      for (int ks = 1; ks <= nsed; ++ks) {
        s.qsedstr(str, ks) = s.inflowfac * ramp * value(ks);
        total += s.qsedstr(str, ks);
      }
    }
    m.io.con.say("Specified Total Inflow Sediment Transport Rate: " + fw::G(total) + " kg/sec");
    float len = 0.0f;
    for (int j = 1; j <= r.nscells; ++j) {
      const int c = r.cells(j), k = r.cellface(j);
      // This test must match the one in the loop below, or the faces would not add up to the
      // specified rate.
      if (f.idry(c) != 0 && admits_inflow(f, c, g.idirface(c, k), 0.0f)) len += g.ds(c, k);
    }
    len = std::max(len, 1e-15f);
    float realised = 0.0f;
    for (int j = 1; j <= r.nscells; ++j) {
      const int c = r.cells(j), k = r.cellface(j), gh = g.cell2cell(c, k);
      if (f.idry(c) == 0) continue;
      if (admits_inflow(f, c, g.idirface(c, k), 0.0f)) {
        s.strghost(gh) = 1;
        for (int ks = 1; ks <= nsed; ++ks) {
          // Dividing by the whole inflow length spreads the rate evenly: 6 kg/s over 3 m with uv =
          // 2 and h = 1 gives C = 1, so each metre of face carries 2 kg/s.
          const float C = s.qsedstr(str, ks) / (f.uv(c) * len * f.h(c));
          s.Ctkstar(gh, ks) = C;
          s.CtstarP(gh, ks) = s.pbk(c, ks, 1) > 0.0f ? C / s.pbk(c, ks, 1) : C;
          realised += C * f.h(c) * f.uv(c) * g.ds(c, k);
        }
      } else {
        for (int ks = 1; ks <= nsed; ++ks) {
          s.CtstarP(gh, ks) = s.CtstarP(c, ks);
          s.Ctkstar(gh, ks) = s.Ctkstar(c, ks);
        }
      }
    }
    m.io.say_both("Calculated Total Inflow Sediment Transport Rate: " + fw::G(realised) + " kg/sec");
  }
}

void BOUND_C(Model& m, int ks) {
  auto& s = m.sed;
  auto& f = m.flow;
  const auto& g = m.grid;
  const auto& b = m.bnd;
  const float small = f.small;
  // Without a marker array of the right size, no ghost is looked up as a string ghost.
  const bool strings = s.strghost.size() == g.ncellsD;
  auto& acoef = f.acoef;

  // Walls: zero gradient, no flux.
  each_entry(b.iwallbnd_cell, b.iwallbnd_face, b.nwallbnd, [&](int c, int k) {
    s.Ctk(g.cell2cell(c, k), ks) = s.Ctk(c, ks);
    acoef(c, k) = 0.0f;
  });
  // Open boundaries: the inflow value at inflow faces, zero gradient elsewhere.
  auto open_list = [&](const Array1<int>& cells, const Array1<int>& faces, int n, auto inflow_value) {
    each_entry(cells, faces, n, [&](int c, int k) {
      const int gh = g.cell2cell(c, k);
      if (admits_inflow(f, c, g.idirface(c, k), small)) {
        s.Ctk(gh, ks) = strings && s.strghost(gh) == 1 ? s.Ctkstar(gh, ks) : inflow_value(c, gh);
        // The ghost's known concentration goes to the source and its weight to the diagonal;
        // clearing acoef below keeps the solver from counting the face again.
        f.su(c) += s.Ctk(gh, ks) * acoef(c, k);
        f.sp(c) -= acoef(c, k);
      } else {
        s.Ctk(gh, ks) = s.Ctk(c, ks);
        s.pbk(gh, ks, 1) = s.pbk(c, ks, 1);
      }
      acoef(c, k) = 0.0f;
    });
  };
  open_list(b.iwsebnd_cell, b.iwsebnd_face, entries(b.nwsebnd, b.iwsebnd_ptr),
            [&](int, int gh) { return s.pbk(gh, ks, 1) * s.CtstarP(gh, ks); });
  open_list(b.iqbnd_cell, b.iqbnd_face, entries(b.nqbnd, b.iqbnd_ptr),
            [&](int c, int gh) { return s.pbk(c, ks, 1) * s.CtstarP(gh, ks); });
  open_list(b.icsbnd_cell, b.icsbnd_face, entries(b.ncsbnd, b.icsbnd_ptr),
            [&](int c, int) { return s.pbk(c, ks, 1) * s.CtstarP(c, ks); });

  // Open tidal gates: the gate cell passes the mean of its upstream side.
  for (int gate = 1; gate <= b.ngate; ++gate) {
    if (b.gateopen(gate) != 1) continue;
    for (int e = b.igateptr(gate - 1) + 1; e <= b.igateptr(gate); ++e) {
      const int c = b.gatecell(e), dir = b.igatecelldir(e), opp = b.igatecellopp(e);
      float sa = 0.0f, sb = 0.0f;
      int na = 0, nb = 0;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int d = g.idirface(c, k), n = g.cell2cell(c, k);
        if (d == dir) {
          sa += s.Ctk(n, ks);
          ++na;
        } else if (d == opp) {
          sb += s.Ctk(n, ks);
          ++nb;
        }
      }
      // A and B are the means on the dir side and on the opposite side, 0 where a side has no
      // face.
      const float A = na > 0 ? sa / static_cast<float>(na) : 0.0f;
      const float B = nb > 0 ? sb / static_cast<float>(nb) : 0.0f;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int d = g.idirface(c, k);
        if (d != dir && d != opp) continue;
        const int D = g.cell2cell(c, k), j = g.idjface(c, k);
        if (FaceDirTable::sign(d) * f.cdflux(c, k) > 0.0f) {  // the flux leaves the gate cell
          // A neighbour receives the mean from across the gate: if the opposite side holds 2 and
          // 4, the dir side is fed with 3.
          const float X = d == dir ? B : A;
          f.su(D) += X * acoef(D, j);
          f.sp(D) -= acoef(D, j);
        }
        // Cut for both flow directions, so no neighbour takes the gate cell's own value.
        acoef(D, j) = 0.0f;
      }
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int D = g.cell2cell(c, k);
        acoef(c, k) = static_cast<float>(f.idry(D) * f.icellmask(D));
      }
      // The unit coefficients and zero source leave the mean of the wet neighbours; the tiny term
      // keeps the diagonal from vanishing when all are dry.
      f.sp(c) = -f.tiny;
      f.su(c) = 0.0f;
    }
  }
}

}  // namespace hov
