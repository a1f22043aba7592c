// The team size that follows the processors other programs leave free: the estimate
// as a pure function, OMP_DYNAMIC's switch, and the team kept within the requested
// count. No timing: the measurement itself is replaced where a test needs a change.
#include "platform/team_size.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>

namespace hov {
namespace {

// Restores the process's team settings after a test that changes them.
struct TeamGuard {
  ~TeamGuard() {
    threads::set_team_source(nullptr);
    threads::set_adaptive(threads::adaptive_setting(std::getenv("OMP_DYNAMIC")));
    threads::set_count(1);
  }
};

TEST(TeamSize, FreeProcessorsFromTheOthersUse) {
  struct Case {
    const char* what;
    int requested, processors;
    double others, own;
    int team, want;
  };
  const Case cases[] = {
      {"idle machine, our eight threads busy", 8, 8, 0.1, 7.9, 8, 8},
      {"idle machine, our run in a serial part", 8, 8, 0.2, 1.0, 8, 8},
      {"daemons' noise of 0.3 costs no thread", 8, 8, 0.3, 2.0, 8, 8},
      {"0.64 of a processor costs no thread", 8, 8, 0.64, 2.0, 8, 8},
      {"0.66 of a processor costs one", 8, 8, 0.66, 2.0, 8, 7},
      {"one busy program and noise", 8, 8, 1.3, 2.0, 8, 7},
      {"four busy of eight, a team of four", 8, 8, 4.0, 3.9, 4, 4},
      {"four busy of eight beside our eight: shares of 2/3", 8, 8, 8.0 / 3.0, 16.0 / 3.0, 8, 4},
      {"one busy beside our eight: shares of 8/9", 8, 8, 8.0 / 9.0, 64.0 / 9.0, 8, 7},
      {"four busy beside a team of five", 8, 8, 32.0 / 9.0, 40.0 / 9.0, 5, 4},
      {"requested two on an idle machine", 2, 8, 0.1, 2.0, 2, 2},
      {"requested two, six busy", 2, 8, 6.0, 1.9, 2, 2},
      {"requested two, seven busy", 2, 8, 7.0, 1.0, 2, 1},
      {"all busy, our one thread starved", 8, 8, 8.0, 0.0, 1, 1},
      {"all busy beside our one thread", 8, 8, 64.0 / 9.0, 8.0 / 9.0, 1, 1},
      {"real-time run: the others starved", 8, 8, 0.0, 8.0, 8, 8},
      {"own time above the machine's (noise)", 8, 8, -0.2, 8.1, 8, 8},
      {"one thread requested", 1, 8, 0.0, 1.0, 1, 1},
      {"more requested than processors", 16, 8, 0.0, 8.0, 8, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(threads::free_team(c.requested, c.processors, c.others, c.own, c.team), c.want) << c.what;
}

TEST(TeamSize, OmpDynamicFalseKeepsTheTeamFixed) {
  struct Case {
    const char* value;
    bool adaptive;
  };
  const Case cases[] = {{nullptr, true}, {"true", true}, {"TRUE", true},   {"false", false},
                        {"FALSE", false}, {" False ", false}, {"", true}};
  for (const Case& c : cases)
    EXPECT_EQ(threads::adaptive_setting(c.value), c.adaptive) << (c.value ? c.value : "(unset)");
}

int one_thread(int) { return 1; }
int many_threads(int) { return 64; }

TEST(TeamSize, TheRequestedCountIsTheCeilingOfTheTeam) {
  TeamGuard guard;
  threads::set_team_source(one_thread);

  // Fixed: the team is the requested count whatever the machine does.
  threads::set_adaptive(false);
  threads::set_count(4);
  threads::adapt();
  EXPECT_EQ(threads::max_threads(), 4);
  EXPECT_EQ(threads::requested(), 4);

  // Following the free processors: fewer threads, the request kept.
  threads::set_adaptive(true);
  threads::adapt();
  EXPECT_EQ(threads::max_threads(), 1);
  EXPECT_EQ(threads::requested(), 4);
  EXPECT_EQ(threads::team_within(3), 1);
  int used = 0;
#pragma omp parallel
  {
#pragma omp single
    used = omp_get_num_threads();
  }
  EXPECT_EQ(used, 1);

  // Never more than requested; a Part's own count caps its team.
  threads::set_team_source(many_threads);
  threads::adapt();
  EXPECT_EQ(threads::max_threads(), 4);
  EXPECT_EQ(threads::team_within(3), 3);
  EXPECT_EQ(threads::team_within(0), 1);

  // Not inside a parallel region.
  threads::set_team_source(one_thread);
#pragma omp parallel num_threads(2)
  {
    if (omp_get_thread_num() == 0) threads::adapt();
  }
  EXPECT_EQ(threads::max_threads(), 4);

  // Turning the adaptation off gives the whole count back.
  threads::adapt();
  EXPECT_EQ(threads::max_threads(), 1);
  threads::set_adaptive(false);
  EXPECT_EQ(threads::max_threads(), 4);
}

// The measurement: the first sample only starts the period, so a run keeps its whole
// team until a sample period has passed.
TEST(TeamSize, TheFirstSampleChangesNothing) {
  TeamGuard guard;
  threads::set_adaptive(true);
  threads::set_count(3);
  threads::adapt();
  threads::adapt();
  EXPECT_EQ(threads::max_threads(), 3);
  EXPECT_EQ(threads::requested(), 3);
}

}  // namespace
}  // namespace hov
