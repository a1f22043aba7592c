// Whole sediment steps on prescribed circulations: the mass balance of a closed
// basin and of an open channel, and a three-class step on 1 and 8 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "platform/threads.h"
#include "sediment/sediment_failure_report.h"
#include "sediment/sediment_step.h"
#include "support/cell_grid.h"
#include "support/test_model.h"
#include "size_classes.h"

namespace hov {
namespace {

// Builds a whole model by hand, prescribing the flow and the transport capacity, and runs complete
// sediment steps on it. The BasinRun constructor fills the grid, flow, boundary lists and sediment
// arrays; step() then calls SEDIMENT and copies the new state into the previous-step arrays. The
// tests advance through step(), since the next step starts from those copies. Two tests hold the
// balance figures of the model against the volume moved, and the last compares the results of two
// thread counts. The thread count outlives a run, so the constructor sets it back to 1.
constexpr double kPi = 3.14159265358979;

// nx x ny cells of 10 m, h 2 m, a closed basin (walls all round) with the
// divergence-free circulation of the stream function psi = Q sin(pi x/Lx) sin(pi y/Ly)
// (m3/s), or with open_channel a uniform current of 0.5 m/s towards the east between a
// flux boundary (west) and a water-level segment (east). The capacity is prescribed
// (no formula) and varies in space; nsed classes in 8 layers; a tight solver.
struct BasinRun : test::TestModel {
  int nx, ny;
  BasinRun(int nx_, int ny_, int nsed, bool open_channel = false) : nx(nx_), ny(ny_) {
    threads::set_count(1);
    test::build_cartesian_grid(m, nx, ny, 10.0);
    const auto& g = m.grid;
    const int nd = g.ncellsD;
    auto& f = m.flow;
    const double dx = 10.0, Lx = nx * dx, Ly = ny * dx, Q = 20.0;
    // Stream function at the cell corners, i from 0 to nx and j from 0 to ny. In the channel it is
    // 10 j, so each row of cells carries 10 m3/s = 0.5 m/s x 2 m x 10 m. In the basin it vanishes
    // along the edges up to rounding, so practically nothing crosses the walls.
    auto psi = [&](int i, int j) {
      return open_channel ? 0.5 * 2.0 * j * dx : Q * std::sin(kPi * i * dx / Lx) * std::sin(kPi * j * dx / Ly);
    };
    f.h.fill(2.0f);
    f.h1.fill(2.0f);
    f.zb.fill(-2.0f);
    f.p.fill(0.0f);
    f.hk.fill(2.0f);
    f.fvar6a.fill(open_channel ? 0.0f : 0.05f);  // no diffusion across the open ends
    f.vis.assign(nd, 0.05f);
    f.ustar.assign(nd, 0.03f);
    f.icellmask.fill(1);
    f.idry.fill(1);
    f.relax(4) = 1.0f;
    f.nsolv = MatrixSolver::gauss_seidel;
    m.solver.itlim = {100, 30, 30, 400, 15};
    f.itlim0 = m.solver.itlim;
    m.solver.DEBUG_OUTPUT = [](Model&) {};
    m.hydro.sediment_failure_lines = &sediment_failure_lines;  // as the start-up installs it
    f.ndsch = 2;
    auto& b = m.bnd;
    std::vector<int> wc, wf, qc, qf, ec, ef;
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        const int c = (j - 1) * nx + i;
        // Fluxes are differences of corner values, positive to the east and north rather than
        // outward. Both cells at a face therefore get the same number, and fe - fw + fn - fs
        // cancels term by term, which leaves no net inflow in a cell.
        const double fe = psi(i, j) - psi(i, j - 1), fw = psi(i - 1, j) - psi(i - 1, j - 1);
        const double fn = -(psi(i, j) - psi(i - 1, j)), fs = -(psi(i, j - 1) - psi(i - 1, j - 1));
        // The cell velocity is the mean of two opposite face fluxes over the face area h dx = 20
        // m2; in the channel 10/20 = 0.5 m/s.
        f.u(c) = static_cast<float>(0.5 * (fe + fw) / (2.0 * dx));
        f.v(c) = static_cast<float>(0.5 * (fn + fs) / (2.0 * dx));
        // The added 0.05 keeps the speed above zero where the circulation is at rest.
        f.uv(c) = std::sqrt(f.u(c) * f.u(c) + f.v(c) * f.v(c)) + 0.05f;
        for (int k = 1; k <= g.ncface(c); ++k) {
          const int d = g.idirface(c, k), n = g.cell2cell(c, k);
          f.cdflux(c, k) = static_cast<float>(d == 1 ? fn : d == 2 ? fe : d == 3 ? fs : fw);
          // Neighbours numbered above ncells are ghosts, so only edge faces go on to the boundary
          // lists.
          if (n <= g.ncells) continue;
          if (open_channel && d == 4) {
            qc.push_back(c), qf.push_back(k);
          } else if (open_channel && d == 2) {
            ec.push_back(c), ef.push_back(k);
          } else {
            wc.push_back(c), wf.push_back(k);
            // Only wall ghosts are marked dry; those at the open ends keep the 1 filled in above.
            f.idry(n) = 0;
          }
        }
      }
    for (int c = g.ncells + 1; c <= nd; ++c) f.uv(c) = 0.5f;
    auto put = [](const std::vector<int>& v, Array1<int>& a) {
      a.assign(static_cast<int>(v.size()), 0);
      for (std::size_t j = 0; j < v.size(); ++j) a(static_cast<int>(j) + 1) = v[j];
    };
    b.nwallbnd = static_cast<int>(wc.size());
    put(wc, b.iwallbnd_cell);
    put(wf, b.iwallbnd_face);
    b.nqbnd = qc.empty() ? 0 : 1;
    // Indexed from 0: entry 1 holds the end of the first segment in the cell and face lists, 2 for
    // the channel of two rows and 0 for the basin.
    b.iqbnd_ptr.assign(2, 0, 0);
    b.iqbnd_ptr(1) = static_cast<int>(qc.size());
    put(qc, b.iqbnd_cell);
    put(qf, b.iqbnd_face);
    b.nwsebnd = ec.empty() ? 0 : 1;
    b.iwsebnd_ptr.assign(2, 0, 0);
    b.iwsebnd_ptr(1) = static_cast<int>(ec.size());
    put(ec, b.iwsebnd_cell);
    put(ef, b.iwsebnd_face);

    m.run.dtime = 60.0f;
    m.run.ramp = 1.0f;
    m.run.timehrs = 1.0;
    auto& s = m.sed;
    s.lsediment = true;
    s.isedform = 0;
    s.ibtk = 0;
    s.nsed = nsed;
    s.singlesize = nsed == 1;
    s.lusebedslope = false;
    s.lsedbal = true;
    s.morfac = 1.0f;
    s.rhosed = 2650.0f;
    s.porosity = 0.4f;
    s.solidfrac = 0.6f;
    s.sgsub = 2650.0f / 1025.0f - 1.0f;
    s.iadapttot = 1;
    s.adaptlent = 20.0f;
    s.schmidt = 1.0f;
    s.constmix = 0.0f;
    s.dbmin = 0.01f;
    s.dbmax = 0.5f;
    s.dbmid = 0.025f;
    s.iinflowbc = 1;
    s.inflowfac = 1.0f;
    const int nlay = nsed > 1 ? 8 : 1;
    test::size_classes(s, nsed);
    // The middle class gives d50: class 2 of three, class 1 of one.
    s.d50.assign(nd, s.diam((nsed + 1) / 2));
    s.d90.assign(nd, 2.0f * s.diam(nsed));
    s.dstar50.assign(nd, 0.0f);
    s.wsfall50.assign(nd, 0.015f);
    s.ifallvel = 1;
    // Equal shares that add up to 1 in each layer, a third each for three classes.
    s.pbk.assign(nd, nsed, nlay, 1.0f / static_cast<float>(nsed));
    s.pbk1.assign(nd, nsed, 1.0f / static_cast<float>(nsed));
    s.pbkex.assign(nd, nsed, 0.0f);
    s.db.assign(nd, nlay, 0.1f);
    s.db1.assign(nd, nlay, 0.1f);
    s.dbmin0.assign(nd, 0.02f);
    for (Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.Sb, &s.qbk, &s.dzk}) a->assign(nd, nsed, 0.0f);
    s.CtstarP.assign(nd, nsed, 0.0f);
    // The capacity stays between 0.1 and 0.5, so it is positive everywhere, and its variation in
    // space makes the bed erode and fill.
    for (int c = 1; c <= nd; ++c)
      for (int k = 1; k <= nsed; ++k)
        s.CtstarP(c, k) = 0.3f + 0.2f * static_cast<float>(std::sin(0.05 * g.x(c) + 0.3 * k) * std::cos(0.07 * g.y(c)));
    s.rsk.assign(nd, nsed, 1.0f);
    s.varsigma.assign(nd, nsed, 1.0f);
    s.btk.assign(nd, nsed, 1.0f);
    s.btk1.assign(nd, nsed, 1.0f);
    for (Array1<float>* a : {&s.Ct, &s.Ctstar, &s.qtx, &s.qty, &s.dz, &s.rstot}) a->assign(nd, 0.0f);
    s.alphat.assign(nd, 0.0f);
    // Both reference levels are copied after the bed was filled with -2, so the run starts without
    // any bed change.
    s.zb1 = f.zb;
    s.zb0 = f.zb;
    // Far beneath the bed at -2, so the hard bottom does not limit erosion here.
    s.hardzb.assign(nd, -999.0f);
    s.sedvisk.assign(nd, kMaxFaces, 0.0f);
    s.ctkcol.assign(nd, 0.0f);
  }
  // One sediment step and the end-of-step copies.
  void step() {
    // The step has to run before the copies below, because it still needs the old values in zb1,
    // Ctk1, h1, pbk1 and db1.
    SEDIMENT(m);
    auto& s = m.sed;
    s.zb1 = m.flow.zb;
    s.Ctk1 = s.Ctk;
    m.flow.h1 = m.flow.h;
    // pbk1 has no layer index and takes the top layer only.
    for (int k = 1; k <= s.nsed; ++k)
      for (int i = 1; i <= m.grid.ncellsD; ++i) s.pbk1(i, k) = s.pbk(i, k, 1);
    s.db1 = s.db;
  }
};

TEST(SedimentBalance, AClosedBasinBalancesEveryStep) {
  for (float morfac : {1.0f, 10.0f}) {
    BasinRun run(8, 6, 1);
    run.m.sed.morfac = morfac;
    for (int n = 1; n <= 5; ++n) {
      run.step();
      const auto& s = run.m.sed;
      // Without this the next check would also pass for a step that moves nothing, as 0 <= 0.
      EXPECT_GT(s.balmoved, 0.0) << morfac << " " << n;
      EXPECT_LE(std::abs(s.balcurrent), 1e-3 * s.balmoved) << morfac << " step " << n;
      EXPECT_EQ(s.cumefflux, 0.0f);
    }
  }
}

// Here the balance is judged on the totals after 20 steps, within 1 % of the volume moved, and not
// step by step as in the closed basin.
TEST(SedimentBalance, AnOpenChannelBalancesOverTheRun) {
  BasinRun run(10, 2, 1, true);
  for (int n = 1; n <= 20; ++n) run.step();
  const auto& s = run.m.sed;
  EXPECT_GT(std::abs(s.cumefflux), 0.1f);  // load enters in the west and leaves in the east
  EXPECT_GT(s.balmovedtotal, 0.0);
  EXPECT_LE(std::abs(s.baltotal), 1e-2 * s.balmovedtotal);
}

TEST(SedimentStep, ThreeClassesOnOneAndEightThreads) {
  std::vector<std::vector<float>> results;
  for (int nt : {1, 8}) {
    BasinRun run(20, 20, 3);
    // Must follow the construction, which sets the count to 1.
    threads::set_count(nt);
    run.m.sed.lsedbal = false;
    for (int n = 1; n <= 2; ++n) run.step();
    threads::set_count(1);
    const auto& s = run.m.sed;
    std::vector<float> r;
    for (const Array2<float>* a : {&s.Ctk, &s.dzk}) r.insert(r.end(), a->data(), a->data() + a->size());
    r.insert(r.end(), s.pbk.data(), s.pbk.data() + s.pbk.size());
    r.insert(r.end(), s.dz.data(), s.dz.data() + s.dz.size());
    results.push_back(r);
    EXPECT_GT(s.errpbk, 0.0f);
  }
  // Stops the test on unequal lengths, since the loop indexes both results by the size of the
  // first.
  ASSERT_EQ(results[0].size(), results[1].size());
  // One scale serves all the joined arrays: the largest value of the first run, which is at least
  // a top fraction of about 1/3.
  double worst = 0.0, scale = 0.0;
  for (std::size_t j = 0; j < results[0].size(); ++j) {
    worst = std::max(worst, double(std::abs(results[0][j] - results[1][j])));
    scale = std::max(scale, double(std::abs(results[0][j])));
  }
  EXPECT_LE(worst, 1e-5 * scale);
}

}  // namespace
}  // namespace hov
