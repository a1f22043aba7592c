// The sediment step's parts on prescribed flow fields: the LUND-BRAX capacity,
// the adaptation coefficient, the convergence test and its lines, the
// single-size bed change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model.h"
#include "sediment/adaptation.h"
#include "sediment/bed_change.h"
#include "sediment/capacity_lund.h"
#include "sediment/grain_sizes.h"
#include "sediment/sediment_step.h"
#include "support/expect_stop.h"
#include "support/cell_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A 3 x 1 grid of 10 m cells, h 2 m, flat bed, current U along x; one class of
// 0.2 mm sand (rhos 2650, rhow 1025, nu 1e-6), the set-up's D*, critical stress
// and Soulsby fall velocity (25.31 mm/s).
struct SandRun : test::TestModel {
  explicit SandRun(float U = 1.0f) {
    test::build_grid(m, test::cartesian_cells(3, 1, 10.0));
    const int nd = m.grid.ncellsD;
    auto& f = m.flow;
    auto& s = m.sed;
    f.rhow = 1025.0f;
    f.viskin = 1e-6f;
    f.grav = 9.81f;
    f.tiny = 1e-15f;
    f.hmin = 0.02f;
    f.h.assign(nd, 2.0f);
    f.zb.assign(nd, -2.0f);
    f.u.assign(nd, U);
    f.v.assign(nd, 0.0f);
    f.uv.assign(nd, U);
    f.ustar.assign(nd, 0.05f);
    f.icellmask.assign(nd, 1);
    s.rhosed = 2650.0f;
    s.nsed = 1;
    s.sgsub = s.rhosed / f.rhow - 1.0f;
    s.diam.assign(1, 2e-4f);
    s.d50.assign(nd, 2e-4f);
    s.d90.assign(nd, 5e-4f);
    s.dstar.assign(1, dimensionless_grain_size(2e-4f, s.sgsub, f.grav, f.viskin));
    const float D = s.dstar(1);
    const float thetacr = 0.3f / (1.0f + 1.2f * D) + 0.055f * (1.0f - std::exp(-0.02f * D));
    s.taucr.assign(1, (s.rhosed - f.rhow) * f.grav * thetacr * 2e-4f);
    s.wsfall.assign(1, 0.0f);
    FALLVEL_SOULSBY(m, 1, s.diam, s.dstar, s.wsfall);
    s.varsigma.assign(nd, 1, 1.0f);
    s.CtstarP.assign(nd, 1, 0.0f);
    s.rsk.assign(nd, 1, 0.0f);
    s.dz.assign(nd, 0.0f);
    s.alphat.assign(nd, 0.0f);
    s.rstot.assign(nd, 1.0f);
  }
  void waves(float Uw, float T, float angle_deg) {
    const int nd = m.grid.ncellsD;
    m.run.waveon = true;
    auto& w = m.flow.waves;
    w.waveob.assign(nd, Uw);
    w.wavet.assign(nd, T);
    w.waveangle.assign(nd, angle_deg);
    w.wavediss.assign(nd, 0.0f);
    w.waveh.assign(nd, 0.5f);
    w.wlen.assign(nd, 40.0f);
  }
};

TEST(LundBrax, CapacityAndSuspendedShareAgainstHandValues) {
  struct Case {
    float U, Uw, T;
    float ctstar, rsk;
  };
  // Hand values from the formula (double precision).
  const Case cases[] = {{1.0f, 0.0f, 0.0f, 0.5882f, 0.9318f},
                        {0.5f, 0.0f, 0.0f, 0.08689f, 0.9781f},
                        {0.5f, 0.5f, 8.0f, 0.2721f, 0.9078f}};
  for (const Case& c : cases) {
    SandRun run(c.U);
    EXPECT_NEAR(run.m.sed.wsfall(1), 0.02531f, 1e-5f);
    if (c.Uw > 0.0f) run.waves(c.Uw, c.T, 0.0f);
    SEDTRANS_LUND(run.m);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(run.m.sed.CtstarP(i, 1), c.ctstar, 1e-3f * c.ctstar) << c.U << " " << c.Uw;
      EXPECT_NEAR(run.m.sed.rsk(i, 1), c.rsk, 1e-3f * c.rsk) << c.U << " " << c.Uw;
    }
  }
}

TEST(LundBrax, WaveRippleRoughnessAtMobility10And250) {
  // Uw^2 = psi (s - 1) g d50, T 8 s, no current: hand values of the wave friction factor.
  const float s1g = (2650.0f / 1025.0f - 1.0f) * 9.81f;
  const LundStresses r10 = LUND_ROUGHNESS(2.0f, 0.0f, std::sqrt(10.0f * s1g * 2e-4f), 8.0f, 0.0f, 2650.0f, 1025.0f,
                                          2e-4f, 9.81f);
  EXPECT_NEAR(r10.fw, 0.15201f, 2e-4f);
  const LundStresses r250 = LUND_ROUGHNESS(2.0f, 0.0f, std::sqrt(250.0f * s1g * 2e-4f), 8.0f, 0.0f, 2650.0f, 1025.0f,
                                           2e-4f, 9.81f);
  EXPECT_NEAR(r250.fw, 0.011155f, 2e-5f);  // no ripples: grain and sheet-flow roughness only
  EXPECT_EQ(r250.tauc, 0.0f);              // no current
  EXPECT_EQ(r250.taucwmax, r250.tauwmax);
  // A period of 0: no ripple or sheet-flow roughness, no excursion, no wave friction.
  const LundStresses r0 = LUND_ROUGHNESS(2.0f, 1.0f, 0.5f, 0.0f, 0.0f, 2650.0f, 1025.0f, 2e-4f, 9.81f);
  EXPECT_EQ(r0.fw, 0.0f);
  EXPECT_TRUE(std::isfinite(r0.taucwmax));
}

TEST(LundBrax, ReferenceConcentrationAndBedLoadThresholds) {
  // tau_cr = 0.1535 N/m2. U 0.05 m/s: tau_c = 0.31 (0.2 tau_cr), the skin stress 0.11 (0.2 tau_cr):
  // neither load. U 0.1 m/s: tau_c = 1.24, the skin stress 0.45 (0.2 tau_cr): suspended load
  // only (rsk exactly 1). U 0.2 m/s: skin stress 1.8 (0.2 tau_cr): bed load too.
  SandRun still(0.05f);
  SEDTRANS_LUND(still.m);
  EXPECT_EQ(still.m.sed.CtstarP(1, 1), 0.0f);
  EXPECT_FLOAT_EQ(still.m.sed.rsk(1, 1), 1.0f);  // tiny/tiny
  SandRun susp(0.1f);
  SEDTRANS_LUND(susp.m);
  EXPECT_GT(susp.m.sed.CtstarP(1, 1), 0.0f);
  EXPECT_EQ(susp.m.sed.rsk(1, 1), 1.0f);
  SandRun both(0.2f);
  SEDTRANS_LUND(both.m);
  EXPECT_GT(both.m.sed.CtstarP(1, 1), susp.m.sed.CtstarP(1, 1));
  EXPECT_LT(both.m.sed.rsk(1, 1), 1.0f);
  EXPECT_GT(both.m.sed.rsk(1, 1), 0.5f);
}

TEST(LundBrax, DryCellStillAndSteepBedsAreFinite) {
  for (bool waves : {false, true}) {
    SandRun run(1.0f);
    if (waves) {
      run.waves(0.5f, 8.0f, 30.0f);
      run.m.sed.wavesed = true;
      run.m.sed.qwsk.assign(run.m.grid.ncellsD, 1, 7.0f);
    }
    auto& f = run.m.flow;
    f.idry(1) = 0;   // dry
    f.uv(2) = 0.0f;  // still water
    f.u(2) = 0.0f;
    // Cell 3 on a 45 degree slope falling along the current (and the steepest
    // transverse slope in a second pass).
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 1; i <= run.m.grid.ncellsD; ++i) f.zb(i) = pass == 0 ? -static_cast<float>(run.m.grid.x(i)) : 0.0f;
      if (pass == 1) {
        f.u(3) = 0.0f;
        f.v(3) = 1.0f;  // current across the slope of the first pass
        for (int i = 1; i <= run.m.grid.ncellsD; ++i) f.zb(i) = -static_cast<float>(run.m.grid.x(i));
      }
      SEDTRANS_LUND(run.m);
      const auto& s = run.m.sed;
      EXPECT_EQ(s.CtstarP(1, 1), 0.0f);
      EXPECT_GT(s.rsk(1, 1), 0.0f);
      EXPECT_EQ(s.CtstarP(2, 1), 0.0f);
      for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(std::isfinite(s.CtstarP(i, 1))) << waves << pass << i;
        EXPECT_TRUE(std::isfinite(s.rsk(i, 1))) << waves << pass << i;
        if (waves) {
          EXPECT_TRUE(std::isfinite(s.qwsk(i, 1))) << pass << i;
        }
      }
    }
  }
}

TEST(LundBrax, ANonFiniteSpeedStopsAsDivergent) {
  SandRun run(1.0f);
  run.m.flow.uv(2) = std::nanf("");
  const RunStop stop = test::expect_stop([&] { SEDTRANS_LUND(run.m); });
  EXPECT_NE(stop.status(), 0);
  const std::string lines =
      "\n ERROR: Transport capacity CtstarP or suspended share rsk is not a finite number\n i,mapid(i),ks 2 2 1\n\n"
      " ERROR: Model is divergent\n Please check model setup and restart run\n";
  EXPECT_EQ(run.console(), lines);
  EXPECT_EQ(run.diag(), lines);
}

TEST(LundBrax, ANaNWaveRateStopsWithItsLines) {
  SandRun run(0.5f);
  run.waves(0.5f, 8.0f, 0.0f);
  run.m.sed.wavesed = true;
  run.m.sed.qwsk.assign(run.m.grid.ncellsD, 1, 0.0f);
  run.m.flow.waves.wlen(2) = std::nanf("");  // no wave number in cell 2
  const RunStop stop = test::expect_stop([&] { SEDTRANS_LUND(run.m); });
  EXPECT_NE(stop.status(), 0);
  for (const std::string& text : {run.console(), run.diag()}) {
    EXPECT_EQ(text.rfind("\n ERROR: Qws(i,ks)=NaN\n i,mapid(i),ks 2 2 1\n h(i) ", 0), 0u) << text;
    EXPECT_NE(text.find("\n um,ur "), std::string::npos);
    EXPECT_NE(text.find("\n Qsr,Qba,Qsm,Qbm "), std::string::npos);
    EXPECT_NE(text.find("\n\n ERROR: Model is divergent\n Please check model setup and restart run\n"),
              std::string::npos);
  }
}

TEST(Adaptation, MethodsAgainstHandValues) {
  // h 2 m, U 1 m/s, ws 25.31 mm/s, u* 0.05 m/s, d90 0.5 mm; the card defaults (lengths 10 m,
  // deposition lengths 5 m, times 2 s, suspended coefficient 2, depth factor 10).
  struct Case {
    const char* name;
    int tot, susp, bed;
    float dz, ustar, rstot;
    float alphat, lensusp, lenbed;  // 0: not checked
  };
  const Case cases[] = {
      {"length 10 m", 1, 1, 1, 0.0f, 0.05f, 1.0f, 7.902f, 0.0f, 0.0f},
      {"time 2 s", 2, 1, 1, 0.0f, 0.05f, 1.0f, 39.51f, 0.0f, 0.0f},
      {"spatial 20 m", 3, 1, 1, 0.0f, 0.05f, 1.0f, 3.951f, 0.0f, 0.0f},
      {"erosion 10 m at dz 0", 4, 1, 1, 0.0f, 0.05f, 1.0f, 7.902f, 0.0f, 0.0f},
      {"deposition 5 m", 4, 1, 1, 0.01f, 0.05f, 1.0f, 15.80f, 0.0f, 0.0f},
      // Weighted with rstot 1: the suspended length alone.
      {"susp constant length", 6, 1, 1, 0.0f, 0.05f, 1.0f, 7.902f, 10.0f, 10.0f},
      {"susp time: h/T", 6, 2, 1, 0.0f, 0.05f, 1.0f, 79.02f, 1.0f, 10.0f},
      {"susp alpha 2: h U/(ws 2)", 6, 3, 1, 0.0f, 0.05f, 1.0f, 2.0f, 39.51f, 10.0f},
      {"susp erosion", 6, 4, 1, 0.0f, 0.05f, 1.0f, 7.902f, 10.0f, 10.0f},
      {"susp deposition", 6, 4, 1, 0.01f, 0.05f, 1.0f, 15.80f, 5.0f, 10.0f},
      {"ARMANINI_DISILVIO, a 7.731", 6, 5, 1, 0.0f, 0.5f, 1.0f, 7.731f, 10.221f, 10.0f},
      {"ARMANINI_DISILVIO, a held at 30", 6, 5, 1, 0.0f, 0.05f, 1.0f, 30.0f, 2.6339f, 10.0f},
      {"LIN, a 3.380", 6, 6, 1, 0.0f, 0.05f, 1.0f, 3.380f, 23.381f, 10.0f},
      {"GALLAPPATTI, a 5.917", 6, 7, 1, 0.0f, 0.05f, 1.0f, 5.917f, 13.355f, 10.0f},
      // Weighted with rstot 0: the bed length alone; then the maximum of the two.
      {"bed time: h/T", 6, 1, 2, 0.0f, 0.05f, 0.0f, 79.02f, 10.0f, 1.0f},
      {"bed erosion", 6, 1, 4, 0.0f, 0.05f, 0.0f, 7.902f, 10.0f, 10.0f},
      {"bed deposition", 6, 1, 4, 0.01f, 0.05f, 0.0f, 15.80f, 10.0f, 5.0f},
      {"bed depth factor 10", 6, 1, 5, 0.0f, 0.05f, 0.0f, 3.951f, 10.0f, 20.0f},
      {"weighted 1/4 of 39.51 m, 3/4 of 20 m", 6, 3, 5, 0.0f, 0.05f, 0.25f, 3.176f, 39.51f, 20.0f},
      {"maximum of 39.51 m and 20 m", 5, 3, 5, 0.0f, 0.05f, 0.25f, 2.0f, 39.51f, 20.0f},
  };
  for (const Case& c : cases) {
    SandRun run;
    auto& s = run.m.sed;
    const int nd = run.m.grid.ncellsD;
    s.iadapttot = c.tot;
    s.iadaptsusp = c.susp;
    s.iadaptbed = c.bed;
    s.dz.fill(c.dz);
    s.rstot.fill(c.rstot);
    run.m.flow.ustar.fill(c.ustar);
    s.adaptlenc.assign(nd, 20.0f);  // the spatial length
    s.adaptlensc.assign(nd, s.adaptlens);
    s.adaptlenbc.assign(nd, s.adaptlenb);
    SED_ADAPTATION(run.m);
    if (c.lensusp > 0.0f) {
      EXPECT_NEAR(s.adaptlensc(2), c.lensusp, 1e-3f * c.lensusp) << c.name;
      EXPECT_NEAR(s.adaptlenbc(2), c.lenbed, 1e-3f * c.lenbed) << c.name;
    }
    EXPECT_NEAR(s.alphat(2), c.alphat, 1e-3f * c.alphat) << c.name;
  }
}

TEST(Adaptation, NoExchangeInStillWaterDryAndGateCells) {
  SandRun run;
  auto& f = run.m.flow;
  f.uv(1) = 0.0f;
  f.idry(2) = 0;
  f.icellmask(3) = 0;
  SED_ADAPTATION(run.m);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(run.m.sed.alphat(i), 0.0f) << i;
  run.m.sed.iadapttot = 2;  // the time method keeps the exchange in still water
  SED_ADAPTATION(run.m);
  EXPECT_NEAR(run.m.sed.alphat(1), 39.51f, 0.04f);
}

TEST(Adaptation, CombinedLengthsAndTheirFloor) {
  SandRun run;
  auto& s = run.m.sed;
  const int nd = run.m.grid.ncellsD;
  s.adaptlenbc.assign(nd, 0.01f);  // both below 5 hmin = 0.1 m
  s.adaptlensc.assign(nd, 0.02f);
  s.adaptlenc.assign(nd, 0.0f);
  s.iadapttot = 5;
  SED_ADAPTATION(run.m);
  EXPECT_FLOAT_EQ(s.adaptlenc(1), 0.1f);
  EXPECT_NEAR(s.alphat(1), 2.0f / (0.1f * 0.025311f), 0.5f);
  // Weighted: rstot 1 takes the suspended length (CONSTANT_ALPHA 2: h U/(ws 2) = 39.51 m).
  s.iadapttot = 6;
  s.iadaptsusp = 3;
  SED_ADAPTATION(run.m);
  EXPECT_NEAR(s.adaptlenc(1), 39.51f, 0.04f);
  EXPECT_NEAR(s.alphat(1), 2.0f, 1e-4f);
  // LIN and GALLAPPATTI without friction velocity (held at tiny): LIN's coefficient
  // 0.55 ln(ws/(0.4 tiny)) + 3.25 = 20.73 lies inside 0.1..30; GALLAPPATTI's falls to its limit 0.1.
  run.m.flow.ustar.fill(0.0f);
  s.iadaptsusp = 6;
  SED_ADAPTATION(run.m);
  EXPECT_NEAR(s.adaptlensc(1), 2.0f / (20.728f * 0.025311f), 1e-3f);
  s.iadaptsusp = 7;
  SED_ADAPTATION(run.m);
  EXPECT_NEAR(s.adaptlensc(1), 2.0f / (0.1f * 0.025311f), 0.1f);
  EXPECT_TRUE(std::isfinite(s.alphat(1)));
}

// Feeds a residual sequence to the iteration loop; the reported iteration.
int reported(Model& m, int maxit, bool single, const std::function<float(int)>& res,
             const std::function<float(int)>& pbk = [](int) { return 1e-3f; }) {
  m.sed.sedmaxit = maxit;
  m.sed.singlesize = single;
  m.sed.nsed = single ? 1 : 2;
  return sediment_iterations(m, [&](int iter) {
    m.sed.ctkres = res(iter);
    m.sed.errpbk = pbk(iter);
  });
}

TEST(SedimentIterations, ConvergenceTest) {
  struct Case {
    const char* name;
    int maxit;
    bool single;
    std::function<float(int)> res;
    int expected;
  };
  const std::vector<Case> cases{
      {"limit 1", 1, true, [](int) { return 1e-3f; }, 2},
      {"constant", 20, true, [](int) { return 1e-3f; }, 11},
      {"tiny at 3", 20, true, [](int it) { return it == 3 ? 1e-13f : 1e-3f; }, 3},
      {"below tolerance", 20, true, [](int) { return 5e-9f; }, 10},
      {"halving", 20, true, [](int it) { return std::ldexp(1.0f, 1 - it); }, 21},
      {"single, 1e-6 then 1.05e-6", 20, true, [](int it) { return it <= 10 ? 1e-6f : 1.05e-6f; }, 12},
      {"classes, 1e-6 then 1.05e-6", 20, false, [](int it) { return it <= 10 ? 1e-6f : 1.05e-6f; }, 11},
  };
  for (const Case& c : cases) {
    test::TestModel run;
    EXPECT_EQ(reported(run.m, c.maxit, c.single, c.res), c.expected) << c.name;
  }
}

TEST(SedimentIterations, IterationLines) {
  test::TestModel run;
  // Constant 1e-3, one class: lines of iterations 1 and 10, converged in 11,
  // which is also written (11 is no multiple of 5 and below 20 - 1).
  EXPECT_EQ(reported(run.m, 20, true, [](int) { return 1e-3f; }), 11);
  EXPECT_EQ(run.console(),
            " Sediment: iter      Ctk_res\n"
            "              1    0.1000E-02 \n"
            "             10    0.1000E-02 \n"
            "             11    0.1000E-02 \n");
  EXPECT_EQ(run.diag(), " Sediment: iter      Ctk_res\n             11    0.1000E-02 \n");
  EXPECT_FLOAT_EQ(run.m.flow.rnorm(4), 1e-3f);
  // Several coupled classes: two columns; ran out at 21: not written again.
  test::TestModel two;
  EXPECT_EQ(reported(two.m, 20, false, [](int it) { return std::ldexp(1.0f, 1 - it); },
                     [](int it) { return 0.25f * static_cast<float>(it); }),
            21);
  EXPECT_EQ(two.console(),
            " Sediment: iter      Ctk_res       errpbk\n"
            "              1    0.1000E+01    0.2500E+00 \n"
            "             10    0.1953E-02    0.2500E+01 \n"
            "             20    0.1907E-05    0.5000E+01 \n");
  EXPECT_EQ(two.diag(), " Sediment: iter      Ctk_res       errpbk\n             21    0.1907E-05    0.5000E+01 \n");
}

TEST(BedChange, SingleSize) {
  SandRun run;
  auto& s = run.m.sed;
  auto& b = run.m.bnd;
  const int nd = run.m.grid.ncellsD;
  run.m.run.dtime = 10.0f;
  s.porosity = 0.4f;
  s.morfac = 2.0f;
  s.alphat.fill(3.0f);
  s.Ctk.assign(nd, 1, 0.5f);
  s.Ctkstar.assign(nd, 1, 0.3f);
  s.Sb.assign(nd, 1, 0.001f);
  s.CtstarP.assign(nd, 1, 1.0f);
  s.zb1.assign(nd, -2.0f);
  s.hardzb.assign(nd, -999.0f);
  // Cell 2 in a tidal gate; cell 3 with a hard bottom 0.5 mm below its bed.
  b.ngate = 1;
  b.igateptr.assign(2, 0, 0);
  b.igateptr(1) = 1;
  b.gatecell.assign(1, 2);
  s.nhard = 1;
  s.idhard.assign(1, 3);
  s.hardzb(3) = -2.0005f;
  s.Ctk(3, 1) = 0.0f;  // erosion
  BEDCHANGE(run.m);
  // c = 2 10/(0.6 2650) = 0.012578616; dz = c (3 0.025311 0.2 + 0.001).
  const float c = 2.0f * 10.0f / (0.6f * 2650.0f);
  EXPECT_NEAR(s.dz(1), c * (3.0f * s.wsfall(1) * 0.2f + 0.001f), 1e-9f);
  EXPECT_EQ(s.dz(2), 0.0f);
  EXPECT_NEAR(s.dz(3), c * (3.0f * s.wsfall(1) * -0.3f + 0.001f), 1e-9f);  // -2.7e-4: still above the hard bottom
  EXPECT_EQ(s.CtstarP(3, 1), 1.0f);
  s.hardzb(3) = -2.0001f;  // now the new bed would cut into it
  BEDCHANGE(run.m);
  EXPECT_FLOAT_EQ(s.CtstarP(3, 1), 0.7f);
  EXPECT_EQ(s.CtstarP(1, 1), 1.0f);
  // Equal load and capacity without bed-load source: no change.
  s.Ctk.fill(0.3f);
  s.Sb.fill(0.0f);
  BEDCHANGE(run.m);
  EXPECT_EQ(s.dz(1), 0.0f);
}

}  // namespace
}  // namespace hov
