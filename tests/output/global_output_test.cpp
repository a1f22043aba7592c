/*
 * Runs GLOBAL_OUTPUT on a small model with prescribed fields, then reads the HDF5 files back to
 * check which datasets, times, units, values and console notices came out. A test builds a
 * GlobalFixture, sets the process switches, extra fields and file names it needs, and calls
 * lists() to attach groups to time lists before it writes. lists() ends with OUTPUT_LISTS_SETUP,
 * so the tests finish that configuration first. Expected numbers often come from field(a, b),
 * which holds a + b in cell 1. Values are indexed by record, not by cell: index 5 is record 6, the
 * dry cell 5, and record 2 has no cell.
 */
#include "output/global_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <tuple>

#include "output/hot_start_fixture.h"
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
    // Gives every flow field 1 + 1 = 2 in cell 1. The list includes us and vs, so their own values
    // must be assigned after this loop or they would be overwritten.
    for (auto* a : {&f.eta, &f.u, &f.v, &f.uv, &f.vis, &f.taub, &f.resnp, &f.resnu, &f.resnv, &f.us, &f.vs})
      *a = field(1.0f, 1.0f);
    // Differs from vs so that a swap of the two components would show: cell 1 then has u - us =
    // 1.5 and v - vs = 1.75.
    f.us = field(0.5f, 0.0f);
    f.vs = field(0.25f, 0.0f);
    WaveForcing& wf = m.flow.waves;
    for (auto* a :
         {&wf.waveh, &wf.wavet, &wf.wunitx, &wf.wunity, &wf.wavediss, &wf.wbrk, &wf.waveob, &wf.wlen, &wf.rollflow})
      *a = field(2.0f, 0.0f);
    // Unequal components that form a 3-4-5 triangle, so the magnitude of the radiation stress is
    // exactly 5.
    wf.wavestrx = field(3.0f, 0.0f);
    wf.wavestry = field(4.0f, 0.0f);
    // The step length matters to the due check: the clock test offers a time 10 s short of a
    // listed hour, well inside one 60 s step.
    m.run.dtime = 60.0f;
    for (int n : {1, 2}) {
      // 3 - n gives list 1 two times and list 2 one. The count and the array length have to agree.
      m.out.timelist(n).count = 3 - n;
      m.out.timelist(n).times.assign(3 - n);
    }
    m.out.timelist(1).times(1) = 0.0;
    m.out.timelist(1).times(2) = 1.0;
    m.out.timelist(2).times(1) = 1.0;
  }
  // Takes pairs of group and time list number. The group lists must be set before
  // OUTPUT_LISTS_SETUP, which works from them; a group that is not named here can still inherit a
  // list, as SALT does from TRANS.
  void lists(std::initializer_list<std::pair<int, int>> group_list) {
    for (auto [g, n] : group_list) m.out.outgroup(g).set_list(n, "");
    OUTPUT_LISTS_SETUP(m);
  }
  // A missing file counts as a missing dataset, so the negative checks also hold when nothing was
  // written at all. Looking for the Values member means that an empty group of the right name does
  // not pass.
  bool has(const std::string& file, const std::string& dataset) {
    if (!std::filesystem::exists(file)) return false;
    test::RawH5File raw(file);
    return test::h5_exists(raw.id(), dataset + "/Values");
  }
};

// Compared with the whole of the captured output, so a second notice or any other console text
// fails the test, however many groups were due.
const std::string kNotice = "\n WRITING GLOBAL OUTPUT -     0.0000 hrs.\n";

// Three groups are due at hour 0 through list 1, while the eddy group on list 2 waits for hour 1.
// The shared notice must still appear only once.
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
  // 12 records with two components each, stored x, y, x, y. Record r therefore starts at index 2(r
  // - 1), which puts record 6 at index 10.
  ASSERT_EQ(vel.size(), 24u);
  EXPECT_EQ(vel[0], 2.0 - 0.5);   // record 1, cell 1: u - us
  EXPECT_EQ(vel[1], 2.0 - 0.25);  // v - vs
  EXPECT_EQ(vel[10], -999.0);     // record 6: cell 5 is dry
}

// Bed shear stress is written like the other groups but does not trigger the notice when it is the
// only group due.
TEST(GlobalOutput, GroupsWithoutANotice) {
  GlobalFixture f;
  f.lists({{kShearGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  EXPECT_EQ(f.out.str(), "");
  EXPECT_TRUE(f.has(f.file("bay_sol.h5"), "Simulation/Bed_Shear_Stress"));
}

// ldebug adds the three residual datasets to the solution file, and lsuper adds a .dat file beside
// it for each of the three groups written here.
TEST(GlobalOutput, DebugResidualsAndSuperFiles) {
  GlobalFixture f;
  f.m.run.ldebug = true;
  f.m.out.lsuper = true;
  f.lists({{kWseGroup, 1}, {kVelGroup, 1}, {kEddyGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  const std::string sol = f.file("bay_sol.h5");
  for (const char* d : {"Pres_Norm_Res", "Vx_Norm_Res", "Vy_Norm_Res", "Eddy_Viscosity"})
    EXPECT_TRUE(f.has(sol, std::string("Simulation/") + d)) << d;
  for (const char* s : {"eta", "vel", "vis"})
    EXPECT_TRUE(std::filesystem::exists(f.file(std::string("bay_") + s + ".dat"))) << s;
}

// Shows how wave output is split over files. Each wave group writes to the file named for it, but
// the stress magnitude, Stokes velocity and roller energy go to the solution file even though the
// detail group has its own file.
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
  // The magnitude is taken from the components 3 and 4: sqrt(9 + 16) = 5.
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Wave_Rad_Str_Mag/Values")[0], 5.0);
  EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/Roller_Energy", "DatasetUnits").text, "");
}

// TRANS is on list 1 (hours 0 and 1) and water level on list 2 (hour 1), so the first call may
// write salinity only.
TEST(GlobalOutput, TransAloneWritesNothingAndTheClockSnapsOncePerTime) {
  GlobalFixture f;
  f.m.sed.lsediment = false;
  f.m.sal.lsalinity = true;
  f.m.sal.sal = field(30.0f, 0.0f);
  f.lists({{kTransGroup, 1}, {kWseGroup, 2}});
  GLOBAL_OUTPUT(f.m);  // SALT inherits TRANS and writes its salinity; TRANS itself writes nothing
  {
    // The inner scope ends the read handle before the second GLOBAL_OUTPUT call has to write to
    // the same file.
    test::RawH5File raw(f.file("bay_sol.h5"));
    EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Salinity/Times"), (std::vector<double>{0.0}));
    EXPECT_FALSE(test::h5_exists(raw.id(), "Simulation/TRANS"));
    EXPECT_FALSE(test::h5_exists(raw.id(), "Simulation/Water_Elevation"));
  }
  // Both clock variables are moved together, since the run keeps the time in hours and in seconds.
  f.m.run.timehrs = 1.0 - 10.0 / 3600.0;  // 10 s before the listed hour
  f.m.run.timesec = f.m.run.timehrs * 3600.0;
  GLOBAL_OUTPUT(f.m);
  // Exact equality is intended: the model's own clock is set to the listed hour, not just judged
  // close to it, and the record is stamped with 1.0 rather than 0.9972.
  EXPECT_EQ(f.m.run.timehrs, 1.0);
  EXPECT_EQ(f.m.run.timesec, 3600.0);
  test::RawH5File raw(f.file("bay_sol.h5"));
  EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Water_Elevation/Times"), (std::vector<double>{1.0}));
}

// The sediment fields of one class and nlayer bed layers on the fixture's cells.
void sediment_fields(Model& m, int nlayer) {
  // Arrays run over 12 cells, then the size class, then the bed layer. Callers may change single
  // settings such as iformulation or ibedcomp afterwards, but the layer count has to come through
  // nlayer because db and pbk are sized by it.
  SedimentState& s = m.sed;
  s.lsediment = true;
  s.singlesize = false;  // the bed and mixing groups need size classes
  s.nsed = 1;
  s.nlayer = nlayer;
  s.Ct = field(0.1f, 0.0f);
  s.Ctstar = field(0.2f, 0.0f);
  s.qtx = field(0.01f, 0.0f);
  s.qty = field(0.02f, 0.0f);
  s.zb0 = field(-2.0f, 0.0f);
  s.d50 = field(0.0002f, 0.0f);
  s.Ctk.assign(12, 1, 0.1f);
  s.Ctkstar.assign(12, 1, 0.2f);
  s.db.assign(12, nlayer, 0.05f);
  // The only class makes up the whole of each layer, so its fraction is 1.
  s.pbk.assign(12, 1, nlayer, 1.0f);
  s.dlim.assign(2, 0.0f);  // one class of 0.1..0.4 mm for the percentiles
  s.dlim(1) = 1e-4f;
  s.dlim(2) = 4e-4f;
  // The logarithms are kept beside the limits and must match them. Halfway between 0.1 and 0.4 mm
  // on a log scale is sqrt(0.1 * 0.4) = 0.2 mm, the same as the d50 field above.
  s.dlimlog.assign(2, 0.0f);
  for (int k = 1; k <= 2; ++k) s.dlimlog(k) = std::log(s.dlim(k));
  // One metre below the starting bed zb0 of -2, so depth is 3 and the bed change is -3 - (-2) =
  // -1.
  m.flow.zb = field(-3.0f, 0.0f);
}

// Runs the same set-up with two transport formulations. Number 3 has no capacity, so both the
// total dataset and the one for each class must be absent; everything else stays the same.
TEST(GroupOutput, SedimentMorphologyAndMixingNames) {
  for (int iformulation : {1, 3}) {
    SCOPED_TRACE(iformulation);
    GlobalFixture f;
    // Ten layers reach a two-digit layer number. Dataset names pad the class to two digits but not
    // the layer, as in "Fraction_01 (1)" and "Fraction_01 (10)".
    sediment_fields(f.m, 10);
    f.m.sed.iformulation = iformulation;
    f.m.out.outgroup(kSedGroup).file = "sed.h5";
    f.lists({{kSedGroup, 1}, {kMorphGroup, 1}, {kSedmixGroup, 1}});
    GLOBAL_OUTPUT(f.m);
    EXPECT_EQ(f.out.str(), kNotice);
    const std::string sed = f.file("sed.h5"), sol = f.m.run.solfile;
    EXPECT_TRUE(f.has(sed, "Simulation/Concentration"));
    EXPECT_TRUE(f.has(sed, "Simulation/Total_Sediment_Transport"));
    EXPECT_EQ(f.has(sed, "Simulation/Capacity"), iformulation != 3);
    EXPECT_FALSE(f.has(sed, "Simulation/Wave_Sed_Trans"));  // no wave-induced transport
    for (const char* d : {"Concentration_01", "Thickness (1)", "Thickness (10)", "Fraction_01 (1)", "Fraction_01 (10)"})
      EXPECT_TRUE(f.has(sol, std::string("Simulation/") + d)) << d;
    EXPECT_EQ(f.has(sol, "Simulation/Capacity_01"), iformulation != 3);
    EXPECT_FALSE(f.has(sol, "Simulation/Thickness (11)"));
    test::RawH5File raw(sol);
    // Depth and bed change are written for the dry cell 5 (record 6) too.
    const auto depth = test::h5_read_doubles(raw.id(), "Simulation/Depth/Values");
    const auto dz = test::h5_read_doubles(raw.id(), "Simulation/Morphology_Change/Values");
    ASSERT_EQ(depth.size(), 12u);
    EXPECT_FLOAT_EQ(depth[5], 3.0f);
    EXPECT_FLOAT_EQ(dz[5], -1.0f);
    EXPECT_EQ(depth[1], -999.0);  // record 2 has no cell
    EXPECT_EQ(test::h5_read_doubles(raw.id(), "Simulation/Concentration_01/Values")[5], -999.0);  // dry
  }
}

// D50 is written by every method tested. Methods 1 and 4 add D35 and D90, and method 2 adds D16
// and D84. Only method 6 follows the percentile cards: the card for 16 under method 4 changes
// nothing.
TEST(GroupOutput, BedPercentilesByCompositionMethod) {
  struct Case {
    int ibedcomp;
    std::vector<int> flagged;  // percentile cards read
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {1, {}, {"D50", "D35", "D90"}},          {2, {}, {"D50", "D16", "D84"}},
      {4, {16}, {"D50", "D35", "D90"}},        {6, {}, {"D50"}},
      {6, {5, 50, 95}, {"D50", "D05", "D95"}},
  };
  const std::vector<std::string> all{"D05", "D10", "D16", "D20", "D30", "D35", "D50", "D65", "D84", "D90", "D95"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ibedcomp);
    GlobalFixture f;
    sediment_fields(f.m, 1);
    f.m.sed.ibedcomp = c.ibedcomp;
    for (int p : c.flagged) f.m.sed.pctdataset(percentile_entry(p)).pcdset = true;
    f.lists({{kBedGroup, 1}});
    GLOBAL_OUTPUT(f.m);
    EXPECT_EQ(f.out.str(), "");  // BED gives no notice
    for (const std::string& d : all) {
      // Compares both ways over the full list of names, so an extra percentile fails just as a
      // missing one does.
      const bool want = std::find(c.written.begin(), c.written.end(), d) != c.written.end();
      EXPECT_EQ(f.has(f.m.run.solfile, "Simulation/" + d), want) << d;
    }
    test::RawH5File raw(f.m.run.solfile);
    EXPECT_FLOAT_EQ(static_cast<float>(test::h5_read_doubles(raw.id(), "Simulation/D50/Values")[0]), 0.2f);  // mm
    EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/D50", "DatasetUnits").text, "mm");
  }
}

TEST(GroupOutput, WindFieldCurveAndPressure) {
  {  // a wind field, with the stress under DEBUG_MODE, in N/m^2
    GlobalFixture f;
    WindState& w = f.m.wind;
    w.lwindfld = true;
    w.wndx = field(3.0f, 0.0f);
    w.wndy = field(4.0f, 0.0f);
    w.tauwindx = field(0.001f, 0.0f);
    w.tauwindy = field(0.0f, 0.0f);
    f.m.run.ldebug = true;
    f.lists({{kWindGroup, 1}});
    GLOBAL_OUTPUT(f.m);
    EXPECT_EQ(f.out.str(), kNotice);
    test::RawH5File raw(f.m.run.solfile);
    const auto mag = test::h5_read_doubles(raw.id(), "Simulation/Wind_Magnitude/Values");
    EXPECT_EQ(mag[0], 5.0);
    EXPECT_EQ(mag[5], 5.0);  // dry cells kept
    // The stored stress is multiplied by the water density on output, which turns 0.001 into
    // N/m^2.
    EXPECT_FLOAT_EQ(static_cast<float>(test::h5_read_doubles(raw.id(), "Simulation/Wind_Stress_Vec/Values")[0]),
                    0.001f * f.m.flow.rhow);
    EXPECT_TRUE(test::h5_exists(raw.id(), "Simulation/Wind_Stress_Magnitude"));
    EXPECT_FALSE(test::h5_exists(raw.id(), "Simulation/Atm_Pressure"));
  }
  // A wind curve from (1, 0) at 0 h to (3, 4) at 2 h: every cell gets the
  // curve's wind; past the curve the last value is held, as the forcing holds it.
  for (auto [t, wx, wy] : {std::tuple{1.0, 2.0, 2.0}, std::tuple{5.0, 3.0, 4.0}}) {
    SCOPED_TRACE(t);
    GlobalFixture f;
    WindState& w = f.m.wind;
    w.lwindcurve = true;
    w.nwcurve = 2;
    w.iwcurve = 1;
    w.wcurvetime.assign(2, 0.0f);
    w.wcurvetime(2) = 2.0f;
    w.wcurvevel.assign(2, 2);
    // The first index is the component and the second the curve point. The y component at the
    // first point is not set and has to start as 0, since the 2 expected at 1 h is halfway between
    // 0 and 4.
    w.wcurvevel(1, 1) = 1.0f;
    w.wcurvevel(1, 2) = 3.0f;
    w.wcurvevel(2, 2) = 4.0f;
    // Replaces the first listed time so that output is due at t. It is done before lists(), and
    // the clock is set to the same time in both units.
    f.m.out.timelist(1).times(1) = t;
    f.m.run.timehrs = t;
    f.m.run.timesec = t * 3600.0;
    f.lists({{kWindGroup, 1}});
    GLOBAL_OUTPUT(f.m);
    test::RawH5File raw(f.m.run.solfile);
    const auto vel = test::h5_read_doubles(raw.id(), "Simulation/Wind_Velocity/Values");
    const auto mag = test::h5_read_doubles(raw.id(), "Simulation/Wind_Magnitude/Values");
    // Takes the first record, the dry cell and the last record, to show that the curve's wind is
    // spread over the grid without blanking.
    for (int r : {0, 5, 11}) {
      EXPECT_FLOAT_EQ(static_cast<float>(vel[2 * r]), static_cast<float>(wx)) << r;
      EXPECT_FLOAT_EQ(static_cast<float>(vel[2 * r + 1]), static_cast<float>(wy)) << r;
      EXPECT_FLOAT_EQ(static_cast<float>(mag[r]), static_cast<float>(std::hypot(wx, wy))) << r;
    }
    EXPECT_FALSE(test::h5_exists(raw.id(), "Simulation/Wind_Stress_Vec"));
  }
  {  // pressure alone: "Atm_Pressure" in mbar, no notice
    GlobalFixture f;
    f.m.wind.lprescurve = true;
    f.m.wind.pressatm = field(101325.0f, 0.0f);
    f.lists({{kWindGroup, 1}});
    GLOBAL_OUTPUT(f.m);
    EXPECT_EQ(f.out.str(), "");
    test::RawH5File raw(f.m.run.solfile);
    // 101325 Pa / 100 = 1013.25 mbar, read at the dry cell, which keeps its pressure.
    EXPECT_FLOAT_EQ(static_cast<float>(test::h5_read_doubles(raw.id(), "Simulation/Atm_Pressure/Values")[5]), 1013.25f);
    EXPECT_FALSE(test::h5_exists(raw.id(), "Simulation/Wind_Velocity"));
  }
}

// A hot start finds each stored dataset's group by its name: with every
// process and option on and every group in a file of its own, each dataset
// written names the group of the file it is in (the wave-detail group's
// solution-file datasets name that group and the solution file).
TEST(GroupOutput, EveryDatasetWrittenNamesItsGroup) {
  GlobalFixture f;
  sediment_fields(f.m, 2);
  SedimentState& s = f.m.sed;
  s.wavesed = true;
  s.qwk.assign(12, 1, 0.01f);
  s.ibedcomp = 6;
  for (int p : kPercentiles) s.pctdataset(percentile_entry(p)).pcdset = true;
  f.m.sal.lsalinity = true;
  f.m.sal.sal = field(30.0f, 0.0f);
  f.m.run.waveon = true;
  f.m.out.lwavdet = true;
  f.m.flow.iwavflux = 1;
  f.m.steer.calcroller = true;
  WindState& w = f.m.wind;
  w.lwindfld = w.lprescurve = true;
  for (auto* a : {&w.wndx, &w.wndy, &w.tauwindx, &w.tauwindy}) *a = field(1.0f, 0.0f);
  w.pressatm = field(101325.0f, 0.0f);
  f.m.run.ldebug = true;
  std::vector<int> groups;
  for (int g = 1; g <= kOutputGroups; ++g) {
    // TRANS would leave no file of its own to look into, and the check for a non-empty list of
    // names below would fail.
    if (g == kTransGroup) continue;  // never written itself
    groups.push_back(g);
    f.m.out.outgroup(g).file = "group" + std::to_string(g) + ".h5";
    f.m.out.outgroup(g).set_list(1, "");
  }
  OUTPUT_LISTS_SETUP(f.m);
  GLOBAL_OUTPUT(f.m);
  for (int g : groups) {
    SCOPED_TRACE(g);
    const std::vector<std::string> names = test::group_members(f.m.out.outgroup(g).file, "Simulation");
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
      const OutputDatasetHome home = output_dataset_home(name);
      // Ties the writer to the name lookup: a dataset added or renamed in one but not in the other
      // fails here.
      EXPECT_EQ(home.group, g) << name;
      EXPECT_FALSE(home.solfile) << name;
    }
  }
  const std::vector<std::string> sol = test::group_members(f.m.run.solfile, "Simulation");
  // The three are the wave-detail datasets that stay in the solution file; with every other group
  // redirected, any further name means output went to the wrong file.
  EXPECT_EQ(sol.size(), 3u);
  for (const std::string& name : sol) {
    const OutputDatasetHome home = output_dataset_home(name);
    EXPECT_EQ(home.group, kWaveadvGroup) << name;
    EXPECT_TRUE(home.solfile) << name;
  }
  // Near misses must give group 0, not the group they resemble: a class or layer number that is
  // missing or not numeric, a bracket left out or not closed, a percentile with one or three
  // digits, or a known name with more text after it.
  for (const char* name : {"Old_Output", "Concentration_", "Capacity_x", "Thickness 1", "Thickness (1", "Fraction_01",
                           "Fraction_01 ()", "D5", "D050", "Water_Elevation_Debug", ""})
    EXPECT_EQ(output_dataset_home(name).group, 0) << name;
}

TEST(GroupOutput, SalinityBlanksDryCells) {
  GlobalFixture f;
  f.m.sal.lsalinity = true;
  f.m.sal.sal = field(30.0f, 1.0f);
  f.m.out.lsuper = true;
  f.lists({{kSaltGroup, 1}});
  GLOBAL_OUTPUT(f.m);
  EXPECT_EQ(f.out.str(), "");  // SALT gives no notice
  test::RawH5File raw(f.m.run.solfile);
  const auto sal = test::h5_read_doubles(raw.id(), "Simulation/Salinity/Values");
  // 30 + 1 in cell 1, while the dry cell gets the -999 marker in place of its stored salinity.
  EXPECT_EQ(sal[0], 31.0);
  EXPECT_EQ(sal[5], -999.0);  // cell 5 is dry
  EXPECT_EQ(test::h5_attr_info(raw.id(), "Simulation/Salinity", "DatasetUnits").text, "ppt");
  EXPECT_TRUE(std::filesystem::exists(f.file("bay_sal.dat")));
}

}  // namespace
}  // namespace hov
