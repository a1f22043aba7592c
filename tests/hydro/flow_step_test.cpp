#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hydro/flow_step.h"
#include "hydro_fixtures.h"
#include "platform/threads.h"
#include "support/expect_stop.h"

namespace hov {
namespace {

using test::HydroModel;

// One scripted outer iteration: the residual norms it leaves and u of cell 5.
struct Iteration {
  float P, U, V, u5;
};

// A closed 3 x 3 basin 5 m deep (water ponding on, so it stays wet) at ntime 1, dt
// 60 s, time 60 s, maxit 25, printing every 10th iteration.
void step_model(Model& m) {
  test::build_grid(m, test::cartesian_cells(3, 3, 10.0));
  m.flow.lponding = true;
  m.run.ntime = 1;
  m.run.dtime = 60.0f;
  m.run.dtcard = 60.0f;
  m.run.timesec = 60.0;
  m.flow.maxit = 25;
  m.flow.nprtiter = 10;
  m.solver.isolvstat = 1;
}

// Runs the flow step with an outer iteration that plays the script (the last entry
// repeats), leaving its norms and the extremes of u, v and p as the real one would.
void run_script(Model& m, const std::vector<Iteration>& script) {
  std::size_t next = 0;
  run_flow_step(m, [&](Model& mm) {
    const Iteration& it = script[std::min(next++, script.size() - 1)];
    mm.flow.rnorm = {it.P, it.U, it.V, 0, 0};
    mm.flow.u(5) = it.u5;
    MAX_VELOCITY_CELLS(mm);
    return true;
  });
}

std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

const std::string kHeader60 = "ntime=    1  dt=  60.000, time= 6.00000E+01";
const std::string kHeader30 = "ntime=    1  dt=  30.000, time= 3.00000E+01";
const std::string kResHeader = " Flow: iter    p_res          U_res          V_res";
const std::string kExtremes = "   WSE(     1)=   0.0000, U(     5)=  0.1000, V(     1)=  0.0000";

TEST(FlowStep, ConvergenceAtIterationSix) {
  HydroModel t;
  Model& m = t.m;
  step_model(m);
  std::vector<Iteration> script(5, {1e-3f, 1e-3f, 1e-3f, 0.1f});
  script.push_back({1e-9f, 1e-8f, 1e-8f, 0.1f});
  run_script(m, script);
  EXPECT_EQ(m.solver.isolvstat, 2);
  EXPECT_EQ(m.solver.iter, 6);
  EXPECT_FALSE(m.hydro.lhalvedt);
  EXPECT_EQ(t.console(), lines({kHeader60, kResHeader, "        1     1.0000E-03     1.0000E-03     1.0000E-03",
                                "        6     1.0000E-09     1.0000E-08     1.0000E-08", kExtremes}));
  EXPECT_EQ(t.diag(),
            lines({"", kHeader60, kResHeader, "        6     1.0000E-09     1.0000E-08     1.0000E-08", kExtremes}));
}

TEST(FlowStep, IterationLimitWithoutConvergence) {
  HydroModel t;
  Model& m = t.m;
  step_model(m);
  // Slowly growing norms: never converged, accepted at iteration 25 with a smaller next step.
  std::vector<Iteration> script;
  for (int k = 1; k <= 25; ++k)
    script.push_back({(500.0f + 5.0f * k) * 1e-6f, (100.0f + k) * 1e-6f, (100.0f + k) * 1e-6f, 0.1f});
  run_script(m, script);
  EXPECT_EQ(m.solver.isolvstat, 3);
  EXPECT_EQ(m.solver.iter, 26);
  EXPECT_TRUE(m.hydro.lhalvedt);
  EXPECT_EQ(t.console(), lines({kHeader60, kResHeader, "        1     5.1000E-04     1.0200E-04     1.0200E-04",
                                "       10     5.5000E-04     1.1000E-04     1.1000E-04",
                                "       20     6.0000E-04     1.2000E-04     1.2000E-04",
                                "       25     6.2500E-04     1.2500E-04     1.2500E-04", kExtremes}));
  EXPECT_EQ(t.diag(),
            lines({"", kHeader60, kResHeader, "       25     6.2500E-04     1.2500E-04     1.2500E-04", kExtremes}));
}

TEST(FlowStep, DivergenceAtIterationThreeRestartsWithHalfTheStep) {
  HydroModel t;
  Model& m = t.m;
  step_model(m);
  std::vector<Iteration> script = {{1e-3f, 1e-3f, 1e-3f, 0.1f}, {1e-3f, 1e-3f, 1e-3f, 0.1f},
                                   {1e-3f, 1e-3f, 1e-3f, 60.0f}};
  for (int k = 1; k <= 5; ++k) script.push_back({1e-3f, 1e-3f, 1e-3f, 0.1f});
  script.push_back({1e-9f, 1e-8f, 1e-8f, 0.1f});
  run_script(m, script);
  EXPECT_EQ(m.solver.isolvstat, 2);
  EXPECT_EQ(m.run.ntime, 1);
  EXPECT_EQ(m.run.dtime, 30.0f);
  EXPECT_EQ(m.run.timesec, 30.0);
  const std::string line1 = "        1     1.0000E-03     1.0000E-03     1.0000E-03";
  const std::string line3 = "        3     1.0000E-03     1.0000E-03     1.0000E-03";
  const std::string line6 = "        6     1.0000E-09     1.0000E-08     1.0000E-08";
  const std::string diverged = "   WSE(     1)=   0.0000, U(     5)= 60.0000, V(     1)=  0.0000";
  EXPECT_EQ(t.console(), lines({kHeader60, kResHeader, line1, line3, diverged, "",
                                " Time Step Reduced. Recalculating ...", kHeader30, kResHeader, line1, line6,
                                kExtremes}));
  EXPECT_EQ(t.diag(), lines({"", kHeader60, kResHeader, line3, diverged, "", kHeader30, kResHeader, line6, kExtremes}));
}

// A failed solve in every iteration: ten halvings of the card step end the run.
TEST(FlowStep, TenSuccessiveFailuresStopTheRun) {
  HydroModel t;
  Model& m = t.m;
  step_model(m);
  t.count_debug_output();
  int calls = 0;
  const RunStop stop = test::expect_stop([&] {
    run_flow_step(m, [&](Model&) {
      ++calls;
      return false;
    });
  });
  EXPECT_NE(stop.status(), 0);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(test::HydroModel::debug_outputs, 1);
  EXPECT_EQ(m.run.dtime, 60.0f / 1024.0f);
  const std::string out = t.console();
  std::size_t reduced = 0;
  for (std::size_t p = out.find("Time Step Reduced"); p != std::string::npos; p = out.find("Time Step Reduced", p + 1))
    ++reduced;
  EXPECT_EQ(reduced, 9u);
  const std::string end = "\n ERROR: Model is divergent\n Please check model setup and restart run\n";
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
  const std::string diag = t.diag();
  EXPECT_EQ(diag.substr(diag.size() - end.size()), end);
}

TEST(FlowStep, NoIterationWhenMaxitIsZero) {
  HydroModel t;
  Model& m = t.m;
  step_model(m);
  m.flow.maxit = 0;
  m.solver.isolvstat = 3;
  int calls = 0;
  run_flow_step(m, [&](Model&) {
    ++calls;
    return true;
  });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(m.solver.isolvstat, 3);
  EXPECT_EQ(t.console(), lines({kHeader60, kResHeader, "   WSE(     0)=   0.0000, U(     0)=  0.0000, V(     0)=  0.0000"}));
}

// Fields that cannot hold their value widen instead of printing asterisks.
TEST(FlowStep, WideValuesWidenTheirFields) {
  HydroModel t;
  Model& m = t.m;
  step_model(m);
  m.run.ntime = 123456;
  m.grid.mapid(5) = 1234567;
  std::vector<Iteration> script(5, {1e-3f, 1e-3f, 1e-3f, 0.1f});
  script.push_back({1e-9f, 1e-8f, 1e-8f, 0.1f});
  run_script(m, script);
  const std::string out = t.console();
  EXPECT_EQ(out.rfind("ntime=123456  dt=  60.000", 0), 0u) << out;
  EXPECT_NE(out.find(", U(1234567)=  0.1000,"), std::string::npos) << out;
  EXPECT_EQ(out.find('*'), std::string::npos);
}

// On 1, 2 and 3 threads (blocks of one or two cells: the tie of u spans two blocks).
TEST(MaxVelocityCells, SignedExtremesOfTheWetCells) {
  for (const int nt : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "threads " << nt);
    threads::set_count(nt);
    HydroModel t;
    Model& m = t.m;
    test::build_grid(m, test::cartesian_cells(3, 1, 1.0));
    auto& f = m.flow;
    f.u(1) = 0.5f, f.u(2) = -0.7f, f.u(3) = 0.7f;  // tie: the earlier cell stays
    f.v(1) = 0.1f, f.v(2) = 0.2f, f.v(3) = -9.0f;   // cell 3 is dry
    f.p(1) = -3.0f, f.p(2) = 1.0f, f.p(3) = 2.0f;
    f.idry(3) = 0;
    MAX_VELOCITY_CELLS(m);
    EXPECT_EQ(m.hydro.umaxabs, -0.7f);
    EXPECT_EQ(m.hydro.idumax, 2);
    EXPECT_EQ(m.hydro.vmaxabs, 0.2f);
    EXPECT_EQ(m.hydro.idvmax, 2);
    EXPECT_EQ(m.hydro.pmaxabs, -3.0f);
    EXPECT_EQ(m.hydro.idpmax, 1);
    // No wet cell: zeros in cell 1.
    f.idry.fill(0);
    MAX_VELOCITY_CELLS(m);
    EXPECT_EQ(m.hydro.umaxabs, 0.0f);
    EXPECT_EQ(m.hydro.idumax, 1);
  }
  threads::set_count(1);
}

}  // namespace
}  // namespace hov
