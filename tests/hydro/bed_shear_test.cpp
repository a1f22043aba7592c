#include "hydro/bed_shear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>

#include "core/friction.h"
#include "hydro_fixtures.h"
#include "platform/records.h"
#include "support/expect_stop.h"

namespace hov {
namespace {

using test::HydroModel;

// One wet cell (plus its ghosts) with depth h and velocity (u, v).
void one_cell(Model& m, float h, float u, float v) {
  test::build_grid(m, test::cartesian_cells(1, 1, 10.0));
  m.flow.h.fill(h);
  m.flow.u.fill(u);
  m.flow.v.fill(v);
  m.run.irunmode = RunMode::flow_alone;
}

TEST(BedShear, DragManningAndRoughnessRoundTrips) {
  for (float h : {0.5f, 2.0f, 8.0f, 20.0f}) {
    HydroModel t;
    Model& m = t.m;
    one_cell(m, h, 0.3f, -0.4f);
    FlowState& f = m.flow;
    f.ifrictype = FrictionType::drag;
    f.cfrict.fill(0.003f);
    UV_BEDSHEAR(m);
    const float n = f.cmann(1), z0 = f.z0(1);
    EXPECT_FLOAT_EQ(f.taub(1), 0.003f * f.rhow * 0.25f);
    EXPECT_FLOAT_EQ(f.uv(1), 0.5f);
    EXPECT_FLOAT_EQ(f.ustar(1), std::sqrt(f.taub(1) / f.rhow + 1e-15f));
    // Manning's n back to the drag coefficient.
    f.ifrictype = FrictionType::manning;
    f.cfrict.fill(0.0f);
    UV_BEDSHEAR(m);
    EXPECT_NEAR(f.cfrict(1), 0.003f, 0.003f * 1e-5f) << "h " << h;
    EXPECT_NEAR(f.z0(1), z0, z0 * 1e-4f);
    // The roughness height back to the drag coefficient.
    f.ifrictype = FrictionType::roughness;
    f.cfrict.fill(0.0f);
    f.cmann.fill(0.0f);
    UV_BEDSHEAR(m);
    EXPECT_NEAR(f.cfrict(1), 0.003f, 0.003f * 1e-4f) << "h " << h;
    EXPECT_NEAR(f.cmann(1), n, n * 1e-4f);
  }
}

// Manning's law: at the Manning velocity U = h^(2/3)·S^(1/2)/n of a bed slope S the
// bed shear stress balances the weight of the water column, taub = rhow·grav·h·S.
TEST(BedShear, ManningIdentityAtTheManningVelocity) {
  for (float h : {0.7f, 3.0f, 9.0f}) {
    HydroModel t;
    Model& m = t.m;
    const float n = 0.025f, slope = 2e-4f;
    const float u = std::pow(h, 2.0f / 3.0f) * std::sqrt(slope) / n;
    one_cell(m, h, u, 0.0f);
    m.flow.ifrictype = FrictionType::manning;
    m.flow.cmann.fill(n);
    UV_BEDSHEAR(m);
    const float want = m.flow.rhow * m.flow.grav * h * slope;
    EXPECT_NEAR(m.flow.taub(1), want, want * 2e-4f) << "h " << h;
  }
}

TEST(BedShear, RoughnessInputAtOrBelowItsHeightGivesTheFloorCoefficient) {
  HydroModel t;
  one_cell(t.m, 0.01f, 0.1f, 0.0f);
  t.m.flow.ifrictype = FrictionType::roughness;
  t.m.flow.z0.fill(0.02f);
  UV_BEDSHEAR(t.m);
  EXPECT_FLOAT_EQ(t.m.flow.cfrict(1), 0.16f);
}

// Linear friction: cfrict·uelwc = fricconst·h with the speed of this call, from rest too.
TEST(BedShear, LinearFrictionUsesTheSpeedOfThisCall) {
  HydroModel t;
  Model& m = t.m;
  one_cell(m, 3.0f, 0.0f, 0.0f);
  FlowState& f = m.flow;
  f.ifrictype = FrictionType::linear;
  f.fricconst = 1e-3f;
  UV_BEDSHEAR(m);  // at rest
  f.u.fill(0.6f);
  f.v.fill(0.8f);
  UV_BEDSHEAR(m);
  EXPECT_FLOAT_EQ(f.cfrict(1) * f.uelwc(1), 1e-3f * 3.0f);
  EXPECT_FLOAT_EQ(f.taub(1), f.rhow * 1e-3f * 3.0f * 1.0f);
}

TEST(BedShear, BedSlopeFactorActsOncePerCall) {
  HydroModel t;
  Model& m = t.m;
  one_cell(m, 2.0f, 0.2f, 0.0f);
  FlowState& f = m.flow;
  f.ifrictype = FrictionType::drag;
  f.lbedslope = true;
  f.cfrict.fill(0.004f);
  f.frict1.assign(m.grid.ncellsD, 1.25f);
  UV_BEDSHEAR(m);
  EXPECT_FLOAT_EQ(f.cfrict(1), 0.005f);
  UV_BEDSHEAR(m);
  EXPECT_FLOAT_EQ(f.cfrict(1), 0.005f);
  // cmann and z0 come from the coefficient before the factor.
  EXPECT_FLOAT_EQ(f.cmann(1), std::sqrt(std::pow(2.0f, 0.3333f) * 0.004f / f.grav));
}

// Wave-current models, one cell: waves of Uorb 0.5 m/s and 8 s, current (0.4, 0.3)
// with Stokes velocity (0.05, 0), waves along x.
struct WaveCell {
  HydroModel t;
  explicit WaveCell(int model) {
    Model& m = t.m;
    one_cell(m, 4.0f, 0.4f, 0.3f);
    m.run.irunmode = RunMode::flow_with_waves;
    m.flow.waves.waveob.assign(m.grid.ncellsD, 0.5f);
    m.flow.waves.wavet.assign(m.grid.ncellsD, 8.0f);
    m.flow.waves.waveangle.assign(m.grid.ncellsD, 0.0f);
    m.flow.us.fill(0.05f);
    m.flow.ifrictype = FrictionType::drag;
    m.flow.cfrict.fill(0.003f);
    m.flow.iwcstress = model;
    WCSTRESS_COEFS(m);
  }
};

TEST(BedShear, WaveCurrentModels) {
  const double rhow = 1025.0, cd = 0.003, uorb = 0.5, T = 8.0;
  const double ue = std::sqrt(0.35 * 0.35 + 0.3 * 0.3);
  {
    // W09: uelwc = sqrt(0.5·Uorb² + UE²), taub = Cd·rhow·UE·uelwc.
    WaveCell w(1);
    UV_BEDSHEAR(w.t.m);
    const double uel = std::sqrt(0.5 * uorb * uorb + ue * ue);
    EXPECT_NEAR(w.t.m.flow.uv(1), ue, 1e-6);
    EXPECT_NEAR(w.t.m.flow.uelwc(1), uel, 1e-6);
    EXPECT_NEAR(w.t.m.flow.taub(1), cd * rhow * ue * uel, 1e-4);
  }
  {
    // DATA2: A = T·Uorb/2π, Re = A·Uorb/1e-6 > 5e5, fs = 0.0521·Re^-0.187,
    // fr = 1.39·(z0/A)^0.52; fw = max; Y = 1 + 1.2·(tw/(tc + tw))^3.2.
    WaveCell w(2);
    UV_BEDSHEAR(w.t.m);
    const double z0 = w.t.m.flow.z0(1);
    const double A = T * uorb / (2 * M_PI), re = A * uorb / 1e-6;
    const double fw = std::min(std::max(0.0521 * std::pow(re, -0.187), 1.39 * std::pow(z0 / A, 0.52)), 0.3);
    const double tc = rhow * cd * ue * ue, tw = 0.5 * rhow * fw * uorb * uorb;
    const double y = 1 + 1.2 * std::pow(tw / (tc + tw), 3.2);
    EXPECT_NEAR(w.t.m.flow.taub(1), tc * y, tc * y * 1e-4);
    EXPECT_NEAR(w.t.m.flow.uelwc(1), y * ue, y * ue * 1e-4);
    EXPECT_NEAR(w.t.m.flow.ustar(1), std::sqrt(tc * y / rhow), 1e-5);
  }
  // DATA13, HT91 and F84 with the stated coefficients, evaluated here in 64 bits.
  struct Fit {
    int model;
    double I, b[4], p[4], q[4];
  };
  const Fit fits[] = {
      {3, 8.8, {0.47, 0.69, -0.09, -0.08}, {-0.53, 0.47, 0.07, -0.02}, {2.34, -2.41, 0.45, -0.61}},
      {4, 2.7, {0.27, 0.51, -0.10, -0.24}, {-0.75, 0.13, 0.12, 0.02}, {0.89, 0.40, 0.50, -0.28}},
      {5, 3.0, {0.29, 0.55, -0.10, -0.14}, {-0.77, 0.10, 0.27, 0.14}, {0.91, 0.25, 0.50, 0.45}},
      {7, 3.0, {0.29, 0.55, -0.10, -0.14}, {-0.77, 0.10, 0.27, 0.14}, {0.91, 0.25, 0.50, 0.45}},
  };
  for (const Fit& fit : fits) {
    WaveCell w(fit.model);
    UV_BEDSHEAR(w.t.m);
    const double z0 = w.t.m.flow.z0(1);
    const double A = T * uorb / (2 * M_PI);
    const auto lookup = [](const double* t, double r) {  // t at log10 r = 2..5
      const double y = std::log10(r);
      const int k = std::clamp(static_cast<int>(y), 2, 4);
      const double wk = 1 - (y - k);
      return std::exp(wk * t[k - 2] + (1 - wk) * t[k - 1]);
    };
    const double lnfw_ht[4] = {-2.590267, -3.604538, -4.414550, -5.083206};
    const double lnfw_f[4] = {-2.826834, -3.812178, -4.585368, -5.184988};
    const double lncd_ht[4] = {-4.397343, -5.334981, -6.044866, -6.564166};
    double c = cd, fw;
    if (fit.model == 3) {
      const double re = A * uorb / 1e-6;
      fw = std::min(std::max(0.0521 * std::pow(re, -0.187), 1.39 * std::pow(z0 / A, 0.52)), 0.3);
    } else if (fit.model == 4) {
      c = lookup(lncd_ht, 4.0 / z0);
      fw = std::min(lookup(lnfw_ht, A / z0), 0.3);
    } else {
      fw = std::min(lookup(lnfw_f, A / z0), 0.3);
    }
    const double tc = rhow * c * ue * ue, tw = 0.5 * rhow * fw * uorb * uorb;
    const double d = std::pow(std::abs(std::cos(std::atan2(0.3, 0.4))), fit.I);
    const double r = std::log10(fw / c), x = tc / (tc + tw);
    const double b = fit.b[0] + fit.b[1] * d + (fit.b[2] + fit.b[3] * d) * r;
    const double p = fit.p[0] + fit.p[1] * d + (fit.p[2] + fit.p[3] * d) * r;
    const double q = fit.q[0] + fit.q[1] * d + (fit.q[2] + fit.q[3] * d) * r;
    const double y = 1 + b * std::pow(x, p) * std::pow(1 - x, q);
    // uelwc = Y·UE; HT91's carries its drag coefficient over cfrict, so that the friction
    // on the flow, cfrict·uelwc, is its own.
    const double uel = y * ue * c / cd;
    EXPECT_NEAR(w.t.m.flow.taub(1), tc * y, tc * y * 2e-4) << "model " << fit.model;
    EXPECT_NEAR(w.t.m.flow.uelwc(1), uel, uel * 2e-4) << "model " << fit.model;
    EXPECT_NEAR(w.t.m.flow.uv(1), ue, 1e-6);
  }
}

// The stress that acts on the flow is the bed shear stress each law gives: the momentum
// equations take the friction cfrict·uelwc·(velocity − Stokes velocity), whose magnitude
// per unit area, rhow·cfrict·uelwc·uv, must be taub, for every wave-current law, with
// waves and below the orbital velocity of the no-wave branch, with a drag or a Manning
// input (where HT91's table drag coefficient is 5 % and 10 % above cfrict), and through
// WCSTRESS_CELL, which the cross-shore boundaries balance the forcing with.
TEST(BedShear, TheFrictionOnTheFlowIsTheBedShearStress) {
  for (int model = 1; model <= 5; ++model) {
    for (const float uorb : {0.5f, 0.0005f}) {
      for (const bool manning : {false, true}) {
        WaveCell w(model);
        Model& m = w.t.m;
        FlowState& f = m.flow;
        m.flow.waves.waveob.fill(uorb);
        if (manning) {
          f.ifrictype = FrictionType::manning;
          f.cmann.fill(0.02f);
          f.h.fill(0.5f);
        }
        UV_BEDSHEAR(m);
        SCOPED_TRACE("model " + std::to_string(model) + ", Uorb " + std::to_string(uorb) +
                     (manning ? ", Manning" : ", drag"));
        const float acting = f.rhow * f.cfrict(1) * f.uelwc(1) * f.uv(1);
        EXPECT_NEAR(acting, f.taub(1), 1e-5f * f.taub(1));
        const WaveForcing& s = m.flow.waves;
        const float cell = WCSTRESS_CELL(m, f.h(1), f.cfrict(1), f.z0(1), f.u(1), f.v(1), f.us(1), f.vs(1),
                                         s.waveob(1), s.wavet(1), s.waveangle(1));
        EXPECT_NEAR(f.rhow * cell * f.uv(1), f.taub(1), 1e-5f * f.taub(1));
      }
    }
  }
}

TEST(BedShear, WaveCurrentEdgeCases) {
  {
    // Flow alone uses the current-only law whatever the model.
    WaveCell w(3);
    w.t.m.run.irunmode = RunMode::flow_alone;
    UV_BEDSHEAR(w.t.m);
    EXPECT_FLOAT_EQ(w.t.m.flow.uv(1), 0.5f);
    EXPECT_FLOAT_EQ(w.t.m.flow.uelwc(1), 0.5f);
  }
  {
    // Uorb exactly 0.001 m/s takes the no-wave branch: the Stokes velocity ignored.
    WaveCell w(5);
    w.t.m.flow.waves.waveob.fill(0.001f);
    UV_BEDSHEAR(w.t.m);
    EXPECT_FLOAT_EQ(w.t.m.flow.uv(1), 0.5f);
    EXPECT_FLOAT_EQ(w.t.m.flow.taub(1), 1025.0f * 0.003f * 0.25f);
  }
  {
    // DATA2 without current: taub = 0 and uelwc = 0.
    WaveCell w(2);
    w.t.m.flow.u.fill(0.05f);
    w.t.m.flow.v.fill(0.0f);
    UV_BEDSHEAR(w.t.m);
    EXPECT_EQ(w.t.m.flow.taub(1), 0.0f);
    EXPECT_EQ(w.t.m.flow.uelwc(1), 0.0f);
  }
  {
    // HT91 ignores cfrict in the stress.
    WaveCell a(4), b(4);
    UV_BEDSHEAR(a.t.m);
    // The same roughness, ten times the drag coefficient.
    b.t.m.flow.cfrict.fill(0.03f);
    b.t.m.flow.ifrictype = FrictionType::none;  // keep the fields as they are
    b.t.m.flow.z0 = a.t.m.flow.z0;
    UV_BEDSHEAR(b.t.m);
    EXPECT_FLOAT_EQ(a.t.m.flow.taub(1), b.t.m.flow.taub(1));
  }
  // Table ends extrapolate; fw is capped at 0.3, the drag coefficient is not.
  WcFit fit;
  HydroModel t;
  t.m.flow.iwcstress = 4;
  WCSTRESS_COEFS(t.m);
  EXPECT_NEAR(WCSTRESS_CDTABLE(t.m.hydro.wcfit, 100.0f * 0.01f, 0.01f), 0.01231f, 1e-5f);
  EXPECT_NEAR(WCSTRESS_CDTABLE(t.m.hydro.wcfit, 10.0f * 0.01f, 0.01f), std::exp(2 * -4.397343 + 5.334981), 1e-4f);
  EXPECT_EQ(WCSTRESS_FWTABLE(t.m.hydro.wcfit, 1.0f, 6.2831855f, 1.0f), 0.3f);
  EXPECT_EQ(WCSTRESS_MEANFACTOR(fit, 1e-16f, 1.0f, 0.003f, 0.01f, 0.0f), 1.0f);
}

// UV_BEDSHEAR as its definition reads, cell after cell through the conversions of
// core/friction.h and the stress laws: the friction fields, the bed-slope factor, then
// the stress.
void bed_shear_cell_by_cell(Model& m) {
  FlowState& f = m.flow;
  HydroState& hs = m.hydro;
  const bool slope = f.lbedslope;
  const FrictionType type = f.ifrictype;
  if (type == FrictionType::drag && slope && hs.cfrictin.size() != f.cfrict.size()) hs.cfrictin = f.cfrict;
  for (int c = 1; c <= m.grid.ncells; ++c) {
    const float h = f.h(c);
    float cd = f.cfrict(c);
    if (type == FrictionType::drag) {
      if (slope) cd = hs.cfrictin(c);
      f.cmann(c) = manning_from_drag(cd, h, f.grav);
      f.z0(c) = roughness_from_drag(cd, h);
    } else if (type == FrictionType::manning) {
      cd = drag_from_manning(f.cmann(c), h, f.grav, f.tiny);
      f.z0(c) = roughness_from_drag(cd, h);
    } else if (type == FrictionType::roughness) {
      cd = drag_from_roughness(h, f.z0(c));
      f.cmann(c) = manning_from_drag(cd, h, f.grav);
    } else if (type == FrictionType::linear) {
      const float s = std::sqrt(f.u(c) * f.u(c) + f.v(c) * f.v(c));
      cd = f.fricconst * h / std::max(s, 1e-15f);
      f.cmann(c) = std::sqrt(std::pow(std::max(h, 0.0f), 0.3333f) * cd / f.grav);
      f.z0(c) = roughness_from_drag(cd, h);
    }
    if (slope && type != FrictionType::none) cd *= f.frict1(c);
    f.cfrict(c) = cd;
  }
  const WaveForcing& wf = m.flow.waves;
  for (int c = 1; c <= m.grid.ncells; ++c) {
    CellStress r;
    if (m.run.irunmode == RunMode::flow_alone) {
      r = CSTRESS(f.cfrict(c), f.u(c), f.v(c), f.rhow);
    } else {
      r = WCSTRESS_DATA2(f.cfrict(c), f.z0(c), f.u(c), f.v(c), f.us(c), f.vs(c), wf.waveob(c), wf.wavet(c), f.rhow);
      r.ustar = std::sqrt(r.taub / f.rhow + f.tiny);
    }
    f.uv(c) = r.uv;
    f.uelwc(c) = r.uelwc;
    f.taub(c) = r.taub;
    f.ustar(c) = r.ustar;
  }
}

// The friction pass over chunks of cells gives the bits of the cell-by-cell form on 1
// and 3 threads, for every friction input with and without the bed-slope factor, with
// the current alone and with waves: a 60 x 30 grid (chunks and a part chunk) with dry
// and negative depths, depths over 10 m, roughness heights above the depth, still water.
TEST(BedShear, ChunkedPassGivesTheBitsOfTheCellByCellForm) {
  const auto basin = [](Model& m, FrictionType type, bool slope, bool waves) {
    test::build_grid(m, test::cartesian_cells(60, 30, 10.0));
    FlowState& f = m.flow;
    const int nd = m.grid.ncellsD;
    f.ifrictype = type;
    f.lbedslope = slope;
    f.fricconst = 2e-3f;
    f.frict1.assign(nd, 1.0f);
    for (int c = 1; c <= nd; ++c) {
      const float x = m.grid.x(c), y = m.grid.y(c);
      f.h(c) = c % 97 == 0 ? 0.0f : -0.3f + 0.025f * x * (0.5f + y / 300.0f) / 1.5f;  // -0.3 to 14 m
      f.u(c) = c % 13 == 0 ? 0.0f : 0.8f * std::sin(0.01f * x);
      f.v(c) = c % 13 == 0 ? 0.0f : 0.5f * std::cos(0.02f * y);
      f.cfrict(c) = 0.002f + 1e-6f * static_cast<float>(c % 500);
      f.cmann(c) = 0.02f + 1e-5f * static_cast<float>(c % 300);
      f.z0(c) = c % 7 == 0 ? 2.0f : 0.001f + 1e-6f * static_cast<float>(c % 400);
      f.frict1(c) = 1.0f + 1e-4f * static_cast<float>(c % 50);
    }
    m.run.irunmode = RunMode::flow_alone;
    if (waves) {
      m.run.irunmode = RunMode::flow_with_waves;
      f.iwcstress = 2;
      m.flow.waves.waveob.assign(nd, 0.4f);
      m.flow.waves.wavet.assign(nd, 7.0f);
      m.flow.waves.waveangle.assign(nd, 0.3f);
    }
  };
  const FrictionType types[] = {FrictionType::none, FrictionType::drag, FrictionType::manning, FrictionType::roughness,
                                FrictionType::linear};
  for (const FrictionType type : types) {
    for (bool slope : {false, true}) {
      for (bool waves : {false, true}) {
        HydroModel ref;
        basin(ref.m, type, slope, waves);
        bed_shear_cell_by_cell(ref.m);
        bed_shear_cell_by_cell(ref.m);  // a second call: the kept drag input, the speed of this call
        for (int threads : {1, 3}) {
          HydroModel t;
          basin(t.m, type, slope, waves);
          threads::set_count(threads);
          UV_BEDSHEAR(t.m);
          UV_BEDSHEAR(t.m);
          threads::set_count(1);
          const std::pair<const char*, Array1<float> FlowFields::*> fields[] = {
              {"cfrict", &FlowFields::cfrict}, {"cmann", &FlowFields::cmann}, {"z0", &FlowFields::z0},
              {"uv", &FlowFields::uv},         {"uelwc", &FlowFields::uelwc}, {"taub", &FlowFields::taub},
              {"ustar", &FlowFields::ustar}};
          for (const auto& [name, field] : fields) {
            const Array1<float>& x = t.m.flow.*field;
            const Array1<float>& y = ref.m.flow.*field;
            EXPECT_EQ(std::memcmp(x.data(), y.data(), sizeof(float) * x.size()), 0)
                << "type " << static_cast<int>(type) << " slope " << slope << " waves " << waves << " threads "
                << threads << " " << name;
          }
        }
      }
    }
  }
}

// Two list-directed reads: ncells from the first line (the rest of it is passed
// over), ncellsD from the next; a bad count stops the run naming file and line.
TEST(ReadCellCounts, TwoReadsOfOneLineEach) {
  {
    HydroModel t;
    std::istringstream in("12 99\n  20, 7\n");
    RecordReader unit7(in, "lake.geo");
    READ_CELL_COUNTS(t.m, unit7);
    EXPECT_EQ(t.m.grid.ncells, 12);
    EXPECT_EQ(t.m.grid.ncellsD, 20);
  }
  struct Bad {
    const char* text;
    long line;
  };
  for (const Bad& b : {Bad{"12\n", 1}, Bad{"12\n11\n", 2}, Bad{"-1\n4\n", 1}, Bad{"3.5\n4\n", 1}}) {
    HydroModel t;
    std::istringstream in(b.text);
    RecordReader unit7(in, "lake.geo");
    const RunStop stop = test::expect_stop([&] { READ_CELL_COUNTS(t.m, unit7); });
    EXPECT_NE(stop.status(), 0) << b.text;
    EXPECT_NE(t.console().find("line " + std::to_string(b.line) + " of the cell table lake.geo"), std::string::npos)
        << t.console();
    EXPECT_EQ(t.m.grid.ncells, 0) << b.text;
  }
}

}  // namespace
}  // namespace hov
