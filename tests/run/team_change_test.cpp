// A flow run whose team changes between time steps (as on a machine whose other work
// comes and goes) completes with the results of a run on a fixed team: the same bits
// with the default solver, within the thread-independence tolerance with Gauss-Seidel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "model.h"
#include "platform/threads.h"
#include "run/flow_driver.h"
#include "support/changing_team.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/temp_dir.h"
#include "test_model.h"

namespace hov {
namespace {

using test::changing_team;
using test::changing_team_calls;

struct Fields {
  std::vector<float> p, u, v;
  int steps = 0;
};

// A tidal channel of 24 x 10 cells of 200 m, 10 m deep, the M2 tide on its western
// column, 40 steps of 90 s with the given solver card, on up to eight threads; the
// team changes before every step when `changing`.
Fields tidal_run(const std::string& solver, bool changing) {
  threads::set_adaptive(changing);
  threads::set_team_source(changing ? changing_team : nullptr);
  threads::set_count(8);
  changing_team_calls() = 0;
  test::TempDir dir;
  const auto c = test::strip(24, 10, 200.0, 200.0, [](double) { return 10.0; });
  std::vector<std::string> cards{"HYDRO_TIMESTEP 90.0",       "DURATION_RUN 1.0",
                                 "DURATION_RAMP 0.25",        "STARTING_JDATE 10032",
                                 "MANNINGS_N_CONSTANT 0.02",  "PARAMS_FILE run_mp.h5",
                                 "TIDAL_CELLSTRING run_mp.h5 Sea", "TIDAL_CONSTITUENTS_BEGIN",
                                 "TIDAL_CONSTITUENT_M2 0.5 0.0",   "TIDAL_CONSTITUENTS_END",
                                 "NUM_THREADS 8"};
  if (!solver.empty()) cards.push_back(solver);
  test::write_cartesian_project(dir.path(), "run", c, cards);
  test::write_cell_string(dir.path() + "/run_mp.h5", "Sea", test::cells_only(test::column(c, 1)));
  test::TestModel t;
  Model& m = t.m;
  m.run.flowpath = dir.path() + "/";
  m.run.projname = "run";
  m.run.cardfile = "run.hvcards";
  m.run.irunmode = RunMode::flow_alone;
  FLOW_DRIVER(m);
  Fields f;
  const int n = m.grid.ncells;
  for (int i = 1; i <= n; ++i) {
    f.p.push_back(m.flow.p(i));
    f.u.push_back(m.flow.u(i));
    f.v.push_back(m.flow.v(i));
  }
  f.steps = m.run.ntime;
  threads::set_team_source(nullptr);
  threads::set_adaptive(threads::adaptive_setting(std::getenv("OMP_DYNAMIC")));
  threads::set_count(1);
  return f;
}

TEST(TeamChange, AFlowRunWhoseTeamChangesBetweenStepsMatchesAFixedTeam) {
  struct Case {
    const char* what;
    std::string solver;
    double tolerance;  // relative; 0: the same bits
  };
  const Case cases[] = {{"GMRES (the default)", "", 0.0}, {"Gauss-Seidel", "MATRIX_SOLVER GAUSS-SEIDEL", 1e-5}};
  for (const Case& c : cases) {
    const Fields fixed = tidal_run(c.solver, false);
    const Fields changing = tidal_run(c.solver, true);
    ASSERT_EQ(fixed.steps, 40) << c.what;
    ASSERT_EQ(changing.steps, fixed.steps) << c.what;
    EXPECT_GE(changing_team_calls(), 40) << c.what;  // the team was changed before every step
    ASSERT_EQ(changing.p.size(), fixed.p.size()) << c.what;
    double largest = 0.0;
    for (const auto& [a, b, name] : {std::tuple{&fixed.p, &changing.p, "p"}, std::tuple{&fixed.u, &changing.u, "u"},
                                      std::tuple{&fixed.v, &changing.v, "v"}}) {
      for (std::size_t k = 0; k < a->size(); ++k) {
        const double x = (*a)[k], y = (*b)[k];
        largest = std::max(largest, std::abs(x));
        if (c.tolerance == 0.0) {
          EXPECT_EQ(x, y) << c.what << ": " << name << " of cell " << k + 1;
        } else {
          EXPECT_LE(std::abs(x - y), c.tolerance * std::max({std::abs(x), std::abs(y), 1e-2}))
              << c.what << ": " << name << " of cell " << k + 1;
        }
      }
    }
    EXPECT_GT(largest, 1e-3) << c.what;  // the tide moves the water
  }
}

}  // namespace
}  // namespace hov
