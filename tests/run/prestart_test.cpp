// The flow start-up sequence run in-process on a generated project.
#include "run/prestart.h"

#include <gtest/gtest.h>

#include "model.h"
#include "support/projects.h"
#include "support/temp_dir.h"
#include "test_model.h"

namespace hov {
namespace {

// PRESTART on the project <dir>/bay.hvcards of a 4 x 3 channel.
struct Started {
  test::TempDir dir;
  test::TestModel t;
  Model& m = t.m;
  explicit Started(const std::vector<std::string>& cards) {
    test::write_cartesian_project(dir.path(), "bay", test::channel(4, 3, 10.0), cards);
    m.run.flowpath = dir.path() + "/";
    m.run.projname = "bay";
    m.run.cardfile = "bay.hvcards";
    m.run.irunmode = RunMode::flow_alone;
    PRESTART(m);
  }
};

TEST(Prestart, KrylovSolversGetTheCompressedRowMatrixAndGaussSeidelDoesNot) {
  const std::pair<const char*, bool> cases[] = {
      {"GAUSS-SEIDEL", false}, {"GAUSS-SEIDEL-SOR", false}, {"BICGSTAB", true}, {"GMRES", true}, {"HYBRID", true}};
  for (const auto& [solver, matrix] : cases) {
    Started s(
        {"HYDRO_TIMESTEP 60", "DURATION_RUN 1", "MANNINGS_N_CONSTANT 0.03", std::string("MATRIX_SOLVER ") + solver});
    EXPECT_EQ(s.m.solver.csr.n, matrix ? 12 : 0) << solver;
  }
}

TEST(Prestart, StartStateHoldsCellsFrictionLevelsAndTheStartedClock) {
  Started s({"HYDRO_TIMESTEP 60", "DURATION_RUN 1", "MANNINGS_N_CONSTANT 0.03", "WATER_PONDING ON"});
  const Model& m = s.m;
  EXPECT_EQ(m.grid.ncells, 12);
  EXPECT_EQ(m.grid.ncellsD, 12 + 14);
  EXPECT_EQ(m.flow.fcoriolis, 0.0f);
  EXPECT_GT(m.grid.areamean, 0.0f);  // the face geometry ran
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    EXPECT_EQ(m.flow.cmann(i), 0.03f);
    EXPECT_EQ(m.flow.idry1(i), m.flow.idry(i));
    // Wet cells at the still water level; the wall ghost cells are dry.
    EXPECT_EQ(m.flow.eta(i), i <= m.grid.ncells ? 0.0f : -999.0f) << i;
  }
  EXPECT_EQ(m.run.timesec, 0.0);
  EXPECT_GT(m.run.clockstart, 0.0);  // the start is stamped
}

}  // namespace
}  // namespace hov
