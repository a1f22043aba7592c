// The sediment step on prescribed flow fields: adaptation towards a prescribed
// capacity along a channel, the bed change it gives, the divergence stop, the
// flow's eddy viscosity left alone, tidal gates and the morphology ramp.
#include "sediment/sediment_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/hydro_cards.h"
#include "hydro/scalar_coefficients.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/adaptation.h"
#include "sediment/bed_change.h"
#include "sediment/concentration_sources.h"
#include "sediment/sediment_cards.h"
#include "sediment/transport_formulas.h"
#include "sediment_grid.h"
#include "support/cell_grid.h"
#include "support/expect_stop.h"
#include "support/test_model.h"

namespace hov {
namespace {

constexpr int kCells = 40;
constexpr float kDx = 10.0f, kH = 2.0f, kU = 1.0f, kL = 20.0f, kCstar = 0.5f;

// A channel of 40 cells of 10 m (x from west to east), h 2 m, U 1 m/s towards
// the east, no diffusion (constant mixing coefficient 0), the capacity C*
// prescribed (no formula), btk 1, total adaptation length 20 m, the inlet ghost
// cell wet with Ctk 0.
struct ChannelRun : test::TestModel {
  explicit ChannelRun(int scheme) {
    threads::set_count(1);
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    test::build_grid(m, test::cartesian_cells(kCells, 1, kDx));
    const auto& g = m.grid;
    auto& f = m.flow;
    f.ndsch = scheme;
    f.h.fill(kH);
    f.h1.fill(kH);
    f.zb.fill(-kH);
    f.p.fill(0.0f);  // water level 0: p/g - zb = h
    f.u.fill(kU);
    f.uv.fill(kU);
    f.ustar.fill(0.05f);
    f.hk.fill(kH);
    for (int c = 1; c <= g.ncells; ++c)
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int dir = g.idirface(c, k);
        f.cdflux(c, k) = dir == 2 || dir == 4 ? kU * kH * kDx : 0.0f;  // positive towards the east
        f.fvar6a(c, k) = 0.3f;
        f.visk(c, k) = 0.001f * static_cast<float>(c + k);
      }
    // Gauss-Seidel in cell order solves the upwind channel in one sweep.
    test::prescribed_single_size(m, kL, kCstar, 1.0f);
    m.run.dtime = 100.0f;
    auto& s = m.sed;
    s.schmidt = 1e25f;
    s.morfac = 0.0f;
    s.lusebedslope = false;
  }
  // Steps with the end-of-step copies until the load no longer changes.
  void steady() {
    for (int n = 0; n < 40; ++n) {
      SEDIMENT(m);
      m.sed.Ctk1 = m.sed.Ctk;
    }
  }
  int west_ghost() const {
    for (int k = 1; k <= m.grid.ncface(1); ++k)
      if (m.grid.idirface(1, k) == 4) return m.grid.cell2cell(1, k);
    return 0;
  }
};

TEST(SedimentStep, LoadAdaptsToCapacityOverTheAdaptationLength) {
  for (int scheme : {1, 2, 5}) {  // HYBRID, EXPONENTIAL, and QUADRATIC assembled as EXPONENTIAL
    ChannelRun run(scheme);
    run.steady();
    const auto& s = run.m.sed;
    EXPECT_EQ(s.Ctk(run.west_ghost(), 1), 0.0f);
    for (int i = 1; i <= kCells; ++i) {
      const double expected = kCstar * (1.0 - std::pow(1.0 + kDx / kL, -i));
      EXPECT_NEAR(s.Ctk(i, 1), expected, 1e-4 * expected) << "scheme " << scheme << " cell " << i;
    }
    // One bed change at morfac 1: dz = dt (h U/L)(Ctk - C*)/((1 - p) rhos).
    ChannelRun& r = run;
    r.m.sed.morfac = 1.0f;
    BEDCHANGE(r.m);
    for (int i = 1; i <= kCells; ++i) {
      const double expected = 100.0 * (kH * kU / kL) * (s.Ctk(i, 1) - kCstar) / (0.6 * 2650.0);
      EXPECT_NEAR(s.dz(i), expected, 1e-5 * std::abs(expected)) << i;
    }
    // The bed stayed, and the depth with it.
    EXPECT_EQ(r.m.flow.zb(5), -kH);
    EXPECT_EQ(r.m.flow.h(5), kH);
  }
}

TEST(SedimentStep, TheFlowEddyViscosityIsLeftAlone) {
  for (int scheme : {0, 1, 2, 3, 4, 5}) {  // NONE, LINEAR and QUADRATIC assemble as EXPONENTIAL
    ChannelRun run(scheme);
    run.m.sed.constmix = 0.01f;  // with diffusion
    const Array2<float> visk = run.m.flow.visk;
    SEDIMENT(run.m);
    const auto& v = run.m.flow.visk;
    for (std::ptrdiff_t j = 0; j < v.size(); ++j) ASSERT_EQ(v.data()[j], visk.data()[j]) << scheme;
    for (int i = 1; i <= kCells; ++i) EXPECT_TRUE(std::isfinite(run.m.sed.Ctk(i, 1))) << scheme;
  }
}

TEST(SedimentStep, GateCellsAndTheMorphologyRamp) {
  ChannelRun run(1);
  auto& b = run.m.bnd;
  b.ngate = 1;
  b.igateptr.assign(2, 0, 0);
  b.igateptr(1) = 1;
  b.gatecell.assign(1, 7);
  b.gateopen.assign(1, 0);
  run.m.sed.morfac = 1.0f;
  SEDIMENT(run.m);
  EXPECT_EQ(run.m.sed.dz(7), 0.0f);
  EXPECT_LT(run.m.sed.dz(3), 0.0f);  // the load is below capacity: erosion
  EXPECT_EQ(run.m.flow.zb(3), -kH + run.m.sed.dz(3));
  // In the ramp with the bed change switched off: nothing moves.
  ChannelRun ramp(1);
  ramp.m.sed.morfac = 1.0f;
  ramp.m.sed.lmorphramp = false;
  ramp.m.run.rampdur = 2.0f;
  ramp.m.run.ramp = 0.5f;
  SEDIMENT(ramp.m);
  for (int i = 1; i <= kCells; ++i) {
    EXPECT_EQ(ramp.m.sed.dz(i), 0.0f);
    EXPECT_EQ(ramp.m.flow.zb(i), -kH);
  }
  EXPECT_GT(ramp.m.sed.Ctk(kCells, 1), 0.0f);
}

TEST(SedimentStep, ANaNStopsAsDivergentBeforeTheBedChanges) {
  // In one cell's speed before the formula, and in one face flux (acoef).
  for (int where = 0; where < 2; ++where) {
    ChannelRun run(1);
    auto& f = run.m.flow;
    run.m.sed.morfac = 1.0f;
    if (where == 0) {
      run.m.sed.isedform = 1;
      f.uv(5) = std::numeric_limits<float>::quiet_NaN();
    } else {
      f.fvar6a(5, 2) = std::numeric_limits<float>::quiet_NaN();  // a NaN face coefficient
    }
    const Array1<float> zb = f.zb, h = f.h, dz = run.m.sed.dz;
    const RunStop stop = test::expect_stop([&] { SEDIMENT(run.m); });
    EXPECT_NE(stop.status(), 0) << where;
    const std::string tail = "\n ERROR: Model is divergent\n Please check model setup and restart run\n";
    EXPECT_NE(run.console().find(tail), std::string::npos) << where;
    EXPECT_NE(run.diag().find(tail), std::string::npos) << where;
    for (int i = 1; i <= run.m.grid.ncellsD; ++i) {
      ASSERT_EQ(f.zb(i), zb(i)) << where;
      ASSERT_EQ(f.h(i), h(i)) << where;
      ASSERT_EQ(run.m.sed.dz(i), dz(i)) << where;
    }
  }
}

TEST(SedimentStep, KernelsGiveTheSameBitsOnOneAndEightThreads) {
  for (int scheme : {1, 2, 3}) {
    std::vector<std::vector<float>> results;
    for (int nthreads : {1, 8}) {
      ChannelRun run(scheme);
      threads::set_count(nthreads);
      auto& f = run.m.flow;
      auto& s = run.m.sed;
      s.isedform = 1;
      s.morfac = 1.0f;
      s.constmix = 0.01f;
      for (int i = 1; i <= kCells; ++i) {  // speeds, depths and a bed that vary along the channel
        f.uv(i) = f.u(i) = 0.3f + 0.02f * static_cast<float>(i);
        f.h(i) = 1.0f + 0.05f * static_cast<float>(i % 7);
        f.zb(i) = -f.h(i);
        s.Ctk(i, 1) = 0.01f * static_cast<float>(i % 5);
      }
      s.nhard = 1;
      s.idhard.assign(1, 9);
      s.hardzb(9) = -3.0f;
      transport_capacity(run.m);
      SED_ADAPTATION(run.m);
      switch (scheme) {
        case 1: COEFFHYBRID_SOURCE_C(run.m, 1); break;
        case 2: COEFFEXPON_SOURCE_C(run.m, 1); break;
        default: COEFFHLPA_SOURCE_C(run.m, 1); break;
      }
      BEDCHANGE(run.m);
      std::vector<float> r;
      for (const Array2<float>* a : {&s.CtstarP, &s.rsk, &s.Ctkstar, &f.acoef, &s.sedvisk})
        r.insert(r.end(), a->data(), a->data() + a->size());
      for (const Array1<float>* a : {&s.alphat, &s.dz, &f.su, &f.sp}) r.insert(r.end(), a->data(), a->data() + a->size());
      results.push_back(r);
    }
    threads::set_count(1);
    ASSERT_EQ(results[0].size(), results[1].size());
    EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0) << scheme;
    EXPECT_GT(*std::max_element(results[0].begin(), results[0].begin() + kCells), 0.0f);  // a capacity formed
  }
}

// A grid of nx × ny cells of 20 m in rows whose cell (ix, iy) is split into 2 × 2
// cells of 10 m, listed in its place: its four neighbours have five faces.
std::vector<test::Rect> rows_with_split_cell(int nx, int ny, int ix, int iy) {
  std::vector<test::Rect> cells;
  for (const test::Rect& r : test::cartesian_cells(nx, ny, 20.0)) {
    if (r.x0 != 20.0 * ix || r.y0 != 20.0 * iy) {
      cells.push_back(r);
      continue;
    }
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i)
        cells.push_back({r.x0 + 10.0 * i, r.y0 + 10.0 * j, r.x0 + 10.0 * (i + 1), r.y0 + 10.0 * (j + 1)});
  }
  return cells;
}

// The one-pass assembly of a class gives the bits of its parts done one after the
// other (the face diffusivity, COEFFHYBRID or COEFFEXPON with it, SOURCE_C), on a grid
// with a 2:1 refinement (cells of five faces), dry cells and fields that vary by cell;
// and on a grid of more cells than a block of the one pass, where a thread's share
// ends inside a block (1 and 3 threads), with five-face cells inside a block.
TEST(SedimentStep, OnePassAssemblyGivesTheBitsOfItsParts) {
  struct Case {
    std::vector<test::Rect> cells;
    int dry_every;  // every dry_every-th cell dry (from the third)
  };
  const Case cases[] = {{test::refined_patch(true), 7}, {rows_with_split_cell(130, 70, 64, 40), 97}};
  for (const Case& grid : cases) {
    Model m;
    test::build_sediment_grid(m, grid.cells, 1);
    const auto& g = m.grid;
    auto& f = m.flow;
    auto& s = m.sed;
    const int nd = g.ncellsD;
    const auto r = [](int i, int p) { return static_cast<float>(i % p) / static_cast<float>(p); };
    f.tiny = 1e-15f;
    m.run.dtime = 30.0f;
    s.schmidt = 0.7f;
    s.constmix = 0.001f;
    s.wsfall.assign(1, 0.02f);
    for (Array2<float>* a : {&s.CtstarP, &s.Ctk1, &s.btk, &s.btk1}) a->assign(nd, 1, 0.0f);
    s.alphat.assign(nd, 0.0f);
    s.sedvisk.assign(nd, kMaxFaces, 0.0f);
    for (int i = 1; i <= nd; ++i) {
      f.h(i) = 0.5f + 3.0f * r(i, 7);
      f.h1(i) = 0.6f + 2.0f * r(i, 5);
      s.rsk(i, 1) = 0.2f + 0.7f * r(i, 11);
      s.CtstarP(i, 1) = 0.1f + r(i, 13);
      s.pbk(i, 1, 1) = 0.5f + 0.5f * r(i, 3);
      s.Ctk(i, 1) = 0.05f + r(i, 17);
      s.Ctk1(i, 1) = 0.07f + r(i, 19);
      s.btk(i, 1) = 0.3f + 0.7f * r(i, 23);
      s.btk1(i, 1) = 0.4f + 0.6f * r(i, 29);
      s.alphat(i) = 0.1f + r(i, 31);
      if (i <= g.ncells && i % grid.dry_every == 3) f.idry(i) = 0;
    }
    int five = 0;
    for (int c = 1; c <= g.ncells; ++c) {
      five += g.ncface(c) == 5;
      for (int k = 1; k <= g.ncface(c); ++k) {
        f.hk(c, k) = 0.5f + r(c + k, 9);
        f.fvar6a(c, k) = 0.001f + 0.05f * r(3 * c + k, 37);
        f.cdflux(c, k) = (r(c * k, 41) - 0.4f) * (k % 3 == 0 ? 0.001f : 20.0f);
      }
    }
    ASSERT_GT(five, 0);
    Array1<float> ctk0(nd);
    for (int i = 1; i <= nd; ++i) ctk0(i) = s.Ctk(i, 1);
    for (int scheme : {1, 2}) {
      std::vector<float> results[3];
      for (int run : {0, 1, 2}) {  // the parts on 4 threads, the one pass on 1 and 3
        f.acoef.fill(-1.0f);
        f.su.fill(-1.0f);
        f.sp.fill(-1.0f);
        s.Ctkstar.fill(-1.0f);
        for (int i = 1; i <= nd; ++i) s.Ctk(i, 1) = ctk0(i);
        threads::set_count(run == 0 ? 4 : run == 1 ? 1 : 3);
        if (run == 0) {
          for (int c = 1; c <= g.ncells; ++c) {
            s.Ctkstar(c, 1) = s.CtstarP(c, 1) * s.pbk(c, 1, 1);
            for (int k = 1; k <= g.ncface(c); ++k) {
              const float w = g.fintp(c, k);
              s.sedvisk(c, k) =
                  ((1.0f - w) * s.rsk(c, 1) + w * s.rsk(g.cell2cell(c, k), 1)) * f.fvar6a(c, k) / s.schmidt +
                  s.constmix;
            }
          }
          scheme == 1 ? COEFFHYBRID(m, s.sedvisk) : COEFFEXPON(m, s.sedvisk);
          SOURCE_C(m, 1);
        } else {
          scheme == 1 ? COEFFHYBRID_SOURCE_C(m, 1) : COEFFEXPON_SOURCE_C(m, 1);
        }
        threads::set_count(1);
        std::vector<float>& out = results[run];
        for (int c = 1; c <= g.ncells; ++c) {
          for (int k = 1; k <= g.ncface(c); ++k) out.push_back(f.acoef(c, k));  // the one pass keeps D to itself
          out.insert(out.end(), {f.su(c), f.sp(c), s.Ctkstar(c, 1)});
        }
        for (int i = 1; i <= nd; ++i) out.push_back(s.Ctk(i, 1));
      }
      for (int run : {1, 2}) {
        ASSERT_EQ(results[0].size(), results[run].size());
        EXPECT_EQ(std::memcmp(results[0].data(), results[run].data(), results[0].size() * sizeof(float)), 0)
            << "cells " << g.ncells << " scheme " << scheme << " run " << run;
      }
      EXPECT_GT(*std::max_element(results[1].begin(), results[1].end()), 0.0f);
    }
  }
}

TEST(SedimentStep, ALargeBedChangeWarnsDumpsTheCellAndIsApplied) {
  ChannelRun run(1);
  run.m.sed.morfac = 1.0f;
  run.m.sed.Sb(3, 1) = 50.0f;  // kg/m2/s: dz = 100 s 50/(0.6 2650) = 3.14 m, beyond half the depth
  SEDIMENT(run.m);
  const float dz = run.m.sed.dz(3);
  EXPECT_GT(dz, 0.5f * kH);
  EXPECT_EQ(run.m.flow.zb(3), -kH + dz);
  const std::string warning = "\n WARNING: Large bed change\n";
  const std::string out = run.console();
  const std::size_t at = out.find(warning);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.find(warning, at + 1), std::string::npos);  // one cell only
  EXPECT_EQ(out.compare(at + warning.size(), 14, "\n id= 3 ks= 1\n"), 0) << out.substr(at);
  for (const char* label : {" Ctk1(i,ks) ", " Ctkstar(i,ks) ", " Sb(i,ks) ", " alphat(i) ", " dz(i) ", " uv(i) "})
    EXPECT_NE(out.find(label, at), std::string::npos) << label;
  EXPECT_EQ(out.find(" Whgt(i) "), std::string::npos);  // no waves
  const std::string diag = run.diag();
  EXPECT_NE(diag.find(warning), std::string::npos);
  EXPECT_EQ(diag.find("id="), std::string::npos);  // the dump goes to the console only
}

TEST(SedimentStep, RescaleKeepsTheLoadPerArea) {
  ChannelRun run(1);
  auto& f = run.m.flow;
  auto& s = run.m.sed;
  // New depths from p/g - zb: 2.5 m in cell 1; 0.03 m (below 2 hmin) in cell 2;
  // cell 3 starts at 0.03 m.
  f.p(1) = 0.5f * f.grav;
  f.p(2) = (-kH + 0.03f) * f.grav;
  f.h(3) = 0.03f;
  for (int i = 1; i <= 3; ++i) s.Ctk(i, 1) = 0.4f;
  sediment_depth_update(run.m);
  EXPECT_NEAR(f.h(1) * s.Ctk(1, 1), kH * 0.4f, 1e-6f);
  EXPECT_FLOAT_EQ(f.h(1), 2.5f);
  EXPECT_EQ(s.Ctk(2, 1), 0.4f);
  EXPECT_NEAR(f.h(2), 0.03f, 1e-6f);
  EXPECT_EQ(s.Ctk(3, 1), 0.4f);
  EXPECT_EQ(f.h(3), kH);
}

// The two time levels of the sediment fields, by the switches: with sediment off
// neither copy touches anything; a single size with a constant correction factor
// copies the bed and the concentrations only; several sizes with a varying factor
// the factor, the surface layer's fractions (the deeper layers of pbk stay) and the
// layer thicknesses too.
TEST(SedimentTimeLevels, UpdateAndRestoreByTheSwitches) {
  test::TestModel t;
  Model& m = t.m;
  const int nd = 6;
  SedimentState& s = m.sed;
  const auto state = [&](float now, float old) {
    m.flow.zb.assign(nd, now);
    s.zb1.assign(nd, old);
    s.Ctk.assign(nd, 2, now);
    s.Ctk1.assign(nd, 2, old);
    s.btk.assign(nd, 2, now);
    s.btk1.assign(nd, 2, old);
    s.pbk.assign(nd, 2, 3, now);
    s.pbk1.assign(nd, 2, old);
    s.db.assign(nd, 3, now);
    s.db1.assign(nd, 3, old);
  };
  const auto all = [](const auto& a, float v) {
    for (std::ptrdiff_t i = 0; i < a.size(); ++i)
      if (a.data()[i] != v) return false;
    return true;
  };

  // Switched off.
  state(1.0f, 2.0f);
  sediment_update(m);
  sediment_restore(m);
  EXPECT_TRUE(all(m.flow.zb, 1.0f) && all(s.zb1, 2.0f));
  EXPECT_TRUE(all(s.Ctk, 1.0f) && all(s.Ctk1, 2.0f));
  EXPECT_TRUE(all(s.pbk, 1.0f) && all(s.db1, 2.0f));

  // A single size with a constant correction factor.
  s.lsediment = true;
  s.singlesize = true;
  s.ibtk = 0;
  sediment_restore(m);
  EXPECT_TRUE(all(m.flow.zb, 2.0f) && all(s.Ctk, 2.0f));
  EXPECT_TRUE(all(s.btk, 1.0f) && all(s.pbk, 1.0f) && all(s.db, 1.0f));
  state(1.0f, 2.0f);
  sediment_update(m);
  EXPECT_TRUE(all(s.zb1, 1.0f) && all(s.Ctk1, 1.0f));
  EXPECT_TRUE(all(s.btk1, 2.0f) && all(s.pbk1, 2.0f) && all(s.db1, 2.0f));

  // Several sizes with a varying correction factor.
  s.singlesize = false;
  s.ibtk = 1;
  state(1.0f, 2.0f);
  sediment_restore(m);
  EXPECT_TRUE(all(m.flow.zb, 2.0f) && all(s.Ctk, 2.0f) && all(s.btk, 2.0f) && all(s.db, 2.0f));
  for (int i = 1; i <= nd; ++i)
    for (int ks = 1; ks <= 2; ++ks) {
      EXPECT_EQ(s.pbk(i, ks, 1), 2.0f);
      EXPECT_EQ(s.pbk(i, ks, 2), 1.0f);
      EXPECT_EQ(s.pbk(i, ks, 3), 1.0f);
    }
  state(1.0f, 2.0f);
  s.pbk(4, 2, 2) = 5.0f;  // a deeper layer is not the surface layer
  sediment_update(m);
  EXPECT_TRUE(all(s.zb1, 1.0f) && all(s.Ctk1, 1.0f) && all(s.btk1, 1.0f) && all(s.pbk1, 1.0f) && all(s.db1, 1.0f));
}

}  // namespace
}  // namespace hov
