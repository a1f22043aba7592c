// Listed output times no time step comes near enough: the warning before the run
// names each time list and how many of its times the run would pass, and agrees
// with the run; the run warns once per group and counts them in its closing lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "output/output_cards.h"
#include "output/output_schedule.h"
#include "run/flow_driver.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/test_model.h"

namespace hov {
namespace {

using test::TestModel;

// Water level and velocity on list 1, given by TIME_LIST_1 (line 7 of run.hvcards)
// or TIME_SERIES_1 (line 8); a run of `hours` with card step dt from the clock
// `start` (h); `hottime` the last stored output of a hot start (-1: none).
struct ScheduleRun : TestModel {
  ScheduleRun(const std::vector<double>& list, bool series, float dt, float hours, double start, double hottime) {
    OUTPUT_DEFAULTS(m);
    OutputTimeList& l = m.out.timelist(1);
    l.count = static_cast<int>(list.size());
    l.times.assign(l.count);
    std::copy(list.begin(), list.end(), l.times.begin());
    l.card = series ? "TIME_SERIES_1" : "TIME_LIST_1";
    m.run.cardlines[l.card] = {l.card, series ? 8 : 7, "run.hvcards"};
    m.out.outgroup(kWseGroup).set_list(1, "WSE_OUT_TIMES_LIST");
    m.out.outgroup(kVelGroup).set_list(1, "VEL_OUT_TIMES_LIST");
    m.run.dtcard = m.run.dtime = dt;
    m.run.stimet = hours * 3600.0f;
    m.run.rampdur = 1.0f;
    m.flow.pi = 3.14159265f;
    OUTPUT_LISTS_SETUP(m);
    m.run.timehrs = start;
    m.run.timesec = start * 3600.0;
    m.out.hottime = hottime;
  }

  // The run's own questions, as the flow start-up and the time loop ask them.
  void run() {
    auto outputs = [&] {
      if (m.run.timehrs <= m.out.hottime) return;
      for (int g = 1; g <= kOutputGroups; ++g) (void)IS_OUTPUT_TIME(m, g);
    };
    outputs();
    while (static_cast<double>(m.run.stimet) > m.run.timesec) {
      TIMESTEP(m);
      outputs();
    }
  }
};

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<double> every(double start, double end, double step) {
  std::vector<double> t;
  for (int k = 0; start + k * step <= end + 1e-9; ++k) t.push_back(start + k * step);
  return t;
}

TEST(OutputTimesCheck, NamesEachListTheStepCannotReachAsTheRunFindsIt) {
  struct Case {
    const char* what;
    std::vector<double> list;
    bool series;
    float dt, hours;
    double start, hottime;
    int passed;
    std::string note;  // a part of the warning
  };
  const Case cases[] = {
      {"multiples of the step", every(0.0, 1.0, 0.05), false, 60.0f, 1.0f, 0.0, -1.0, 0, ""},
      {"every 90 s under steps of 60 s", every(0.0, 0.3, 0.025), false, 60.0f, 0.3f, 0.0, -1.0, 6,
       "TIME_LIST_1 on line 7 of run.hvcards lists times the run cannot reach: no step of 60 s (HYDRO_TIMESTEP) comes "
       "within a fifth of a step (12 s) of 6 of its 13 times (the first 0.025 h), which groups WSE, VEL would pass "
       "without output; list times that are multiples of the time step are always met"},
      // 36 s under 10 s steps: a time 2 s from a step (a fifth of it) is met or not by
      // the last bit; the check steps as the run does.
      {"every 0.01 h under steps of 10 s", every(0.0, 0.3, 0.01), false, 10.0f, 0.3f, 0.0, -1.0, 15,
       "TIME_LIST_1 on line 7 of run.hvcards lists times the run cannot reach: no step of 10 s (HYDRO_TIMESTEP) comes "
       "within a fifth of a step (2 s) of 15 of its 31 times (the first 0.01 h)"},
      {"a time series out of order",
       {0.1, 0.05, 0.2},
       true,
       60.0f,
       0.3f,
       0.0,
       -1.0,
       1,
       "TIME_SERIES_1 on line 8 of run.hvcards lists times the run cannot reach: 1 of its 3 times (the first 0.05 h) "
       "comes after a later time of the list, which groups WSE, VEL would pass without output"},
      {"a hot start counts from its clock", every(0.0, 0.3, 0.025), false, 60.0f, 0.3f, 0.15, 0.15, 3,
       "3 of its 13 times (the first 0.175 h)"},
      {"the last output stored by a run that went on", every(0.0, 0.3, 0.025), false, 60.0f, 0.3f, 0.1, 0.2, 2,
       "2 of its 13 times (the first 0.225 h)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScheduleRun s(c.list, c.series, c.dt, c.hours, c.start, c.hottime);
    const Array1<int> passes = check_output_times(s.m);
    EXPECT_EQ(passes(1), c.passed);
    EXPECT_EQ(s.m.out.skipfrom, std::max(c.start, c.hottime));
    const std::string before = s.console();
    if (c.passed == 0) {
      EXPECT_EQ(before, "");
    } else {
      EXPECT_NE(before.find(c.note), std::string::npos) << before;
      EXPECT_EQ(before.find(" WARNING: The value of card TIME_"), 0u) << before;
      EXPECT_EQ(count(before, "WARNING"), 1u) << before;
    }
    // The run passes exactly the times foreseen.
    s.run();
    EXPECT_EQ(s.m.out.outgroup(kWseGroup).nskipped, c.passed);
    EXPECT_EQ(s.m.out.outgroup(kVelGroup).nskipped, c.passed);
    EXPECT_EQ(count(s.console(), "WARNING: Output group"), c.passed > 0 ? 2u : 0u) << s.console();
  }
}

// The flow alone on a small lake, 18 steps of 60 s, water level and velocity on
// list 1 (TIME_LIST_1 on line 9 of the card file, after a remark and the grid
// cards); every check of the run from outside.
TEST(OutputTimesRun, SkippedTimesAreNamedBeforeDuringAndAfterTheRun) {
  struct Case {
    const char* list;
    std::vector<double> stored;  // h
    int skipped;
  };
  const Case cases[] = {
      {"TIME_LIST_1 1 0.0 0.3 0.05", every(0.0, 0.3, 0.05), 0},
      {"TIME_LIST_1 1 0.0 0.3 0.025", every(0.0, 0.3, 0.05), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    test::RunProject p;
    test::write_cartesian_project(p.proj, "run", test::channel(4, 3, 25.0),
                                  {"SIMULATION_LABEL Run", "HYDRO_TIMESTEP 60", "DURATION_RUN 0.3", "NUM_THREADS 1",
                                   "MANNINGS_N_CONSTANT 0.03", c.list, "WSE_OUT_TIMES_LIST 1", "VEL_OUT_TIMES_LIST 1"});
    const test::RunResult r = p.hov();
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    const std::string diag = p.diag();
    // The stored times stay those the rule writes.
    const test::SolutionSeries eta = p.solution("Water_Elevation");
    ASSERT_EQ(eta.times.size(), c.stored.size());
    for (std::size_t k = 0; k < c.stored.size(); ++k) EXPECT_NEAR(eta.times[k], c.stored[k], 1e-9) << k;
    EXPECT_EQ(p.solution("Current_Velocity").times, eta.times);
    if (c.skipped == 0) {
      EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
      EXPECT_EQ(diag.find("skipped"), std::string::npos) << diag;
      continue;
    }
    for (const std::string& text : {r.out, diag}) {
      EXPECT_NE(text.find(" WARNING: The value of card TIME_LIST_1 on line 9 of proj/run.hvcards lists times the run "
                          "cannot reach: no step of 60 s (HYDRO_TIMESTEP) comes within a fifth of a step (12 s) of 6 "
                          "of its 13 times (the first 0.025 h), which groups WSE, VEL would pass without output"),
                std::string::npos)
          << text;
      for (const char* group : {"WSE", "VEL"})
        EXPECT_EQ(count(text, " WARNING: Output group " + std::string(group) +
                                  " skips its listed time 0.025 h (time list 1, card TIME_LIST_1): no step came within "
                                  "a fifth of a step (12 s) of it; the clock is at 0.0333333 h with steps of 60 s\n"),
                  1u)
            << text;
      EXPECT_EQ(count(text, " WARNING: Output group"), 2u) << text;
      EXPECT_NE(text.find("\n  - Listed output times skipped: WSE 6, VEL 6\n  - CPU time: "), std::string::npos)
          << text;
    }
  }
}

}  // namespace
}  // namespace hov
