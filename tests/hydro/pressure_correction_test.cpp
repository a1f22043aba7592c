// The pressure correction, flux and velocity correction and momentum boundaries
// through the real flow step on closed basins.
#include "hydro/pressure_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "flow_basin.h"
#include "hydro/face_fluxes.h"
#include "hydro/face_gradients.h"
#include "hydro/momentum_boundaries.h"
#include "hydro/momentum_coefficients.h"
#include "hydro/step_recovery.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

// Largest continuity imbalance |Σk sign·cdflux + area·(p − p1)/(grav·dt)| over the wet
// active cells, and the largest storage term |area·(p − p1)/(grav·dt)| it compares with.
void continuity(const Model& m, double& imbalance, double& storage) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  imbalance = storage = 0.0;
  for (int c = 1; c <= g.ncells; ++c) {
    if (f.idry(c) != 1) continue;
    double out = 0.0;
    for (int k = 1; k <= g.ncface(c); ++k) out += FaceDirTable::sign(g.idirface(c, k)) * f.cdflux(c, k);
    const double st = g.area(c) * (static_cast<double>(f.p(c)) - f.p1(c)) / (f.grav * m.run.dtime);
    imbalance = std::max(imbalance, std::abs(out + st));
    storage = std::max(storage, std::abs(st));
  }
}

// Every face between two active cells holds one bit pattern in both slots: the
// outward fluxes seen from its two cells are exact negatives.
bool fluxes_antisymmetric(const Model& m) {
  const GridState& g = m.grid;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(c, k);
      if (nb > g.ncells) continue;
      const int kk = g.idjface(c, k);
      const float a = FaceDirTable::sign(g.idirface(c, k)) * m.flow.cdflux(c, k);
      const float b = FaceDirTable::sign(g.idirface(nb, kk)) * m.flow.cdflux(nb, kk);
      if (a != -b) return false;
    }
  return true;
}

// A basin grid of the table tests and its length along x, m.
struct BasinGrid {
  const char* name;
  std::vector<test::Rect> cells;
  double length;
};

// A closed basin whose level is tilted 0.1 m over its length along x, bed at −5 m,
// momentum without advection and diffusion (scheme NONE) and without friction: each
// step the pressure correction must close continuity to the solver's tolerance while
// the tilt drives water toward the low end; no water enters or leaves.
TEST(PressureCorrection, ClosedBasinWithATiltedLevelConservesWater) {
  const BasinGrid cases[] = {{"6 x 3 cells of 10 m", test::cartesian_cells(6, 3, 10.0), 60.0},
                             {"refined patch", test::refined_patch(true), 120.0}};
  for (const BasinGrid& cs : cases) {
    HydroModel t;
    Model& m = t.m;
    test::Basin b;
    b.cells = cs.cells;
    b.bed = [](double, double) { return -5.0; };
    const double L = cs.length;
    b.level = [L](double x, double) { return 0.1 * (x / L - 0.5); };
    test::build_basin(m, b);
    const double v0 = test::water_volume(m);
    const int high = test::cell_at(m, m.grid.x(1), m.grid.y(1));  // a west cell, below the mean
    const float p_start = m.flow.p(high);

    for (int step = 1; step <= 4; ++step) {
      test::flow_step(m);
      SCOPED_TRACE(std::string(cs.name) + ", step " + std::to_string(step));
      double imb, st;
      continuity(m, imb, st);
      EXPECT_GT(st, 0.0);
      EXPECT_LT(imb, 1e-5 * st);
      EXPECT_TRUE(fluxes_antisymmetric(m));
      EXPECT_NEAR(test::water_volume(m), v0, 1e-6 * v0);
      UPDATE(m);
    }
    // The low west end has risen.
    EXPECT_GT(m.flow.p(high), p_start) << cs.name;
    for (int c = 1; c <= m.grid.ncells; ++c) EXPECT_TRUE(std::isfinite(m.flow.u(c)));
  }
}

// A lake at rest with wet and dry beaches: the bed rises from −5 m in the middle to
// +1 m at the west and east ends, the level is 0 everywhere. Through 200 steps of the
// real flow step (HYBRID advection, Manning friction) nothing may move: |u|, |v| below
// 1e-5 m/s, the level of every wet cell stays 0, no cell changes state. The grids
// number dry cells both below (west) and above (east) their wet neighbours.
TEST(PressureCorrection, LakeAtRestWithDryBeachesStaysAtRest) {
  const BasinGrid cases[] = {{"12 x 3 cells of 50 m", test::cartesian_cells(12, 3, 50.0), 600.0},
                             {"refined patch, coarse cells first", test::refined_patch(true), 120.0},
                             {"refined patch, fine cells first", test::refined_patch(false), 120.0}};
  for (const BasinGrid& cs : cases) {
    SCOPED_TRACE(cs.name);
    HydroModel t;
    Model& m = t.m;
    test::Basin b;
    b.cells = cs.cells;
    const double L = cs.length;
    // zb = −5 m at the middle, rising linearly to +1 m at the westmost cell centres.
    double west = L;
    for (const test::Rect& r : cs.cells) west = std::min(west, 0.5 * (r.x0 + r.x1));
    const double reach = 0.5 * L - west;
    b.bed = [L, reach](double x, double) { return -5.0 + 6.0 * std::abs(x - 0.5 * L) / reach; };
    b.level = [](double, double) { return 0.0; };
    b.dtime = 30.0f;
    b.manning = 0.025f;
    b.ndsch = 1;
    test::build_basin(m, b);
    const GridState& g = m.grid;
    const FlowState& f = m.flow;
    const Array1<int> idry0 = f.idry;
    int dry_below = 0, dry_above = 0;  // dry cells numbered below / above a wet neighbour
    for (int c = 1; c <= g.ncells; ++c) {
      if (f.idry(c) == 1) continue;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int nb = g.cell2cell(c, k);
        if (nb > g.ncells || f.idry(nb) != 1) continue;
        (c < nb ? dry_below : dry_above)++;
      }
    }
    ASSERT_GT(dry_below, 0);
    ASSERT_GT(dry_above, 0);

    for (int step = 1; step <= 200; ++step) {
      test::run_flow_steps(m, 1);
      float umax = 0.0f, etamax = 0.0f;
      int changed = 0;
      for (int c = 1; c <= g.ncells; ++c) {
        changed += f.idry(c) != idry0(c);
        umax = std::max({umax, std::abs(f.u(c)), std::abs(f.v(c))});
        if (f.idry(c) == 1) etamax = std::max(etamax, std::abs(f.p(c) / f.grav));
      }
      ASSERT_EQ(changed, 0) << "step " << step;
      ASSERT_LT(umax, 1e-5f) << "step " << step;
      ASSERT_LT(etamax, 1e-6f) << "step " << step;
    }
  }
}

// The pressure-correction coefficients and provisional fluxes as the face rule states
// them, one owned face at a time with branches (the form COEFCON had before its
// regular faces were formed in vector loops), then BND_FACE_FLUX.
void reference_coefcon(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  for (int c = 1; c <= g.ncells; ++c) {
    f.dcu(c) = f.rapu(c) * g.area(c);
    f.dcv(c) = f.rapv(c) * g.area(c);
    f.uhat(c) = f.u(c) + f.dcu(c) * f.h(c) * f.dpx(c);
    f.vhat(c) = f.v(c) + f.dcv(c) * f.h(c) * f.dpy(c);
  }
  std::vector<char> joint(static_cast<std::size_t>(g.ncells) + 1, 0);
  for (int i = 1; i <= g.njointcell; ++i) joint[static_cast<std::size_t>(g.idjointcell(i))] = 1;
  const float one = 1.0f + f.tiny;
  auto face = [&](bool xf, int c, int k) {
    const Array1<float>& d = xf ? f.dcu : f.dcv;
    const Array1<float>& s = xf ? f.sanbu : f.sanbv;
    const Array1<float>& w = xf ? f.uhat : f.vhat;
    const Array1<float>& r = xf ? f.rapu : f.rapv;
    const int nb = g.cell2cell(c, k);
    const float hkf = f.hk(c, k), L = g.ds(c, k) * hkf, n = g.fofs2(c, k);
    float ac, fl;
    if (f.idry(nb) == 0) {
      ac = r(c) * L * L / (one - s(c));
      fl = 0.0f;
    } else if (nb > g.ncells) {
      ac = d(c) * hkf * L / (one - s(c)) / std::abs(n);
      fl = L * w(c) - d(c) * hkf * L * (f.p(nb) - f.p(c)) / n;
    } else {
      float df, sf, wf, G;
      if (joint[static_cast<std::size_t>(c)] != 0) {
        df = INTERP2FACE_TEL(m, c, k, d);
        sf = INTERP2FACE_TEL(m, c, k, s);
        wf = INTERP2FACE_TEL(m, c, k, w);
        G = FACE_GRADIENT(m, c, k, f.p, f.dpx, f.dpy);
      } else {
        const float wt = g.fintp(c, k);
        df = wt * d(nb) + (1.0f - wt) * d(c);
        sf = wt * s(nb) + (1.0f - wt) * s(c);
        wf = wt * w(nb) + (1.0f - wt) * w(c);
        G = (f.p(nb) - f.p(c)) / n;
      }
      ac = df * hkf * L / (one - sf) / std::abs(n);
      fl = L * wf - df * hkf * L * G;
    }
    f.acoef(c, k) = f.acoef(nb, g.idjface(c, k)) = ac;
    f.cdflux(c, k) = f.cdflux(nb, g.idjface(c, k)) = fl;
  };
  for (int c = 1; c <= g.ncells; ++c) {
    for (int j = 1; j <= g.njfacex(c); ++j) face(true, c, g.ijfacex(c, j));
    for (int j = 1; j <= g.njfacey(c); ++j) face(false, c, g.ijfacey(c, j));
  }
  BND_FACE_FLUX(m);
}

// Index of the first element whose bits differ, 0 when all agree.
template <class A>
std::ptrdiff_t first_difference(const A& a, const A& b) {
  const float* x = a.data();
  const float* y = b.data();
  for (std::ptrdiff_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint32_t>(x[i]) != std::bit_cast<std::uint32_t>(y[i])) return i + 1;
  return 0;
}

// The basin of the bitwise tests (bed at −5 m, level 0) on a Cartesian grid of
// nx × ny cells, or for nx = 0 on the refined patch, with the fields the face rule
// reads drawn from a fixed pseudo-random sequence: a fifth of the cells dry, wet and
// dry ghosts. With `stale`, also p1, pp, ppx, ppy, su, sp, icellmask (a tenth masked)
// and stale values in every slot of acoef and cdflux.
void random_basin(Model& m, int nx, int ny, bool stale) {
  test::Basin b;
  b.bed = [](double, double) { return -5.0; };
  b.level = [](double, double) { return 0.0; };
  if (nx > 0) {
    test::build_cartesian_basin(m, nx, ny, 10.0, b);
  } else {
    b.cells = test::refined_patch(true);
    test::build_basin(m, b);
  }
  FlowState& f = m.flow;
  std::uint32_t seed = 12345u;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int c = 1; c <= m.grid.ncellsD; ++c) {
    for (Array1<float>* a : {&f.rapu, &f.rapv, &f.u, &f.v, &f.dpx, &f.dpy}) (*a)(c) = next(-1.0f, 1.0f);
    if (stale)
      for (Array1<float>* a : {&f.ppx, &f.ppy, &f.su, &f.sp}) (*a)(c) = next(-1.0f, 1.0f);
    f.sanbu(c) = next(0.0f, 0.9f);
    f.sanbv(c) = next(0.0f, 0.9f);
    f.h(c) = next(0.5f, 5.0f);
    f.p(c) = next(-2.0f, 2.0f);
    if (stale) {
      f.p1(c) = next(-2.0f, 2.0f);
      f.pp(c) = next(-1.0f, 1.0f);
    }
    f.idry(c) = next(0.0f, 1.0f) < 0.2f ? 0 : 1;
    if (stale) f.icellmask(c) = next(0.0f, 1.0f) < 0.1f ? 0 : 1;
    for (int k = 1; k <= kMaxFaces; ++k) {
      f.hk(c, k) = next(0.5f, 5.0f);
      if (stale) {
        f.acoef(c, k) = next(-9.0f, 9.0f);
        f.cdflux(c, k) = next(-9.0f, 9.0f);
      }
    }
  }
}

// The grids of the bitwise tests: Cartesian nx × ny cells, or for nx = 0 the refined
// patch.
struct GridCase {
  const char* name;
  int nx, ny;
};
constexpr GridCase kBitwiseGrids[] = {{"600 x 4 cells", 600, 4}, {"3 x 100 cells", 3, 100}, {"refined patch", 0, 0}};

// COEFCON forms the owned faces of runs of consecutive regular cells in vector loops
// (contiguous where a run's faces share their slots, gathered elsewhere) and the
// rest face by face; every value must be the face rule's, bit for bit. Fields from a
// fixed pseudo-random sequence, a fifth of the cells dry and some ghosts wet (so
// every case of the rule occurs); rows of 600 cells give chunks of one contiguous
// run and chunks split at a row's end, rows of 3 cells chunks of many short runs
// (gathered), the refined patch joint cells and regular cells that are not
// consecutive (face by face); 1 and 3 threads.
TEST(PressureCorrection, OwnedFacesEqualTheFaceRuleBitForBit) {
  for (const GridCase cs : kBitwiseGrids) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::string(cs.name) + ", " + std::to_string(threads) + " threads");
      HydroModel ta, tb;
      for (Model* m : {&ta.m, &tb.m}) random_basin(*m, cs.nx, cs.ny, false);
      threads::set_count(threads);
      COEFCON(ta.m);
      reference_coefcon(tb.m);
      const FlowState &fa = ta.m.flow, &fb = tb.m.flow;
      EXPECT_EQ(first_difference(fa.acoef, fb.acoef), 0);
      EXPECT_EQ(first_difference(fa.cdflux, fb.cdflux), 0);
      for (auto field : {&FlowState::dcu, &FlowState::dcv, &FlowState::uhat, &FlowState::vhat})
        EXPECT_EQ(first_difference(fa.*field, fb.*field), 0);
    }
  }
}

// Opens the basin's boundaries: its east faces a flux boundary, its west faces two
// water-level segments (a level string on the southern half, a multi-velocity
// segment on the northern), the northern faces of its western half a cross-shore
// string from the level string's first cell, the other ghost faces walls; an open
// tidal gate at an inner cell and one at an eastern boundary cell, and a closed one.
void open_boundaries(Model& m) {
  const GridState& g = m.grid;
  BoundaryState& b = m.bnd;
  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
  for (int c = 1; c <= g.ncells; ++c) {
    xmin = std::min(xmin, g.x(c)), xmax = std::max(xmax, g.x(c));
    ymin = std::min(ymin, g.y(c)), ymax = std::max(ymax, g.y(c));
  }
  const float xmid = 0.5f * (xmin + xmax), ymid = 0.5f * (ymin + ymax);
  struct Face {
    int c, k;
    float along;
  };
  std::vector<Face> east, west_s, west_n, north, walls;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) {
      if (g.cell2cell(c, k) <= g.ncells) continue;
      const int d = g.idirface(c, k);
      if (d == 2)
        east.push_back({c, k, g.y(c)});
      else if (d == 4)
        (g.y(c) < ymid ? west_s : west_n).push_back({c, k, g.y(c)});
      else if (d == 1 && g.x(c) < xmid)
        north.push_back({c, k, g.x(c)});
      else
        walls.push_back({c, k, 0.0f});
    }
  for (auto* list : {&east, &west_s, &west_n, &north})
    std::stable_sort(list->begin(), list->end(), [](const Face& a, const Face& z) { return a.along < z.along; });
  auto fill = [&](const std::vector<Face>& faces, Array1<int>& cell, Array1<int>& face, Array1<int>& dir) {
    for (const Face& fc : faces) {
      cell.push_back(fc.c);
      face.push_back(fc.k);
      dir.push_back(g.idirface(fc.c, fc.k));
    }
  };
  b.nwallbnd = static_cast<int>(walls.size());
  b.iwallbnd_cell.assign(0, 0), b.iwallbnd_face.assign(0, 0), b.iwallbnd_dir.assign(0, 0);
  fill(walls, b.iwallbnd_cell, b.iwallbnd_face, b.iwallbnd_dir);

  b.nqbnd = 1;
  b.iqbnd_ptr.assign(2, 0, 0);
  b.iqbnd_ptr(1) = static_cast<int>(east.size());
  fill(east, b.iqbnd_cell, b.iqbnd_face, b.iqbnd_dir);

  b.nwsebnd = 2;
  b.iwsebnd_ptr.assign(3, 0, 0);
  b.iwsebnd_ptr(1) = static_cast<int>(west_s.size());
  b.iwsebnd_ptr(2) = static_cast<int>(west_s.size() + west_n.size());
  fill(west_s, b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir);
  fill(west_n, b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir);
  b.ibndkind.assign(2, 1);
  b.ibndkind(2) = 3;
  b.wsebnd.assign(2, 0.05f);
  b.wsebnd(2) = -0.07f;
  b.etabnd.assign(b.iwsebnd_ptr(2), 0.0f);

  b.ncsbnd = 1;
  b.icsbnd_ptr.assign(2, 0, 0);
  b.icsbnd_ptr(1) = static_cast<int>(north.size());
  fill(north, b.icsbnd_cell, b.icsbnd_face, b.icsbnd_dir);
  b.icsbnd_seg.assign(1, 1);
  b.icsbnd_wse.assign(1, 1);
  b.etacsbnd.assign(b.icsbnd_ptr(1), 0.0f);

  // Gates: 1 at an inner cell (open), 2 at the first east boundary cell (open), 3 closed.
  int inner = 0;  // the first cell with four active neighbours, east of the middle if there is one
  for (int c = 1; c <= g.ncells; ++c) {
    bool all = g.ncface(c) == 4;
    for (int k = 1; k <= g.ncface(c); ++k) all = all && g.cell2cell(c, k) <= g.ncells;
    if (all && (inner == 0 || (g.x(inner) <= xmid && g.x(c) > xmid))) inner = c;
  }
  b.ngate = 3;
  b.igateptr.assign(4, 0, 0);
  for (int i = 1; i <= 3; ++i) b.igateptr(i) = i;
  b.gatecell.assign(3, inner);
  b.gatecell(2) = east.front().c;
  b.igatecelldir.assign(3, 2);
  b.igatecellopp.assign(3, 4);
  b.gatecoef1.assign(3, 0.6f);
  b.gatecoef2.assign(3, 0.9f);
  b.gatesill.assign(3, -3.0f);
  b.gateopen.assign(3, 1);
  b.gateopen(3) = 0;
}

// assemble_pressure_correction against COEFCON, SOURCE_PP and BOUND_PP called one
// after another: the whole state they write must agree bit for bit. The fields of the
// face-rule test, stale face values from a fixed pseudo-random sequence (a slot the
// joined passes missed would keep its stale value), a fifth of the cells dry, every
// kind of boundary entry and open gates; the Cartesian grid and the refined patch (in
// the iterations where its joint cells' steps run too), 1 and 3 threads.
TEST(PressureCorrection, JoinedAssemblyEqualsTheRoutinesBitForBit) {
  struct Case {
    const char* name;
    int nx, ny;  // Cartesian grid, or 0: the refined patch
    RunMode mode;
    int iter;
  };
  for (const Case cs :
       {Case{"600 x 4 cells", 600, 4, RunMode::flow_alone, 2},
        Case{"600 x 4 cells, late iteration", 600, 4, RunMode::flow_alone, 20},
        Case{"3 x 100 cells", 3, 100, RunMode::flow_alone, 2}, Case{"refined patch", 0, 0, RunMode::flow_alone, 2},
        Case{"refined patch, late iteration", 0, 0, RunMode::flow_alone, 20},
        Case{"refined patch with waves", 0, 0, RunMode::flow_with_waves, 2}}) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::string(cs.name) + ", " + std::to_string(threads) + " threads");
      HydroModel ta, tb;
      for (Model* m : {&ta.m, &tb.m}) {
        random_basin(*m, cs.nx, cs.ny, true);
        open_boundaries(*m);
        m->run.irunmode = cs.mode;
        m->solver.iter = cs.iter;
      }
      threads::set_count(threads);
      assemble_pressure_correction(ta.m);
      COEFCON(tb.m);
      SOURCE_PP(tb.m);
      BOUND_PP(tb.m);
      const FlowState &fa = ta.m.flow, &fb = tb.m.flow;
      EXPECT_EQ(first_difference(fa.acoef, fb.acoef), 0);
      EXPECT_EQ(first_difference(fa.cdflux, fb.cdflux), 0);
      for (auto field : {&FlowState::dcu, &FlowState::dcv, &FlowState::uhat, &FlowState::vhat, &FlowState::su,
                         &FlowState::sp, &FlowState::pp})
        EXPECT_EQ(first_difference(fa.*field, fb.*field), 0);
      EXPECT_EQ(first_difference(ta.m.bnd.etabnd, tb.m.bnd.etabnd), 0);
      EXPECT_EQ(first_difference(ta.m.bnd.etacsbnd, tb.m.bnd.etacsbnd), 0);
      EXPECT_EQ(ta.m.hydro.ppwarned.size(), tb.m.hydro.ppwarned.size());
      for (int c = 1; c <= ta.m.hydro.ppwarned.size(); ++c)
        ASSERT_EQ(ta.m.hydro.ppwarned(c), tb.m.hydro.ppwarned(c)) << c;
    }
  }
}

// Ghost value = cell value at every wall face, flux-boundary and cross-shore entry.
void reference_mirror(Model& m, Array1<float>& phi) {
  const GridState& g = m.grid;
  const BoundaryState& b = m.bnd;
  for (int e = 1; e <= b.nwallbnd; ++e)
    phi(g.cell2cell(b.iwallbnd_cell(e), b.iwallbnd_face(e))) = phi(b.iwallbnd_cell(e));
  for (int e = 1; e <= list_entries(b.iqbnd_ptr, b.nqbnd); ++e)
    phi(g.cell2cell(b.iqbnd_cell(e), b.iqbnd_face(e))) = phi(b.iqbnd_cell(e));
  for (int e = 1; e <= list_entries(b.icsbnd_ptr, b.ncsbnd); ++e)
    phi(g.cell2cell(b.icsbnd_cell(e), b.icsbnd_face(e))) = phi(b.icsbnd_cell(e));
}

// The flux and velocity correction as its steps state it, the flux correction one
// owned face at a time (the form PVFC had before its faces were formed in runs).
void reference_pvfc(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  reference_mirror(m, f.pp);
  INTERP2FACEGRAD(m, f.pp, f.ppx, f.ppy, f.ppk);
  for (int c = 1; c <= g.ncells; ++c) {
    for (int j = 1; j <= g.njface(c); ++j) {
      const int k = g.ijface(c, j), nb = g.cell2cell(c, k);
      const float fl = f.cdflux(c, k) - FaceDirTable::sign(g.idirface(c, k)) * f.acoef(c, k) * (f.pp(nb) - f.pp(c));
      f.cdflux(c, k) = f.cdflux(nb, g.idjface(c, k)) = fl;
    }
    const float wh = static_cast<float>(f.idry(c)) * f.h(c);
    f.u(c) -= wh * f.dcu(c) / (1.0f + f.tiny - f.sanbu(c)) * f.ppx(c);
    f.v(c) -= wh * f.dcv(c) / (1.0f + f.tiny - f.sanbv(c)) * f.ppy(c);
  }
  for (int i = 1; i <= g.njointcell; ++i) {
    const int c = g.idjointcell(i);
    for (int j = 1; j <= g.njface(c); ++j) {
      const int k = g.ijface(c, j);
      float t;
      if (!tangential_pp_derivative(m, c, k, t)) continue;
      const float fl = f.cdflux(c, k) + FaceDirTable::sign(g.idirface(c, k)) * f.acoef(c, k) * g.fofs1(c, k) * t;
      f.cdflux(c, k) = f.cdflux(g.cell2cell(c, k), g.idjface(c, k)) = fl;
    }
  }
  for (int c = 1; c <= g.ncellsD; ++c) {
    f.p(c) += f.pp(c);
    f.pp(c) *= 1.0f - f.relax(8);
    f.h(c) = std::max(f.hmin, f.p(c) * (1.0f / f.grav) - f.zb(c));
  }
  reference_mirror(m, f.p);
  reference_mirror(m, f.h);
  INTERP2FACEGRAD(m, f.p, f.dpx, f.dpy, f.pk);
  INTERP2FACEGRAD(m, f.h, f.dhx, f.dhy, f.hk);
  INTERP2FACEGRAD(m, f.u, f.dux, f.duy, f.uk);
  INTERP2FACEGRAD(m, f.v, f.dvx, f.dvy, f.vk);
  BND_FACE_FLUX(m);
}

// PVFC against its steps taken one after another: the whole state it writes must
// agree bit for bit. The random basin of the tests above (a fifth of the cells dry,
// stale face values), every kind of boundary entry, a wet flux-boundary cell inside
// (an open gate's iqghost); the Cartesian grids (runs across and inside the chunks,
// cells owning two faces of an axis) and the refined patch (joint cells), 1 and 3
// threads.
TEST(PressureCorrection, FluxAndVelocityCorrectionEqualsItsStepsBitForBit) {
  for (const GridCase cs : kBitwiseGrids) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::string(cs.name) + ", " + std::to_string(threads) + " threads");
      HydroModel ta, tb;
      for (Model* m : {&ta.m, &tb.m}) {
        random_basin(*m, cs.nx, cs.ny, true);
        open_boundaries(*m);
        FlowState& f = m->flow;
        for (int c = 1; c <= m->grid.ncellsD; ++c) {
          f.dcu(c) = f.rapu(c) * 3.0f;
          f.dcv(c) = f.rapv(c) * 5.0f;
          f.zb(c) = -f.h(c) + 0.25f * f.p(c);
          for (Array1<float>* a : {&f.dhx, &f.dhy, &f.dux, &f.duy, &f.dvx, &f.dvy})
            (*a)(c) = 0.01f * static_cast<float>(c % 7) - 0.03f;
        }
        for (int q = 1; q <= list_entries(m->bnd.iqbnd_ptr, m->bnd.nqbnd); ++q)
          f.iqghost(m->grid.cell2cell(m->bnd.iqbnd_cell(q), m->bnd.iqbnd_face(q))) = 1;
        f.iqghost(m->bnd.gatecell(1)) = 1;
      }
      threads::set_count(threads);
      PVFC(ta.m);
      reference_pvfc(tb.m);
      const FlowState &fa = ta.m.flow, &fb = tb.m.flow;
      for (auto face :
           {&FlowState::cdflux, &FlowState::ppk, &FlowState::pk, &FlowState::hk, &FlowState::uk, &FlowState::vk})
        EXPECT_EQ(first_difference(fa.*face, fb.*face), 0);
      for (auto field : {&FlowState::u, &FlowState::v, &FlowState::p, &FlowState::pp, &FlowState::h, &FlowState::ppx,
                         &FlowState::ppy, &FlowState::dpx, &FlowState::dpy, &FlowState::dhx, &FlowState::dhy,
                         &FlowState::dux, &FlowState::duy, &FlowState::dvx, &FlowState::dvy})
        EXPECT_EQ(first_difference(fa.*field, fb.*field), 0);
    }
  }
}

// The fields the U and V assembly and their boundaries read beyond random_basin's,
// from a fixed pseudo-random sequence of their own: the face eddy viscosity, old-time
// velocities and depth, friction, forcing, Stokes velocities, derivatives of u and v,
// the cell viscosity and roughness, stem density and the wave fields of the
// longshore balance.
void momentum_fields(Model& m) {
  FlowState& f = m.flow;
  WaveForcing& wf = m.flow.waves;
  const int nd = m.grid.ncellsD;
  for (Array1<float>* a : {&wf.waveob, &wf.wavet, &wf.waveangle, &m.hydro.stemdens})
    if (a->size() != nd) a->assign(nd, 0.0f);
  std::uint32_t seed = 777u;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int c = 1; c <= nd; ++c) {
    for (Array1<float>* a : {&f.u1, &f.v1, &f.forcex, &f.forcey, &f.us, &f.vs, &f.dux, &f.duy, &f.dvx, &f.dvy})
      (*a)(c) = next(-1.0f, 1.0f);
    f.h1(c) = next(0.5f, 5.0f);
    f.cfrict(c) = next(0.001f, 0.01f);
    f.uelwc(c) = next(0.0f, 1.0f);
    f.vis(c) = next(0.001f, 1.0f);
    f.z0(c) = next(1e-4f, 1e-2f);
    wf.waveob(c) = next(0.0f, 1.0f);
    wf.wavet(c) = next(2.0f, 12.0f);
    wf.waveangle(c) = next(-180.0f, 180.0f);
    m.hydro.stemdens(c) = next(0.0f, 100.0f);
    for (int k = 1; k <= kMaxFaces; ++k) f.visk(c, k) = next(0.001f, 2.0f);
  }
}

// assemble_momentum_bounded's joined form (joined_momentum_assembly) against the
// scheme's routine and BOUND_U, then BOUND_V, called in turn: the whole state they
// write must agree bit for bit. The basin of the pressure-correction test (a fifth of
// the cells dry on both sides of wet ones, stale values in every row, every kind of
// boundary entry, open and closed gates) with the momentum fields; each case states
// whether the joined form holds (where it does not, the routines run in turn on both).
// Rows on a boundary list are cut only after the boundary steps; a row wrongly cut in
// the joined pass changes sp by rounding or su and acoef by the prescribed values.
TEST(MomentumBoundaries, JoinedAssemblyEqualsTheRoutinesBitForBit) {
  struct Case {
    const char* name;
    int nx, ny;  // Cartesian grid, or 0: the refined patch
    int ndsch;   // 1 HYBRID, 2 EXPONENTIAL, 4 LINEAR
    int iter;
    RunMode mode;
    bool wallfric, veg;
    bool joined;  // the joined form holds
  };
  const RunMode flow = RunMode::flow_alone, waves = RunMode::flow_with_waves;
  for (const Case cs : {Case{"600 x 4 cells, HYBRID", 600, 4, 1, 2, flow, false, false, true},
                        Case{"3 x 100 cells, EXPONENTIAL", 3, 100, 2, 2, flow, false, false, true},
                        Case{"refined patch, HYBRID", 0, 0, 1, 2, flow, false, false, true},
                        Case{"refined patch, LINEAR", 0, 0, 4, 2, flow, false, false, true},
                        Case{"refined patch with waves, HYBRID", 0, 0, 1, 2, waves, false, false, true},
                        Case{"refined patch, HYBRID, late iteration", 0, 0, 1, 20, flow, false, false, false},
                        Case{"600 x 4 cells, LINEAR, late iteration", 600, 4, 4, 20, flow, false, false, false},
                        Case{"600 x 4 cells, HYBRID, wall friction", 600, 4, 1, 2, flow, true, false, false},
                        Case{"600 x 4 cells, HYBRID, vegetation", 600, 4, 1, 2, flow, false, true, false}}) {
    for (const int threads : {1, 3}) {
      SCOPED_TRACE(std::string(cs.name) + ", " + std::to_string(threads) + " threads");
      HydroModel ta, tb;
      for (Model* m : {&ta.m, &tb.m}) {
        random_basin(*m, cs.nx, cs.ny, true);
        momentum_fields(*m);
        open_boundaries(*m);
        BoundaryState& b = m->bnd;
        b.ubnd.assign(b.nwsebnd, 0.3f);
        b.vbnd.assign(b.nwsebnd, -0.2f);
        b.ucsbnd.assign(b.icsbnd_ptr(b.ncsbnd), 0.1f);
        b.vcsbnd.assign(b.icsbnd_ptr(b.ncsbnd), -0.1f);
        m->run.irunmode = cs.mode;
        m->solver.iter = cs.iter;
        m->flow.ndsch = cs.ndsch;
        m->flow.lwallfric = cs.wallfric;
        m->hydro.lveg = cs.veg;
      }
      threads::set_count(threads);
      for (const int eq : {2, 3}) {
        const bool u = eq == 2;
        EXPECT_EQ(joined_momentum_assembly(ta.m, eq), cs.joined);
        for (Model* m : cs.joined ? std::vector<Model*>{&tb.m} : std::vector<Model*>{&ta.m, &tb.m}) {
          switch (cs.ndsch) {
            case 1: u ? COEFFHYBRID_SOURCE_U(*m) : COEFFHYBRID_SOURCE_V(*m); break;
            case 2: u ? COEFFEXPON_SOURCE_U(*m) : COEFFEXPON_SOURCE_V(*m); break;
            default: u ? COEFFLINEAR_SOURCE_U(*m) : COEFFLINEAR_SOURCE_V(*m); break;
          }
          u ? BOUND_U(*m) : BOUND_V(*m);
        }
        SCOPED_TRACE(u ? "U" : "V");
        const FlowState &fa = ta.m.flow, &fb = tb.m.flow;
        EXPECT_EQ(first_difference(fa.acoef, fb.acoef), 0);
        EXPECT_EQ(first_difference(fa.cwall, fb.cwall), 0);
        for (auto field : {&FlowState::su, &FlowState::sp, &FlowState::u, &FlowState::v})
          EXPECT_EQ(first_difference(fa.*field, fb.*field), 0);
        EXPECT_EQ(first_difference(ta.m.bnd.ucsbnd, tb.m.bnd.ucsbnd), 0);
        EXPECT_EQ(first_difference(ta.m.bnd.vcsbnd, tb.m.bnd.vcsbnd), 0);
        for (int c = 1; c <= ta.m.hydro.uvlisted.size(); ++c) ASSERT_EQ(ta.m.hydro.uvlisted(c), 0) << c;
      }
    }
  }
}

}  // namespace
}  // namespace hov
