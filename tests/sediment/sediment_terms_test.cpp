// The bed-slope term and avalanching inside the sediment step: a closed basin
// keeps its sediment (bed plus suspension) through a step that erodes, slides
// and relaxes a steep mound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/hydro_cards.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/sediment_cards.h"
#include "sediment/sediment_step.h"
#include "sediment_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A closed basin of 12 x 8 cells of 10 m, water level 0 over a bed at -3 m with
// a mound rising to -1 m (slopes up to twice the repose slope); a speed of 1 m/s
// (no face fluxes) drives the bed load; the capacity 0.3 kg/m3 is prescribed.
struct Basin : test::TestModel {
  Basin() {
    threads::set_count(1);
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    test::build_sediment_grid(m, test::cartesian_cells(12, 8, 10.0));
    const auto& g = m.grid;
    const int nd = g.ncellsD;
    auto& f = m.flow;
    auto& s = m.sed;
    s.repose = std::tan(32.0f * 3.14159265f / 180.0f);
    for (int i = 1; i <= g.ncells; ++i) {
      const float r = std::hypot(g.x(i) - 60.0f, g.y(i) - 40.0f);
      f.zb(i) = -3.0f + std::max(0.0f, 2.0f - 2.0f * s.repose * 0.1f * r);
    }
    for (Array1<float>* a : {&f.h1, &f.p, &f.u, &f.v, &f.ustar}) a->assign(nd, 0.0f);
    for (int i = 1; i <= nd; ++i) f.h(i) = f.h1(i) = -f.zb(i);
    f.uv.fill(1.0f);
    f.u.fill(1.0f);
    f.ustar.fill(0.05f);
    f.hk.assign(nd, kMaxFaces, 2.0f);
    f.cdflux.assign(nd, kMaxFaces, 0.0f);
    f.fvar6a.assign(nd, kMaxFaces, 0.3f);
    f.visk.assign(nd, kMaxFaces, 0.0f);
    test::prescribed_single_size(m, 20.0f, 0.3f, 0.5f);
    m.run.dtime = 600.0f;
    s.morfac = 1.0f;
    s.lusebedslope = true;
    s.slopecoef = 1.0f;
    s.lavalanche = true;
  }
  // Sediment of the active cells, kg: the bed above the start (solids) plus the
  // load in suspension; the bed from the 32-bit levels zb - zb0 or from the
  // step's 64-bit sum of bed changes dzcum.
  double sediment(bool from_dzcum = false) const {
    const auto& s = m.sed;
    double bed = 0, load = 0;
    for (int i = 1; i <= m.grid.ncells; ++i) {
      const double rise = from_dzcum ? s.dzcum(i) : double(m.flow.zb(i)) - s.zb0(i);
      bed += (1.0 - s.porosity) * s.rhosed * rise * m.grid.area(i);
      load += double(m.flow.h(i)) * s.Ctk(i, 1) * m.grid.area(i);
    }
    return bed + load;
  }
  double eroded() const {
    double e = 0;
    for (int i = 1; i <= m.grid.ncells; ++i)
      e += (1.0 - m.sed.porosity) * m.sed.rhosed * std::fabs(double(m.flow.zb(i)) - m.sed.zb0(i)) * m.grid.area(i);
    return e;
  }
};

TEST(SedimentStepTerms, AClosedBasinKeepsItsSedimentThroughBedSlopeAndAvalanching) {
  Basin t;
  SEDIMENT(t.m);
  const double moved = t.eroded();
  EXPECT_GT(moved, 1000.0);  // kg: the mound slid and the bed fed the suspension
  // A 32-bit bed level near -3 m holds 2.4e-7 m: up to 0.04 kg of solids per
  // 100 m2 cell in each of the level's roundings, about 1e-3 of what moved here.
  EXPECT_NEAR(t.sediment(), 0.0, 1e-3 * moved);
  // The sum of the bed changes and avalanching moves in 64 bits, which the mass
  // balance uses, keeps the sediment to the 32-bit precision of the load.
  ASSERT_EQ(t.m.sed.dzcum.size(), t.m.grid.ncells);
  EXPECT_NEAR(t.sediment(true), 0.0, 1e-5 * moved);
  // The mound relaxed below twice the repose slope.
  float steepest = 0;
  const auto& g = t.m.grid;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(i, k);
      if (j <= g.ncells) steepest = std::max(steepest, std::fabs(t.m.flow.zb(i) - t.m.flow.zb(j)) / g.fvar6b(i, k));
    }
  EXPECT_LE(steepest, t.m.sed.repose + 1e-5f);
}

}  // namespace
}  // namespace hov
