// Wave-induced transport: the upwind divergence of the wave-induced load in the
// bed-change source.
#include "sediment/wave_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"
#include "sediment_grid.h"
#include "support/cell_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A 5 x 3 grid of 1 m cells inside walls, waves toward the east.
struct WaveGrid : test::TestModel {
  WaveGrid() { test::build_sediment_grid(m, test::cartesian_cells(5, 3, 1.0)); }
  int cell(int col, int row) const { return (row - 1) * 5 + col; }
  void rate(float (*q)(float x)) {
    for (int i = 1; i <= m.grid.ncells; ++i) m.sed.qwsk(i, 1) = q(m.grid.x(i));
  }
};

TEST(WaveTransport, AUniformRateMovesNothingInsideAndBuildsAgainstTheDownWaveWall) {
  WaveGrid t;
  t.rate([](float) { return 0.2f; });
  SED_WAVE_TRANS(t.m);
  for (int row = 1; row <= 3; ++row) {
    for (int col = 2; col <= 4; ++col) EXPECT_NEAR(t.m.sed.Sb(t.cell(col, row), 1), 0.0f, 1e-7f) << col << " " << row;
    EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(5, row), 1), 0.2f);   // the wall passes nothing: only the inflow
    EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(1, row), 1), -0.2f);  // nothing comes through the up-wave wall
  }
  EXPECT_FLOAT_EQ(t.m.sed.qwk(t.cell(3, 2), 1), 0.2f);
}

TEST(WaveTransport, ARateRisingAlongTheWavesErodesByItsGradient) {
  WaveGrid t;
  t.rate([](float x) { return 0.01f * x; });  // a = 0.01 kg/m/s per metre
  SED_WAVE_TRANS(t.m);
  for (int row = 1; row <= 3; ++row)
    for (int col = 2; col <= 4; ++col) EXPECT_NEAR(t.m.sed.Sb(t.cell(col, row), 1), -0.01f, 1e-6f) << col;
}

TEST(WaveTransport, AnOpenBoundaryBringsInTheRateItsCellSendsOut) {
  WaveGrid t;
  // The west faces become an open boundary: the walls keep the other ghost faces,
  // and the combined boundary-face list holds the walls first, then the open entries.
  auto& b = t.m.bnd;
  auto& g = t.m.grid;
  std::vector<int> wc, wf, oc, of;
  for (int e = 1; e <= g.nbndface; ++e) {
    const bool west = g.ibndface_dir(e) == 4;
    (west ? oc : wc).push_back(g.ibndface_cell(e));
    (west ? of : wf).push_back(g.ibndface_face(e));
  }
  ASSERT_EQ(oc.size(), 3u);
  b.nwallbnd = static_cast<int>(wc.size());
  b.iwallbnd_cell.assign(b.nwallbnd, 0);
  b.iwallbnd_face.assign(b.nwallbnd, 0);
  for (int e = 1; e <= b.nwallbnd; ++e) {
    b.iwallbnd_cell(e) = g.ibndface_cell(e) = wc[static_cast<std::size_t>(e - 1)];
    b.iwallbnd_face(e) = g.ibndface_face(e) = wf[static_cast<std::size_t>(e - 1)];
  }
  for (int e = 1; e <= 3; ++e) {
    g.ibndface_cell(b.nwallbnd + e) = oc[static_cast<std::size_t>(e - 1)];
    g.ibndface_face(b.nwallbnd + e) = of[static_cast<std::size_t>(e - 1)];
  }
  t.rate([](float) { return 0.2f; });
  SED_WAVE_TRANS(t.m);
  for (int row = 1; row <= 3; ++row) {
    const int c = t.cell(1, row);
    EXPECT_NEAR(t.m.sed.Sb(c, 1), 0.0f, 1e-7f) << row;  // a wall would give -0.2
    const int ghost = g.cell2cell(c, of[static_cast<std::size_t>(row - 1)]);
    EXPECT_FLOAT_EQ(t.m.sed.qwk(ghost, 1), 0.2f);
  }
}

TEST(WaveTransport, FacesAlongTheWavesCarryNothing) {
  WaveGrid t;
  t.m.flow.waves.wunitx.fill(0.0f);
  t.m.flow.waves.wunity.fill(1.0f);  // waves toward the north
  t.rate([](float x) { return 0.01f * x; });
  SED_WAVE_TRANS(t.m);
  // Every row carries the same rate north: nothing changes inside; the east and west faces pass nothing.
  EXPECT_NEAR(t.m.sed.Sb(t.cell(3, 2), 1), 0.0f, 1e-7f);
  EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(3, 3), 1), 0.025f);  // x = 2.5 m
  EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(3, 1), 1), -0.025f);
}

TEST(WaveTransport, ABareSurfaceLayerSendsNothing) {
  WaveGrid t;
  t.rate([](float) { return 0.2f; });
  const int c = t.cell(3, 2);
  t.m.sed.pbk(c, 1, 1) = 0.0f;
  SED_WAVE_TRANS(t.m);
  EXPECT_EQ(t.m.sed.qwk(c, 1), 0.0f);
  EXPECT_FLOAT_EQ(t.m.sed.Sb(c, 1), 0.2f);              // receives from the west
  EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(4, 2), 1), -0.2f);  // receives nothing
}

TEST(WaveTransport, ExposedHardBottomSendsNothingToLowerCellsButReceivesFromHigherOnes) {
  WaveGrid t;
  t.rate([](float) { return 0.2f; });
  auto& s = t.m.sed;
  const int c = t.cell(3, 2), west = t.cell(2, 2), east = t.cell(4, 2);
  t.m.flow.zb(west) = 0.5f;  // higher, soft
  t.m.flow.zb(c) = 0.0f;
  t.m.flow.zb(east) = -0.5f;
  for (const int i : {t.cell(3, 1), t.cell(3, 3)}) t.m.flow.zb(i) = -0.5f;
  s.nhard = 1;
  s.idhard.assign(1, c);
  s.hardzb(c) = 0.0f;  // at its hard bottom
  SED_WAVE_TRANS(t.m);
  EXPECT_FLOAT_EQ(s.Sb(c, 1), 0.2f);        // receives from the west, sends nothing east
  EXPECT_FLOAT_EQ(s.Sb(east, 1), -0.2f);    // sends east, receives nothing
  EXPECT_NEAR(s.Sb(west, 1), 0.0f, 1e-7f);  // its flow into c stands
}

TEST(WaveTransport, AddsToTheBedSlopeTermOrReplacesAnEarlierIteration) {
  for (const bool bedslope : {true, false}) {
    WaveGrid t;
    t.m.sed.lusebedslope = bedslope;
    t.m.sed.Sb.fill(1.0f);
    t.rate([](float) { return 0.2f; });
    SED_WAVE_TRANS(t.m);
    EXPECT_NEAR(t.m.sed.Sb(t.cell(3, 2), 1), bedslope ? 1.0f : 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(5, 2), 1), bedslope ? 1.2f : 0.2f);
  }
}

TEST(WaveTransport, ASourceAbove50IsReportedAndStands) {
  WaveGrid t;
  t.rate([](float) { return 60.0f; });
  t.m.sed.Ctkstar.fill(0.25f);
  SED_WAVE_TRANS(t.m);
  EXPECT_FLOAT_EQ(t.m.sed.Sb(t.cell(5, 2), 1), 60.0f);
  const std::string out = t.console();
  EXPECT_NE(out.find(" acoef(i,k) "), std::string::npos) << out;
  EXPECT_NE(out.find(" pbk(i,ks,1) 1\n Qws(i,ks) 60\n Ctk(i,ks) 0\n Ctkstar(i,ks) 0.25\n"), std::string::npos) << out;
  // One report per cell of the down-wave column.
  int reports = 0;
  for (std::size_t p = out.find("Ctkstar(i,ks)"); p != std::string::npos; p = out.find("Ctkstar(i,ks)", p + 1))
    ++reports;
  EXPECT_EQ(reports, 3);
  EXPECT_EQ(t.diag(), "");
}

}  // namespace
}  // namespace hov
