// The salinity transport step on prescribed flows: uniform salinity, diffusion and
// advection of a Gaussian, fronts, open-boundary faces and the report lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model.h"
#include "platform/threads.h"
#include "salinity/salinity_step.h"
#include "salinity_fixtures.h"

namespace hov {
namespace {

using test::SalChannel;

// 30 ppt in the channel, on its ghosts and on both strings stays 30 under every
// scheme and every matrix solver, with a current through the channel.
TEST(SalinityStep, UniformSalinityStaysUnderEverySchemeAndSolver) {
  for (int ndsch = 0; ndsch <= 5; ++ndsch) {
    for (int nsolv = 1; nsolv <= 5; ++nsolv) {
      SCOPED_TRACE("scheme " + std::to_string(ndsch) + " solver " + std::to_string(nsolv));
      SalChannel t(20, 3, 10.0f, 2.0f, 0.5f, 0.3f, true, 30.0f, 30.0f);
      t.set_solver(nsolv);
      t.m.flow.ndsch = ndsch;
      t.m.sal.sal.fill(30.0f);
      t.m.sal.sal1.fill(30.0f);
      t.steps(50);
      for (int c = 1; c <= t.m.grid.ncellsD; ++c) ASSERT_NEAR(t.m.sal.sal(c), 30.0f, 1e-4f) << "cell " << c;
    }
  }
}

// The schemes without a salinity form assemble as EXPONENTIAL and say so once.
TEST(SalinityStep, SchemeWithoutSalinityFormWarnsOnce) {
  SalChannel t(6, 3, 10.0f, 2.0f, 0.5f, 0.0f);
  t.m.flow.ndsch = 4;
  t.steps(3);
  const std::string text = " WARNING: Salinity is transported with the EXPONENTIAL scheme under the advection "
                           "scheme LINEAR\n";
  const std::string out = t.console();
  EXPECT_NE(out.find(text), std::string::npos) << out;
  EXPECT_EQ(out.find(text), out.rfind(text));
  EXPECT_NE(t.diag().find(text), std::string::npos);
}

// A Gaussian in a closed basin at rest spreads by diffusion alone: its variance
// grows by 2Kt, and the salt stays.
TEST(SalinityStep, GaussianInClosedBasinSpreadsBy2Kt) {
  for (int ndsch : {1, 2, 3}) {
    SCOPED_TRACE("scheme " + std::to_string(ndsch));
    const float K = 1.0f;
    SalChannel t(201, 3, 10.0f, 2.0f, K, 0.0f);
    t.m.flow.ndsch = ndsch;
    t.m.run.dtime = 100.0f;
    t.gaussian(10.0, 1005.0, 50.0);
    const double salt0 = t.salt();
    double c0, v0;
    t.moments(c0, v0);
    t.steps(100);
    double c1, v1;
    t.moments(c1, v1);
    const double kt2 = 2.0 * K * 100.0 * 100.0;
    EXPECT_NEAR((v1 - v0) / kt2, 1.0, 0.03);
    EXPECT_NEAR(c1, c0, 1e-3 * c0);
    EXPECT_NEAR(t.salt() / salt0, 1.0, 1e-5);
  }
}

// A Gaussian carried by a uniform current at a cell Peclet number of 0.1
// (U dx/K, with U² dt < 0.02 K): the centre moves U t; the variance grows by 2Kt with
// HYBRID (central) and by 2(K + U dx/2)t with EXPONENTIAL (upwind for scalars).
TEST(SalinityStep, GaussianCarriedByUniformCurrent) {
  struct Case {
    int ndsch;
    double kextra;  // numerical diffusivity of the scheme, in units of U dx/2
  };
  for (const Case c : {Case{1, 0.0}, Case{2, 1.0}}) {
    SCOPED_TRACE("scheme " + std::to_string(c.ndsch));
    const float dx = 10.0f, K = 10.0f, U = 0.1f, dt = 12.5f;
    SalChannel t(400, 3, dx, 2.0f, K, U, true, 0.0f, 0.0f);
    t.m.flow.ndsch = c.ndsch;
    t.m.run.dtime = dt;
    t.gaussian(30.0, 1500.0, 100.0);
    const double salt0 = t.salt();
    double c0, v0;
    t.moments(c0, v0);
    const int n = 150;
    t.steps(n);
    double c1, v1;
    t.moments(c1, v1);
    const double time = n * dt;
    EXPECT_NEAR((c1 - c0) / (U * time), 1.0, 0.01);
    EXPECT_NEAR((v1 - v0) / (2.0 * (K + c.kextra * U * dx / 2.0) * time), 1.0, 0.02);
    EXPECT_NEAR(t.salt() / salt0, 1.0, 1e-5);
  }
}

// A 0/30 front entering the channel stays within 0..30 at cell Peclet numbers of 0.5 and 5.
TEST(SalinityStep, FrontStaysBounded) {
  for (float peclet : {0.5f, 5.0f}) {
    for (int ndsch : {1, 2, 3}) {
      SCOPED_TRACE("Pe " + std::to_string(peclet) + " scheme " + std::to_string(ndsch));
      const float dx = 10.0f, U = 0.5f;
      SalChannel t(60, 3, dx, 2.0f, U * dx / peclet, U, true, 30.0f, 0.0f);
      t.m.flow.ndsch = ndsch;
      t.m.run.dtime = 5.0f;
      for (int c = 1; c <= t.m.grid.ncellsD; ++c) t.m.sal.sal(c) = t.m.grid.x(c) < 150.0f ? 30.0f : 0.0f;
      t.m.sal.sal1 = t.m.sal.sal;
      t.steps(100);
      const auto [lo, hi] = std::minmax_element(t.m.sal.sal.begin(), t.m.sal.sal.end());
      EXPECT_GE(*lo, -1e-3f);
      EXPECT_LE(*hi, 30.0f + 1e-3f);
      EXPECT_GT(t.m.sal.sal(t.mid(30)), 1.0f);  // the front has moved in
    }
  }
}

// A boundary face that turns from outflow to inflow: its ghost takes the cell's value,
// then the string's; a velocity within ±small counts as outflow.
TEST(SalinityStep, BoundaryFaceFromOutflowToInflow) {
  SalChannel t(10, 3, 10.0f, 2.0f, 0.5f, 0.0f, true, 0.0f, 30.0f);
  Model& m = t.m;
  m.sal.sal.fill(10.0f);
  m.sal.sal1.fill(10.0f);
  const int east = t.mid(10);
  int ghost = 0;
  for (int k = 1; k <= m.grid.ncface(east); ++k)
    if (m.grid.idirface(east, k) == 2) ghost = m.grid.cell2cell(east, k);
  ASSERT_GT(ghost, m.grid.ncells);
  for (float u : {1e-21f, 0.2f}) {  // slack water, then outflow through the east face
    m.flow.u.fill(u);
    t.steps(1);
    EXPECT_EQ(m.sal.sal(ghost), m.sal.sal(east));
  }
  m.flow.u.fill(-0.2f);  // inflow from the east
  t.steps(1);
  EXPECT_EQ(m.sal.sal(ghost), 30.0f);
  EXPECT_GT(m.sal.sal(east), 10.0f);
}

// The report: salmaxiter 0 makes no iteration and writes count 0 with the start norm
// 100 to the diagnostics file; convergence at the first iteration shows its line twice.
TEST(SalinityStep, ReportLines) {
  {
    SalChannel t(5, 3, 10.0f, 2.0f, 0.5f, 0.0f);
    t.m.sal.salmaxiter = 0;
    t.steps(1);
    EXPECT_EQ(t.diag(), "              0     0.1000E+03 \n");
    EXPECT_EQ(t.console(), " Salinity: itersal  ResidueSal\n");
  }
  {
    SalChannel t(5, 3, 10.0f, 2.0f, 0.5f, 0.0f);
    t.m.sal.sal.fill(5.0f);
    t.m.sal.sal1.fill(5.0f);
    t.steps(1);  // already the solution: the first norm is 0
    const std::string line = "              1     0.0000E+00 \n";
    EXPECT_EQ(t.console(), " Salinity: itersal  ResidueSal\n" + line + line);
    EXPECT_EQ(t.diag(), line);
  }
}

// A dry cell takes the mean of its wet active neighbours; a wet cell does not
// exchange with it.
TEST(SalinityStep, DryCellTakesTheMeanOfItsWetNeighbours) {
  SalChannel t(3, 1, 10.0f, 2.0f, 0.5f, 0.0f);
  Model& m = t.m;
  m.flow.idry(2) = 0;
  m.sal.sal1(1) = m.sal.sal(1) = 1.0f;
  m.sal.sal1(3) = m.sal.sal(3) = 3.0f;
  m.sal.saltol = 1e-9f;
  m.sal.salmaxiter = 100;
  // The dry cell adds nothing to the norm, so the first iteration ends the step and
  // leaves it under-relaxed from 0: 0.8·2.
  t.steps(1);
  EXPECT_NEAR(m.sal.sal(1), 1.0f, 1e-6f);
  EXPECT_NEAR(m.sal.sal(3), 3.0f, 1e-6f);
  EXPECT_NEAR(m.sal.sal(2), 1.6f, 1e-6f);
  t.steps(10);
  EXPECT_NEAR(m.sal.sal(2), 2.0f, 1e-5f);
}

// The iteration's relaxed source and norm against the cell formula, over four
// blocks of cells (the last one 52 cells, not a whole number of vectors or of partial
// sums): blocks with cells of fewer faces than their neighbours (the slots beyond
// their faces hold large coefficients that must not count) and blocks of one face
// count, an empty row (aP = 0, adds 0) and a dry cell. The norm is also checked to the
// bit against its stated order (each cell's term in 32 bits, eight partial sums within
// blocks of kSumBlock cells, the block sums in block order), on 1 and 3 threads.
TEST(SalinityStep, RelaxedSourceAndNormFollowTheCellFormula) {
  SalChannel t(41, 20, 10.0f, 2.0f, 0.5f, 0.0f);
  Model& m = t.m;
  GridState& g = m.grid;
  FlowState& f = m.flow;
  const int n = g.ncells;
  f.relax(5) = 0.8f;
  for (int c = 1; c <= g.ncellsD; ++c) m.sal.sal(c) = 10.0f + 0.37f * static_cast<float>(c % 13);
  for (int c = 1; c <= n; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) f.acoef(c, k) = 1.0f + 0.01f * static_cast<float>((c + 3 * k) % 7);
    f.sp(c) = -0.3f - 0.001f * static_cast<float>(c % 5);
    f.su(c) = 2.0f + 0.1f * static_cast<float>(c % 3);
  }
  for (int c : {257, 258, 790}) {  // blocks 2 and 4 mixed, 1 and 3 of one face count
    g.ncface(c) = 2;
    for (int k = 3; k <= 4; ++k) f.acoef(c, k) = 1000.0f;
  }
  // A large residual at the start of each block: in a cell-order sum the terms after
  // it lose their low bits, so the order of the additions shows in the norm's bits.
  for (int c : {1, 257, 513, 769}) f.su(c) += 400.0f;
  const int empty = 520, dry = 400;
  for (int k = 1; k <= g.ncface(empty); ++k) f.acoef(empty, k) = 0.0f;
  f.sp(empty) = 0.0f;
  f.idry(dry) = 0;
  const Array1<float> su_in = f.su;

  double want = 0.0;
  Array1<float> su_want(n), term(n, 0.0f);
  for (int c = 1; c <= n; ++c) {
    float sum = 0.0f, nb = 0.0f;
    double x = -double(f.sp(c));
    for (int k = 1; k <= g.ncface(c); ++k) {
      sum += f.acoef(c, k);
      x += f.acoef(c, k);
      nb += f.acoef(c, k) * m.sal.sal(g.cell2cell(c, k));
    }
    const float ap = (sum - f.sp(c)) / 0.8f, s = m.sal.sal(c);
    su_want(c) = su_in(c) + static_cast<float>((double(ap) - x) * s);
    if (ap == 0.0f) continue;
    const double q = (double(su_want(c)) - double(ap) * s + nb) / ap;
    want += f.idry(c) * q * q;
    const float q32 = (su_want(c) - ap * s + nb) / ap;
    if (f.idry(c) != 0) term(c) = q32 * q32;
  }
  want = std::sqrt(want / n);
  // The norm's stated order: blocks of kSumBlock cells, block sums added in block
  // order; within a block cell j (from 0) goes to partial sum j mod 8 in cell order,
  // and the partial sums are combined as ((p0 + p4) + (p2 + p6)) + ((p1 + p5) + (p3 + p7)).
  float total = 0.0f;
  for (int b = 1; b <= n; b += static_cast<int>(threads::kSumBlock)) {
    float p[8] = {};
    for (int c = b; c < std::min(b + static_cast<int>(threads::kSumBlock), n + 1); ++c) p[(c - b) % 8] += term(c);
    total += ((p[0] + p[4]) + (p[2] + p[6])) + ((p[1] + p[5]) + (p[3] + p[7]));
  }
  const float want_bits = std::sqrt(total / static_cast<float>(n));
  // The data tell the stated order from cell order within blocks (or the bit check
  // below would not see a change of order).
  float in_order = 0.0f;
  for (int b = 1; b <= n; b += static_cast<int>(threads::kSumBlock)) {
    float part = 0.0f;
    for (int c = b; c < std::min(b + static_cast<int>(threads::kSumBlock), n + 1); ++c) part += term(c);
    in_order += part;
  }
  ASSERT_NE(std::sqrt(in_order / static_cast<float>(n)), want_bits);

  float norm1 = 0.0f;
  for (int nt : {1, 3}) {
    SCOPED_TRACE(nt);
    threads::set_count(nt);
    f.su = su_in;
    sal_relaxed_centre(m);
    EXPECT_EQ(m.sal.salap(empty), 0.0f);
    const float norm = sal_relaxed_source_norm(m);
    for (int c = 1; c <= n; ++c) ASSERT_EQ(f.su(c), su_want(c)) << "cell " << c;
    EXPECT_NEAR(norm, want, 1e-4 * want);
    EXPECT_EQ(norm, want_bits);
    if (nt == 1) norm1 = norm;
    EXPECT_EQ(norm, norm1);
  }
  threads::set_count(1);
}

// The loop's view of the grid (face counts, runs of neighbour numbers) is formed once
// per step with aP and kept in the salinity state. After the grid of a model changes
// (a cell loses faces, a neighbour number no longer runs on, another grid of another
// size), the step's assembly and loop in that model give su and the norm to the bit of
// a model built with the changed grid from the start; each change alters the norm.
TEST(SalinityStep, RelaxedSourceAndNormFollowAGridChange) {
  // A 41 × 20 channel (rows of 41 cells: runs of neighbour numbers that break at the row
  // ends), an equation on it, the loop's su and norm.
  auto fill = [](Model& m) {
    const GridState& g = m.grid;
    FlowState& f = m.flow;
    f.relax(5) = 0.8f;
    for (int c = 1; c <= g.ncellsD; ++c) m.sal.sal(c) = 10.0f + 0.37f * static_cast<float>(c % 13);
    for (int c = 1; c <= g.ncells; ++c) {
      for (int k = 1; k <= kMaxFaces; ++k) f.acoef(c, k) = 1.0f + 0.01f * static_cast<float>((c + 3 * k) % 7);
      f.sp(c) = -0.3f - 0.001f * static_cast<float>(c % 5);
      f.su(c) = 2.0f + 0.1f * static_cast<float>(c % 3);
    }
  };
  auto loop = [](Model& m) {
    sal_relaxed_centre(m);
    return sal_relaxed_source_norm(m);
  };
  SalChannel other(30, 20, 10.0f, 2.0f, 0.5f, 0.0f);  // 600 cells: 3 blocks, the last of 88
  const struct {
    const char* name;
    void (*change)(Model&, const Model&);
  } cases[] = {
      // Block 1 gets cells of two faces (the slots beyond them hold coefficients that must not count).
      {"fewer faces", [](Model& m, const Model&) { m.grid.ncface(100) = m.grid.ncface(130) = 2; }},
      // A cell in mid-row of block 2, in a run of 8 whose neighbour numbers ran on.
      {"a neighbour number", [](Model& m, const Model&) { m.grid.cell2cell(300, 2) = 1; }},
      {"another grid", [](Model& m, const Model& o) {
         m.grid = o.grid;
         m.flow = o.flow;
         m.sal.sal = o.sal.sal;
       }},
  };
  for (int nt : {1, 3}) {
    threads::set_count(nt);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(nt));
      SalChannel one(41, 20, 10.0f, 2.0f, 0.5f, 0.0f), fresh(41, 20, 10.0f, 2.0f, 0.5f, 0.0f);
      fill(one.m);
      const float before = loop(one.m);
      c.change(one.m, other.m);
      fill(one.m);
      const float after = loop(one.m);
      c.change(fresh.m, other.m);
      fill(fresh.m);
      const float want = loop(fresh.m);
      ASSERT_NE(want, before);  // the change shows in the norm
      EXPECT_EQ(after, want);
      const int n = fresh.m.grid.ncells;
      ASSERT_EQ(one.m.grid.ncells, n);
      for (int i = 1; i <= n; ++i) ASSERT_EQ(one.m.flow.su(i), fresh.m.flow.su(i)) << "cell " << i;
    }
  }
  threads::set_count(1);
}

// sal and its old time level: nothing while salinity is off, else one copied into
// the other.
TEST(SalinityTimeLevels, UpdateAndRestoreByTheSwitch) {
  Model m;
  m.sal.sal.assign(4, 30.0f);
  m.sal.sal1.assign(4, 31.0f);
  salinity_update(m);
  salinity_restore(m);
  EXPECT_EQ(m.sal.sal(2), 30.0f);
  EXPECT_EQ(m.sal.sal1(2), 31.0f);
  m.sal.lsalinity = true;
  salinity_restore(m);
  EXPECT_EQ(m.sal.sal(2), 31.0f);
  m.sal.sal.fill(33.0f);
  salinity_update(m);
  EXPECT_EQ(m.sal.sal1(4), 33.0f);
  EXPECT_EQ(m.sal.sal1.size(), 4);
}

}  // namespace
}  // namespace hov
