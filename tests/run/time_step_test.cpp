#include <gtest/gtest.h>

#include <vector>

#include "model.h"
#include "platform/paths.h"
#include "run/flow_driver.h"
#include "support/expect_stop.h"
#include "support/projects.h"
#include "support/temp_dir.h"
#include "test_model.h"

namespace hov {
namespace {

using test::TestModel;

// A run with a 60 s card step and a ramp of one hour, past its spin-up.
void card_step_60(Model& m) {
  m.run.dtcard = 60.0f;
  m.run.dtime = 60.0f;
  m.run.rampdur = 1.0f;
  m.run.nspinup = 0;
  m.solver.isolvstat = 1;
}

TEST(Timestep, SpinUpGrowsTheStepWithTheClockHeld) {
  TestModel t;
  Model& m = t.m;
  card_step_60(m);
  m.run.nspinup = 3;
  m.run.nquiet = 4;
  m.run.ramp = 0.25f;
  for (float expected : {30.0f, 45.0f, 60.0f}) {
    TIMESTEP(m);
    EXPECT_EQ(m.run.dtime, expected);
    EXPECT_EQ(m.run.timesec, 0.0);
    EXPECT_EQ(m.run.timehrs, 0.0);
    EXPECT_EQ(m.run.ramp, 0.25f);
    EXPECT_EQ(m.run.nquiet, 4);
  }
  TIMESTEP(m);
  EXPECT_EQ(m.run.ntime, 4);
  EXPECT_EQ(m.run.dtime, 60.0f);
  EXPECT_EQ(m.run.timesec, 60.0);
  EXPECT_EQ(m.run.nquiet, 5);
}

TEST(Timestep, WithoutSpinUpTheFirstStepAdvancesTheClock) {
  TestModel t;
  card_step_60(t.m);
  TIMESTEP(t.m);
  EXPECT_EQ(t.m.run.timesec, 60.0);
  EXPECT_DOUBLE_EQ(t.m.run.timehrs, 60.0 / 3600.0);
  EXPECT_EQ(t.console(), "\n");  // each step begins with an empty console line
}

// A halving step taken from `start`, then steps without a request: the clock
// after each of them. The step doubles back once more than five quiet steps
// have passed and the clock lies on the doubled step's grid.
TEST(Timestep, HalvesOnRequestAndDoublesBackOnTheStepGrid) {
  struct Case {
    double start;
    std::vector<double> clocks;  // after the halving step and each later step
  };
  const Case cases[] = {
      {3600.0, {3630, 3660, 3690, 3720, 3750, 3780, 3840, 3900}},
      {3630.0, {3660, 3690, 3720, 3750, 3780, 3810, 3840, 3900}},
  };
  for (const auto& c : cases) {
    TestModel t;
    Model& m = t.m;
    card_step_60(m);
    m.run.timesec = c.start;
    m.run.nquiet = 20;
    m.hydro.lhalvedt = true;
    TIMESTEP(m);
    EXPECT_EQ(m.run.dtime, 30.0f);
    EXPECT_NE(t.console().find("\n Time Step Reduced\n"), std::string::npos);
    m.hydro.lhalvedt = false;
    for (std::size_t k = 0; k < c.clocks.size(); ++k) {
      if (k > 0) TIMESTEP(m);
      EXPECT_EQ(m.run.timesec, c.clocks[k]) << "start " << c.start << ", step " << k;
    }
    EXPECT_EQ(m.run.dtime, 60.0f);
  }
}

// A sediment or salinity solve after the flow step leaves isolvstat at 1; the flow
// step's request to halve the next step is kept apart and still holds.
TEST(Timestep, HalvingRequestSurvivesALaterSolve) {
  TestModel t;
  Model& m = t.m;
  card_step_60(m);
  m.hydro.lhalvedt = true;
  m.solver.isolvstat = 1;
  TIMESTEP(m);
  EXPECT_EQ(m.run.dtime, 30.0f);
  t.m.hydro.lhalvedt = false;
  m.solver.isolvstat = 3;
  m.run.nquiet = 1;
  TIMESTEP(m);
  EXPECT_EQ(m.run.dtime, 30.0f);
}

TEST(Timestep, RepeatedRequestsKeepHalving) {
  TestModel t;
  Model& m = t.m;
  card_step_60(m);
  m.hydro.lhalvedt = true;
  for (float expected : {30.0f, 15.0f, 7.5f}) {
    TIMESTEP(m);
    EXPECT_EQ(m.run.dtime, expected);
  }
  EXPECT_EQ(m.run.timesec, 52.5);
}

TEST(Timestep, NeverDoublesBeyondTheCardStep) {
  TestModel t;
  Model& m = t.m;
  card_step_60(m);
  m.run.dtime = 40.0f;  // 2 x 40 is above the card step: the step grows to 60 s
  m.run.timesec = 60.0;
  m.run.nquiet = 6;
  TIMESTEP(m);
  EXPECT_EQ(m.run.dtime, 60.0f);
  EXPECT_EQ(m.run.timesec, 120.0);
  EXPECT_EQ(m.run.nquiet, 1);
}

TEST(Timestep, RampRisesAsHalfACosineOverTheRampDuration) {
  struct Case {
    double clock_after;  // s
    float ramp;
  };
  const Case cases[] = {{0.0, 0.0f}, {900.0, 0.14644661f}, {1800.0, 0.5f}, {3600.0, 1.0f}, {7200.0, 1.0f}};
  for (const auto& c : cases) {
    TestModel t;
    Model& m = t.m;
    card_step_60(m);
    m.run.timesec = c.clock_after - 60.0;
    TIMESTEP(m);
    EXPECT_NEAR(m.run.ramp, c.ramp, 1e-6f) << "clock " << c.clock_after;
  }
}

TEST(Timestep, HalvingToOneThousandTwentyFourthOfTheCardStepStopsTheRun) {
  {
    TestModel t;
    Model& m = t.m;
    card_step_60(m);
    m.run.dtime = 60.0f / 256.0f;  // halves to 60/512: still allowed
    m.hydro.lhalvedt = true;
    TIMESTEP(m);
    EXPECT_EQ(m.run.dtime, 60.0f / 512.0f);
  }
  TestModel t;
  Model& m = t.m;
  card_step_60(m);
  m.run.dtime = 60.0f / 512.0f;  // would halve to 60/1024
  m.run.timesec = 500.0;
  m.hydro.lhalvedt = true;
  try {
    TIMESTEP(m);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_NE(stop.status(), 0);
  }
  EXPECT_EQ(t.console(), "\n\n ERROR: Model is divergent\n Please check model setup and restart run\n");
  EXPECT_EQ(m.run.timesec, 500.0);
}

// Writes the project "bay" (a 4 x 3 channel of 10 m cells with the cards) into
// the folder and runs it in flow mode.
void run_channel_project(Model& m, const test::TempDir& dir, const std::vector<std::string>& cards) {
  test::write_telescoping_project(dir.path(), "bay", test::tel_from_cartesian(test::channel(4, 3, 10.0)), cards);
  m.run.flowpath = dir.path() + "/";
  m.run.projname = "bay";
  m.run.cardfile = "bay.hvcards";
  m.run.irunmode = RunMode::flow_alone;
  FLOW_DRIVER(m);
}

// A run whose clock starts at its end time (no DURATION_RUN card: the end is 0 h) has
// nothing to run: it stops before its first step instead of ending as if it had run.
TEST(FlowDriver, StepsWhileTheClockIsBelowTheEndTime) {
  struct Case {
    const char* what;
    std::string spinup;  // SPIN_UP_ITERATIONS
    std::string hours;   // DURATION_RUN
    int steps;
    double end;
    bool stops = false;
  };
  const Case cases[] = {
      {"an end time off the step grid is overshot", "0", "0.0625", 4, 240.0},  // 225 s
      {"spin-up steps hold the clock", "2", "0.03125", 4, 120.0},              // 112.5 s
      {"a clock at the end time runs no step", "0", "", 0, 0.0, true},         // no DURATION_RUN card
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    std::vector<std::string> cards{"HYDRO_TIMESTEP 60", "SPIN_UP_ITERATIONS " + c.spinup};
    if (!c.hours.empty()) cards.push_back("DURATION_RUN " + c.hours);
    TestModel t;
    Model& m = t.m;
    if (c.stops) {
      const RunStop stop = test::expect_stop([&] { run_channel_project(m, dir, cards); });
      EXPECT_EQ(stop.status(), 1) << c.what;
      EXPECT_NE(t.console().find(" ERROR: Nothing to run: the card file " + dir.path() +
                                 "/bay.hvcards has no DURATION_RUN card, so the run ends at 0 h, and the cold start "
                                 "starts at 0 h;"),
                std::string::npos)
          << t.console();
    } else {
      run_channel_project(m, dir, cards);
    }
    EXPECT_EQ(m.run.ntime, c.steps) << c.what;
    EXPECT_EQ(m.run.timesec, c.end) << c.what;
  }
}

// A run of 24 steps of 60 s with Tecplot output and observation cells: the
// time-series file holds the initial zone and those of steps 12 and 24, the
// snapshot one zone; the observation file a line at 0, 600 and 1200 s; the
// legacy model files are written into the card folder.
TEST(FlowDriver, TecplotAndObservationFilesOfARun) {
  test::TempDir dir;
  const std::vector<std::string> cards{"HYDRO_TIMESTEP 60",
                                       "DURATION_RUN 0.4",
                                       "GLOBAL_TECPLOT_FILES ON",
                                       "TIME_SERIES_INCREMENT 600",
                                       "ELEV_OBS_CELLS_BEGIN",
                                       "1",
                                       "5",
                                       "ELEV_OBS_CELLS_END",
                                       "WRITE_ASCII_INPUT_FILES ON"};
  TestModel t;
  Model& m = t.m;
  run_channel_project(m, dir, cards);
  m.out.hisunit.reset();
  EXPECT_EQ(m.run.ntime, 24);
  auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const std::string his = test::read_text(dir.file("bay.his")), dat = test::read_text(dir.file("bay.dat"));
  EXPECT_EQ(count(his, "zone t="), 3);
  EXPECT_EQ(count(his, "title="), 3);
  EXPECT_EQ(count(dat, "zone f=block,"), 1);
  EXPECT_NE(his.find(" zone t=\" 0.2 \",    f=block,\n"), std::string::npos);  // step 12
  EXPECT_NE(his.find(" zone t=\" 0.4 \",    f=block,\n"), std::string::npos);  // step 24
  const std::string u = test::read_text(dir.file("bay_u.txt"));
  EXPECT_EQ(u.substr(0, 29), "% time(hrs)        1        5");
  EXPECT_EQ(count(u, "\n"), 4);
  EXPECT_NE(u.find("\n     0.0000 "), std::string::npos);
  EXPECT_NE(u.find("\n     0.1667 "), std::string::npos);
  EXPECT_NE(u.find("\n     0.3333 "), std::string::npos);
  // The legacy model files lie in the card folder.
  for (const char* ext : {".geo", ".bnd", ".riv", ".wse"}) EXPECT_TRUE(file_exists(dir.file(std::string("bay") + ext)));
  EXPECT_EQ(count(test::read_text(dir.file("bay.flp")), "\n"), 18);
}

}  // namespace
}  // namespace hov
