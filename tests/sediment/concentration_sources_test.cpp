#include "sediment/concentration_sources.h"

#include <gtest/gtest.h>

#include <vector>

#include "model.h"
#include "platform/threads.h"
#include "support/cell_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A sediment class on a grid of 10 m cells: btk = btk1 = 1, h = h1 unless a test
// sets otherwise.
struct SedModel : test::TestModel {
  explicit SedModel(int nx, int ny = 1) {
    threads::set_count(1);
    test::build_grid(m, test::cartesian_cells(nx, ny, 10.0));
    const int nd = m.grid.ncellsD;
    SedimentState& s = m.sed;
    for (Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.btk, &s.btk1}) a->assign(nd, 1, 1.0f);
    s.alphat.assign(nd, 0.5f);
    s.wsfall.assign(1, 0.01f);
    m.run.dtime = 10.0f;
    m.flow.h.fill(2.0f);
    m.flow.h1.fill(2.0f);
    m.flow.acoef.fill(1.0f);
    m.flow.su.fill(0.0f);
    m.flow.sp.fill(0.0f);
  }
};

TEST(SourceC, StorageAndExchangeTerms) {
  SedModel t(3);
  Model& m = t.m;
  SedimentState& s = m.sed;
  s.Ctk1(1, 1) = 0.3f;
  s.Ctkstar(1, 1) = 0.8f;
  m.flow.icellmask(3) = 0;  // a wet tidal-gate cell: no storage, exchange kept
  s.btk(2, 1) = 0.5f;       // a slower load: (1/btk − 1)·h + h1
  s.btk1(2, 1) = 0.25f;
  m.flow.h(2) = 2.0f;
  m.flow.h1(2) = 1.5f;
  m.flow.su(1) = 1.0f;  // added to, not replaced
  SOURCE_C(m, 1);
  const float At = 100.0f / 10.0f, Se = 100.0f * 0.01f * 0.5f;
  EXPECT_FLOAT_EQ(m.flow.sp(1), -(2.0f * At + Se));
  EXPECT_FLOAT_EQ(m.flow.su(1), 1.0f + 0.3f * 2.0f * At + 0.8f * Se);
  EXPECT_FLOAT_EQ(m.flow.sp(2), -((1.0f / 0.5f - 1.0f) * 2.0f + 1.5f) * At - Se);
  EXPECT_FLOAT_EQ(m.flow.su(2), 1.0f * 1.5f * At / 0.25f + Se);
  EXPECT_FLOAT_EQ(m.flow.sp(3), -Se);
  EXPECT_FLOAT_EQ(m.flow.su(3), Se);
  // Without advection (acoef 0) the cell relaxes from Ctk1 toward Ctkstar:
  // C = (Ctk1·h·At + Ctkstar·Se)/(h·At + Se).
  const float C = (0.3f * 2.0f * At + 0.8f * Se) / (2.0f * At + Se);
  EXPECT_GT(C, 0.3f);
  EXPECT_LT(C, 0.8f);
  EXPECT_FLOAT_EQ((m.flow.su(1) - 1.0f) / -m.flow.sp(1), C);
}

// The adaptation form sets (does not add) su and sp from the storage arrays and the
// adaptation length; dry and tidal-gate cells get an empty row.
TEST(SourceCAdapt, StorageAndAdaptationTerms) {
  SedModel t(3);
  Model& m = t.m;
  SedimentState& s = m.sed;
  const int nd = m.grid.ncellsD;
  s.stofac.assign(nd, 1, 2.0f);
  s.stofac1.assign(nd, 1, 4.0f);
  s.ctkold.assign(nd, 1, 0.6f);
  s.rsk.assign(nd, 1, 0.25f);
  s.Ctkstar(1, 1) = 0.8f;
  m.flow.uv.fill(0.5f);
  m.flow.idry(2) = 0;
  m.flow.icellmask(3) = 0;
  m.flow.su.fill(7.0f);
  m.flow.sp.fill(7.0f);
  const float A = 100.0f, At = A / 10.0f;
  // Without a length field the constant ADAPTATION_LENGTH_TOTAL (10 m) serves.
  SOURCE_C_ADAPT(m, 1);
  EXPECT_FLOAT_EQ(m.flow.sp(1), -At / 2.0f - A / 10.0f);
  EXPECT_FLOAT_EQ(m.flow.su(1), 0.6f * At / 4.0f + 2.0f * 0.5f * 0.75f * 0.8f * A / 10.0f);
  for (int c : {2, 3}) {
    EXPECT_EQ(m.flow.sp(c), 0.0f) << c;
    EXPECT_EQ(m.flow.su(c), 0.0f) << c;
  }
  // With the total-load length field.
  s.adaptlenc.assign(nd, 20.0f);
  SOURCE_C_ADAPT(m, 1);
  EXPECT_FLOAT_EQ(m.flow.sp(1), -At / 2.0f - A / 20.0f);
  EXPECT_FLOAT_EQ(m.flow.su(1), 0.6f * At / 4.0f + 2.0f * 0.5f * 0.75f * 0.8f * A / 20.0f);
}

// The solution of a cell's own equation before under-relaxation:
// φ = (Σ acoef·φnb + su)/(Σ acoef − sp).
float cell_solution(const Model& m, const Array2<float>& phi, int c) {
  float num = m.flow.su(c), den = -m.flow.sp(c);
  for (int k = 1; k <= m.grid.ncface(c); ++k) {
    num += m.flow.acoef(c, k) * phi(m.grid.cell2cell(c, k), 1);
    den += m.flow.acoef(c, k);
  }
  return num / den;
}

TEST(SourceC, WetAndDryFaces) {
  SedModel t(3);
  Model& m = t.m;
  SedimentState& s = m.sed;
  const GridState& g = m.grid;
  s.Ctk(1, 1) = 1.0f;
  s.Ctk(2, 1) = 9.0f;
  s.Ctk(3, 1) = 3.0f;
  m.flow.idry(2) = 0;  // a dry cell between two wet cells, all others ghosts
  m.flow.su(2) = 5.0f;
  SOURCE_C(m, 1);
  for (int k = 1; k <= g.ncface(1); ++k)
    EXPECT_EQ(m.flow.acoef(1, k), g.cell2cell(1, k) == 2 ? 0.0f : 1.0f) << "slot " << k;
  // The dry cell takes the last wet neighbour's value and solves to the mean of both.
  EXPECT_EQ(s.Ctk(2, 1), 3.0f);
  EXPECT_EQ(m.flow.su(2), 0.0f);
  EXPECT_EQ(m.flow.sp(2), 0.0f);
  for (int k = 1; k <= g.ncface(2); ++k)
    EXPECT_EQ(m.flow.acoef(2, k), g.cell2cell(2, k) <= g.ncells ? 1.0f : 0.0f);
  EXPECT_FLOAT_EQ(cell_solution(m, s.Ctk, 2), 2.0f);
}

TEST(SourceC, DryCellWithoutWetNeighboursIsSmoothed) {
  SedModel t(3);
  Model& m = t.m;
  const GridState& g = m.grid;
  m.flow.idry.fill(0);
  SOURCE_C(m, 1);
  for (int k = 1; k <= g.ncface(2); ++k)
    EXPECT_EQ(m.flow.acoef(2, k), g.cell2cell(2, k) <= g.ncells ? g.dsdn(2, k) : 0.0f);
  EXPECT_EQ(m.flow.sp(1), 0.0f);
  EXPECT_EQ(m.flow.su(1), 0.0f);
}

// The value a dry cell takes from its wet neighbours does not depend on the thread count.
TEST(SourceC, DryNeighbourValueIsThreadIndependent) {
  const auto run = [](int threads) {
    SedModel t(40, 40);
    Model& m = t.m;
    threads::set_count(threads);
    for (int c = 1; c <= m.grid.ncellsD; ++c) {
      m.sed.Ctk(c, 1) = static_cast<float>(c % 17);
      if (c % 3 == 0) m.flow.idry(c) = 0;
    }
    // The start values a serial pass in cell order gives: every wet active cell hands
    // its value to its dry neighbours, so the last one in cell order stands.
    Array2<float> serial = m.sed.Ctk;
    for (int c = 1; c <= m.grid.ncells; ++c) {
      if (m.flow.idry(c) != 1) continue;
      for (int k = 1; k <= m.grid.ncface(c); ++k)
        if (m.flow.idry(m.grid.cell2cell(c, k)) == 0) serial(m.grid.cell2cell(c, k), 1) = serial(c, 1);
    }
    SOURCE_C(m, 1);
    for (int c = 1; c <= m.grid.ncellsD; ++c) EXPECT_EQ(m.sed.Ctk(c, 1), serial(c, 1)) << c;
    std::vector<float> v(m.sed.Ctk.data(), m.sed.Ctk.data() + m.sed.Ctk.size());
    std::vector<float> a(m.flow.acoef.data(), m.flow.acoef.data() + m.flow.acoef.size());
    v.insert(v.end(), a.begin(), a.end());
    return v;
  };
  EXPECT_EQ(run(1), run(4));
}

}  // namespace
}  // namespace hov
