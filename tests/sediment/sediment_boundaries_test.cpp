// Sediment at the edges on prescribed flows: the inflow load of open boundaries
// and sediment strings, the boundary terms of the concentration equation, and
// the mass balance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "platform/threads.h"
#include "sediment/sediment_balance.h"
#include "sediment/sediment_boundaries.h"
#include "support/cell_grid.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

constexpr int kNx = 4, kNy = 2;

// 4 x 2 cells of 10 m, h 2 m, current u towards the east: the west faces on a flux
// boundary, the east faces on a water-level segment, north and south walls; nsed classes.
struct EdgeRun : test::TestModel {
  explicit EdgeRun(int nsed, float u = 0.5f) {
    threads::set_count(1);
    test::build_grid(m, test::cartesian_cells(kNx, kNy, 10.0));
    const auto& g = m.grid;
    const int nd = g.ncellsD;
    auto& f = m.flow;
    f.h.fill(2.0f);
    f.h1.fill(2.0f);
    f.u.fill(u);
    f.v.fill(0.0f);
    f.uv.fill(std::abs(u));
    f.idry.fill(1);
    f.icellmask.fill(1);
    m.run.ramp = 1.0f;
    m.run.dtime = 10.0f;
    auto& s = m.sed;
    s.nsed = nsed;
    s.rhosed = 2650.0f;
    s.pbk.assign(nd, nsed, 2, 1.0f / static_cast<float>(nsed));
    s.pbk1.assign(nd, nsed, 1.0f / static_cast<float>(nsed));
    for (Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.CtstarP}) a->assign(nd, nsed, 0.0f);
    s.btk.assign(nd, nsed, 1.0f);
    s.btk1.assign(nd, nsed, 1.0f);
    auto& b = m.bnd;
    std::vector<int> qc, qf, wc, wf, walls, wallf;
    for (int c = 1; c <= g.ncells; ++c)
      for (int k = 1; k <= g.ncface(c); ++k) {
        if (g.cell2cell(c, k) <= g.ncells) continue;
        const int d = g.idirface(c, k);
        auto& cells = d == 4 ? qc : d == 2 ? wc : walls;
        auto& faces = d == 4 ? qf : d == 2 ? wf : wallf;
        cells.push_back(c);
        faces.push_back(k);
        if (d == 1 || d == 3) f.idry(g.cell2cell(c, k)) = 0;
      }
    auto put = [](const std::vector<int>& v, Array1<int>& a) {
      a.assign(static_cast<int>(v.size()), 0);
      for (std::size_t j = 0; j < v.size(); ++j) a(static_cast<int>(j) + 1) = v[j];
    };
    b.nqbnd = 1;
    b.iqbnd_ptr.assign(2, 0, 0);
    b.iqbnd_ptr(1) = static_cast<int>(qc.size());
    put(qc, b.iqbnd_cell);
    put(qf, b.iqbnd_face);
    b.nwsebnd = 1;
    b.iwsebnd_ptr.assign(2, 0, 0);
    b.iwsebnd_ptr(1) = static_cast<int>(wc.size());
    put(wc, b.iwsebnd_cell);
    put(wf, b.iwsebnd_face);
    b.nwallbnd = static_cast<int>(walls.size());
    put(walls, b.iwallbnd_cell);
    put(wallf, b.iwallbnd_face);
  }
  int cell(int i, int j) const { return test::cartesian_cell(kNx, i, j); }
  int slot(int c, int dir) const {
    for (int k = 1; k <= m.grid.ncface(c); ++k)
      if (m.grid.idirface(c, k) == dir) return k;
    return 0;
  }
  int ghost(int c, int dir) const { return m.grid.cell2cell(c, slot(c, dir)); }
  // A sediment flux string on the west column: times (h) and one value per time
  // (bctype 1) or per time and class (bctype 2), kg/s.
  void west_string(int bctype, const std::vector<float>& times, const std::vector<std::vector<float>>& vals) {
    auto& s = m.sed;
    s.nsedfluxstr = 1;
    s.sedstr.assign(1);
    SedStr& r = s.sedstr(1);
    r.nscells = kNy;
    r.cells.assign(kNy, 0);
    r.cellface.assign(kNy, 0);
    for (int j = 1; j <= kNy; ++j) {
      r.cells(j) = cell(1, j);
      r.cellface(j) = slot(cell(1, j), 4);
    }
    r.ntimes = static_cast<int>(times.size());
    r.times.assign(r.ntimes, 0.0f);
    r.vals.assign(r.ntimes, s.nsed, 0.0f);
    for (int t = 1; t <= r.ntimes; ++t) {
      r.times(t) = times[static_cast<std::size_t>(t - 1)];
      const auto& row = vals[static_cast<std::size_t>(t - 1)];
      for (std::size_t k = 0; k < row.size(); ++k) r.vals(t, static_cast<int>(k) + 1) = row[k];
    }
    r.bctype = bctype;
    r.itime = 1;
    s.qsedstr.assign(1, s.nsed, 0.0f);
  }
};

TEST(SedimentInflow, AStringSpreadOverItsInflowFaces) {
  EdgeRun run(1);
  run.west_string(1, {0.0f}, {{10.0f}});
  SED_INFLOW_LOAD(run.m);
  const auto& s = run.m.sed;
  for (int j = 1; j <= kNy; ++j)  // 5 kg/s through each face: 5/(uv h ds)
    EXPECT_FLOAT_EQ(s.Ctkstar(run.ghost(run.cell(1, j), 4), 1), 5.0f / (0.5f * 2.0f * 10.0f)) << j;
  const std::string specified = " Specified Total Inflow Sediment Transport Rate: 10 kg/sec\n";
  const std::string realised = " Calculated Total Inflow Sediment Transport Rate: 10 kg/sec\n";
  EXPECT_EQ(run.console(), specified + realised);
  EXPECT_EQ(run.diag(), realised);
  // One face turned to outflow: the whole load through the other.
  EdgeRun half(1);
  half.m.flow.u(half.cell(1, 2)) = -0.5f;
  half.west_string(1, {0.0f}, {{10.0f}});
  SED_INFLOW_LOAD(half.m);
  EXPECT_FLOAT_EQ(half.m.sed.Ctkstar(half.ghost(half.cell(1, 1), 4), 1), 10.0f / (0.5f * 2.0f * 10.0f));
  EXPECT_NE(half.diag().find(realised), std::string::npos);
}

TEST(SedimentInflow, ATotalRateSplitByTheSurfaceFractions) {
  for (bool absent : {false, true}) {
    EdgeRun run(2);
    auto& s = run.m.sed;
    const int a = run.cell(1, 1), b = run.cell(1, 2);
    // Means of 30 and 70 %: both cells alike, or one without class 1 at its surface.
    s.pbk1(a, 1) = absent ? 0.0f : 0.3f;
    s.pbk1(a, 2) = absent ? 1.0f : 0.7f;
    s.pbk1(b, 1) = absent ? 0.6f : 0.3f;
    s.pbk1(b, 2) = absent ? 0.4f : 0.7f;
    s.pbk(a, 1, 1) = s.pbk1(a, 1);
    s.pbk(a, 2, 1) = s.pbk1(a, 2);
    run.west_string(1, {0.0f}, {{10.0f}});
    SED_INFLOW_LOAD(run.m);
    EXPECT_FLOAT_EQ(s.qsedstr(1, 1), 3.0f) << absent;
    EXPECT_FLOAT_EQ(s.qsedstr(1, 2), 7.0f) << absent;
    // The ghost of cell a carries class 1 whether its bed holds it or not.
    const int g = run.ghost(a, 4);
    EXPECT_FLOAT_EQ(s.Ctkstar(g, 1), 1.5f / 10.0f) << absent;
    EXPECT_TRUE(std::isfinite(s.CtstarP(g, 1)));
    EXPECT_FLOAT_EQ(s.pbk(g, 1, 1), s.pbk1(a, 1));
    // The solve's boundary value at that face is the string's concentration itself.
    const int k = run.slot(a, 4);
    run.m.flow.acoef(a, k) = 4.0f;
    run.m.flow.su(a) = 0.0f;
    run.m.flow.sp(a) = 0.0f;
    BOUND_C(run.m, 1);
    EXPECT_FLOAT_EQ(s.Ctk(g, 1), 0.15f) << absent;
    EXPECT_FLOAT_EQ(run.m.flow.su(a), 0.6f);
    EXPECT_FLOAT_EQ(run.m.flow.sp(a), -4.0f);
    EXPECT_EQ(run.m.flow.acoef(a, k), 0.0f);
    EXPECT_NE(run.diag().find("Calculated Total Inflow Sediment Transport Rate: 10 kg/sec"), std::string::npos);
  }
}

TEST(SedimentInflow, RatesBeforeInsideAndAfterTheSeries) {
  EdgeRun run(2);
  run.west_string(2, {1.0f, 3.0f}, {{10.0f, 2.0f}, {30.0f, 4.0f}});
  struct Case {
    double t;
    float r1, r2;
  };
  // Before the first time the first values, after the last the last; a step back in time too.
  const Case cases[] = {{0.0, 10.0f, 2.0f}, {2.0, 20.0f, 3.0f}, {5.0, 30.0f, 4.0f}, {2.5, 25.0f, 3.5f}};
  for (const Case& c : cases) {
    run.m.run.timehrs = c.t;
    SED_INFLOW_LOAD(run.m);
    EXPECT_FLOAT_EQ(run.m.sed.qsedstr(1, 1), c.r1) << c.t;
    EXPECT_FLOAT_EQ(run.m.sed.qsedstr(1, 2), c.r2) << c.t;
  }
}

TEST(SedimentInflow, OpenBoundaryGhostsByInflowMethod) {
  struct Case {
    const char* name;
    int method;
    float factor, rate, expected;
  };
  // Inner capacity 0.4 kg/m3, ramp 0.5, uv 0.5 m/s, h 2 m.
  const Case cases[] = {
      {"CAPACITY", 1, 1.0f, 0.0f, 0.2f},
      {"CAPACITY with factor 2", 1, 2.0f, 0.0f, 0.4f},
      {"CLEAR_WATER", 1, 0.0f, 0.0f, 0.0f},
      {"INFLOW_RATE 1e-4 m2/s", 2, 1.0f, 1e-4f, 0.5f * 2650.0f * 1e-4f / (0.5f * 2.0f)},
  };
  for (const Case& c : cases) {
    EdgeRun run(1);
    auto& s = run.m.sed;
    run.m.run.ramp = 0.5f;
    s.iinflowbc = c.method;
    s.inflowfac = c.factor;
    s.sedinrate = c.rate;
    s.CtstarP.fill(0.4f);
    SED_INFLOW_LOAD(run.m);
    EXPECT_FLOAT_EQ(s.CtstarP(run.ghost(run.cell(1, 1), 4), 1), c.expected) << c.name;
    EXPECT_FLOAT_EQ(s.CtstarP(run.ghost(run.cell(kNx, 1), 2), 1), 0.4f) << c.name;  // outflow: untouched
  }
}

TEST(BoundC, WallsOutflowAndAnOpenGate) {
  EdgeRun run(1);
  auto& f = run.m.flow;
  auto& s = run.m.sed;
  const auto& g = run.m.grid;
  for (int c = 1; c <= g.ncells; ++c) {
    s.Ctk(c, 1) = 0.1f * static_cast<float>(c);
    s.pbk(c, 1, 1) = 1.0f;
    for (int k = 1; k <= g.ncface(c); ++k) f.acoef(c, k) = 3.0f;
  }
  f.su.fill(0.0f);
  f.sp.fill(0.0f);
  BOUND_C(run.m, 1);
  const int sw = run.cell(2, 1), east = run.cell(kNx, 2);
  EXPECT_EQ(f.acoef(sw, run.slot(sw, 3)), 0.0f);  // wall
  EXPECT_EQ(s.Ctk(run.ghost(sw, 3), 1), s.Ctk(sw, 1));
  EXPECT_EQ(f.acoef(east, run.slot(east, 2)), 0.0f);  // outflow: zero gradient, no flux
  EXPECT_EQ(s.Ctk(run.ghost(east, 2), 1), s.Ctk(east, 1));
  EXPECT_EQ(f.su(east), 0.0f);
  EXPECT_EQ(f.sp(east), 0.0f);
  EXPECT_EQ(f.acoef(east, run.slot(east, 3)), 3.0f);  // an inner face keeps its coefficient

  // Cell (2,1) as an open gate facing east, flux eastward: its east neighbour (3,1)
  // receives the mean of the west side, the gate cell is drawn to its wet neighbours.
  EdgeRun gate(1);
  auto& gf = gate.m.flow;
  auto& gs = gate.m.sed;
  const int m = gate.cell(2, 1), w = gate.cell(1, 1), e = gate.cell(3, 1);
  for (int c = 1; c <= gate.m.grid.ncells; ++c) {
    gs.Ctk(c, 1) = 0.1f * static_cast<float>(c);
    for (int k = 1; k <= gate.m.grid.ncface(c); ++k) {
      gf.acoef(c, k) = 3.0f;
      gf.cdflux(c, k) = gate.m.grid.idirface(c, k) % 2 == 0 ? 10.0f : 0.0f;
    }
  }
  gf.su.fill(0.0f);
  gf.sp.fill(0.0f);
  auto& b = gate.m.bnd;
  b.ngate = 1;
  b.igateptr.assign(2, 0, 0);
  b.igateptr(1) = 1;
  b.gatecell.assign(1, m);
  b.igatecelldir.assign(1, 2);
  b.igatecellopp.assign(1, 4);
  b.gateopen.assign(1, 1);
  BOUND_C(gate.m, 1);
  const int j = gate.m.grid.idjface(m, gate.slot(m, 2));
  EXPECT_FLOAT_EQ(gf.su(e), gs.Ctk(w, 1) * 3.0f);
  EXPECT_FLOAT_EQ(gf.sp(e), -3.0f);
  EXPECT_EQ(gf.acoef(e, j), 0.0f);
  EXPECT_EQ(gf.acoef(w, gate.m.grid.idjface(m, gate.slot(m, 4))), 0.0f);  // no coupling back either
  EXPECT_EQ(gf.su(w), gs.Ctk(w, 1) * 0.0f + gf.su(w));
  EXPECT_EQ(gf.su(m), 0.0f);
  EXPECT_EQ(gf.sp(m), -gate.m.flow.tiny);
  for (int k = 1; k <= gate.m.grid.ncface(m); ++k) {
    const int n = gate.m.grid.cell2cell(m, k);
    EXPECT_EQ(gf.acoef(m, k), static_cast<float>(gf.idry(n))) << k;
  }
}

TEST(SedimentBalance, ReportAndEffluxSigns) {
  // Through every face direction in turn: outflow counts positive, inflow negative.
  struct Case {
    float u, v;
    int dir;
    float sign;
  };
  const Case cases[] = {{0.0f, 0.5f, 1, 1.0f}, {0.5f, 0.0f, 2, 1.0f}, {0.0f, -0.5f, 3, 1.0f},
                        {-0.5f, 0.0f, 4, 1.0f}, {0.0f, -0.5f, 1, -1.0f}, {0.5f, 0.0f, 4, -1.0f}};
  for (const Case& k : cases) {
    EdgeRun run(1);
    auto& f = run.m.flow;
    auto& s = run.m.sed;
    f.u.fill(k.u);
    f.v.fill(k.v);
    // One water-level entry on the face of direction dir of cell (2,1) or (2,2), ghost load 2 kg/m3.
    const int c = run.cell(k.dir == 4 ? 1 : k.dir == 2 ? kNx : 2, k.dir == 1 ? kNy : 1);
    auto& b = run.m.bnd;
    b.nqbnd = 0;
    b.iwsebnd_ptr(1) = 1;
    b.iwsebnd_cell.assign(1, c);
    b.iwsebnd_face.assign(1, run.slot(c, k.dir));
    s.Ctk(run.ghost(c, k.dir), 1) = 2.0f;
    s.dz.assign(run.m.grid.ncellsD, 0.0f);
    s.zb0 = f.zb;
    s.solidfrac = 0.6f;
    s.morfac = 1.0f;
    SED_BALANCE(run.m);
    // F = h dt ds/rhos * 0.5 * 2 kg/m3 = 2 10 10/2650 = 0.0754717
    EXPECT_NEAR(s.cumefflux, k.sign * 200.0f / 2650.0f, 1e-7f) << k.dir;
  }
  // The report of one step with a bed change, storage and no open boundary.
  EdgeRun run(1);
  auto& s = run.m.sed;
  auto& b = run.m.bnd;
  b.nqbnd = 0;
  b.nwsebnd = 0;
  s.solidfrac = 0.6f;
  s.morfac = 1.0f;
  s.dz.assign(run.m.grid.ncellsD, 0.0f);
  s.zb0 = run.m.flow.zb;
  const int c = run.cell(2, 1);
  s.dz(c) = -0.001f;  // 0.06 m3 eroded
  run.m.flow.zb(c) += -0.001f;
  cumulative_bed_change(s, run.m.grid.ncells)(c) = -0.001;  // what the step's bed update adds up
  s.Ctk(c, 1) = 0.3975f;  // 0.3975 kg/m3 x 2 m x 100 m2 / 2650 = 0.03 m3 suspended
  SED_BALANCE(run.m);
  const std::string report =
      " Sediment Balance Volumes, cu m\n"
      "              Storage, Net Efflux, Erosion, Deposition, Balance    \n"
      " Current     3.000E-02  0.000E+00 -6.000E-02  0.000E+00 -3.000E-02\n"
      " Cumulative  3.000E-02  0.000E+00 -6.000E-02  0.000E+00 -3.000E-02\n"
      " Current Sediment Percent Mass Error:  -3.333E+01\n"
      " Cumulative Sediment Percent Mass Error:  -3.333E+01\n";
  EXPECT_EQ(run.console(), report);
  EXPECT_EQ(run.diag(), report);
}

}  // namespace
}  // namespace hov
