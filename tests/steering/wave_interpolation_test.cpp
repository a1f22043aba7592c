// The steering driver: the wave clock of run modes 3 and 4, its messages and its
// errors, with the wave model run in process or the wave datasets read from a
// grid file.
#include "steering/wave_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/telescoping_grid.h"
#include "core/wave_levels.h"
#include "model.h"
#include "run/wave_start.h"
#include "support/expect_stop.h"
#include "support/grid_files.h"
#include "support/projects.h"
#include "support/test_model.h"
#include "support/wave_projects.h"

namespace hov {
namespace {

// Occurrences of a text in another.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A 3 x 2 channel of 10 m cells read as a telescoping grid, 5 m deep and wet, with
// the ramp at 1 after the start.
struct FlowModel : test::TestModel {
  FlowModel() {
    m.run.flowpath = dir.path() + "/";
    m.run.telfile = dir.file("bay.tel");
    test::write_tel_file(m.run.telfile, test::tel_from_cartesian(test::channel(3, 2, 10.0)));
    READ_TELGRID(m);
    const int nd = m.grid.ncellsD;
    m.flow.zb.fill(-5.0f);
    m.flow.h.fill(5.0f);
    m.flow.us.assign(nd, 0.0f);
    m.flow.vs.assign(nd, 0.0f);
    m.run.rampdur = 1.0f;
  }
  // One flow step's call of the driver at time t (s).
  void step(double t) {
    m.run.timesec = t;
    m.run.timehrs = t / 3600.0;
    WAVEINTERPOL(m);
  }
};

// Run mode 3 with the wave model in process on a 4 x 3 wave grid (six spectra),
// started as the flow start-up does at time 0 with the given steering interval.
struct SteeredRun : FlowModel {
  explicit SteeredRun(float interval_s) {
    m.run.irunmode = RunMode::flow_with_waves;
    m.run.waveon = true;
    m.run.simdir = dir.path() + "/";
    m.run.wavsimfile = "case.sim";
    m.wave.workdir = dir.path() + "/";
    m.run.dtsteer = interval_s;
    test::write_wave_project(dir.path(), test::WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 6)));
    wave_forcing_allocate(m);
    steering_start(m);
    m.run.ramp = 1.0f;
    set_level2(1);
    m.flow.waves.waveh1 = m.flow.waves.waveh2;
    m.flow.waves.wavet1 = m.flow.waves.wavet2;
    m.flow.waves.wavestrx1 = m.flow.waves.wavestrx2;
    m.flow.waves.wavediss1 = m.flow.waves.wavediss2;
    m.flow.waves.wunitx1 = m.flow.waves.wunitx2;
    m.flow.waves.wunity1 = m.flow.waves.wunity2;
  }
  // Level 2 as a wave run n would leave it (the grid transfer stands in here).
  void set_level2(int n) {
    WaveForcing& wf = m.flow.waves;
    for (int i = 1; i <= m.grid.ncellsD; ++i) {
      wf.waveh2(i) = 0.5f + 0.3f * static_cast<float>(n) + 0.01f * static_cast<float>(i);
      wf.wavet2(i) = 5.0f + static_cast<float>(n);
      wf.wavestrx2(i) = 0.01f * static_cast<float>(n);
      wf.wavediss2(i) = static_cast<float>(n);
      wf.wunitx2(i) = std::cos(0.2f * static_cast<float>(n));
      wf.wunity2(i) = std::sin(0.2f * static_cast<float>(n));
    }
  }
};

TEST(SteeringClock, WaveRunsAtTheStepsAfterEachWaveTimeAndInterpolationBetween) {
  // A one-hour interval and ten-minute flow steps for 3.5 h: wave run n (n >= 2) at
  // the first step after (n - 2) h, for the wave time (n - 1) h; a step exactly at a
  // wave time makes no run.
  SteeredRun r(3600.0f);
  Model& m = r.m;
  const SteeringState& s = m.steer;
  const WaveForcing& wf = m.flow.waves;
  EXPECT_EQ(s.ncycle, 1);
  std::vector<int> run_steps;
  for (int k = 1; k <= 21; ++k) {
    const double t = 600.0 * k;
    const int before = s.ncycle;
    const float h1 = wf.waveh2(1), t1 = wf.wavet2(1);
    r.step(t);
    const bool wave_run = s.ncycle != before;
    if (wave_run) {
      run_steps.push_back(k);
      EXPECT_EQ(s.ncycle, before + 1);
      EXPECT_EQ(wf.tswave2, 3600.0 * (s.ncycle - 1)) << "step " << k;
      EXPECT_EQ(wf.tswave1, wf.tswave2 - 3600.0);
      // Level 1 took the previous level 2; level 2 is the new wave run's.
      EXPECT_EQ(wf.waveh1(1), h1);
    }
    const double w = (t - wf.tswave1) / (wf.tswave2 - wf.tswave1);
    ASSERT_GE(w, 0.0);
    ASSERT_LE(w, 1.0);
    for (int i = 1; i <= m.grid.ncells; ++i) {
      const auto near = [&](float cur, float f1, float f2, const char* name) {
        const double want = f1 + w * (f2 - f1);
        EXPECT_NEAR(cur, want, 1e-6 * std::abs(want)) << name << " at step " << k << " cell " << i;
      };
      near(wf.waveh(i), wf.waveh1(i), wf.waveh2(i), "waveh");
      near(wf.wavet(i), wf.wavet1(i), wf.wavet2(i), "wavet");
      near(wf.wavestrx(i), wf.wavestrx1(i), wf.wavestrx2(i), "wavestrx");
      near(wf.wavediss(i), wf.wavediss1(i), wf.wavediss2(i), "wavediss");
      const double x = wf.wunitx1(i) + w * (wf.wunitx2(i) - wf.wunitx1(i));
      const double y = wf.wunity1(i) + w * (wf.wunity2(i) - wf.wunity1(i));
      EXPECT_NEAR(wf.waveangle(i), std::atan2(y, x), 1e-6);
    }
    // Known values in level 2 from here to the next wave run.
    if (wave_run) r.set_level2(s.ncycle);
    (void)t1;
  }
  EXPECT_EQ(run_steps, (std::vector<int>{1, 7, 13, 19}));
  EXPECT_EQ(m.wave.itms, 5);  // the start's run and four more

  // Around each wave run the transfers' lines (console) and the water-level method
  // (both) stand between the steering's.
  for (const char* piece : {"\n*** HOV-Flow run succesful ***\n\n Starting flow-to-wave interpolation\n    wse2=wse1\n",
                            " Flow-to-wave interpolation complete\n\n*** Starting HOV-Wave run ***\n\n",
                            "\n*** HOV-Wave run succesful ***\n\n Starting wave-to-flow interpolation\n",
                            " Wave-to-flow interpolation complete\n\n*** Starting HOV-Flow Run ***\n"})
    EXPECT_EQ(count(r.console(), piece), 4) << piece << r.console();
  EXPECT_EQ(count(r.diag(), "\n*** HOV-Flow run succesful ***\n    wse2=wse1\n*** Starting HOV-Wave run ***\n\n"), 4)
      << r.diag();
  EXPECT_EQ(count(r.diag(), "\n*** HOV-Wave run succesful ***\n\n\n*** Starting HOV-Flow Run ***\n"), 4);
  EXPECT_EQ(count(r.console(), "WARNING"), 0);
}

// The wave model reads the run only through the record its callers fill: the start's
// call and every steering call tell it the run mode, the ".sim" file, the interval,
// the model time of the call, the reference time, the cycle, the start kind and the
// sediment switch; the stand-alone run's record says it is not steered.
TEST(SteeringClock, EveryWaveCallTellsTheWaveModelTheRun) {
  SteeredRun r(3600.0f);
  const WaveCall& c = r.m.wave.call;
  EXPECT_EQ(c.ncycle, 1);
  EXPECT_TRUE(c.steered);
  EXPECT_EQ(c.simdir, r.dir.path() + "/");
  EXPECT_EQ(c.wavsimfile, "case.sim");
  EXPECT_EQ(c.dtsteer, 3600.0f);
  EXPECT_EQ(c.timesec, 0.0);
  r.m.flow.reftime = 2460000.5;
  r.m.out.coldstart = false;  // read by the start's call only
  r.step(600.0);
  EXPECT_EQ(c.ncycle, 2);
  EXPECT_EQ(c.timesec, 600.0);
  EXPECT_EQ(c.reftime, 2460000.5);
  EXPECT_TRUE(c.coldstart);
  EXPECT_FALSE(c.lsediment);

  Model alone;
  alone.run.irunmode = RunMode::wave_alone;
  alone.sed.lsediment = true;
  const WaveCall a = wave_call(alone, 3, false);
  EXPECT_FALSE(a.steered);
  EXPECT_EQ(a.ncycle, 3);
  EXPECT_FALSE(a.coldstart);
  EXPECT_TRUE(a.lsediment);
}

TEST(SteeringClock, ANegativeIntervalStopsAfterTheWaveRunNamingTheCycle) {
  SteeredRun r(-3600.0f);
  const RunStop stop = test::expect_stop([&] { r.step(600.0); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_EQ(r.m.wave.itms, 2);
  const std::string line = " Wave boundary input time series is wrong at 2\n";
  EXPECT_TRUE(r.console().ends_with("*** Starting HOV-Flow Run ***\n" + line)) << r.console();
  EXPECT_TRUE(r.diag().ends_with("*** Starting HOV-Flow Run ***\n" + line + "\n")) << r.diag();
}

TEST(SteeringClock, AZeroIntervalRunsTheWavesAtEveryStepAndTakesLevelTwo) {
  SteeredRun r(0.0f);
  const SteeringState& s = r.m.steer;
  const WaveForcing& wf = r.m.flow.waves;
  for (int k = 1; k <= 3; ++k) {
    r.set_level2(10 + k);  // level 2 before the run, which replaces it
    r.step(600.0 * k);
    EXPECT_EQ(s.ncycle, 1 + k);
    EXPECT_EQ(wf.tswave1, 0.0);
    EXPECT_EQ(wf.tswave2, 0.0);
    EXPECT_EQ(wf.waveh1(2), 0.5f + 0.3f * static_cast<float>(10 + k) + 0.02f);  // level 1 took level 2
    EXPECT_EQ(wf.waveh(2), wf.waveh2(2));                                       // the new level 2, exactly
    EXPECT_TRUE(std::isfinite(wf.waveangle(2)));
  }
  // The wave time stays behind the flow time, which the run says once.
  EXPECT_EQ(count(r.console(), "WARNING: The flow time step is longer than the steering interval"), 1) << r.console();
  EXPECT_EQ(count(r.diag(), "WARNING: The flow time step is longer than the steering interval"), 1);
}

TEST(SteeringClock, OtherRunModesLeaveTheWaveFieldsAlone) {
  for (const RunMode mode : {RunMode::wave_alone, RunMode::flow_alone}) {
    FlowModel f;
    f.m.run.irunmode = mode;
    f.m.flow.waves.waveh.assign(f.m.grid.ncellsD, 1.25f);  // constant waves of run mode 2
    f.step(600.0);
    EXPECT_EQ(f.m.flow.waves.waveh(1), 1.25f);
    EXPECT_EQ(f.m.steer.ncycle, 0);
  }
}

// Run mode 4: the datasets of the 6 records of the grid in the file of m.run.gridfile.
struct DatasetRun : FlowModel {
  DatasetRun() {
    m.run.irunmode = RunMode::flow_with_wave_datasets;
    m.run.waveon = true;
    wave_forcing_allocate(m);
    m.run.gridfile = dir.file("bay_grid.h5");
    m.grid.anglefl = 30.0f;
    auto& p = m.steer.wvdsetpath;
    p[kWaveHeightDset] = "Waves/Height";
    p[kWavePeriodDset] = "Waves/Period";
    p[kWaveDirectionDset] = "Waves/Direction";
    p[kWaveDissDset] = "Waves/Dissipation";
    p[kWaveRstressDset] = "Waves/Stress";
  }
  // Dataset step t (from 0) holds first + t * step in every record.
  void scalar(const std::string& path, const std::vector<double>& times, float first, float step,
              const std::string& units) {
    std::vector<std::vector<float>> steps;
    for (std::size_t t = 0; t < times.size(); ++t) steps.emplace_back(6, first + step * static_cast<float>(t));
    test::write_scalar_dataset(m.run.gridfile, path, times, steps, units);
  }
  // Heights 1, 2, 3, ... m, periods 5, 6, ... s, directions 10, 70, 130, ...
  // degrees, dissipation 100, 110, ..., a uniform stress (0.01, -0.02).
  void datasets(const std::vector<double>& times, const std::string& units = "Hours") {
    scalar("Waves/Height", times, 1.0f, 1.0f, units);
    scalar("Waves/Period", times, 5.0f, 1.0f, units);
    scalar("Waves/Direction", times, 10.0f, 60.0f, units);
    scalar("Waves/Dissipation", times, 100.0f, 10.0f, units);
    std::vector<std::vector<float>> steps;
    for (std::size_t t = 0; t < times.size(); ++t) {
      std::vector<float> v;
      for (int k = 0; k < 6; ++k) {
        v.push_back(0.01f);
        v.push_back(-0.02f);
      }
      steps.push_back(v);
    }
    test::write_vector_dataset(m.run.gridfile, "Waves/Stress", times, steps, units);
  }
};

TEST(DatasetClock, StepsThroughTheDatasetsAndHoldsTheLastStepReportedOnce) {
  DatasetRun r;
  r.datasets({0.0, 1.0, 2.0});
  wave_dataset_start(r.m);
  r.m.run.ramp = 1.0f;
  const SteeringState& s = r.m.steer;
  const WaveForcing& wf = r.m.flow.waves;
  const double deg = std::numbers::pi / 180.0;
  struct Step {
    double t;
    int ncycle;
    double ts1, ts2;
    float height, period;  // current values in every active cell
    float dir1, dir2, w;   // the directions (degrees) of the two levels and the weight
  };
  const Step steps[] = {
      {1800.0, 2, 0.0, 3600.0, 1.5f, 5.5f, 10.0f, 70.0f, 0.5f},
      {4200.0, 3, 3600.0, 7200.0, 2.0f + 1.0f / 6.0f, 6.0f + 1.0f / 6.0f, 70.0f, 130.0f, 1.0f / 6.0f},
      {7200.0, 3, 3600.0, 7200.0, 3.0f, 7.0f, 70.0f, 130.0f, 1.0f},
      {7800.0, 3, 7200.0, 7200.0, 3.0f, 7.0f, 130.0f, 130.0f, 1.0f},
      {8400.0, 3, 7200.0, 7200.0, 3.0f, 7.0f, 130.0f, 130.0f, 1.0f},
      {10800.0, 3, 7200.0, 7200.0, 3.0f, 7.0f, 130.0f, 130.0f, 1.0f},
  };
  for (const Step& st : steps) {
    r.step(st.t);
    EXPECT_EQ(s.ncycle, st.ncycle) << st.t;
    EXPECT_EQ(wf.tswave1, st.ts1) << st.t;
    EXPECT_EQ(wf.tswave2, st.ts2) << st.t;
    // Radians from the flow grid's x axis (turned by 30 degrees), never the dataset's degrees.
    const double a1 = (st.dir1 - 30.0) * deg, a2 = (st.dir2 - 30.0) * deg;
    const double angle = std::atan2((1.0 - st.w) * std::sin(a1) + st.w * std::sin(a2),
                                    (1.0 - st.w) * std::cos(a1) + st.w * std::cos(a2));
    for (int i = 1; i <= r.m.grid.ncells; ++i) {
      EXPECT_NEAR(wf.waveh(i), st.height, 1e-5f) << st.t;
      EXPECT_NEAR(wf.wavet(i), st.period, 1e-5f) << st.t;
      EXPECT_NEAR(wf.waveangle(i), angle, 1e-5) << st.t;
      // The stress (0.01, -0.02) of the world's axes in the grid's.
      EXPECT_NEAR(wf.wavestrx(i), 0.01 * std::cos(30.0 * deg) - 0.02 * std::sin(30.0 * deg), 1e-8);
      EXPECT_NEAR(wf.wavestry(i), -0.01 * std::sin(30.0 * deg) - 0.02 * std::cos(30.0 * deg), 1e-8);
      EXPECT_EQ(wf.wbrk(i), 0.0f);  // no dataset feeds it
    }
  }
  EXPECT_EQ(r.console(), " The wave datasets end at time step 3 (2 h): the wave forcing holds that step from here on\n");
  EXPECT_EQ(r.diag(), r.console());
}

// Dataset steps closer than the flow step: each flow step moves over as many steps as
// the clock passed and blends the two around it; the steps passed over are not read
// (a period that is not a number there stops nothing), and nothing lags.
TEST(DatasetClock, DatasetStepsCloserThanTheFlowStepGiveTheForcingAtTheClock) {
  DatasetRun r;
  std::vector<double> times;
  for (int k = 0; k <= 12; ++k) times.push_back(300.0 * k);
  r.datasets(times, "Seconds");
  // Step 4 (900 s) lies between the flow steps at 450 and 1350 s, which need steps 2
  // and 3, and 5 and 6: a period there that is not a number would stop a read of it.
  std::vector<std::vector<float>> period;
  for (int k = 0; k <= 12; ++k) period.emplace_back(6, 5.0f + static_cast<float>(k));
  period[3][2] = std::numeric_limits<float>::quiet_NaN();
  test::write_scalar_dataset(r.m.run.gridfile, "Waves/Period", times, period, "Seconds");
  wave_dataset_start(r.m);
  r.m.run.ramp = 1.0f;
  const WaveForcing& wf = r.m.flow.waves;
  struct Step {
    double t;
    int ncycle;       // the step held in level 2
    double ts1, ts2;  // the times of the two steps around t
  };
  for (const Step st : {Step{450.0, 3, 300.0, 600.0}, Step{1350.0, 6, 1200.0, 1500.0}, Step{2250.0, 9, 2100.0, 2400.0},
                        Step{3150.0, 12, 3000.0, 3300.0}}) {
    r.step(st.t);
    EXPECT_EQ(r.m.steer.ncycle, st.ncycle) << st.t;
    EXPECT_EQ(wf.tswave1, st.ts1) << st.t;
    EXPECT_EQ(wf.tswave2, st.ts2) << st.t;
    // Periods 5 + k and dissipation 100 + 10 k at step k (from 0), at the clock.
    for (int i = 1; i <= r.m.grid.ncells; ++i) {
      EXPECT_NEAR(wf.wavet(i), 5.0 + st.t / 300.0, 1e-5) << st.t;
      EXPECT_NEAR(wf.wavediss(i), 100.0 + 10.0 * st.t / 300.0, 1e-3) << st.t;
    }
  }
  EXPECT_EQ(r.console(), "");
  EXPECT_EQ(r.diag(), "");
}

// After a hot start the levels are the steps around the hot start's clock, read at
// once, whatever the dataset steps before it; the forcing at the start is their blend
// at the clock with the ramp of a start.
TEST(DatasetClock, AHotStartTakesTheStepsAroundItsClock) {
  struct Case {
    double start;  // the hot start's clock, s
    int ncycle;
    double ts1, ts2;
  };
  for (const Case c :
       {Case{7200.0, 3, 3600.0, 7200.0}, Case{9000.0, 4, 7200.0, 10800.0}, Case{3600.0 * 4.5, 6, 14400.0, 18000.0}}) {
    DatasetRun r;
    r.datasets({0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    r.m.run.timesec = c.start;
    wave_dataset_start(r.m);
    const WaveForcing& wf = r.m.flow.waves;
    EXPECT_EQ(r.m.steer.ncycle, c.ncycle) << c.start;
    EXPECT_EQ(wf.tswave1, c.ts1) << c.start;
    EXPECT_EQ(wf.tswave2, c.ts2) << c.start;
    EXPECT_EQ(r.m.run.ramp, 1.0f);
    for (int i = 1; i <= r.m.grid.ncells; ++i) {
      EXPECT_NEAR(wf.waveh(i), 1.0 + c.start / 3600.0, 1e-5) << c.start;
      EXPECT_NEAR(wf.wavediss(i), 100.0 + 10.0 * c.start / 3600.0, 1e-3) << c.start;
    }
    // The next flow step goes on from there as the uninterrupted run does.
    r.step(c.start + 1800.0);
    for (int i = 1; i <= r.m.grid.ncells; ++i) EXPECT_NEAR(wf.waveh(i), 1.5 + c.start / 3600.0, 1e-5) << c.start;
    EXPECT_EQ(r.console(), "");
  }
}

TEST(DatasetClock, ADatasetWithoutAStepTheHeightHasStopsTheRun) {
  DatasetRun r;
  r.datasets({0.0, 1.0, 2.0});
  r.scalar("Waves/Period", {0.0, 1.0}, 5.0f, 1.0f, "Hours");
  wave_dataset_start(r.m);
  r.step(1800.0);
  const RunStop stop = test::expect_stop([&] { r.step(4200.0); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_EQ(stop.file(), r.m.run.gridfile);
  EXPECT_NE(r.console().find("time step 3 of the wave period dataset \"Waves/Period\""), std::string::npos)
      << r.console();
}

}  // namespace
}  // namespace hov
