// Flow statistics, their read-back at a hot start, and the completion of a hot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "output/hot_start.h"
#include "output/hot_start_fixture.h"
#include "output/output_steps.h"
#include "output/statistics.h"
#include "platform/paths.h"

namespace hov {
namespace {

using test::HotStartModel;

const std::vector<std::string> kFlowStats{"Bed_Grad_Max_Mag",     "Cur_Grad_Max_Mag",     "Current_Average_Mag",
                                          "Current_Max",          "Current_Max_Mag",      "Current_Residual",
                                          "Current_Residual_Mag", "Hydroperiod",          "Pres_Norm_Res",
                                          "Vx_Norm_Res",          "Vy_Norm_Res",          "WSE_Grad_Max_Mag",
                                          "Water_Level_Max"};

// A flow statistics window of start to end hours sampled every dtcard seconds.
void flow_window(HotStartModel& t, float start, float end, float dtcard) {
  t.m.run.dtcard = dtcard;
  t.m.out.statflow = StatsWindow{start * 3600.0f, end * 3600.0f, 0.0f, true};
  STATS_INIT(t.m);
}

// Offers the model time `s` (seconds) to FLOW_STAT with cell 1's u, cell 4's
// wet flag and cell 5's water level set for the sample number k (from 0).
void sample_at(HotStartModel& t, double s, int k) {
  FlowState& f = t.m.flow;
  t.m.run.timesec = s;
  t.m.run.timehrs = s / 3600.0;
  f.u(1) = k == 0 ? -2.0f : (k == 1 ? 1.5f : 0.0f);
  f.idry(2) = 1;
  f.idry(3) = 0;
  f.idry(4) = k < 3 ? 1 : 0;
  f.eta(5) = -0.5f;
  f.uv.fill(0.25f);
  FLOW_STAT(t.m);
}

TEST(FlowStatistics, OneHourWindowOf600SecondSteps) {
  HotStartModel t;
  flow_window(t, 0.0f, 1.0f, 600.0f);
  int k = 0;
  for (double s = 0.0; s <= 3600.0; s += 600.0, ++k) {
    sample_at(t, s, k);
    if (s == 1200.0) sample_at(t, s, k);  // the hot-start writer's call at the same time
    if (s < 3600.0) {
      EXPECT_TRUE(t.m.out.statflow.on);
      EXPECT_FALSE(file_exists(t.m.run.solfile));
    }
  }
  const OutputState& o = t.m.out;
  EXPECT_EQ(o.nstatflow, 7);
  EXPECT_FALSE(o.statflow.on);
  EXPECT_EQ(o.stcurmax_x(1), -2.0f);       // -2 then +1.5: the larger magnitude
  EXPECT_EQ(o.sthydroper(2), 1.0f);        // wet in every sample
  EXPECT_EQ(o.sthydroper(3), 0.0f);        // dry in every sample
  EXPECT_FLOAT_EQ(o.sthydroper(4), 3.0f / 7.0f);
  EXPECT_EQ(o.stwsemax(5), 0.0f);          // the maximum starts from zero
  EXPECT_FLOAT_EQ(o.stcurres_x(1), -0.5f / 7.0f);
  EXPECT_FLOAT_EQ(o.stcuravg(6), 0.25f);
  EXPECT_EQ(test::group_members(t.m.run.solfile, "Simulation/Stats"), kFlowStats);
  for (const std::string& name : kFlowStats)
    EXPECT_EQ(test::dataset_times(t.m.run.solfile, "Simulation/Stats/" + name), (std::vector<double>{0.0, 1.0}))
        << name;
  EXPECT_NE(t.console().find("\nWriting Flow Statistics at:    1.00 hrs\n"), std::string::npos) << t.console();
}

TEST(FlowStatistics, AnEndNoSampleMeetsEndsAtTheFirstSamplePastItOrAtTheRunsEnd) {
  {
    HotStartModel t;
    flow_window(t, 0.0f, 1.05f, 600.0f);
    int k = 0;
    for (double s = 0.0; s <= 4200.0; s += 300.0, ++k) sample_at(t, s, k);  // halved steps are not sampled
    EXPECT_EQ(t.m.out.nstatflow, 7);
    EXPECT_FALSE(t.m.out.statflow.on);
    const auto times = test::dataset_times(t.m.run.solfile, "Simulation/Stats/Hydroperiod");
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0], 0.0);
    EXPECT_NEAR(times[1], 1.05, 1e-6);  // stamped with the window's end, not the sample's 1.1667 h
  }
  HotStartModel t;
  flow_window(t, 0.0f, 2.0f, 600.0f);
  int k = 0;
  for (double s = 0.0; s <= 3600.0; s += 600.0, ++k) sample_at(t, s, k);
  EXPECT_TRUE(t.m.out.statflow.on);
  finish_statistics_at_end(t.m);
  EXPECT_FALSE(t.m.out.statflow.on);
  EXPECT_EQ(test::dataset_times(t.m.run.solfile, "Simulation/Stats/Current_Max"), (std::vector<double>{0.0, 1.0}));
  EXPECT_NE(t.diag().find(" WARNING: The flow statistics window ends at 2.00 hrs, after the run's last sample;\n"
                          "   the flow statistics are written at their last sample time 1.00 hrs\n"),
            std::string::npos)
      << t.diag();
}

// A boundary cell's slot toward a ghost cell.
int ghost_slot(const Model& m, int c) {
  for (int k = 1; k <= m.grid.ncface(c); ++k)
    if (m.grid.cell2cell(c, k) > m.grid.ncells) return k;
  return 0;
}

// Completes a hot start of a 4 x 3 grid whose four middle boundary cells are
// a flux boundary (cell 5), a wall face (cell 8), a water-level segment (cell
// 2) and a cross-shore string (cell 10).
struct Completed : HotStartModel {
  int flux = 5, wall = 8, wse = 2, cs = 10;

  void entry(Array1<int>& cell, Array1<int>& face, int c) {
    cell = Array1<int>(1, c);
    face = Array1<int>(1, ghost_slot(m, c));
  }
  void lists() {
    BoundaryState& b = m.bnd;
    b.nqbnd = 1;
    b.iqbnd_ptr.assign(2, 1, 0);
    b.iqbnd_ptr(0) = 0;
    entry(b.iqbnd_cell, b.iqbnd_face, flux);
    b.nwallbnd = 1;
    entry(b.iwallbnd_cell, b.iwallbnd_face, wall);
    b.nwsebnd = 1;
    b.iwsebnd_ptr.assign(2, 1, 0);
    b.iwsebnd_ptr(0) = 0;
    entry(b.iwsebnd_cell, b.iwsebnd_face, wse);
    b.ncsbnd = 1;
    b.icsbnd_ptr.assign(2, 1, 0);
    b.icsbnd_ptr(0) = 0;
    entry(b.icsbnd_cell, b.icsbnd_face, cs);
  }
};

TEST(HotStartInit, GhostCellsStillDryCellsAndOldTimeCopies) {
  Completed t;
  t.lists();
  Model& m = t.m;
  FlowState& f = m.flow;
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    f.zb(i) = i <= m.grid.ncells ? -2.0f - 0.1f * static_cast<float>(i) : -7.0f;
    f.p(i) = f.grav * 0.5f;  // level 0.5 m
    f.u(i) = 0.3f;
    f.v(i) = -0.2f;
  }
  // A dry corner: a dry cell inside this three-row grid would leave strips one or two
  // cells long that the wetting and drying dries too.
  const int dry = 12;
  f.p(dry) = f.grav * -4.0f;  // below its bed
  f.idry(dry) = 0;            // as the wetting and drying finds it
  HOTSTART_INIT(m);

  for (int c : {t.flux, t.wall, t.wse, t.cs}) {
    const int g = m.grid.cell2cell(c, ghost_slot(m, c));
    const float d = std::max(f.hmin, f.p(c) / f.grav - f.zb(c));
    EXPECT_EQ(f.h(c), d) << c;
    EXPECT_EQ(f.h(g), d) << c;
    // The ghost behind a wall keeps no current, as in the running model (its velocity
    // is never solved): what the grid transfers read there is what the continued run saw.
    EXPECT_EQ(f.u(g), c == t.wall ? 0.0f : f.u(c)) << c;
    EXPECT_EQ(f.v(g), c == t.wall ? 0.0f : f.v(c)) << c;
    EXPECT_EQ(f.p(g), f.p(c)) << c;
    if (c == t.flux) {
      EXPECT_EQ(f.zb(g), -7.0f);  // not at a flux boundary
    } else {
      EXPECT_EQ(f.zb(g), f.zb(c)) << c;
    }
  }
  EXPECT_EQ(f.idry(dry), 0);
  EXPECT_EQ(f.u(dry), 0.0f);
  EXPECT_EQ(f.v(dry), 0.0f);
  EXPECT_EQ(f.eta(dry), -999.0f);
  EXPECT_FLOAT_EQ(f.eta(1), 0.5f);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    EXPECT_EQ(f.u1(i), f.u(i));
    EXPECT_EQ(f.p1(i), f.p(i));
    EXPECT_EQ(f.h1(i), f.h(i));
    EXPECT_EQ(f.idry1(i), f.idry(i));
    EXPECT_FLOAT_EQ(f.uv(i), std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i)));
  }
}

TEST(HotStartInit, StatisticsReadBackInsideTheGlobalWindowOnly) {
  // An earlier run's statistics of the window 0 to 1 h in the solution file.
  HotStartModel w;
  flow_window(w, 0.0f, 1.0f, 600.0f);
  for (int k = 0; k <= 6; ++k) sample_at(w, 600.0 * k, k);
  ASSERT_FALSE(w.m.out.statflow.on);

  struct Case {
    bool global;
    double at;  // s
    bool solution_file;
    bool loads;
  };
  for (const Case c : {Case{true, 0.0, true, true}, Case{true, 3600.0, true, true}, Case{true, 3700.0, true, false},
                       Case{false, 1800.0, true, false}, Case{true, 1800.0, false, false}}) {
    HotStartModel t;
    if (c.solution_file) t.m.run.solfile = w.m.run.solfile;
    t.m.out.statglobal = StatsWindow{0.0f, 3600.0f, 0.0f, c.global};
    if (!c.global) t.m.out.statflow = StatsWindow{0.0f, 3600.0f, 0.0f, true};
    STATS_INIT(t.m);
    t.m.out.sthydroper.fill(5.0f);  // a sum: takes the stored first step (zeros)
    t.m.out.stbedgrad.fill(0.3f);   // a maximum: keeps the larger
    t.m.run.timesec = c.at;
    t.m.run.timehrs = c.at / 3600.0;
    HOTSTART_INIT(t.m);
    EXPECT_EQ(t.m.out.sthydroper(4), c.loads ? 0.0f : 5.0f) << c.at << c.global;
    EXPECT_EQ(t.m.out.stbedgrad(4), 0.3f);
    const bool warned = t.diag().find(" WARNING: Could not open file " + t.m.run.solfile) != std::string::npos;
    EXPECT_EQ(warned, c.global && !c.solution_file) << t.diag();
  }
}

}  // namespace
}  // namespace hov
