// Beds of several grain sizes on prescribed fields: hiding and exposure, the
// percentiles and totals, the mixing layer, the sorting bed change and the layers below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model.h"
#include "platform/threads.h"
#include "sediment/bed_change.h"
#include "sediment/bed_layers.h"
#include "sediment/hiding_exposure.h"
#include "sediment/mixing_layer.h"
#include "sediment/sediment_percentile.h"
#include "sediment/sediment_totals.h"
#include "support/cell_grid.h"
#include "support/simple_grid.h"
#include "support/test_model.h"
#include "size_classes.h"

namespace hov {
namespace {

// A 5 x 3 grid of 10 m cells with nsed classes and nlay layers; every array the
// routines here read, at neutral values.
struct MixRun : test::TestModel {
  MixRun(int nsed, int nlay = 8, int nx = 5, int ny = 3) {
    threads::set_count(1);
    test::build_grid(m, test::cartesian_cells(nx, ny, 10.0));
    const int nd = m.grid.ncellsD;
    auto& f = m.flow;
    auto& s = m.sed;
    f.h.fill(2.0f);
    f.h1.fill(2.0f);
    f.idry.fill(1);
    f.icellmask.fill(1);
    f.vis.assign(nd, 0.0f);
    f.frict1.assign(nd, 7.0f);
    m.run.dtime = 10.0f;
    s.nsed = nsed;
    s.singlesize = nsed == 1;
    s.rhosed = 2650.0f;
    s.porosity = 0.4f;
    s.sgsub = 2650.0f / 1025.0f - 1.0f;
    test::size_classes(s, nsed);
    s.d50.assign(nd, 2e-4f);
    s.pbk.assign(nd, nsed, nlay, 1.0f / static_cast<float>(nsed));
    s.pbk1.assign(nd, nsed, 1.0f / static_cast<float>(nsed));
    s.pbkex.assign(nd, nsed, 0.0f);
    s.db.assign(nd, nlay, 0.1f);
    s.db1.assign(nd, nlay, 0.1f);
    s.dbmin0.assign(nd, 0.1f);
    for (Array2<float>* a : {&s.Ctk, &s.Ctkstar, &s.CtstarP, &s.Sb, &s.qbk, &s.dzk, &s.qwk})
      a->assign(nd, nsed, 0.0f);
    s.rsk.assign(nd, nsed, 1.0f);
    s.varsigma.assign(nd, nsed, 1.0f);
    for (Array1<float>* a : {&s.Ct, &s.Ctstar, &s.qtx, &s.qty, &s.dz, &s.rstot, &s.zb1}) a->assign(nd, 0.0f);
    s.alphat.assign(nd, 2.0f);
    s.hardzb.assign(nd, -999.0f);
  }
  int mid() const { return test::cartesian_cell(5, 3, 2); }
};

TEST(HidingExposure, TwoClassesOneClassPresentAndTheOtherForms) {
  MixRun run(2);
  auto& s = run.m.sed;
  s.diam(1) = 1e-3f;
  s.diam(2) = 2e-3f;
  HIDING_EXPOSURE(run.m);  // 50/50, exponent 0.6: H/E = 1.4 and 1/1.4
  const int c = run.mid();
  EXPECT_NEAR(s.varsigma(c, 1), std::pow(1.4, 0.6), 1e-6 * 1.2237);
  EXPECT_NEAR(s.varsigma(c, 2), std::pow(1.0 / 1.4, 0.6), 1e-6 * 0.8172);
  EXPECT_NEAR(s.varsigma(c, 1), 1.2237f, 1e-4f);
  EXPECT_NEAR(s.varsigma(c, 2), 0.8172f, 1e-4f);
  // All the surface in class 2: class 2 gets 1, class 1 (d2/d1)^m.
  s.pbk(c, 1, 1) = 0.0f;
  s.pbk(c, 2, 1) = 1.0f;
  HIDING_EXPOSURE(run.m);
  EXPECT_FLOAT_EQ(s.varsigma(c, 2), 1.0f);
  EXPECT_NEAR(s.varsigma(c, 1), std::pow(2.0, 0.6), 1e-6);
  // A varying median grain size: (d50/d)^m, 1 where they are equal.
  s.vard50 = true;
  s.d50(c) = 2e-3f;
  HIDING_EXPOSURE(run.m);
  EXPECT_FLOAT_EQ(s.varsigma(c, 2), 1.0f);
  EXPECT_NEAR(s.varsigma(c, 1), std::pow(2.0, 0.6), 1e-6);
}

TEST(HidingExposure, TracerFormAndItsLimits) {
  MixRun run(1);
  auto& s = run.m.sed;
  s.ltracer = true;
  s.diam(1) = 1e-3f;
  const int c = run.mid();
  struct Case {
    float p, d50;
    double expected;
  };
  const Case cases[] = {
      {0.0f, 2e-3f, std::pow(2e-3 / (1e-3 + 1e-6), 0.6)},  // no tracer at the surface
      {1.0f, 2e-3f, std::pow(1e-3 / (2e-3 + 1e-6), 0.6)},  // all tracer
      {0.0f, 1.0f, 10.0},                                  // held at 10
      {1.0f, 1.0f, 0.1},                                   // held at 0.1
  };
  for (const Case& k : cases) {
    s.pbk(c, 1, 1) = k.p;
    s.d50(c) = k.d50;
    HIDING_EXPOSURE(run.m);
    EXPECT_NEAR(s.varsigma(c, 1), k.expected, 1e-6 * k.expected) << k.p << " " << k.d50;
  }
  // One class without tracer or varying size: left alone.
  s.ltracer = false;
  s.varsigma(c, 1) = 3.0f;
  HIDING_EXPOSURE(run.m);
  EXPECT_EQ(s.varsigma(c, 1), 3.0f);
}

TEST(SedimentPercentile, WithinAClassAtTheEndsAndShortOfP) {
  MixRun run(3);  // limits 0.1, 0.2, 0.4, 0.8 mm
  auto& s = run.m.sed;
  const int c = run.mid();
  Array1<float> d(run.m.grid.ncellsD, -1.0f);
  auto set = [&](float a, float b, float e) {
    s.pbk(c, 1, 1) = a;
    s.pbk(c, 2, 1) = b;
    s.pbk(c, 3, 1) = e;
  };
  set(0.0f, 1.0f, 0.0f);
  SEDPERCENTILE(run.m, 50, d);
  EXPECT_NEAR(d(c), s.diam(2), 1e-6f * s.diam(2));  // the geometric mean of its limits
  SEDPERCENTILE(run.m, 0, d);
  EXPECT_FLOAT_EQ(d(c), 1e-4f);  // the finest limit
  set(0.25f, 0.5f, 0.25f);
  SEDPERCENTILE(run.m, 50, d);  // half of class 2: between 0.2 and 0.4 mm at w 0.5
  EXPECT_NEAR(d(c), std::sqrt(2e-4 * 4e-4), 1e-9);
  SEDPERCENTILE(run.m, 90, d);  // 0.15 of class 3's 0.25: w = 0.4
  EXPECT_NEAR(d(c), std::exp(0.6 * std::log(8e-4) + 0.4 * std::log(4e-4)), 1e-9);
  set(0.3f, 0.5f, 0.0f);  // fractions short of 0.9: the coarsest limit
  SEDPERCENTILE(run.m, 90, d);
  EXPECT_FLOAT_EQ(d(c), 8e-4f);
  EXPECT_EQ(d(run.m.grid.ncells + 1), -1.0f);  // ghost cells untouched
}

TEST(MixingLayer, CurrentsWavesAndTheConstantThickness) {
  MixRun run(2);
  auto& s = run.m.sed;
  const int c = run.mid();
  const int nd = run.m.grid.ncellsD;
  MIXING_LAYER(run.m);  // no waves, 0.2 mm: 71.42857 d
  EXPECT_NEAR(s.dbmin0(c), 0.0142857f, 1e-7f);
  run.m.run.waveon = true;
  const float T = 8.0f, sgg = s.sgsub * run.m.flow.grav;
  run.m.flow.waves.wavet.assign(nd, T);
  const float uw10 = std::sqrt(10.0f * sgg * 2e-4f);
  run.m.flow.waves.waveob.assign(nd, uw10);  // mobility 10: ripple height 0.22 A
  MIXING_LAYER(run.m);
  EXPECT_NEAR(s.dbmin0(c), 0.5f * 0.22f * uw10 * T / 6.2831853f, 1e-6f);
  run.m.flow.waves.waveob.fill(std::sqrt(250.0f * sgg * 2e-4f));  // mobility 250: no ripples
  MIXING_LAYER(run.m);
  EXPECT_NEAR(s.dbmin0(c), 0.0142857f, 1e-6f);
  s.lmixconst = true;
  s.dbmix = 0.05f;
  MIXING_LAYER(run.m);
  EXPECT_FLOAT_EQ(s.dbmin0(c), 0.05f);
  s.d50(c) = 0.03f;  // never below two grain diameters
  MIXING_LAYER(run.m);
  EXPECT_FLOAT_EQ(s.dbmin0(c), 0.06f);
}

TEST(SedimentTotals, AdvectionDiffusionDryCellsAndTheSlopeFactor) {
  MixRun run(2);
  auto& s = run.m.sed;
  auto& f = run.m.flow;
  const int c = run.mid();
  f.u.fill(0.4f);
  f.v.fill(-0.2f);
  for (int i = 1; i <= run.m.grid.ncellsD; ++i) {
    s.Ctk(i, 1) = 0.3f;
    s.Ctk(i, 2) = 0.1f;
  }
  s.rsk.fill(0.5f);
  SEDTOTAL(run.m);
  EXPECT_FLOAT_EQ(s.Ct(c), 0.4f);
  EXPECT_FLOAT_EQ(s.rstot(c), 0.5f);
  EXPECT_EQ(s.qtx(c), 0.4f * 0.4f * 2.0f / 2650.0f);
  EXPECT_EQ(s.qty(c), -0.2f * 0.4f * 2.0f / 2650.0f);
  EXPECT_EQ(f.frict1(c), 7.0f);  // without BED_SLOPE_FRICTION_FACTOR
  // Still water, a concentration rising along x by 0.01 kg/m3 per m: the diffusive
  // transport runs down the gradient, -(h vis/schmidt) rsk dC/dx/rhosed.
  f.u.fill(0.0f);
  f.v.fill(0.0f);
  f.vis.fill(0.5f);
  s.schmidt = 1.0f;
  test::fill_field(run.m, s.ctkcol, [](double x, double) { return 0.01 * x; });
  for (int i = 1; i <= run.m.grid.ncellsD; ++i) s.Ctk(i, 1) = s.ctkcol(i);
  for (int i = 1; i <= run.m.grid.ncellsD; ++i) s.Ctk(i, 2) = 0.0f;
  test::fill_field(run.m, f.zb, [](double x, double y) { return -2.0 + 0.01 * x + 0.02 * y; });
  f.lbedslope = true;
  SEDTOTAL(run.m);
  EXPECT_NEAR(s.qtx(c), -2.0f * 0.5f * 0.5f * 0.01f / 2650.0f, 1e-10f);
  EXPECT_NEAR(s.qty(c), 0.0f, 1e-10f);
  EXPECT_NEAR(f.frict1(c), std::sqrt(1.0f + 1e-4f + 4e-4f), 1e-6f);
  f.idry(c) = 0;  // dry: no transport
  SEDTOTAL(run.m);
  EXPECT_EQ(s.qtx(c), 0.0f);
  EXPECT_EQ(s.qty(c), 0.0f);
}

// The sorting bed change of one wet cell, checked against its two balances:
//   sum dzk = dz and A dzk = dt (w (Ctk - p'k Pk) + Sb), p'k = (delta pbk1 + dzk + pex (Ddelta - dz))/delta'.
TEST(BedChangeSort, ClassBalancesAndTheMixingLayer) {
  MixRun run(3);
  auto& s = run.m.sed;
  const int c = run.mid();
  s.morfac = 1.0f;
  s.dbmin = 0.01f;
  const float pb[] = {0.2f, 0.5f, 0.3f}, pb1[] = {0.25f, 0.45f, 0.3f}, pb2[] = {0.1f, 0.3f, 0.6f};
  const float cstarp[] = {0.8f, 0.4f, 0.1f}, ctk[] = {0.1f, 0.5f, 0.05f}, sb[] = {0.0f, 1e-4f, -2e-4f};
  for (bool sinking : {false, true}) {
    for (int k = 1; k <= 3; ++k) {
      s.pbk(c, k, 1) = pb[k - 1];
      s.pbk1(c, k) = pb1[k - 1];
      s.pbk(c, k, 2) = pb2[k - 1];
      s.Ctkstar(c, k) = cstarp[k - 1] * pb[k - 1];
      s.Ctk(c, k) = ctk[k - 1];
      s.Sb(c, k) = sb[k - 1];
    }
    s.db1(c, 1) = 0.05f;
    s.dbmin0(c) = sinking ? 0.08f : 0.03f;  // the layer bottom sinks into layer 2, or rises
    s.dz(c) = 0.002f;
    s.errpbk = 0.0f;
    BEDCHANGESORT(run.m);
    const double delta = 0.05, delta1 = s.db(c, 1), dzold = 0.002;
    EXPECT_FLOAT_EQ(static_cast<float>(delta1), sinking ? 0.08f : 0.03f);
    const double ddelta = delta1 - delta, A = 0.6 * 2650.0, dt = 10.0;
    double sum = 0.0, fsum = 0.0, change = 0.0;
    for (int k = 1; k <= 3; ++k) {
      const double pex = s.pbkex(c, k);
      EXPECT_EQ(pex, sinking ? pb2[k - 1] : pb1[k - 1]);
      const double dzk = s.dzk(c, k), P = cstarp[k - 1], w = 2.0 * s.wsfall(k);
      const double pnew = (delta * pb1[k - 1] + dzk + pex * (ddelta - s.dz(c))) / delta1;
      const double rhs = dt * (w * (ctk[k - 1] - pnew * P) + sb[k - 1]);
      EXPECT_NEAR(A * dzk, rhs, 1e-6 * std::abs(rhs) + 1e-9) << k << sinking;
      sum += dzk;
      fsum += s.pbk(c, k, 1);
      // The relaxed fraction from the previous iteration's layer balance.
      const double pk = (pex * (ddelta - dzold) + pb1[k - 1] * delta + dzk) / delta1;
      change = std::max(change, double(std::abs(s.pbk(c, k, 1) - pb[k - 1])));
      EXPECT_GT(pk + pb[k - 1], 0.0);
    }
    EXPECT_NEAR(sum, s.dz(c), 1e-6 * std::abs(s.dz(c)));
    EXPECT_NEAR(fsum, 1.0, 1e-6);
    EXPECT_NEAR(s.errpbk, change, 1e-7);
  }
}

TEST(BedChangeSort, OneClassIsTheSingleSizeBedChangeAndEquilibriumStays) {
  MixRun one(1);
  auto& s = one.m.sed;
  const int c = one.mid();
  s.morfac = 2.0f;
  s.Ctkstar.fill(0.4f);
  s.Ctk.fill(0.1f);
  s.Sb.fill(1e-4f);
  BEDCHANGESORT(one.m);
  const float sort = s.dz(c);
  BEDCHANGE(one.m);
  EXPECT_NEAR(sort, s.dz(c), 1e-6f * std::abs(s.dz(c)));
  EXPECT_FLOAT_EQ(s.pbk(c, 1, 1), 1.0f);
  // Equilibrium: Ctk = Ctkstar, no source, fractions as at the start, dz 0, dbmin0 = db1.
  MixRun eq(3);
  auto& e = eq.m.sed;
  for (int k = 1; k <= 3; ++k) {
    e.Ctkstar(c, k) = 0.2f * static_cast<float>(k) * e.pbk(c, k, 1);
    e.Ctk(c, k) = e.Ctkstar(c, k);
  }
  e.errpbk = 0.0f;
  BEDCHANGESORT(eq.m);
  EXPECT_EQ(e.dz(c), 0.0f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(e.dzk(c, k), 0.0f);
    EXPECT_NEAR(e.pbk(c, k, 1), 1.0f / 3.0f, 1e-7f);
  }
  EXPECT_EQ(e.db(c, 1), 0.1f);
  EXPECT_LT(e.errpbk, 1e-7f);
  // A dry cell: no change, fractions kept.
  eq.m.flow.idry(c) = 0;
  e.Ctk(c, 1) = 5.0f;
  BEDCHANGESORT(eq.m);
  EXPECT_EQ(e.dz(c), 0.0f);
  EXPECT_EQ(e.dzk(c, 1), 0.0f);
}

// The sorting bed change written cell by cell, one class after the other, as the
// closed form reads (the reference of the blocked, vectorised routine):
//   delta' = max(dbmin0, dz + dbmin/2), pex = pbk1 (e <= 0) or pbk(.,.,2),
//   P = Ctkstar/max(pbk, 1e-20), w = alphat ws, a = dt w P + A delta',
//   b = dt (Sb delta' + w (Ctk delta' - P (pex Ddelta + pbk1 delta))), c = dt w P pex,
//   D = (sum b/a)/(1 - sum c/a), dzk = morfac (b + c D)/a, p = (pex e + pbk1 delta + dzk)/delta',
//   pbk = max(p/2 + pold/2, 1e-20) normalised; errpbk = max |pbk - pold| over wet cells.
void bed_change_sort_cell_by_cell(Model& m) {
  auto& s = m.sed;
  const int nsed = s.nsed;
  const float dt = m.run.dtime, A = (1.0f - s.porosity) * s.rhosed;
  float err = -3.4028235e38f;
  for (int i = 1; i <= m.grid.ncells; ++i) {
    if (m.flow.idry(i) == 0) {
      s.dz(i) = 0.0f;
      for (int k = 1; k <= nsed; ++k) s.dzk(i, k) = 0.0f;
      continue;
    }
    const float delta = s.db1(i, 1), dzold = s.dz(i);
    const float delta1 = std::max(s.dbmin0(i), dzold + 0.5f * s.dbmin);
    s.db(i, 1) = delta1;
    const float ddelta = delta1 - delta, e = ddelta - dzold;
    std::vector<float> a(nsed + 1), b(nsed + 1), c(nsed + 1);
    float sb = 0.0f, sc = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      s.pbkex(i, k) = e <= 0.0f ? s.pbk1(i, k) : s.pbk(i, k, 2);
      const float P = s.Ctkstar(i, k) / std::max(s.pbk(i, k, 1), 1e-20f);
      const float w = s.alphat(i) * s.wsfall(k), pex = s.pbkex(i, k);
      a[k] = dt * w * P + A * delta1;
      b[k] = dt * (s.Sb(i, k) * delta1 + w * (s.Ctk(i, k) * delta1 - P * (pex * ddelta + s.pbk1(i, k) * delta)));
      c[k] = dt * w * P * pex;
      sb += b[k] / a[k];
      sc += c[k] / a[k];
    }
    const float D = sb / (1.0f - sc);
    s.dz(i) = s.morfac * D;
    float sum = 0.0f;
    std::vector<float> pold(nsed + 1);
    for (int k = 1; k <= nsed; ++k) {
      s.dzk(i, k) = s.morfac * (b[k] + c[k] * D) / a[k];
      pold[k] = s.pbk(i, k, 1);
      const float p = (s.pbkex(i, k) * e + s.pbk1(i, k) * delta + s.dzk(i, k)) / delta1;
      s.pbk(i, k, 1) = std::max(0.5f * p + 0.5f * pold[k], 1e-20f);
      sum += s.pbk(i, k, 1);
    }
    float cell = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      s.pbk(i, k, 1) /= sum;
      cell = std::max(cell, std::abs(s.pbk(i, k, 1) - pold[k]));
    }
    err = std::max(err, cell);
  }
  s.errpbk = std::max(s.errpbk, err);
}

// The blocked routine gives the bits of the cell-by-cell form on 1 and 4 threads: a
// 40 x 20 grid (several blocks), dry cells alone, in runs and at both ends, runs of wet
// cells longer and shorter than a cache line, that start on and off a line, layer
// bottoms that rise and sink, runs of cells (in 515 .. 768) whose bottoms all rise,
// fields that vary by cell and class, 1, 3 and 9 classes.
TEST(BedChangeSort, BlocksGiveTheBitsOfTheCellByCellForm) {
  for (const int nsed : {1, 3, 9})
    for (const int nt : {1, 4}) {
      std::vector<float> results[2];
      int sinking[2] = {0, 0};  // wet cells whose layer bottom sinks (e > 0), before 515 and in 515 .. 768
      for (const bool reference : {false, true}) {
        MixRun run(nsed, 3, 40, 20);
        auto& m = run.m;
        auto& s = m.sed;
        const int n = m.grid.ncells;
        const auto r = [](int i, int p) { return static_cast<float>(i % p) / static_cast<float>(p); };
        s.morfac = 3.0f;
        s.dbmin = 0.01f;
        for (int i = 1; i <= n; ++i) {
          const bool dry = i == 1 || i == n || i % 37 == 5 || (i >= 300 && i <= 310) || (i >= 511 && i <= 514);
          m.flow.idry(i) = dry ? 0 : 1;
          s.db1(i, 1) = 0.02f + 0.08f * r(i, 13);
          s.dbmin0(i) = 0.03f + 0.05f * r(i, 11);
          s.dz(i) = (r(i, 17) - 0.5f) * 0.1f;  // some layers thicken past dbmin0, some bottoms sink
          if (i >= 515 && i <= 768) s.dz(i) = 0.09f + 0.01f * r(i, 7);  // dz + dbmin/2 > dbmin0: e < 0
          s.alphat(i) = 0.5f + r(i, 7);
          float total = 0.0f;
          for (int k = 1; k <= nsed; ++k) total += 0.1f + r(i * k, 19);
          for (int k = 1; k <= nsed; ++k) {
            s.pbk(i, k, 1) = (0.1f + r(i * k, 19)) / total;
            s.pbk(i, k, 2) = 0.05f + r(i + k, 23);
            s.pbk1(i, k) = 0.05f + r(3 * i + k, 29);
            s.Ctkstar(i, k) = 0.02f + r(i + 5 * k, 31);
            s.Ctk(i, k) = 0.01f + r(2 * i + k, 41);
            s.Sb(i, k) = (r(i * k + 3, 43) - 0.5f) * 1e-3f;
            s.pbkex(i, k) = -2.0f;  // kept by dry cells
          }
          if (i % 53 == 0) s.pbk(i, 1, 1) = 0.0f;  // the floor of P's divisor
          const float e = std::max(s.dbmin0(i), s.dz(i) + 0.5f * s.dbmin) - s.db1(i, 1) - s.dz(i);
          if (reference && !dry && e > 0.0f && i <= 768) ++sinking[i < 515 ? 0 : 1];
        }
        s.errpbk = 0.125f;
        threads::set_count(nt);
        if (reference) {
          bed_change_sort_cell_by_cell(m);
        } else {
          BEDCHANGESORT(m);
        }
        threads::set_count(1);
        std::vector<float>& out = results[reference ? 1 : 0];
        for (const Array2<float>* a : {&s.dzk, &s.pbkex, &s.db})
          out.insert(out.end(), a->data(), a->data() + a->size());
        out.insert(out.end(), s.pbk.data(), s.pbk.data() + s.pbk.size());
        out.insert(out.end(), s.dz.data(), s.dz.data() + s.dz.size());
        out.push_back(s.errpbk);
      }
      ASSERT_EQ(results[0].size(), results[1].size());
      EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(float)), 0)
          << nsed << " classes, " << nt << " threads";
      EXPECT_GT(results[1].back(), 0.125f);  // the fractions moved
      // Runs with sinking bottoms (pex from layer 2) and a whole run without any.
      EXPECT_GT(sinking[0], 0);
      EXPECT_EQ(sinking[1], 0);
    }
}

// Inventory sum over layers 2..n of pbk db, per class.
std::vector<double> inventory(const SedimentState& s, int c) {
  std::vector<double> inv(static_cast<std::size_t>(s.nsed), 0.0);
  for (int l = 2; l <= s.db.extent(2); ++l)
    for (int k = 1; k <= s.nsed; ++k) inv[static_cast<std::size_t>(k - 1)] += double(s.pbk(c, k, l)) * s.db(c, l);
  return inv;
}

TEST(BedLayers, InventoryOfTheLayersBelowTheMixingLayer) {
  struct Case {
    const char* name;
    float db2, d1;  // old layer-2 thickness, movement of the mixing-layer bottom (down positive)
    bool merge;
  };
  const Case cases[] = {
      {"normal erosion", 0.2f, 0.03f, false},
      {"normal deposition", 0.2f, -0.03f, false},
      {"merge below dbmin", 0.02f, 0.015f, true},
      {"split by a deposit beyond dbmid", 0.49f, -0.05f, false},
      {"halving", 0.49f, -0.02f, false},
  };
  for (const Case& k : cases) {
    MixRun run(3, 8);
    auto& s = run.m.sed;
    s.dbmin = 0.01f;
    s.dbmax = 0.5f;
    s.dbmid = 0.025f;
    const int c = run.mid();
    for (int l = 1; l <= 8; ++l) {
      s.db1(c, l) = 0.1f + 0.01f * static_cast<float>(l);
      for (int j = 1; j <= 3; ++j)
        s.pbk(c, j, l) = (l % 3 == j - 1) ? 0.5f : 0.25f;  // layer compositions that differ
    }
    s.db1(c, 2) = k.db2;
    for (int j = 1; j <= 3; ++j) s.pbk1(c, j) = j == 1 ? 0.6f : 0.2f;
    // The mixing layer of this step and the bed change: d1 = db1 - db1_old - dz.
    s.dz(c) = 0.004f;
    s.db(c, 1) = s.db1(c, 1) + k.d1 + s.dz(c);
    for (int j = 1; j <= 3; ++j) s.pbkex(c, j) = k.d1 <= 0.0f ? s.pbk1(c, j) : s.pbk(c, j, 2);
    for (int l = 2; l <= 8; ++l) s.db(c, l) = s.db1(c, l);
    const std::vector<double> before = inventory(s, c);
    std::vector<double> deepest(3);
    for (int j = 1; j <= 3; ++j) deepest[static_cast<std::size_t>(j - 1)] = double(s.pbk(c, j, 8)) * s.db1(c, 8);
    const Array2<float> db1 = s.db1;
    BEDGRAD(run.m);
    const std::vector<double> after = inventory(s, c);
    for (int j = 1; j <= 3; ++j) {
      const std::size_t q = static_cast<std::size_t>(j - 1);
      const double expected = before[q] - double(s.pbkex(c, j)) * k.d1 + (k.merge ? deepest[q] : 0.0);
      EXPECT_NEAR(after[q], expected, 1e-6) << k.name << " class " << j;
    }
    double fsum = 0.0;
    for (int j = 1; j <= 3; ++j) fsum += s.pbk(c, j, 2);
    EXPECT_NEAR(fsum, 1.0, 1e-6) << k.name;
    EXPECT_EQ(s.db(c, 1), db1(c, 1) + k.d1 + 0.004f) << k.name;  // layer 1 untouched
  }
  // A dry cell gets back its previous thicknesses, the mixing layer's too.
  MixRun dry(3, 8);
  auto& s = dry.m.sed;
  const int c = dry.mid();
  dry.m.flow.idry(c) = 0;
  s.db(c, 1) = 0.3f;
  s.db(c, 4) = 0.7f;
  BEDGRAD(dry.m);
  for (int l = 1; l <= 8; ++l) EXPECT_EQ(s.db(c, l), s.db1(c, l)) << l;
}

}  // namespace
}  // namespace hov
