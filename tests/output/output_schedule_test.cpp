#include "output/output_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "output_fixture.h"

namespace hov {
namespace {

using test::OutputFixture;

void set_list(Model& m, int n, const std::vector<double>& times) {
  OutputTimeList& l = m.out.timelist(n);
  l.count = static_cast<int>(times.size());
  l.times.assign(l.count);
  for (int i = 1; i <= l.count; ++i) l.times(i) = times[static_cast<std::size_t>(i - 1)];
}

// Steps the clock by dtime seconds from 0 until `until` hours, asking the
// schedule of group g after every step (and at the start); the clock values,
// in seconds, at which the group was due.
std::vector<double> due_times(Model& m, int g, float dtime, double until) {
  m.run.dtime = dtime;
  std::vector<double> due;
  m.run.timesec = 0.0;
  m.run.timehrs = 0.0;
  while (m.run.timehrs <= until) {
    if (IS_OUTPUT_TIME(m, g)) due.push_back(m.run.timesec);
    m.run.timesec += dtime;
    m.run.timehrs = m.run.timesec / 3600.0;
  }
  return due;
}

TEST(OutputSchedule, SixtySecondStepsLandExactlyOnTheListedTimes) {
  OutputFixture f;
  set_list(f.m, 1, {0.0, 0.2505, 0.26, 1.0, 1.0, 2.0});
  f.m.out.outgroup(kWseGroup).set_list(1, "WSE_OUT_TIMES_LIST");
  OUTPUT_LISTS_SETUP(f.m);
  // 0.2505 h = 901.8 s is due at the step of 900 s (within 12 s); the clock then
  // continues from 901.8 s. 0.26 h = 936 s lies 25.8 s from 961.8 s: passed over.
  // The repeated 1.0 h is written once.
  const std::vector<double> due = due_times(f.m, kWseGroup, 60.0f, 2.1);
  ASSERT_EQ(due.size(), 4u);
  EXPECT_EQ(due[0], 0.0);
  EXPECT_DOUBLE_EQ(due[1], 0.2505 * 3600.0);
  EXPECT_DOUBLE_EQ(due[2], 3600.0);
  EXPECT_DOUBLE_EQ(due[3], 7200.0);
  EXPECT_EQ(f.m.out.outgroup(kWseGroup).next, 7);  // nothing left
  EXPECT_FALSE(IS_OUTPUT_TIME(f.m, kWseGroup));
}

TEST(OutputSchedule, SevenHundredSecondSteps) {
  OutputFixture f;
  set_list(f.m, 2, {1.0, 1.1, 2.0});
  f.m.out.outgroup(kVelGroup).set_list(2, "VEL_OUT_TIMES_LIST");
  OUTPUT_LISTS_SETUP(f.m);
  // Tolerance 700/3600/5 h = 140 s. 3500 s snaps to 3600 s; the next steps are
  // 4300 s (1.1 h = 3960 s passed by 340 s: dropped), ..., 7100 s snaps to 7200 s.
  const std::vector<double> due = due_times(f.m, kVelGroup, 700.0f, 2.5);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_DOUBLE_EQ(due[0], 3600.0);
  EXPECT_DOUBLE_EQ(due[1], 7200.0);
}

// Times of a list that no step comes near enough are dropped as before, and now
// counted: the first of each group of the run draws one warning naming the group,
// the time, its list and why. Times before the run (a hot start), a time listed
// again and the other groups' times are not counted.
TEST(OutputSchedule, PassedTimesAreCountedAndTheFirstOfEachGroupWarns) {
  struct Case {
    const char* what;
    std::vector<double> list;
    float dtime;           // s
    double start, until;   // h: the clock at the first question and the last
    double from;           // h: the skipfrom of the run
    std::vector<int> due;  // the clock at each due time, s
    int skipped;           // of each group
    std::string warning;   // after "WARNING: Output group WSE skips its listed time "
  };
  const double none = -std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"a time 25.8 s from every 60 s step; the repeated 1.0 h is written once",
       {0.0, 0.2505, 0.26, 1.0, 1.0, 2.0},
       60.0f,
       0.0,
       2.1,
       none,
       {0, 902, 3600, 7200},
       1,
       "0.26 h (time list 1, card TIME_SERIES_1): no step came within a fifth of a step (12 s) of it; the clock is "
       "at 0.267167 h with steps of 60 s"},
      {"every other time of a list at 90 s with 60 s steps",
       {0.0, 0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25, 0.275, 0.3},
       60.0f,
       0.0,
       0.31,
       none,
       {0, 180, 360, 540, 720, 900, 1080},
       6,
       "0.025 h (time list 1, card TIME_SERIES_1): no step came within a fifth of a step (12 s) of it"},
      {"a reduced step's tolerance misses a time 9 s from a step",
       {0.0, 0.2525, 0.5},
       30.0f,
       0.0,
       0.6,
       none,
       {0, 1800},
       1,
       "0.2525 h (time list 1, card TIME_SERIES_1): no step came within a fifth of a step (6 s) of it; the clock is "
       "at 0.258333 h with steps of 30 s"},
      {"a time after a later one",
       {1.0, 0.5, 2.0},
       60.0f,
       0.0,
       2.1,
       none,
       {3600, 7200},
       1,
       "0.5 h (time list 1, card TIME_SERIES_1): it comes after the later time 1 h in the list, at which the group "
       "wrote already"},
      {"a hot start at 1.5 h passes the earlier times without a word",
       {0.5, 1.0, 1.5, 2.0},
       60.0f,
       1.5,
       2.1,
       1.5,
       {5400, 7200},
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFixture f;
    set_list(f.m, 1, c.list);
    f.m.out.timelist(1).card = "TIME_SERIES_1";
    f.m.out.outgroup(kWseGroup).set_list(1, "WSE_OUT_TIMES_LIST");
    f.m.out.outgroup(kVelGroup).set_list(1, "VEL_OUT_TIMES_LIST");
    OUTPUT_LISTS_SETUP(f.m);
    f.m.out.skipfrom = c.from;
    f.m.run.dtime = c.dtime;
    f.m.run.timesec = c.start * 3600.0;
    f.m.run.timehrs = c.start;
    std::vector<int> due;
    while (f.m.run.timehrs <= c.until) {
      const bool wse = IS_OUTPUT_TIME(f.m, kWseGroup);
      EXPECT_EQ(IS_OUTPUT_TIME(f.m, kVelGroup), wse);  // the same list: due together
      if (wse) due.push_back(static_cast<int>(std::lround(f.m.run.timesec)));
      f.m.run.timesec += c.dtime;
      f.m.run.timehrs = f.m.run.timesec / 3600.0;
    }
    EXPECT_EQ(due, c.due);
    EXPECT_EQ(f.m.out.outgroup(kWseGroup).nskipped, c.skipped);
    EXPECT_EQ(f.m.out.outgroup(kVelGroup).nskipped, c.skipped);
    const std::string text = f.out.str();
    for (const char* group : {"WSE", "VEL"}) {
      const std::string head = " WARNING: Output group " + std::string(group) + " skips its listed time ";
      const std::size_t at = text.find(head);
      if (c.skipped == 0) {
        EXPECT_EQ(at, std::string::npos) << text;
        continue;
      }
      EXPECT_EQ(text.find(head + c.warning), at) << text;
      EXPECT_EQ(text.find(head, at + 1), std::string::npos) << text;  // once per group
    }
    EXPECT_EQ(f.diag(), text);
  }
}

TEST(OutputSchedule, SetUpActivatesClearsAndInherits) {
  struct Case {
    const char* what;
    std::function<void(Model&)> set;
    std::function<void(const Model&)> check;
  };
  const Case cases[] = {
      {"the folder goes in front of an active group's file",
       [](Model& m) {
         m.out.outgroup(kVelGroup).set_list(1, "VEL_OUT_TIMES_LIST");
         m.out.outgroup(kVelGroup).file = "out.h5";
       },
       [](const Model& m) {
         EXPECT_TRUE(m.out.outgroup(kVelGroup).active);
         EXPECT_EQ(m.out.outgroup(kVelGroup).file, m.run.flowpath + "out.h5");
         EXPECT_EQ(m.out.outgroup(kVelGroup).ntimes, 2);
         EXPECT_EQ(m.out.outgroup(kVelGroup).next, 1);  // 0.0 is not passed at clock 0
       }},
      {"processes that are off clear their groups",
       [](Model& m) {
         for (int g = 1; g <= kOutputGroups; ++g) m.out.outgroup(g).set_list(1, "");
       },
       [](const Model& m) {
         for (int g : {kSedGroup, kMorphGroup, kSaltGroup, kWaveGroup, kWindGroup, kTransGroup, kBedGroup, kSedmixGroup,
                       kWaveadvGroup}) {
           EXPECT_EQ(m.out.outgroup(g).listno, 0) << g;
           EXPECT_FALSE(m.out.outgroup(g).active) << g;
         }
         for (int g : {kWseGroup, kVelGroup, kEddyGroup, kShearGroup}) EXPECT_TRUE(m.out.outgroup(g).active) << g;
       }},
      {"salinity on without a list of its own takes the TRANS schedule and file",
       [](Model& m) {
         m.sal.lsalinity = true;
         m.out.outgroup(kTransGroup).set_list(2, "TRANS_OUT_TIMES_LIST");
         m.out.outgroup(kTransGroup).file = "trans.h5";
       },
       [](const Model& m) {
         const OutputGroup& s = m.out.outgroup(kSaltGroup);
         EXPECT_TRUE(s.active);
         EXPECT_EQ(s.listno, 2);
         EXPECT_EQ(s.file, m.run.flowpath + "trans.h5");
         EXPECT_EQ(s.ntimes, 1);
         EXPECT_FALSE(m.out.outgroup(kSedGroup).active);  // sediment off
       }},
      {"sediment on with one grain size keeps SED, clears BED and SEDMIX, takes TRANS",
       [](Model& m) {
         m.sed.lsediment = true;
         m.sed.singlesize = true;
         m.out.outgroup(kTransGroup).set_list(2, "TRANS_OUT_TIMES_LIST");
         m.out.outgroup(kBedGroup).set_list(1, "BED_OUT_TIMES_LIST");
       },
       [](const Model& m) {
         EXPECT_TRUE(m.out.outgroup(kSedGroup).active);
         EXPECT_EQ(m.out.outgroup(kSedGroup).listno, 2);
         EXPECT_FALSE(m.out.outgroup(kBedGroup).active);
         EXPECT_FALSE(m.out.outgroup(kSaltGroup).active);
       }},
      {"a group with its own list keeps it",
       [](Model& m) {
         m.sal.lsalinity = true;
         m.out.outgroup(kTransGroup).set_list(2, "");
         m.out.outgroup(kSaltGroup).set_list(1, "SALT_OUT_TIMES_LIST");
       },
       [](const Model& m) { EXPECT_EQ(m.out.outgroup(kSaltGroup).ntimes, 2); }},
      {"wave details take the WAVE schedule",
       [](Model& m) {
         m.run.waveon = true;
         m.out.lwavdet = true;
         m.out.outgroup(kWaveGroup).set_list(2, "WAVE_OUT_TIMES_LIST");
       },
       [](const Model& m) {
         const OutputGroup& w = m.out.outgroup(kWaveadvGroup);
         EXPECT_TRUE(w.active);
         EXPECT_EQ(w.listno, 2);
         EXPECT_EQ(w.file, m.out.outgroup(kWaveGroup).file);
       }},
      {"without OUTPUT_WAVE_DETAILS no wave details",
       [](Model& m) {
         m.run.waveon = true;
         m.out.outgroup(kWaveGroup).set_list(2, "WAVE_OUT_TIMES_LIST");
       },
       [](const Model& m) { EXPECT_FALSE(m.out.outgroup(kWaveadvGroup).active); }},
      {"the wind group needs wind",
       [](Model& m) {
         m.wind.lwindcurve = true;
         m.out.outgroup(kWindGroup).set_list(1, "WIND_OUT_TIMES_LIST");
       },
       [](const Model& m) { EXPECT_TRUE(m.out.outgroup(kWindGroup).active); }},
      {"pressure input alone keeps the wind group (its atmospheric pressure)",
       [](Model& m) {
         m.wind.lpresfld = true;
         m.out.outgroup(kWindGroup).set_list(1, "WIND_OUT_TIMES_LIST");
       },
       [](const Model& m) { EXPECT_TRUE(m.out.outgroup(kWindGroup).active); }},
      {"a hot start skips the times already passed",
       [](Model& m) {
         m.run.timehrs = 0.6;
         m.out.outgroup(kWseGroup).set_list(1, "");
       },
       [](const Model& m) { EXPECT_EQ(m.out.outgroup(kWseGroup).next, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFixture f;
    for (int g = 1; g <= kOutputGroups; ++g) f.m.out.outgroup(g).file = "bay_sol.h5";
    set_list(f.m, 1, {0.0, 0.5});
    set_list(f.m, 2, {1.0});
    c.set(f.m);
    OUTPUT_LISTS_SETUP(f.m);
    c.check(f.m);
    EXPECT_EQ(f.out.str(), "");
  }
}

TEST(OutputSchedule, AListNumberOutsideOneToFourWarnsOnceAndLeavesTheGroupInactive) {
  OutputFixture f;
  set_list(f.m, 1, {0.0});
  f.m.out.outgroup(kWseGroup).set_list(7, "WSE_OUT_TIMES_LIST");
  OUTPUT_LISTS_SETUP(f.m);
  EXPECT_FALSE(f.m.out.outgroup(kWseGroup).active);
  EXPECT_FALSE(IS_OUTPUT_TIME(f.m, kWseGroup));
  const std::string warning =
      " WARNING: Output time list 7 does not exist (card WSE_OUT_TIMES_LIST); the group WSE writes nothing\n";
  EXPECT_EQ(f.out.str(), warning);
  EXPECT_EQ(f.diag(), warning);
}

// A list number that names a list no card gave times leaves the group inactive with
// one warning naming the list, the card and the group.
TEST(OutputSchedule, AListWithoutTimesWarnsOnceAndLeavesTheGroupInactive) {
  OutputFixture f;
  set_list(f.m, 1, {0.0});
  f.m.out.outgroup(kWseGroup).file = "bay_sol.h5";
  f.m.out.outgroup(kWseGroup).set_list(2, "WSE_OUT_TIMES_LIST");
  f.m.out.outgroup(kVelGroup).set_list(1, "VEL_OUT_TIMES_LIST");
  OUTPUT_LISTS_SETUP(f.m);
  EXPECT_FALSE(f.m.out.outgroup(kWseGroup).active);
  EXPECT_EQ(f.m.out.outgroup(kWseGroup).file, "bay_sol.h5");  // inactive: no folder added
  EXPECT_TRUE(f.m.out.outgroup(kVelGroup).active);
  EXPECT_FALSE(IS_OUTPUT_TIME(f.m, kWseGroup));
  const std::string warning =
      " WARNING: Output time list 2 holds no times (card WSE_OUT_TIMES_LIST): no TIME_LIST_2 or TIME_SERIES_2 card "
      "gives it any; the group WSE writes nothing\n";
  EXPECT_EQ(f.out.str(), warning);
  EXPECT_EQ(f.diag(), warning);
}

TEST(OutputSchedule, TheNoticeIsWrittenOncePerFlag) {
  OutputFixture f;
  bool written = false;
  OUTPUT_MESSAGE(f.m, written, 12.5);
  OUTPUT_MESSAGE(f.m, written, 13.0);
  EXPECT_TRUE(written);
  EXPECT_EQ(f.out.str(), "\n WRITING GLOBAL OUTPUT -    12.5000 hrs.\n");
  EXPECT_EQ(f.diag(), f.out.str());
}

}  // namespace
}  // namespace hov
