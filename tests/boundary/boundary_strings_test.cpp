// Cell strings of every kind read from a generated model parameters file on a
// 20 x 10 grid, laid out by the boundary set-up and the boundary-face steps.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <utility>

#include "boundary/boundary_data.h"
#include "boundary/boundary_setup.h"
#include "boundary/boundary_update.h"
#include "boundary/tidal_constituents.h"
#include "boundary_fixture.h"
#include "core/boundary_faces.h"
#include "support/expect_stop.h"
#include "support/params_files.h"

namespace hov {
namespace {

using test::BoundaryModel;
using test::CellStringGroup;
using test::expect_stop;
using test::write_cell_string;

using B = BoundaryModel;

// Every kind of string: water level on the west side, tide on the east side, two
// flux strings (north and south), a multi-level and a multi-velocity string on
// the south side (the velocity string's path also given as a multi-level card),
// and a cross-shore string along the north side from the north-west corner,
// its cells listed out of order.
struct FullProject : BoundaryModel {
  FullProject() {
    make_grid();
    m.run.waveon = true;
    const std::string f = m.run.paramsfile;
    std::vector<int> west, east;
    for (int j = 1; j <= ny; ++j) {
      west.push_back(rec(1, j));
      east.push_back(rec(20, j));
    }
    write_cell_string(f, "Strings/West", test::level_string(west, {0, 1, 2, 3}, {0, 1, 4, 9}));
    write_cell_string(f, "Strings/Tide", test::cells_only(east));
    write_cell_string(f, "Strings/RiverNorth",
                      test::flux_string({rec(5, 10), rec(6, 10), rec(7, 10), rec(8, 10)}, {0, 10}, {2, 2}));
    write_cell_string(f, "Strings/RiverSouth", test::flux_string({rec(15, 1), rec(16, 1), rec(17, 1)}, {0, 5}, {1, 3}));
    write_cell_string(f, "Strings/Multi",
                      test::multi_level_string({rec(3, 1), rec(4, 1), rec(5, 1)}, {0, 2},
                                               {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}}));
    write_cell_string(f, "Strings/Vel",
                      test::multi_velocity_string({rec(10, 1), rec(11, 1)}, {0, 1}, {{1.0f, 2.0f}, {0.2f, 0.4f}},
                                                  {{0.6f, 1.0f}, {0.4f, 0.6f}}, {{0.1f, 0.0f}, {-0.2f, 0.0f}},
                                                  {{0.3f, 0.0f}, {0.0f, 0.0f}}, {{0.7f, 0.8f}, {0.9f, 1.0f}}));
    write_cell_string(f, "Strings/Groin", test::cells_only({rec(3, 10), rec(1, 10), rec(4, 10), rec(2, 10)}));
    read_cards({"HDRIVER_CELLSTRING bay_mp.h5 Strings/West", "TIDAL_CELLSTRING bay_mp.h5 Strings/Tide",
                "QDRIVER_CELLSTRING bay_mp.h5 Strings/RiverNorth", "QDRIVER_CELLSTRING bay_mp.h5 Strings/RiverSouth",
                "MULTI_HDRIVER_CELLSTRING bay_mp.h5 Strings/Multi", "MULTI_HDRIVER_CELLSTRING bay_mp.h5 Strings/Vel",
                "MULTI_VDRIVER_CELLSTRING bay_mp.h5 Strings/Vel", "CROSS-SHORE_CELLSTRING bay_mp.h5 Strings/Groin",
                "TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 0", "TIDAL_CONSTITUENTS_END"});
  }
};

std::vector<int> cells_of(const Array1<int>& a) { return {a.begin(), a.end()}; }

TEST(BoundaryStrings, EveryKindIsReadAndMappedToModelCells) {
  FullProject t;
  READ_BND_DATA(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_TRUE(b.lwsebc && b.ltide && b.lmwsebc && b.lmvelbc && b.lqbc);
  EXPECT_EQ(b.ntidestr, 1);
  EXPECT_EQ(b.nmwsestr, 1);  // the velocity string's path is read only as a velocity string
  ASSERT_EQ(b.wsebc.size(), 1);
  std::vector<int> west, east;
  for (int j = 1; j <= B::ny; ++j) {
    west.push_back(B::cell(1, j));
    east.push_back(B::cell(20, j));
  }
  EXPECT_EQ(cells_of(b.wsebc(1).cells), west);
  EXPECT_EQ(b.wsebc(1).ntimes, 4);
  EXPECT_EQ(b.wsebc(1).itime, 1);
  EXPECT_FLOAT_EQ(b.wsebc(1).vals(4), 9.0f);
  EXPECT_EQ(b.ntidecell, 10);
  EXPECT_EQ(cells_of(b.itidecell), east);

  ASSERT_EQ(b.qbc.size(), 2);
  EXPECT_EQ(cells_of(b.qbc(2).cells), (std::vector<int>{15, 16, 17}));
  EXPECT_FLOAT_EQ(b.qbc(2).vals(2), 3.0f);

  ASSERT_EQ(b.mwsebc.size(), 1);
  const BndStrMulti& ml = b.mwsebc(1);
  EXPECT_EQ(cells_of(ml.cells), (std::vector<int>{3, 4, 5}));
  EXPECT_FLOAT_EQ(ml.vals(3, 1), 0.5f);
  EXPECT_FLOAT_EQ(ml.vals(2, 2), 0.4f);

  ASSERT_EQ(b.mvelbc.size(), 1);
  const BndStrVel& mv = b.mvelbc(1);
  EXPECT_EQ(cells_of(mv.cells), (std::vector<int>{10, 11}));
  EXPECT_FLOAT_EQ(mv.vals(1, 1, 1), 0.8f);  // (left 1.0 + right 0.6) / 2
  EXPECT_FLOAT_EQ(mv.vals(1, 2, 1), 1.5f);
  EXPECT_FLOAT_EQ(mv.vals(2, 1, 1), 0.3f);
  EXPECT_FLOAT_EQ(mv.vals(1, 1, 2), 0.2f);  // (top 0.1 + bottom 0.3) / 2
  EXPECT_FLOAT_EQ(mv.vals(2, 1, 2), -0.1f);
  EXPECT_FLOAT_EQ(mv.vals(2, 2, 3), 1.0f);

  ASSERT_EQ(b.csbc.size(), 1);
  EXPECT_EQ(b.csbc(1).ntimes, 0);
  EXPECT_EQ(b.ncscells, 4);
  EXPECT_EQ(cells_of(b.csbc(1).cells), (std::vector<int>{183, 181, 184, 182}));
}

using Entry = std::tuple<int, int, int>;  // cell, slot, direction

std::vector<Entry> entries(const Array1<int>& c, const Array1<int>& f, const Array1<int>& d, int first, int last) {
  std::vector<Entry> e;
  for (int k = first; k <= last; ++k) e.emplace_back(c(k), f(k), d(k));
  return e;
}

TEST(BoundaryStrings, SetUpLaysOutSegmentsFluxesCrossShoreAndWalls) {
  FullProject t;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  const BoundaryState& b = t.m.bnd;

  // Flux boundaries: one entry per cell toward the string's side.
  ASSERT_EQ(b.nqbnd, 2);
  EXPECT_EQ(cells_of(b.iqbnd_ptr), (std::vector<int>{0, 4, 7}));
  EXPECT_FLOAT_EQ(b.qangle(1), 270.0f);  // north side: inflow points south
  EXPECT_FLOAT_EQ(b.qangle(2), 90.0f);   // south side
  EXPECT_FLOAT_EQ(b.qpow(1), 0.667f);
  EXPECT_EQ(entries(b.iqbnd_cell, b.iqbnd_face, b.iqbnd_dir, 1, 4),
            (std::vector<Entry>{{185, 1, 1}, {186, 1, 1}, {187, 1, 1}, {188, 1, 1}}));
  EXPECT_EQ(entries(b.iqbnd_cell, b.iqbnd_face, b.iqbnd_dir, 5, 7),
            (std::vector<Entry>{{15, 3, 3}, {16, 3, 3}, {17, 3, 3}}));

  // Segments: the level string, the tide, three multi-level cells, two velocity cells.
  ASSERT_EQ(b.nwsebnd, 7);
  EXPECT_EQ(cells_of(b.ibndkind), (std::vector<int>{1, 2, 4, 4, 4, 3, 3}));
  EXPECT_EQ(cells_of(b.iwsebnd_ptr), (std::vector<int>{0, 10, 20, 21, 22, 23, 24, 25}));
  // Corner rule: the south-west corner cell takes only the west face its
  // neighbour has open; the north-west corner likewise.
  std::vector<Entry> west;
  for (int j = 1; j <= B::ny; ++j) west.emplace_back(B::cell(1, j), 4, 4);
  EXPECT_EQ(entries(b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir, 1, 10), west);
  std::vector<Entry> east;
  for (int j = 1; j <= B::ny; ++j) east.emplace_back(B::cell(20, j), 2, 2);
  EXPECT_EQ(entries(b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir, 11, 20), east);
  EXPECT_EQ(entries(b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir, 21, 25),
            (std::vector<Entry>{{3, 3, 3}, {4, 3, 3}, {5, 3, 3}, {10, 3, 3}, {11, 3, 3}}));
  EXPECT_EQ(b.etabnd.size(), 25);
  EXPECT_EQ(b.wsebnd.size(), 7);

  // Cross-shore: direction from the probe cell (position 2, the corner), one
  // entry per cell in the listed order.
  ASSERT_EQ(b.ncsbnd, 1);
  EXPECT_EQ(entries(b.icsbnd_cell, b.icsbnd_face, b.icsbnd_dir, 1, 4),
            (std::vector<Entry>{{183, 1, 1}, {181, 1, 1}, {184, 1, 1}, {182, 1, 1}}));

  // Walls: every other ghost face, in cell and slot order.
  std::vector<Entry> walls;
  for (int i : {1, 2, 6, 7, 8, 9, 12, 13, 14, 18, 19, 20}) walls.emplace_back(i, 3, 3);
  for (int i = 9; i <= 20; ++i) walls.emplace_back(B::cell(i, 10), 1, 1);
  EXPECT_EQ(entries(b.iwallbnd_cell, b.iwallbnd_face, b.iwallbnd_dir, 1, b.nwallbnd), walls);
}

TEST(BoundaryStrings, FaceStepsOrderTheCrossShoreStringAndGatherAllFaces) {
  FullProject t;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  boundary_face_steps(t.m);
  const BoundaryState& b = t.m.bnd;
  const GridState& g = t.m.grid;

  EXPECT_EQ(entries(b.icsbnd_cell, b.icsbnd_face, b.icsbnd_dir, 1, 4),
            (std::vector<Entry>{{181, 1, 1}, {182, 1, 1}, {183, 1, 1}, {184, 1, 1}}));
  EXPECT_EQ(b.icsbnd_seg(1), 1);
  EXPECT_EQ(b.icsbnd_wse(1), 10);  // the corner cell's entry in the west segment
  EXPECT_EQ(b.iwsebnd_cell(b.icsbnd_wse(1)), 181);

  int marked = 0;
  for (int c = 1; c <= g.ncellsD; ++c) marked += t.m.flow.ifluxcell(c);
  EXPECT_EQ(marked, 7);
  EXPECT_EQ(t.m.flow.ifluxcell(g.cell2cell(185, 1)), 1);
  EXPECT_EQ(t.m.flow.ifluxcell(g.cell2cell(15, 3)), 1);

  // Every ghost face of the grid exactly once: walls, fluxes, levels, cross-shore.
  ASSERT_EQ(g.nbndface, 60);
  std::set<std::pair<int, int>> faces;
  for (int e = 1; e <= g.nbndface; ++e) faces.emplace(g.ibndface_cell(e), g.ibndface_face(e));
  EXPECT_EQ(faces.size(), 60u);
  EXPECT_EQ(g.ibndface_cell(1), 1);     // first wall
  EXPECT_EQ(g.ibndface_cell(25), 185);  // first flux entry
  EXPECT_EQ(g.ibndface_cell(32), 1);    // first level entry
  EXPECT_EQ(g.ibndface_cell(57), 181);  // cross-shore in its new order
  EXPECT_EQ(g.ibndface_cell(60), 184);
}

TEST(BoundaryStrings, GateCellsLoseTheirMaskAndRiseToTheSill) {
  BoundaryModel t;
  t.make_grid();
  t.read_cards({"TIDAL_GATE_NUMBER_ID 1 2 44 45 2 0.6 1.0 -0.5"});
  t.m.flow.zb(44) = -2.0f;
  t.m.flow.zb(45) = 0.3f;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  boundary_face_steps(t.m);
  EXPECT_FLOAT_EQ(t.m.flow.zb(44), -0.5f);
  EXPECT_FLOAT_EQ(t.m.flow.zb(45), 0.3f);
  EXPECT_EQ(t.m.flow.icellmask(44), 0);
  EXPECT_EQ(t.m.flow.icellmask(46), 1);
  // Without boundary strings every ghost face is a wall.
  EXPECT_EQ(t.m.bnd.nwallbnd, 60);
  EXPECT_EQ(t.m.bnd.nqbnd + t.m.bnd.nwsebnd + t.m.bnd.ncsbnd, 0);
  EXPECT_EQ(t.m.grid.nbndface, 60);
}

TEST(BoundaryStrings, GateCellOutsideTheActiveCellsStops) {
  BoundaryModel t;
  t.make_grid();
  t.read_cards({"TIDAL_GATE_NUMBER_ID 1 1 201 2 0.6 1.0 -0.5"});
  const RunStop s = expect_stop([&] { READ_BND_DATA(t.m); });
  EXPECT_NE(std::string(s.what()).find("Tidal gate cell 201"), std::string::npos);
}

TEST(BoundaryStrings, PeriodicGateScheduleNeedsPositivePeriods) {
  for (const char* period : {"0", "-12"}) {
    BoundaryModel t;
    t.make_grid();
    t.read_cards({"TIDAL_GATE_NUMBER_ID 2 1 2 44 45 2 0.6 1.0 -0.5 4 0.6 1.0 -0.5",
                  std::string("TIDAL_GATE_OPERATE_SCHEME 1 2 12 3 0 ") + period + " 1"});
    const RunStop s = expect_stop([&] { READ_BND_DATA(t.m); });
    EXPECT_NE(std::string(s.what()).find("period of tidal gate 2 of TIDAL_GATE_OPERATE_SCHEME"), std::string::npos)
        << s.what();
  }
  // A listed-openings schedule has no period.
  BoundaryModel t;
  t.make_grid();
  t.read_cards({"TIDAL_GATE_NUMBER_ID 1 1 44 2 0.6 1.0 -0.5", "TIDAL_GATE_OPERATE_SCHEME 2 1 10 2"});
  READ_BND_DATA(t.m);
  EXPECT_EQ(t.m.bnd.igatescheme, 2);
}

TEST(BoundaryStrings, SeriesOfTheStringsAtTheNewTime) {
  FullProject t;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  TIDE_PREPARE(t.m);
  t.m.run.ramp = 1.0f;
  t.m.run.timehrs = 1.5;
  BND_WSE_UPDATE(t.m);
  QBND_UPDATE(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_NEAR(b.wsebnd(1), 2.25f, 1e-5);  // quadratic through 1, 2 and 3 h
  EXPECT_NEAR(b.wsebnd(2), 0.5 * std::cos(28.984104 * 0.017453292 * 1.5 + b.tidephase(1)), 1e-5);
  EXPECT_NEAR(b.wsebnd(3), 0.175f, 1e-6);  // multi-level cell 1: 0.1 .. 0.2 over 2 h
  EXPECT_NEAR(b.wsebnd(6), 0.8f, 1e-6);    // velocity cell 1 holds its last level
  EXPECT_NEAR(b.ubnd(6), 1.5f, 1e-6);
  EXPECT_NEAR(b.vbnd(7), 0.0f, 1e-6);
  EXPECT_NEAR(b.qbnd(1), 4 * 2.0f, 1e-5);                  // 4 cells x 2 m3/s
  EXPECT_NEAR(b.qbnd(2), 3 * (1.0f + 0.3f * 2.0f), 1e-5);  // 3 cells x 1.6 m3/s
}

// A project whose only string is a water-level string with the given group.
struct OneString : BoundaryModel {
  explicit OneString(const CellStringGroup& g, const std::string& card = "HDRIVER_CELLSTRING bay_mp.h5 Strings/S") {
    make_grid();
    write_cell_string(m.run.paramsfile, "Strings/S", g);
    read_cards({card});
  }
};

TEST(BoundaryStrings, MalformedStringsStopNamingFileGroupAndDataset) {
  const std::vector<int> two{B::rec(1, 1), B::rec(1, 2)};
  struct Case {
    std::string name;
    CellStringGroup group;
    std::string card;
    std::vector<std::string> expected;
  };
  const std::string h = "HDRIVER_CELLSTRING bay_mp.h5 Strings/S";
  const std::vector<Case> cases{
      {"missing group",
       test::level_string(two, {0, 1}, {0, 0}),
       "HDRIVER_CELLSTRING bay_mp.h5 Strings/T",
       {"Missing group \"Strings/T\""}},
      {"missing Times", {two, true, {{"WaterLevel", {0, 1}}}, {}}, h, {"Missing dataset \"Times\"", "Strings/S"}},
      {"missing Cells", {{}, false, {{"Times", {0, 1}}, {"WaterLevel", {0, 1}}}, {}}, h, {"\"Cells\""}},
      {"lengths differ",
       test::level_string(two, {0, 1, 2, 3}, {0, 1, 2}),
       h,
       {"holds 3 values where \"Times\" holds 4", "\"WaterLevel\""}},
      {"one time", test::level_string(two, {0}, {0}), h, {"at least two times", "\"Times\""}},
      {"id outside", test::level_string({1, 201}, {0, 1}, {0, 0}), h, {"Cell id 201 lies outside", "\"Cells\""}},
      {"id zero", test::level_string({0, 1}, {0, 1}, {0, 0}), h, {"Cell id 0 lies outside"}},
      {"one cell", test::level_string({1}, {0, 1}, {0, 0}), h, {"needs at least 2"}},
      {"flux",
       test::level_string(two, {0, 1}, {0, 0}),
       "QDRIVER_CELLSTRING bay_mp.h5 Strings/S",
       {"Missing dataset \"Flow\""}},
      {"multi level",
       test::multi_level_string(two, {0, 1}, {{0, 0}, {0, 0}}),
       "MULTI_VDRIVER_CELLSTRING x Strings/S",
       {"Missing group \"Strings/S/Left\""}},
      {"multi cell series",
       {two, true, {{"Times", {0, 1}}}, {{"WSE", {{"WaterLevel_1", {0, 1}}}}}},
       "MULTI_HDRIVER_CELLSTRING x Strings/S",
       {"Missing dataset \"WaterLevel_2\"", "group \"Strings/S/WSE\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneString t(c.group, c.card);
    const RunStop s = expect_stop([&] { READ_BND_DATA(t.m); });
    const std::string text = s.what();
    for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << text;
    EXPECT_NE(text.find(t.m.run.paramsfile), std::string::npos) << text;
    EXPECT_EQ(s.file(), t.m.run.paramsfile);
    EXPECT_NE(t.diag().find(c.expected[0]), std::string::npos);
  }
}

TEST(BoundaryStrings, InactiveRecordAndMissingFileStop) {
  OneString t(test::level_string({B::rec(1, 1), B::rec(1, 2)}, {0, 1}, {0, 0}));
  t.m.grid.grid2cell(B::rec(1, 2)) = 0;
  RunStop s = expect_stop([&] { READ_BND_DATA(t.m); });
  EXPECT_NE(std::string(s.what()).find("Cell id 2 is not an active cell"), std::string::npos) << s.what();

  BoundaryModel none;
  none.make_grid();
  none.read_cards({"HDRIVER_CELLSTRING bay_mp.h5 Strings/S"});
  s = expect_stop([&] { READ_BND_DATA(none.m); });
  EXPECT_NE(std::string(s.what()).find("does not exist"), std::string::npos) << s.what();
}

TEST(BoundaryStrings, StringWithoutBoundaryFaceStops) {
  OneString t(test::level_string({B::rec(5, 5), B::rec(6, 5)}, {0, 1}, {0, 0}));
  READ_BND_DATA(t.m);
  const RunStop s = expect_stop([&] { BND_SETUP(t.m); });
  EXPECT_NE(std::string(s.what()).find("The cell string has no boundary face"), std::string::npos);
  EXPECT_NE(std::string(s.what()).find("\"Strings/S\", dataset \"Cells\""), std::string::npos) << s.what();

  OneString q(test::flux_string({B::rec(5, 5), B::rec(6, 5)}, {0, 1}, {0, 0}),
              "QDRIVER_CELLSTRING bay_mp.h5 Strings/S");
  READ_BND_DATA(q.m);
  (void)expect_stop([&] { BND_SETUP(q.m); });
}

TEST(BoundaryStrings, EndCellFacingAnActiveCellIsSkippedWithAWarning) {
  // (2,5) is inside; its neighbour (1,5) has its west side open, which (2,5)
  // does not: the end rule would otherwise take the face between two active cells.
  OneString t(test::level_string({B::rec(2, 5), B::rec(1, 5), B::rec(1, 6)}, {0, 1}, {0, 0}));
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_EQ(entries(b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir, 1, b.iwsebnd_ptr(1)),
            (std::vector<Entry>{{B::cell(1, 5), 4, 4}, {B::cell(1, 6), 4, 4}}));
  EXPECT_NE(t.console().find("WARNING: End cell 15 of the cell string \"Strings/S\" has no open face west"),
            std::string::npos)
      << t.console();
}

TEST(BoundaryStrings, InteriorCellBetweenTheOtherCellsIsRefusedOrWarnedByKind) {
  // Strings along the west side (the north side for the cross-shore string)
  // with one cell a column (row) too far in: record 15, column 2 of row 5, or
  // record 29, column 3 of row 9. The multi strings make every cell a segment
  // of its own, which for such a cell is empty: a warning; the other kinds would
  // have a gap in their boundary: refused.
  const std::vector<int> west{B::rec(1, 3), B::rec(1, 4), B::rec(2, 5), B::rec(1, 6), B::rec(1, 7)};
  const std::vector<std::vector<float>> zero(5, std::vector<float>{0, 0});
  const std::vector<int> north{B::rec(1, 10), B::rec(2, 10), B::rec(3, 9), B::rec(4, 10), B::rec(5, 10)};
  const std::vector<float> t{0, 1};
  struct Case {
    std::string card;
    CellStringGroup group;
    std::string cell;  // the message's start
    bool refused;
  };
  const std::string gap15 = "Cell 15 of the cell string \"Strings/S\" (its cell 3 of 5) is an interior cell";
  const std::vector<Case> cases{
      {"HDRIVER_CELLSTRING", test::level_string(west, t, {0, 0}), gap15, true},
      {"TIDAL_CELLSTRING", test::cells_only(west), gap15, true},
      {"QDRIVER_CELLSTRING", test::flux_string({B::rec(1, 4), B::rec(1, 5), B::rec(2, 6), B::rec(1, 7)}, t, {1, 1}),
       "Cell 16 of the cell string \"Strings/S\" (its cell 3 of 4) is an interior cell", true},
      {"CROSS-SHORE_CELLSTRING", test::cells_only(north),
       "Cell 29 of the cell string \"Strings/S\" (its cell 3 of 5) is an interior cell", true},
      {"MULTI_HDRIVER_CELLSTRING", test::multi_level_string(west, t, zero), gap15, false},
      {"MULTI_VDRIVER_CELLSTRING", test::multi_velocity_string(west, t, zero, zero, zero, zero, zero), gap15, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    std::vector<std::string> cards{"! boundary", c.card + " bay_mp.h5 Strings/S"};
    if (c.card == "TIDAL_CELLSTRING")
      cards.insert(cards.end(), {"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 0", "TIDAL_CONSTITUENTS_END"});
    BoundaryModel p;
    p.make_grid();
    p.m.run.waveon = true;
    write_cell_string(p.m.run.paramsfile, "Strings/S", c.group);
    p.read_cards(cards);
    READ_BND_DATA(p.m);
    const std::string where = "card " + c.card + " on line 2 of " + p.m.run.cardfile + ", dataset \"Cells\"";
    if (c.refused) {
      const RunStop s = expect_stop([&] { BND_SETUP(p.m); });
      const std::string text = s.what();
      EXPECT_NE(text.find("ERROR: " + c.cell), std::string::npos) << text;
      EXPECT_NE(text.find("leaves a gap in the boundary"), std::string::npos) << text;
      EXPECT_NE(text.find(where), std::string::npos) << text;
      EXPECT_NE(s.status(), 0);
      EXPECT_NE(p.diag().find("ERROR: " + c.cell), std::string::npos) << p.diag();
      continue;
    }
    BND_SETUP(p.m);
    EXPECT_NE(p.console().find("WARNING: " + c.cell), std::string::npos) << p.console();
    EXPECT_NE(p.console().find("its series is not used (" + where), std::string::npos) << p.console();
    // Five segments; the interior cell's is empty, the others keep their west faces.
    const BoundaryState& b = p.m.bnd;
    ASSERT_EQ(b.nwsebnd, 5);
    EXPECT_EQ(cells_of(b.iwsebnd_ptr), (std::vector<int>{0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(entries(b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir, 1, 4),
              (std::vector<Entry>{
                  {B::cell(1, 3), 4, 4}, {B::cell(1, 4), 4, 4}, {B::cell(1, 6), 4, 4}, {B::cell(1, 7), 4, 4}}));
  }
}

TEST(BoundaryStrings, TwoCellStringTakesTheFacesOfTheOtherCell) {
  // The south-west corner and its east neighbour, a string along the south side.
  OneString t(test::level_string({B::rec(1, 1), B::rec(2, 1)}, {0, 1}, {0, 0}));
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_EQ(entries(b.iwsebnd_cell, b.iwsebnd_face, b.iwsebnd_dir, 1, b.iwsebnd_ptr(1)),
            (std::vector<Entry>{{1, 3, 3}, {2, 3, 3}}));
  EXPECT_EQ(b.iwallbnd_cell(1), 1);  // the corner's west face is a wall
  EXPECT_EQ(b.iwallbnd_face(1), 4);
}

TEST(BoundaryStrings, FluxStringEndingInACornerTakesTheSideAllItsCellsShare) {
  // A river on the west side whose second cell is the south-west corner: the
  // corner's first open side (south) is not open at the other cell, so the
  // string takes the west side that both share, inflow pointing east.
  OneString t(test::flux_string({B::rec(1, 2), B::rec(1, 1)}, {0, 1}, {5, 5}),
              "QDRIVER_CELLSTRING bay_mp.h5 Strings/S");
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_FLOAT_EQ(b.qangle(1), 0.0f);
  EXPECT_EQ(entries(b.iqbnd_cell, b.iqbnd_face, b.iqbnd_dir, 1, b.iqbnd_ptr(1)),
            (std::vector<Entry>{{B::cell(1, 2), 4, 4}, {B::cell(1, 1), 4, 4}}));
  EXPECT_EQ(t.console().find("WARNING"), std::string::npos) << t.console();

  // A string along the south side keeps the corner's first open side.
  OneString south(test::flux_string({B::rec(2, 1), B::rec(1, 1)}, {0, 1}, {5, 5}),
                  "QDRIVER_CELLSTRING bay_mp.h5 Strings/S");
  READ_BND_DATA(south.m);
  BND_SETUP(south.m);
  EXPECT_FLOAT_EQ(south.m.bnd.qangle(1), 90.0f);
}

TEST(BoundaryStrings, OtherFileOnTheCardDrawsAWarning) {
  OneString t(test::level_string({B::rec(1, 1), B::rec(1, 2)}, {0, 1}, {0, 0}),
              "HDRIVER_CELLSTRING elsewhere.h5 Strings/S");
  READ_BND_DATA(t.m);
  EXPECT_NE(t.console().find("WARNING: HDRIVER_CELLSTRING on line 1 names the file elsewhere.h5;"), std::string::npos)
      << t.console();
  EXPECT_NE(t.diag().find("is read from the model parameters file " + t.m.run.paramsfile), std::string::npos);

  OneString same(test::level_string({B::rec(1, 1), B::rec(1, 2)}, {0, 1}, {0, 0}));
  READ_BND_DATA(same.m);
  EXPECT_EQ(same.console(), "");
}

TEST(BoundaryStrings, TidalCombinations) {
  BoundaryModel t;
  t.make_grid();
  t.read_cards({"TIDAL_CELLSTRING bay_mp.h5 Strings/Tide"});
  const RunStop s = expect_stop([&] { READ_BND_DATA(t.m); });
  const std::string lines = " ERROR: Missing tidal constituents for cell string\n Tread T  Tide_readF\n";
  EXPECT_NE(t.console().find(lines + " Press <RETURN> to continue...\n"), std::string::npos) << t.console();
  EXPECT_NE(t.diag().find(lines), std::string::npos);
  EXPECT_NE(s.status(), 0);

  BoundaryModel w;
  w.make_grid();
  w.read_cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 0", "TIDAL_CONSTITUENTS_END"});
  READ_BND_DATA(w.m);
  EXPECT_FALSE(w.m.bnd.ltide);
  const std::string warning =
      " WARNING: Missing cell string for tidal constituents\n          Tidal constituents will be ignored.\n";
  EXPECT_NE(w.console().find(warning), std::string::npos) << w.console();
  EXPECT_NE(w.diag().find(warning), std::string::npos);
  BND_SETUP(w.m);
  EXPECT_EQ(w.m.bnd.nwsebnd, 0);
}

TEST(BoundaryStrings, CrossShoreNeedsTheWaveModelAndAnOffshoreJoin) {
  OneString t(test::cells_only({B::rec(1, 10), B::rec(2, 10)}), "CROSS-SHORE_CELLSTRING bay_mp.h5 Strings/S");
  READ_BND_DATA(t.m);
  const RunStop s = expect_stop([&] { BND_SETUP(t.m); });
  const std::string line = " ERROR: HOV must be run in steering to use cross-shore boundary conditions\n";
  EXPECT_NE(t.console().find(line + " Press <RETURN> to continue...\n"), std::string::npos) << t.console();
  EXPECT_NE(t.diag().find(line), std::string::npos);
  EXPECT_EQ(t.m.bnd.ncsbnd, 0);

  OneString j(test::cells_only({B::rec(1, 10), B::rec(2, 10)}), "CROSS-SHORE_CELLSTRING bay_mp.h5 Strings/S");
  j.m.run.waveon = true;
  READ_BND_DATA(j.m);
  BND_SETUP(j.m);
  const RunStop js = expect_stop([&] { boundary_face_steps(j.m); });
  EXPECT_NE(j.console().find(" Cross-shore bnd No. 1  is not connected to any offshore bnd"), std::string::npos);
}

TEST(BoundaryStrings, LegacySeriesTableAndItsUpdate) {
  FullProject t;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  BND_SERIES_TABLE(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_EQ(cells_of(b.qseries.ptr), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(b.qseries.ntimes, 4);
  EXPECT_FLOAT_EQ(b.qseries.times(2), 36000.0f);  // 10 h in seconds
  EXPECT_FLOAT_EQ(b.qseries.vals(1), 8.0f);       // 2 m3/s per cell x 4 cells
  EXPECT_FLOAT_EQ(b.qseries.vals(4), 9.0f);       // 3 x 3 cells
  EXPECT_EQ(cells_of(b.wseseries.ptr), (std::vector<int>{0, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_FLOAT_EQ(b.wseseries.times(3), 7200.0f);
  EXPECT_EQ(b.ibndkind(1), 1);

  TIDE_PREPARE(t.m);
  t.m.run.ramp = 0.5f;
  const std::pair<double, float> cases[] = {{-100.0, 0.0f}, {5400.0, 1.25f}, {20000.0, 4.5f}};
  for (const auto& [sec, level] : cases) {
    t.m.run.timesec = sec;
    t.m.run.timehrs = sec / 3600.0;
    BND_SERIES_INTERP(t.m);
    EXPECT_NEAR(b.wsebnd(1), level, 1e-5) << sec;  // linear in seconds, times the ramp
    EXPECT_NEAR(b.wsebnd(2), 0.5f * 0.5f * std::cos(b.tidespeed(1) * t.m.run.timehrs + b.tidephase(1)), 1e-5);
  }
}

TEST(BoundaryStrings, BoundaryAndHardBottomCoefficientsAreZeroed) {
  FullProject t;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  GridState& g = t.m.grid;
  t.m.flow.acoef.fill(1.0f);
  ZERO_BND_COEF(t.m, Array1<float>());
  EXPECT_EQ(t.m.flow.acoef(1, 4), 0.0f);    // level entry
  EXPECT_EQ(t.m.flow.acoef(1, 3), 0.0f);    // wall
  EXPECT_EQ(t.m.flow.acoef(185, 1), 0.0f);  // flux
  EXPECT_EQ(t.m.flow.acoef(183, 1), 0.0f);  // cross-shore
  EXPECT_EQ(t.m.flow.acoef(1, 2), 1.0f);    // between two active cells

  // Cell 45 lies on the hard bottom, so does its north neighbour 65; its east
  // neighbour 46 lies deeper (zb 45 above zb 46), its west neighbour 44 higher.
  Array1<float> hardzb(g.ncellsD, -10.0f);
  auto& zb = t.m.flow.zb;
  zb.fill(-5.0f);
  zb(45) = -3.0f;
  hardzb(45) = -3.0f;
  zb(65) = -2.0f;
  hardzb(65) = -2.0f;
  zb(46) = -4.0f;
  zb(44) = -1.0f;
  zb(25) = -2.0f;
  t.m.flow.acoef.fill(1.0f);
  ZERO_BND_COEF(t.m, hardzb);
  EXPECT_EQ(t.m.flow.acoef(45, 1), 0.0f);  // north: both on the hard bottom
  EXPECT_EQ(t.m.flow.acoef(65, 3), 0.0f);
  EXPECT_EQ(t.m.flow.acoef(45, 2), 0.0f);  // east: the hard cell lies higher
  EXPECT_EQ(t.m.flow.acoef(46, 4), 0.0f);
  EXPECT_EQ(t.m.flow.acoef(45, 4), 1.0f);  // west: the neighbour lies higher and is erodible
  EXPECT_EQ(t.m.flow.acoef(45, 3), 1.0f);  // south: likewise (zb -2 above -3)
}

// The older upwind assembly of the concentrations: the ghost cells of the open
// boundaries take their cells' values of every class, an inflow face carries its
// length and no other face anything, boundary faces are cut, and the storage term
// left is the last class's.
TEST(BoundaryStrings, OlderUpwindConcentrationAssembly) {
  FullProject t;
  READ_BND_DATA(t.m);
  BND_SETUP(t.m);
  GridState& g = t.m.grid;
  FlowState& f = t.m.flow;
  const int nd = g.ncellsD;
  g.ds.assign(nd, 6, 10.0f);
  // Flux 2 toward the east on the faces across x, 1 toward the south across y.
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) f.cdflux(c, k) = FaceDirTable::along_x(g.idirface(c, k)) ? 2.0f : -1.0f;
  const int mid = B::cell(10, 5), dry = B::cell(12, 5), gate = B::cell(14, 5);
  f.cdflux(mid, 4) = 0.0f;  // no flux across its west face
  f.idry(dry) = 0;
  f.icellmask(gate) = 0;
  t.m.run.dtime = 10.0f;
  Array2<float> conc(nd, 2, 0.0f), conc1(nd, 2, 0.0f);
  for (int c = 1; c <= g.ncells; ++c) {
    conc(c, 1) = 1000.0f + c;
    conc(c, 2) = 2000.0f + c;
    conc1(c, 1) = 0.1f;
    conc1(c, 2) = 0.2f;
  }
  f.acoef.fill(-1.0f);
  CONC_UPWIND_ASSEMBLY(t.m, conc, conc1, Array1<float>());

  for (const auto& [c, k] : {std::pair{1, 4}, std::pair{185, 1}, std::pair{183, 1}}) {  // level, flux, cross-shore
    const int ghost = g.cell2cell(c, k);
    EXPECT_EQ(conc(ghost, 1), 1000.0f + c) << c;
    EXPECT_EQ(conc(ghost, 2), 2000.0f + c) << c;
    EXPECT_EQ(f.acoef(c, k), 0.0f) << c;
  }
  EXPECT_EQ(conc(g.cell2cell(1, 3), 1), 0.0f);  // a wall ghost keeps its value
  const int c = B::cell(10, 6);
  EXPECT_EQ(f.acoef(c, 4), 10.0f);  // west: inflow
  EXPECT_EQ(f.acoef(c, 1), 10.0f);  // north: inflow
  EXPECT_EQ(f.acoef(c, 2), 0.0f);   // east: outflow
  EXPECT_EQ(f.acoef(c, 3), 0.0f);   // south: outflow
  EXPECT_EQ(f.acoef(mid, 4), 0.0f);
  EXPECT_FLOAT_EQ(f.sp(c), -10.0f);  // area 100 / dtime 10
  EXPECT_FLOAT_EQ(f.su(c), 10.0f * 0.2f);
  for (int z : {dry, gate}) {
    EXPECT_EQ(f.sp(z), 0.0f) << z;
    EXPECT_EQ(f.su(z), 0.0f) << z;
  }
}

}  // namespace
}  // namespace hov
