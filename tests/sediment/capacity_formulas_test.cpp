// The VAN_RIJN, WATANABE, SOULSBY and WU capacity formulas against values
// computed by hand (double precision) from their stated expressions: rho_w
// 1025, rho_s 2650, nu 1e-6, g 9.81; d = d50 = 0.2 mm (D* 4.9922, tau_cr 0.15348
// N/m2, w_s 25.311 mm/s) unless stated, d90 0.5 mm, varsigma 1, h 2 m, U 1 m/s
// along x; WATANABE and WU with taub 3.192 N/m2 and Manning n 0.02.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model.h"
#include "platform/threads.h"
#include "sediment/capacity_soulsby.h"
#include "sediment/capacity_vanrijn.h"
#include "sediment/capacity_watanabe.h"
#include "sediment/capacity_wu.h"
#include "sediment/transport_formulas.h"
#include "support/expect_stop.h"
#include "support/test_model.h"

namespace hov {
namespace {

// One cell, one class.
struct Point {
  float h = 2.0f, U = 1.0f, d = 0.0002f, d50 = 0.0002f, d90 = 0.0005f;
  float taub = 3.192f, n = 0.02f;
  int idry = 1;
  bool waves = false;
  float Uw = 0.0f, T = 0.0f, phi = 0.0f;  // orbital velocity m/s, period s, wave direction from the current, rad
};

// D*, tau_cr (Soulsby-Whitehouse) and the Soulsby fall velocity of d, as the
// sediment set-up forms them.
void set_point(Model& m, const Point& p) {
  m.grid.ncells = m.grid.ncellsD = 1;
  auto& f = m.flow;
  f.h.assign(1, p.h);
  f.uv.assign(1, p.U);
  f.u.assign(1, p.U);
  f.v.assign(1, 0.0f);
  f.idry.assign(1, p.idry);
  f.taub.assign(1, p.taub);
  f.cmann.assign(1, p.n);
  auto& s = m.sed;
  s.nsed = 1;
  s.sgsub = s.rhosed / f.rhow - 1.0f;
  s.awatfac = s.awatanabe / (f.rhow * f.grav);
  const double ds = p.d * std::cbrt(double(s.sgsub) * 9.81) / std::pow(1e-6, 2.0 / 3.0);
  const double th = 0.3 / (1 + 1.2 * ds) + 0.055 * (1 - std::exp(-0.02 * ds));
  s.diam.assign(1, p.d);
  s.dstar.assign(1, float(ds));
  s.taucr.assign(1, float((2650.0 - 1025.0) * 9.81 * th * p.d));
  s.wsfall.assign(1, float((std::sqrt(107.32959 + 1.049 * ds * ds * ds) - 10.36) * 1e-6 / p.d));
  s.d50.assign(1, p.d50);
  s.d90.assign(1, p.d90);
  s.varsigma.assign(1, 1, 1.0f);
  s.CtstarP.assign(1, 1, -1.0f);
  s.rsk.assign(1, 1, -1.0f);
  m.run.waveon = p.waves;
  auto& w = m.flow.waves;
  w.waveob.assign(1, p.Uw);
  w.wavet.assign(1, p.T);
  w.wunitx.assign(1, std::cos(p.phi));
  w.wunity.assign(1, std::sin(p.phi));
}

struct Case {
  const char* name;
  void (*formula)(Model&);
  Point p;
  double ctstarp, rsk;
};

TEST(CapacityFormulas, MatchHandValuesWithinOnePerMille) {
  Point wave;
  wave.waves = true;
  wave.Uw = 0.5f;
  wave.T = 8.0f;
  Point coarse;  // d exactly 0.5 mm takes the coarse forms
  coarse.d = coarse.d50 = 0.0005f;
  coarse.d90 = 0.001f;
  Point coarsewave = coarse;
  coarsewave.waves = true;
  coarsewave.Uw = 0.5f;
  coarsewave.T = 8.0f;
  Point across = wave;  // waves across the current
  across.phi = 1.5707963f;
  Point oblique = wave;
  oblique.phi = 1.0471976f;
  const Case cases[] = {
      {"VAN_RIJN", SEDTRANS_VANRIJN, Point{}, 0.4268, 0.9444},
      {"SOULSBY", SEDTRANS_SOULSBY, Point{}, 0.5334, 0.8523},
      {"WATANABE", SEDTRANS_WATANABE, Point{}, 0.2002, 0.9467},
      {"WU", SEDTRANS_WU, Point{}, 0.1276, 0.7732},
      {"VAN_RIJN coarse", SEDTRANS_VANRIJN, coarse, 0.22903, 0.84364},
      {"SOULSBY coarse", SEDTRANS_SOULSBY, coarse, 0.29067, 0.73493},
      {"VAN_RIJN waves", SEDTRANS_VANRIJN, wave, 0.98193, 0.95891},
      {"VAN_RIJN coarse waves", SEDTRANS_VANRIJN, coarsewave, 0.48866, 0.87924},
      {"SOULSBY waves", SEDTRANS_SOULSBY, wave, 1.23444, 0.85231},
      {"WATANABE waves across", SEDTRANS_WATANABE, across, 0.20800, 0.95974},
      {"WU waves at 60 degrees", SEDTRANS_WU, oblique, 0.26897, 0.83112},
  };
  for (const Case& c : cases) {
    test::TestModel t;
    set_point(t.m, c.p);
    c.formula(t.m);
    EXPECT_NEAR(t.m.sed.CtstarP(1, 1), c.ctstarp, 1e-3 * c.ctstarp) << c.name;
    EXPECT_NEAR(t.m.sed.rsk(1, 1), c.rsk, 1e-3 * c.rsk) << c.name;
  }
}

TEST(CapacityFormulas, BelowTheThresholdAndInDryCellsCarryNothing) {
  Point slow;  // 0.2 m/s lies below the critical velocity and stress of 0.2 mm sand
  slow.U = 0.2f;
  slow.taub = 0.05f;  // below 0.03 (rho_s - rho_w) g d = 0.0957 N/m2 of WU and tau_cr of WATANABE
  Point dry;
  dry.idry = 0;
  dry.h = 0.0f;  // no water at all: still finite
  Point still;   // still water: no speed and no bed stress
  still.U = 0.0f;
  still.taub = 0.0f;
  for (void (*formula)(Model&) : {SEDTRANS_VANRIJN, SEDTRANS_SOULSBY, SEDTRANS_WATANABE, SEDTRANS_WU}) {
    for (const Point& p : {slow, dry, still}) {
      test::TestModel t;
      set_point(t.m, p);
      formula(t.m);
      EXPECT_EQ(t.m.sed.CtstarP(1, 1), 0.0f);
      EXPECT_TRUE(std::isfinite(t.m.sed.rsk(1, 1)));
    }
  }
  // With U = 0 and no waves the van Rijn and Soulsby suspended share is 0.
  for (void (*formula)(Model&) : {SEDTRANS_VANRIJN, SEDTRANS_SOULSBY}) {
    test::TestModel t;
    set_point(t.m, still);
    formula(t.m);
    EXPECT_EQ(t.m.sed.rsk(1, 1), 0.0f);
  }
}

TEST(CapacityFormulas, WaveFrictionAndDragAtTheirLimits) {
  // Soulsby: ln(h/z0) = 0 at h <= 0.6 mm, CD = 0.16.
  EXPECT_FLOAT_EQ(soulsby_drag(0.0006f), 0.16f);
  EXPECT_FLOAT_EQ(soulsby_drag(0.0001f), 0.16f);
  EXPECT_NEAR(soulsby_drag(2.0f), std::pow(0.4 / (std::log(2.0 / 0.0006) - 1.0), 2), 1e-6);
  // Watanabe: fw = e^-0.8 at Aw = 2.5 d50 and below (held), rising as the ratio falls toward 1.
  EXPECT_NEAR(watanabe_wave_friction(2.5f * 0.0002f, 0.0002f), std::exp(-0.8), 1e-6);
  EXPECT_NEAR(watanabe_wave_friction(0.0001f, 0.0002f), std::exp(-0.8), 1e-6);
  EXPECT_NEAR(watanabe_wave_friction(0.5f, 0.0002f), std::exp(5.5 * std::pow(1000.0, -0.2) - 6.3), 1e-6);
  // A depth below dl/4: the critical velocity is negative, so the class moves at any speed.
  EXPECT_LT(vanrijn_critical_velocity(0.0002f, 0.0005f, 0.0001f), 0.0f);
}

TEST(CapacityFormulas, ANonFiniteResultStopsAsDivergentNamingCellAndClass) {
  for (const int form : {2, 3, 4, 5}) {
    test::TestModel t;
    set_point(t.m, Point{});
    t.m.grid.mapid.assign(1, 7);
    t.m.sed.isedform = form;
    t.m.flow.uv(1) = std::nanf("");
    const RunStop stop = test::expect_stop([&] { transport_capacity(t.m); });
    EXPECT_NE(stop.status(), 0);
    const std::string lines =
        "\n ERROR: Transport capacity CtstarP or suspended share rsk is not a finite number\n i,mapid(i),ks 1 7 1\n\n"
        " ERROR: Model is divergent\n Please check model setup and restart run\n";
    EXPECT_EQ(t.console(), lines) << form;
    EXPECT_EQ(t.diag(), lines) << form;
  }
  // The finite case passes.
  test::TestModel t;
  set_point(t.m, Point{});
  t.m.sed.isedform = 2;
  transport_capacity(t.m);
  EXPECT_NEAR(t.m.sed.CtstarP(1, 1), 0.4268, 1e-3 * 0.4268);
}

TEST(CapacityFormulas, EveryThreadCountGivesTheSameBits) {
  // 1000 cells of growing speed and depth, three classes, with waves.
  const auto fill = [](Model& m) {
    const int n = 1000, ns = 3;
    m.grid.ncells = m.grid.ncellsD = n;
    auto& f = m.flow;
    auto& s = m.sed;
    auto& w = m.flow.waves;
    for (Array1<float>* a :
         {&f.h, &f.uv, &f.u, &f.v, &f.taub, &f.cmann, &s.d50, &s.d90, &w.waveob, &w.wavet, &w.wunitx, &w.wunity})
      a->assign(n, 0.0f);
    f.idry.assign(n, 1);
    for (int i = 1; i <= n; ++i) {
      f.h(i) = 0.1f + 0.005f * i;
      f.uv(i) = f.u(i) = 0.002f * i;
      f.taub(i) = 5e-3f * i;
      f.cmann(i) = 0.02f;
      s.d50(i) = 0.0003f;
      s.d90(i) = 0.0008f;
      w.waveob(i) = 0.4f;
      w.wavet(i) = 7.0f;
      w.wunitx(i) = std::cos(0.001f * i);
      w.wunity(i) = std::sin(0.001f * i);
    }
    s.nsed = ns;
    s.sgsub = s.rhosed / f.rhow - 1.0f;
    s.awatfac = s.awatanabe / (f.rhow * f.grav);
    s.diam.assign(ns, 0.0f);
    s.dstar.assign(ns, 0.0f);
    s.taucr.assign(ns, 0.0f);
    s.wsfall.assign(ns, 0.0f);
    for (int k = 1; k <= ns; ++k) {
      s.diam(k) = 0.0001f * k;
      s.dstar(k) = 2.5f * k;
      s.taucr(k) = 0.1f * k;
      s.wsfall(k) = 0.01f * k;
    }
    s.varsigma.assign(n, ns, 1.0f);
    s.CtstarP.assign(n, ns, 0.0f);
    s.rsk.assign(n, ns, 0.0f);
  };
  for (const bool waves : {false, true}) {
    for (void (*formula)(Model&) : {SEDTRANS_VANRIJN, SEDTRANS_SOULSBY, SEDTRANS_WATANABE, SEDTRANS_WU}) {
      test::TestModel one, eight;
      fill(one.m);
      fill(eight.m);
      one.m.run.waveon = eight.m.run.waveon = waves;
      threads::set_count(1);
      formula(one.m);
      threads::set_count(8);
      formula(eight.m);
      threads::set_count(1);
      for (int i = 1; i <= 1000; ++i)
        for (int k = 1; k <= 3; ++k) {
          ASSERT_EQ(one.m.sed.CtstarP(i, k), eight.m.sed.CtstarP(i, k));
          ASSERT_EQ(one.m.sed.rsk(i, k), eight.m.sed.rsk(i, k));
        }
    }
  }
}

}  // namespace
}  // namespace hov
