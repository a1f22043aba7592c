/*
 * Checks ITER_CONVERGENCE, which judges after a solver iteration whether to go on, stop as
 * converged, accept the result at the iteration limit, or give up. A table of hand-made iteration
 * states is run case by case on fresh models and compared on verdict, debug line and reference
 * norm. Two further tests pin the full text of one debug line and follow the start norms over
 * several calls on one model. The verdict depends on norms that earlier calls left in the model,
 * so iterations must be presented in order.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "hydro/convergence.h"
#include "hydro_fixtures.h"

namespace hov {
namespace {

using test::HydroModel;

struct Case {
  // Labels failures, and "large decrease" is also looked up by name in the test below, so renaming
  // that case breaks its reference check.
  const char* what;
  // With maxit 25, iteration 25 is the limit, 12 lies in the first half, 15 is odd, and 14 and 16
  // are even ones in the second half, where the decrease test applies.
  int iter, maxit;
  float P, U, V;                // rnorm(1..3) of this iteration
  // Divisors of the growth ratios: 5e-4 / 1e-4 = 5 for the pressure and 1.1e-2 / 1e-3 = 11 for the
  // velocity both fail at iteration 7. With P at only 1e-4, a hundredfold growth of P still
  // passes.
  std::array<float, 3> norm0;   // rnorm0(1..3), norms of iteration 2
  // Norms the decrease test compares with: from 1e-4 to 9.5e-5 is 5 % and counts as converged,
  // from 1e-4 to 5e-5 is 50 % and the iteration goes on.
  std::array<float, 3> ref;     // rnormref(1..3)
  // Some cases use negative values to show that the limits apply to the magnitude.
  float umax, vmax, pmax;       // signed extremes
  // 0 is failure, 1 go on, 2 converged, 3 accepted at the iteration limit.
  int verdict;
  int code;                     // debug code, 0 for none
};

// Every branch of the verdict, in the order of the test.
const Case kCases[] = {
    // Divergence at any iteration (strict comparisons).
    {"R above 1", 3, 25, 1.01f, 0, 0, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 0},
    {"|u| exactly 50 passes early", 3, 25, 1e-3f, 1e-3f, 1e-3f, {1, 1, 1}, {1, 1, 1}, -50.0f, 0, 0, 1, 0},
    {"|u| above 50", 3, 25, 1e-3f, 1e-3f, 1e-3f, {1, 1, 1}, {1, 1, 1}, 50.01f, 0, 0, 0, 0},
    {"|v| above 50", 4, 25, 1e-3f, 1e-3f, 1e-3f, {1, 1, 1}, {1, 1, 1}, 0, -50.01f, 0, 0, 0},
    {"|p| above 500", 5, 25, 1e-3f, 1e-3f, 1e-3f, {1, 1, 1}, {1, 1, 1}, 0, 0, 500.1f, 0, 0},
    {"no verdict before iteration 6", 5, 25, 1e-12f, 1e-12f, 1e-12f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 1, 0},
    // From iteration 6.
    {"|u| exactly 50 fails from 6", 6, 25, 1e-3f, 1e-3f, 1e-3f, {1, 1, 1}, {1, 1, 1}, 50.0f, 0, 0, 0, 0},
    {"R above 0.1", 6, 25, 0.2f, 0, 0, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 0},
    {"|p| above 100", 6, 25, 1e-3f, 0, 0, {1, 1, 1}, {1, 1, 1}, 0, 0, -100.5f, 0, 0},
    {"pressure grew fivefold", 7, 25, 5e-4f, 1e-4f, 1e-4f, {1e-4f, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 2},
    {"velocity grew tenfold", 7, 25, 2e-4f, 1.1e-2f, 1e-4f, {1, 1e-3f, 1}, {1, 1, 1}, 0, 0, 0, 0, 2},
    {"growth with a tiny P", 7, 25, 1e-4f, 1e-2f, 1e-4f, {1e-6f, 1e-3f, 1}, {1, 1, 1}, 0, 0, 0, 1, 0},
    // At the iteration limit.
    {"limit: large ratio, P above 1e-3", 25, 25, 2e-3f, 1e-4f, 1e-4f, {3e-3f, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 4},
    {"limit: moderate ratio", 25, 25, 5e-4f, 1e-4f, 1e-4f, {4e-3f, 1, 1}, {1, 1, 1}, 0, 0, 0, 3, 12},
    {"absolute convergence", 25, 25, 1e-8f, 1e-7f, 5e-8f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 2, 5},
    {"limit: P = 0.02", 25, 25, 0.02f, 1e-4f, 1e-4f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 8},
    {"limit: M = 0.1", 25, 25, 1e-5f, 0.1f, 1e-4f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 0, 8},
    {"limit: stated example", 25, 25, 5e-4f, 5e-4f, 5e-4f, {1e-2f, 2.5e-3f, 1}, {1, 1, 1}, 0, 0, 0, 3, 13},
    {"limit: M = 0.001", 25, 25, 1e-5f, 1e-3f, 1e-4f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 3, 13},
    // Before the decrease test.
    {"first half", 12, 25, 1e-5f, 1e-5f, 1e-5f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 1, 0},
    {"odd iteration", 15, 25, 1e-5f, 1e-5f, 1e-5f, {1, 1, 1}, {1, 1, 1}, 0, 0, 0, 1, 0},
    // Decrease test.
    {"pressure grew since the reference", 14, 25, 2e-5f, 1e-5f, 1e-5f, {1, 1, 1}, {1e-5f, 1, 1}, 0, 0, 0, 1, 0},
    {"velocity grew since the reference", 14, 25, 1e-5f, 2e-5f, 1e-5f, {1, 1, 1}, {1, 1e-5f, 1e-5f}, 0, 0, 0, 1, 0},
    {"no change", 14, 25, 1e-5f, 1e-5f, 1e-5f, {1, 1, 1}, {1e-5f, 1e-5f, 1e-5f}, 0, 0, 0, 2, 9},
    {"small relative decrease", 16, 25, 9.5e-5f, 9.8e-4f, 1e-5f, {1, 1, 1}, {1e-4f, 1e-3f, 1e-5f}, 0, 0, 0, 2, 10},
    {"large decrease", 16, 25, 5e-5f, 5e-4f, 1e-5f, {1, 1, 1}, {1e-4f, 1e-3f, 1e-5f}, 0, 0, 0, 1, 0},
};

void set_case(Model& m, const Case& c) {
  m.solver.iter = c.iter;
  m.flow.maxit = c.maxit;
  m.flow.rnorm = {c.P, c.U, c.V, 0, 0};
  // Entries 4 and 5 have norm 0 over a start norm of 1e10, so they show no growth.
  m.solver.rnorm0 = {c.norm0[0], c.norm0[1], c.norm0[2], 1e10f, 1e10f};
  m.hydro.rnormref = {c.ref[0], c.ref[1], c.ref[2], 0, 0};
  m.hydro.umaxabs = c.umax;
  m.hydro.vmaxabs = c.vmax;
  m.hydro.pmaxabs = c.pmax;
}

TEST(IterConvergence, EveryBranchOfTheVerdict) {
  for (const Case& c : kCases) {
    HydroModel t;
    Model& m = t.m;
    m.run.ldebug = true;
    set_case(m, c);
    // No case expects -1, so a verdict that is never set shows up as a failure.
    int istat = -1;
    ITER_CONVERGENCE(m, istat);
    EXPECT_EQ(istat, c.verdict) << c.what;
    const std::string out = t.console();
    if (c.code == 0) {
      EXPECT_EQ(out, "") << c.what;
    } else if (c.code == 8) {
      // rfind from position 0 tests for a prefix. Code 8 has its own narrower layout, and its
      // cases all run at iteration 25, hence the fixed text.
      EXPECT_EQ(out.rfind(" 8 25 ", 0), 0u) << c.what << ": " << out;
    } else {
      // Code right-aligned in 3 columns, then the iteration in 6: code 2 at iteration 7 gives two
      // spaces, 2, five spaces, 7.
      const std::string head = std::string(c.code < 10 ? "  " : " ") + std::to_string(c.code) + " " +
                               std::string(5 - std::to_string(c.iter).size(), ' ') + std::to_string(c.iter);
      EXPECT_EQ(out.rfind(head + "   ", 0), 0u) << c.what << ": " << out;
    }
    // The reference moves only after a large enough decrease.
    const bool moved = std::string(c.what) == "large decrease";
    EXPECT_EQ(m.hydro.rnormref(1), moved ? c.P : c.ref[0]) << c.what;
    // No debug line without debug mode.
    HydroModel quiet;
    // A second model is needed because the first call may have moved the reference norms.
    set_case(quiet.m, c);
    ITER_CONVERGENCE(quiet.m, istat);
    EXPECT_EQ(istat, c.verdict) << c.what;
    EXPECT_EQ(quiet.console(), "") << c.what;
  }
}

TEST(IterConvergence, DebugLineLayout) {
  HydroModel t;
  Model& m = t.m;
  m.run.ldebug = true;
  set_case(m, {"", 25, 25, 5e-4f, 1e-4f, 1e-4f, {4e-3f, 1e-3f, 1e-3f}, {1, 1, 1}, 0, 0, 0, 3, 12});
  int istat = -1;
  ITER_CONVERGENCE(m, istat);
  EXPECT_EQ(istat, 3);
  // rp = 0.125, ruv = 0.1, P = 5e-4.
  EXPECT_EQ(t.console(), " 12    25    1.25000E-01    1.00000E-01    5.00000E-04\n");
}

// Iterations 1 and 2 take the norms as the start norms (floored at 1e-15); the
// ratios of later iterations use those of iteration 2.
TEST(IterConvergence, StartNormsComeFromTheFirstTwoIterations) {
  // One model serves all three calls, since the start norms must survive from one to the next.
  HydroModel t;
  Model& m = t.m;
  m.flow.maxit = 25;
  int istat = -1;
  m.solver.iter = 1;
  m.flow.rnorm = {0.5f, 0.4f, 0.3f, 0, 0};
  ITER_CONVERGENCE(m, istat);
  m.solver.iter = 2;
  // The zero U norm exercises the floor, which keeps later ratios from dividing by zero.
  m.flow.rnorm = {1e-4f, 0.0f, 2e-3f, 0, 0};
  ITER_CONVERGENCE(m, istat);
  EXPECT_EQ(istat, 1);
  EXPECT_EQ(m.solver.rnorm0(1), 1e-4f);
  EXPECT_EQ(m.solver.rnorm0(2), 1e-15f);
  EXPECT_EQ(m.solver.rnorm0(3), 2e-3f);
  EXPECT_EQ(m.hydro.rnormref(3), 2e-3f);
  // Iteration 7: P grew to 5.1 times the norm of iteration 2.
  m.solver.iter = 7;
  // Against the 0.5 of iteration 1 this P would be a decrease; only the 1e-4 of iteration 2 makes
  // it a growth above 5 and gives verdict 0.
  m.flow.rnorm = {5.1e-4f, 0.0f, 2e-3f, 0, 0};
  ITER_CONVERGENCE(m, istat);
  EXPECT_EQ(istat, 0);
}

}  // namespace
}  // namespace hov
