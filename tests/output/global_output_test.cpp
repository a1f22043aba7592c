#include "output/global_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "output/output_schedule.h"
#include "output_fixture.h"
#include "support/h5_inspect.h"

namespace hov {
namespace {

using test::field;
using test::OutputFixture;

// The fixture with every field the flow and wave groups write, list 1 = {0, 1}
// and list 2 = {1}, a 60 s step.
struct GlobalFixture : OutputFixture {
  GlobalFixture() {
    FlowState& f = m.flow;
    for (auto* a : {&f.eta, &f.u, &f.v, &f.uv, &f.vis, &f.taub, &f.resnp, &f.resnu, &f.resnv, &f.us, &f.vs})
      *a = field(1.0f, 1.0f);
    f.us = field(0.5f, 0.0f);
    f.vs = field(0.25f, 0.0f);
    SteeringState& s = m.steer;
    for (auto* a : {&s.waveh, &s.wavet, &s.wunitx, &s.wunity, &s.wavediss, &s.wbrk, &s.waveob, &s.wlen, &s.rollflow})
      *a = field(2.0f, 0.0f);
    s.wavestrx = field(3.0f, 0.0f);
    s.wavestry = field(4.0f, 0.0f);
    m.run.dtime = 60.0f;
    for (int n : {1, 2}) {
      m.out.timelist(n).count = 3 - n;
      m.out.timelist(n).times.assign(3 - n);
    }
    m.out.timelist(1).times(1) = 0.0;
    m.out.timelist(1).times(2) = 1.0;
    m.out.timelist(2).times(1) = 1.0;
  }
  void lists(std::initializer_list<std::pair<int, int>> group_list) {
    for (auto [g, n] : group_list) m.out.outgroup(g).set_list(n, "");
    OUTPUT_LISTS_SETUP(m);
  }
  bool has(const std::string& file, const std::string& dataset) {
    if (!std::filesystem::exists(file)) return false;
    test::RawH5File raw(file);
    return test::h5_exists(raw.id(), dataset + "/Values");
  }
};

const std::string kNotice = "\n WRITING GLOBAL OUTPUT -     0.0000 hrs.\n";

TEST(GlobalOutput, DueGroupsWriteTheirDatasetsWithOneNotice) {
  GlobalFixture f;
  f.lists({{kWseGroup, 1}, {kVelGroup, 1}, {kEddyGroup, 2}, {kShearGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  EXPECT_EQ(f.out.str(), kNotice);
  const std::string sol = f.file("bay_sol.h5");
  for (const char* d : {"Water_Elevation", "Current_Magnitude", "Current_Velocity", "Bed_Shear_Stress"})
    EXPECT_TRUE(f.has(sol, std::string("Simulation/") + d)) << d;
  EXPECT_FALSE(f.has(sol, "Simulation/Eddy_Viscosity"));  // not due
  EXPECT_FALSE(f.has(sol, "Simulation/Pres_Norm_Res"));   // debug only
  test::RawH5File raw(sol);
  const auto vel = test::h5_read_doubles(raw.id(), "Simulation/Current_Velocity/Values");
  ASSERT_EQ(vel.size(), 24u);
  EXPECT_EQ(vel[0], 2.0 - 0.5);   // record 1, cell 1: u - us
  EXPECT_EQ(vel[1], 2.0 - 0.25);  // v - vs
  EXPECT_EQ(vel[10], -999.0);     // record 6: cell 5 is dry
}

TEST(GlobalOutput, GroupsWithoutANotice) {
  GlobalFixture f;
  f.lists({{kShearGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  EXPECT_EQ(f.out.str(), "");
  EXPECT_TRUE(f.has(f.file("bay_sol.h5"), "Simulation/Bed_Shear_Stress"));
}

TEST(GlobalOutput, DebugResidualsAndSuperFiles) {
  GlobalFixture f;
  f.m.out.ldebug = true;
  f.m.out.lsuper = true;
  f.lists({{kWseGroup, 1}, {kVelGroup, 1}, {kEddyGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  const std::string sol = f.file("bay_sol.h5");
  for (const char* d : {"Pres_Norm_Res", "Vx_Norm_Res", "Vy_Norm_Res", "Eddy_Viscosity"})
    EXPECT_TRUE(f.has(sol, std::string("Simulation/") + d)) << d;
  for (const char* s : {"eta", "vel", "vis"})
    EXPECT_TRUE(std::filesystem::exists(f.file(std::string("bay_") + s + ".dat"))) << s;
}

TEST(GlobalOutput, WaveGroupsAndTheirFiles) {
  GlobalFixture f;
  f.m.run.waveon = true;
  f.m.out.lwavdet = true;
  f.m.flow.iwavflux = 1;
  f.m.steer.calcroller = true;
  f.m.out.outgroup(kWaveGroup).file = "waves.h5";
  f.m.out.outgroup(kWaveadvGroup).file = "details.h5";
  f.lists({{kWaveGroup, 1}, {kWaveadvGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  EXPECT_EQ(f.out.str(), kNotice);
  const std::string waves = f.file("waves.h5"), details = f.file("details.h5"), sol = f.m.run.solfile;
  for (const char* d : {"Wave_Height", "Wave_Period", "Wave_Height_Vec"})
    EXPECT_TRUE(f.has(waves, std::string("Simulation/") + d)) << d;
  for (const char* d : {"Wave_Dissipation", "Wave_Breaking", "Wave_Bot_Orb_Vel", "Wave_Length", "Wave_Rad_Str"})
    EXPECT_TRUE(f.has(details, std::string("Simulation/") + d)) << d;
  for (const char* d : {"Wave_Rad_Str_Mag", "Stokes_Velocity", "Roller_Energy"})
    EXPECT_TRUE(f.has(sol, std::string("Simulation/") + d)) << d;
  test::RawH5File raw(sol);
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Wave_Rad_Str_Mag/Values")[0], 5.0);
  EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/Roller_Energy", "DatasetUnits").text, "");
}

TEST(GlobalOutput, TransAloneWritesNothingAndTheClockSnapsOncePerTime) {
  GlobalFixture f;
  f.m.sed.lsediment = false;
  f.m.sal.lsalinity = true;
  f.lists({{kTransGroup, 1}, {kWseGroup, 2}});
  GLOBAL_OUTPUT(f.m);  // SALT inherits TRANS: its datasets come later; TRANS itself writes nothing
  EXPECT_FALSE(std::filesystem::exists(f.file("bay_sol.h5")));
  f.m.run.timehrs = 1.0 - 10.0 / 3600.0;  // 10 s before the listed hour
  f.m.run.timesec = f.m.run.timehrs * 3600.0;
  GLOBAL_OUTPUT(f.m);
  EXPECT_EQ(f.m.run.timehrs, 1.0);
  EXPECT_EQ(f.m.run.timesec, 3600.0);
  test::RawH5File raw(f.file("bay_sol.h5"));
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Water_Elevation/Times"), (std::vector<double>{1.0}));
}

}  // namespace
}  // namespace hov
