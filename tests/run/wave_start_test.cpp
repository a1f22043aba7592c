// The wave forcing levels at the start of run modes 3 and 4.
#include "run/wave_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/wave_levels.h"
#include "model.h"
#include "start_fixture.h"
#include "support/wave_projects.h"
#include "steering/steering_setup.h"
#include "support/grid_files.h"

namespace hov {
namespace {

using test::StartFixture;

// Level 2 is filled by hand in place of a wave run's output. The call must copy it to level 1
// unscaled, stamp both levels with the clock time, and leave the ramp to act on the current fields
// alone, so the stored levels keep their full strength.
TEST(WaveRunStart, AtStartTimeZeroTheRampIsZeroAndBothLevelsHoldTheWaveRun) {
  struct Case {
    double timesec;
    float ramp;
  };
  // The ramp is the clock over the ramp duration, limited to 1: with 1 h, 900 s gives 0.25 and
  // 7200 s would give 2 but stays at 1. These values are exact in binary, so the ramp is compared
  // without a tolerance.
  for (const Case c : {Case{0.0, 0.0f}, Case{900.0, 0.25f}, Case{7200.0, 1.0f}}) {
    StartFixture f;
    Model& m = f.m;
    m.run.rampdur = 1.0f;
    m.run.timesec = c.timesec;
    // Both allocations come before the fill, because the loop below writes straight into the level
    // 2 arrays.
    wave_forcing_allocate(m);
    ALLOC_WAVE_FORCING(m);
    SteeringState& s = m.steer;
    WaveForcing& wf = m.flow.waves;
    // The loop runs to ncellsD, past the ncells active cells, so the copy to level 1 is checked
    // for the ghost cells too.
    for (int i = 1; i <= m.grid.ncellsD; ++i) {
      wf.waveh2(i) = 2.0f;
      wf.wavet2(i) = 8.0f;
      wf.wavestrx2(i) = 0.5f;
      wf.wavestry2(i) = -0.25f;
      wf.wunitx2(i) = 0.6f;
      wf.wunity2(i) = 0.8f;
      wf.wbrk2(i) = 1.0f;
      wf.wavediss2(i) = 40.0f;
    }
    wave_levels_after_first_run(m);
    EXPECT_EQ(m.run.ramp, c.ramp);
    EXPECT_EQ(m.run.timehrs, c.timesec / 3600.0);
    EXPECT_EQ(wf.tswave1, c.timesec);
    EXPECT_EQ(wf.tswave2, c.timesec);
    EXPECT_EQ(s.tide1, 0.0f);
    EXPECT_EQ(s.tide2, 0.0f);
    for (int i = 1; i <= m.grid.ncellsD; ++i) {
      EXPECT_EQ(wf.waveh1(i), 2.0f);
      EXPECT_EQ(wf.wavet1(i), 8.0f);
      EXPECT_EQ(wf.wavestrx1(i), 0.5f);
      EXPECT_EQ(wf.wavestry1(i), -0.25f);
      EXPECT_EQ(wf.wunitx1(i), 0.6f);
      EXPECT_EQ(wf.wunity1(i), 0.8f);
      EXPECT_EQ(wf.wbrk1(i), 1.0f);
      EXPECT_EQ(wf.wavediss1(i), 40.0f);
      // The height follows the square root of the ramp while stress and dissipation follow the
      // ramp itself, since wave energy goes with the height squared. At ramp 0.25 the height is 2
      // · 0.5 = 1, the x stress 0.5 · 0.25 = 0.125 and the dissipation 10.
      EXPECT_FLOAT_EQ(wf.waveh(i), 2.0f * std::sqrt(c.ramp));
      EXPECT_FLOAT_EQ(wf.wavestrx(i), 0.5f * c.ramp);
      EXPECT_FLOAT_EQ(wf.wavestry(i), -0.25f * c.ramp);
      EXPECT_FLOAT_EQ(wf.wavediss(i), 40.0f * c.ramp);
      // Period, direction and breaking carry no ramp: they hold their full values even at ramp 0.
      EXPECT_EQ(wf.wavet(i), 8.0f);
      EXPECT_EQ(wf.wunitx(i), 0.6f);
      EXPECT_EQ(wf.wunity(i), 0.8f);
      EXPECT_EQ(wf.wbrk(i), 1.0f);
    }
  }
}

TEST(WaveRunStart, RunsTheWaveModelOnceAndTellsTheConsole) {
  StartFixture f;
  f.m.run.rampdur = 1.0f;
  f.m.run.irunmode = RunMode::flow_with_waves;
  f.m.run.simdir = f.dir.path() + "/";
  f.m.run.wavsimfile = "case.sim";
  // The wave project goes into the directory that simdir names, and it must be there before
  // steering_start runs the wave model from it.
  test::write_wave_project(f.dir.path());
  wave_forcing_allocate(f.m);
  steering_start(f.m);
  EXPECT_EQ(f.m.steer.ncycle, 1);
  EXPECT_EQ(f.m.flow.waves.waveh1.size(), f.m.grid.ncellsD);
  EXPECT_EQ(f.m.wave.itms, 1);
  const std::string out = f.t.console();
  // The first and the last place of the text are the same, so a second pass of the wave time loop
  // would show here.
  EXPECT_EQ(out.find("inside time loop, itms ="), out.rfind("inside time loop, itms =")) << out;
  EXPECT_NE(out.find(" Wave Input Index = 1\n"), std::string::npos) << out;
  // The hand-over to the flow run must be the last thing printed; any later console line breaks
  // this check.
  EXPECT_TRUE(out.ends_with("*** Finished HOV-Wave Run ***\n\n*** Starting HOV-Flow Run ***\n")) << out;
}

// Wave datasets of the 6 records of the fixture's grid in the file of m.run.gridfile.
struct WaveDatasets : StartFixture {
  // Sets the five dataset paths but writes no data: a test calls all, or scalar and stress, before
  // wave_dataset_start. The paths may still be changed after construction, which is how the tests
  // below drop a card or point it at another dataset.
  WaveDatasets() {
    m.run.gridfile = dir.file("bay_grid.h5");
    m.run.rampdur = 1.0f;
    wave_forcing_allocate(m);
    auto& p = m.steer.wvdsetpath;
    p[kWaveHeightDset] = "Waves/Height";
    p[kWavePeriodDset] = "Waves/Period";
    p[kWaveDirectionDset] = "Waves/Direction";
    p[kWaveDissDset] = "Waves/Dissipation";
    p[kWaveRstressDset] = "Waves/Stress";
  }
  // One step per time; value of step t (from 1) = base + t for every record.
  void scalar(const std::string& path, const std::vector<double>& times, float base,
              const std::string& units = "Hours") {
    std::vector<std::vector<float>> steps;
    for (std::size_t t = 1; t <= times.size(); ++t) steps.emplace_back(6, base + static_cast<float>(t));
    test::write_scalar_dataset(m.run.gridfile, path, times, steps, units);
  }
  // Step t holds the vector (t, -t) for each of the 6 records, x and y interleaved, so 12 values
  // per step. The opposite signs make a swap of the components visible.
  void stress(const std::vector<double>& times, const std::string& units = "Hours") {
    std::vector<std::vector<float>> steps;
    for (std::size_t t = 1; t <= times.size(); ++t) {
      std::vector<float> v;
      for (int k = 0; k < 6; ++k) {
        v.push_back(static_cast<float>(t));
        v.push_back(-static_cast<float>(t));
      }
      steps.push_back(v);
    }
    test::write_vector_dataset(m.run.gridfile, "Waves/Stress", times, steps, units);
  }
  // Step 1 holds height 2, period 8, direction 30, dissipation 100 and stress (1, -1); step 2
  // holds 3, 9, 31, 101 and (2, -2). The expected numbers in the tests below come from these.
  void all(const std::vector<double>& times, const std::string& units = "Hours") {
    scalar("Waves/Height", times, 1.0f, units);
    scalar("Waves/Period", times, 7.0f, units);
    scalar("Waves/Direction", times, 29.0f, units);  // 30, 31, ... degrees
    scalar("Waves/Dissipation", times, 99.0f, units);
    stress(times, units);
  }
};

TEST(WaveDatasetStart, OneStepDatasetsMakeLevelTwoACopyOfLevelOne) {
  WaveDatasets f;
  f.all({0.0});
  wave_dataset_start(f.m);
  const SteeringState& s = f.m.steer;
  const WaveForcing& wf = f.m.flow.waves;
  EXPECT_EQ(s.ncycle, 1);  // the step level 2 holds
  EXPECT_EQ(f.m.run.ramp, 0.0f);
  EXPECT_EQ(wf.tswave1, 0.0);
  EXPECT_EQ(wf.tswave2, 0.0);
  const float a = 30.0f * f.m.flow.deg2rad;
  for (int i = 1; i <= f.m.grid.ncells; ++i) {
    EXPECT_EQ(wf.waveh1(i), 2.0f);
    EXPECT_EQ(wf.wavet1(i), 8.0f);
    EXPECT_EQ(wf.wavediss1(i), 100.0f);
    EXPECT_EQ(wf.wavestrx1(i), 1.0f);
    EXPECT_EQ(wf.wavestry1(i), -1.0f);
    EXPECT_FLOAT_EQ(wf.wunitx1(i), std::cos(a));
    EXPECT_FLOAT_EQ(wf.wunity1(i), std::sin(a));
    EXPECT_EQ(wf.waveh2(i), wf.waveh1(i));
    EXPECT_EQ(wf.wavet2(i), wf.wavet1(i));
    EXPECT_EQ(wf.wavediss2(i), wf.wavediss1(i));
    EXPECT_EQ(wf.wavestrx2(i), wf.wavestrx1(i));
    EXPECT_EQ(wf.wavestry2(i), wf.wavestry1(i));
    EXPECT_EQ(wf.wunitx2(i), wf.wunitx1(i));
    EXPECT_EQ(wf.wunity2(i), wf.wunity1(i));
    // Ramp 0 at the start: no height, forcing or dissipation yet.
    EXPECT_EQ(wf.waveh(i), 0.0f);
    EXPECT_EQ(wf.wavestrx(i), 0.0f);
    EXPECT_EQ(wf.wavediss(i), 0.0f);
    EXPECT_EQ(wf.wavet(i), 8.0f);
    EXPECT_EQ(wf.wunitx(i), wf.wunitx1(i));
  }
  // A start exactly at the time of the single step is neither before the first nor after the last,
  // so nothing is reported.
  EXPECT_EQ(f.t.console(), "");
}

TEST(WaveDatasetStart, DatasetTimesAreConvertedToSeconds) {
  struct Case {
    const char* units;
    std::vector<double> times;
    double start;     // clock, s
    double ts1, ts2;  // expected level times, s
  };
  // The levels are steps 1 and 2 in each case, even with a third step in the file or a clock still
  // before step 1. Three hours become 3 · 3600 = 10800 s and two days 172800 s.
  const Case cases[] = {
      {"Hours", {0.0, 3.0, 6.0}, 0.0, 0.0, 10800.0},
      {"Seconds", {0.0, 600.0}, 0.0, 0.0, 600.0},
      {"Hours", {0.0, 3.0}, 3600.0, 0.0, 10800.0},
      {"Days", {1.0, 2.0}, 0.0, 86400.0, 172800.0},  // level 1 lies after the clock
  };
  for (const Case& c : cases) {
    WaveDatasets f;
    f.m.run.timesec = c.start;
    f.m.grid.anglefl = 30.0f;
    f.all(c.times, c.units);
    wave_dataset_start(f.m);
    const WaveForcing& wf = f.m.flow.waves;
    EXPECT_EQ(wf.tswave1, c.ts1) << c.units;
    EXPECT_EQ(wf.tswave2, c.ts2) << c.units;
    EXPECT_EQ(wf.waveh2(1), 3.0f);
    EXPECT_EQ(wf.wavet2(1), 9.0f);
    // The stress (2, -2) in world axes along the grid turned by 30 degrees.
    const double a = 30.0 * std::numbers::pi / 180.0;
    // The world vector is projected on the turned axes: x is 2 cos 30° - 2 sin 30° = 0.732 and y
    // is -2 sin 30° - 2 cos 30° = -2.732.
    EXPECT_NEAR(wf.wavestrx2(1), 2.0 * std::cos(a) - 2.0 * std::sin(a), 1e-6);
    EXPECT_NEAR(wf.wavestry2(1), -2.0 * std::sin(a) - 2.0 * std::cos(a), 1e-6);
    // Directions 30 and 31 degrees in a grid turned by 30 degrees.
    EXPECT_FLOAT_EQ(wf.wunitx1(1), 1.0f);
    // The expected value is zero, where a comparison relative to the size of the number has no
    // room for rounding, so an absolute tolerance is used.
    EXPECT_NEAR(wf.wunity1(1), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(wf.wunity2(1), std::sin(1.0f * f.m.flow.deg2rad));
  }
}

// A start before the first step: the forcing holds the first step until its time,
// with one warning naming the height dataset and its first time; a start after the
// last step holds the last, reported as the end.
TEST(WaveDatasetStart, BeforeTheFirstStepItHoldsAndAfterTheLastTheLastHolds) {
  struct Case {
    double start;  // s
    double ts1, ts2;
    float height;  // the current height (ramp 1)
    int ncycle;
    std::string said;
  };
  // The steps lie at 7200, 10800 and 14400 s with heights 2, 3 and 4. A start right on step 1
  // gives no message; a start at 18000 s puts step 3 in both levels.
  const Case cases[] = {
      {1800.0, 7200.0, 10800.0, 2.0f, 2,
       " WARNING: The run starts at 0.5 h, before the first time step of the wave height dataset \"Waves/Height\" "
       "of <grid> (at 2 h): the wave forcing holds that step until then\n"},
      {7200.0, 7200.0, 10800.0, 2.0f, 2, ""},
      {18000.0, 14400.0, 14400.0, 4.0f, 3,
       " The wave datasets end at time step 3 (4 h): the wave forcing holds that step from here on\n"},
  };
  for (const Case& c : cases) {
    WaveDatasets f;
    // A ramp of 0.25 h is over after 900 s, before the earliest start of 1800 s, so the heights
    // compare unscaled.
    f.m.run.rampdur = 0.25f;
    f.m.run.timesec = c.start;
    f.all({2.0, 3.0, 4.0});
    wave_dataset_start(f.m);
    const WaveForcing& wf = f.m.flow.waves;
    EXPECT_EQ(wf.tswave1, c.ts1) << c.start;
    EXPECT_EQ(wf.tswave2, c.ts2) << c.start;
    EXPECT_EQ(f.m.steer.ncycle, c.ncycle) << c.start;
    EXPECT_EQ(f.m.steer.wvdsetend, c.start > 14400.0);
    for (int i = 1; i <= f.m.grid.ncells; ++i) EXPECT_EQ(wf.waveh(i), c.height) << c.start;
    std::string said = c.said;
    // The grid file lies in the fixture's own directory, so its path is known only now and
    // replaces the 6 characters of the mark.
    if (const auto at = said.find("<grid>"); at != std::string::npos) said.replace(at, 6, f.m.run.gridfile);
    EXPECT_EQ(f.t.console(), said);
    EXPECT_EQ(f.diag(), said);
  }
}

TEST(WaveDatasetStart, DatasetWithoutItsCardIsNotRead) {
  WaveDatasets f;
  // The dissipation dataset is still written to the file; only its path is empty. Its levels must
  // stay at 0 while the height is read as usual.
  f.m.steer.wvdsetpath[kWaveDissDset].clear();
  f.all({0.0, 1.0});
  wave_dataset_start(f.m);
  EXPECT_EQ(f.m.flow.waves.wavediss1(1), 0.0f);
  EXPECT_EQ(f.m.flow.waves.wavediss2(1), 0.0f);
  EXPECT_EQ(f.m.flow.waves.waveh2(1), 3.0f);
}

TEST(WaveDatasetStart, LevelOneDatasetThatCannotBeReadStopsNamingFileAndPath) {
  WaveDatasets f;
  f.all({0.0});
  f.m.steer.wvdsetpath[kWavePeriodDset] = "Waves/Tp";
  const RunStop s = test::expect_stop([&] { wave_dataset_start(f.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_EQ(s.file(), f.m.run.gridfile);
  // The warning prints the path in a field of 50 characters: 8 for the name and 42 blanks.
  const std::string path = std::string("Waves/Tp") + std::string(42, ' ');
  const std::string expected = " WARNING: Invalid dataset path " + path + "\n" +
                               " ERROR: Could not read time step 1 of the wave period dataset \"Waves/Tp\" of " +
                               f.m.run.gridfile + "\n";
  EXPECT_EQ(f.t.console(), expected);
  EXPECT_EQ(f.diag(), expected);
}

TEST(WaveDatasetStart, LevelTwoDatasetMissingItsSecondStepStops) {
  WaveDatasets f;
  f.all({0.0});
  // Only the height differs from the one-step case: its second step makes level 2 ask for step 2,
  // which the period dataset does not have.
  f.scalar("Waves/Height2", {0.0, 1.0}, 1.0f);
  f.m.steer.wvdsetpath[kWaveHeightDset] = "Waves/Height2";
  const RunStop s = test::expect_stop([&] { wave_dataset_start(f.m); });
  EXPECT_NE(s.status(), 0);
  EXPECT_NE(f.t.console().find("time step 2 of the wave period dataset \"Waves/Period\""), std::string::npos)
      << f.t.console();
}

}  // namespace
}  // namespace hov
