/*
 * Checks that a model's grid, boundary strings, series and run parameters survive a trip through
 * the legacy text files. LegacyFixture builds a small model, WRITE_ASCII_INPUT writes it into the
 * fixture's directory, and the texts are compared with golden ones or loaded into a second, fresh
 * model by read_back. The stop tests start from a written set and overwrite one or two files with
 * broken text before reading. The last test needs no files: it fills a discharge series by hand
 * and checks its interpolation in time.
 */
#include "output/legacy_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_and_dates.h"
#include "model.h"
#include "output/legacy_readers.h"
#include "support/expect_stop.h"
#include "support/simple_grid.h"
#include "support/test_model.h"

namespace hov {
namespace {

Array1<float> floats(std::initializer_list<float> v) {
  Array1<float> a(static_cast<std::ptrdiff_t>(v.size()));
  std::copy(v.begin(), v.end(), a.begin());
  return a;
}

// getline drops the line ends, so a blank line becomes an empty string and the final newline adds
// no extra entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}

// A 4 x 3 grid of 10 m cells (12 active, 14 ghost cells) in the project "bay
// model" (stem "bay"): walls on the south side of row 1 and the north side of
// row 3, a flux string on the west side, a water-level string on the east side,
// each with its series; the run parameters of the ".flp" golden text.
struct LegacyFixture : test::TestModel {
  LegacyFixture() {
    m.run.flowpath = dir.path() + "/";
    m.run.projname = "bay model";
    test::make_cartesian_grid(m, 4, 3, 10.0f, 10.0f);
    FlowState& f = m.flow;
    const int nd = m.grid.ncellsD;
    f.zb.assign(nd, 0.0f);
    // The bed differs in each cell, -1.1 in cell 1 down to -3.6 in ghost cell 26, so a record
    // written or read for the wrong cell shows up.
    for (int i = 1; i <= nd; ++i) f.zb(i) = -1.0f - 0.1f * static_cast<float>(i);
    f.ifrictype = FrictionType::manning;
    f.cmann.assign(nd, 0.025f);
    f.xorigin = 100.0f;
    f.yorigin = 200.0f;
    f.gridangle = 30.0f;
    f.iyr = 2026;
    f.imonth = 12;
    f.iday = 16;
    f.ihour = 6;
    f.turbul = 2;
    f.maxit = 10;
    f.fcoriolis = 1e-4f;
    m.run.dtcard = 60.0f;
    // Too large on purpose: with one decimal it needs eleven characters, and the golden .flp text
    // shows the ten asterisks of an overflowing field. Tests that read the set back must first
    // lower it, as they do with 86400.
    m.run.stimet = 1e8f;
    m.run.rampdur = 0.5f;

    BoundaryState& b = m.bnd;
    b.nwallbnd = 8;
    b.iwallbnd_cell.assign(8);
    b.iwallbnd_face.assign(8);
    // Cells are numbered along the rows, four to a row: 1 to 4 get face 3 (south), and 9 to 12 get
    // face 1 (north).
    for (int e = 1; e <= 4; ++e) {
      b.iwallbnd_cell(e) = e;
      b.iwallbnd_face(e) = 3;
      b.iwallbnd_cell(e + 4) = e + 8;
      b.iwallbnd_face(e + 4) = 1;
    }
    // Fills the arrays of a single boundary string. ptr(1) is the end of its range in the cell and
    // face arrays, so {1, 5, 9} gives ptr(1) = 3, and each cell gets the same face number. The
    // vector counts from 0 and the model arrays from 1, hence the e - 1.
    auto list = [](int slot, std::vector<int> cells, Array1<int>& ptr, Array1<int>& cell, Array1<int>& face) {
      ptr.assign(2, 0, 0);
      ptr(1) = static_cast<int>(cells.size());
      cell.assign(ptr(1));
      face.assign(ptr(1), slot);
      for (int e = 1; e <= ptr(1); ++e) cell(e) = cells[static_cast<std::size_t>(e - 1)];
    };
    b.nqbnd = 1;
    list(4, {1, 5, 9}, b.iqbnd_ptr, b.iqbnd_cell, b.iqbnd_face);
    b.qangle.assign(1, 0.0f);
    b.qpow.assign(1, 0.667f);
    b.nwsebnd = 1;
    list(2, {4, 8, 12}, b.iwsebnd_ptr, b.iwsebnd_cell, b.iwsebnd_face);
    b.ibndkind.assign(1, 1);
    b.lwsebc = b.lqbc = true;
    // The strings' series (h): 1 and 2 m3/s per cell; three water levels.
    b.nqstr = b.nwsestr = 1;
    b.qbc.assign(1);
    b.qbc(1).ncells = 3;
    b.qbc(1).ntimes = 2;
    b.qbc(1).times = floats({0.0f, 1.0f});
    b.qbc(1).vals = floats({1.0f, 2.0f});
    b.wsebc.assign(1);
    b.wsebc(1).ncells = 3;
    b.wsebc(1).ntimes = 3;
    b.wsebc(1).times = floats({0.0f, 0.5f, 1.5f});
    b.wsebc(1).vals = floats({0.1f, 0.2f, -0.15f});
  }
  std::string file(const std::string& ext) { return dir.file("bay" + ext); }
  std::string text(const std::string& ext) { return test::read_text(file(ext)); }
};

TEST(LegacyFiles, GoldenTextOfTheFiveFiles) {
  LegacyFixture f;
  WRITE_ASCII_INPUT(f.m);

  const auto geo = lines_of(f.text(".geo"));
  // One header line, two lines for each of the 26 cells, one line for each of the 4 faces of the
  // 12 active cells (48), then a blank line and the line with origin and angle: 103 in all.
  ASSERT_EQ(geo.size(), 1u + 26u * 2u + 48u + 2u);
  EXPECT_EQ(geo[0], "          12           26");
  EXPECT_EQ(geo[1], "      1         5.0000         5.0000    0.000   -1.100  0.025");
  EXPECT_EQ(geo[2], "   10.000000    10.000000   4");
  // Cell i takes the lines at index 2i - 1 and 2i, so cell 26 starts at 51 and the face lines
  // start at 53.
  EXPECT_EQ(geo[51], "     26        45.0000        25.0000    0.000   -3.600  0.025");  // east ghost of cell 12
  // The four neighbours of cell 1 in face order: cell 5 to the north, cell 2 to the east, then
  // ghost cells 13 and 14 on the south and west edges.
  EXPECT_EQ(geo[53], "       1        5   1");
  EXPECT_EQ(geo[54], "       1        2   2");
  EXPECT_EQ(geo[55], "       1       13   3");
  EXPECT_EQ(geo[56], "       1       14   4");
  EXPECT_EQ(geo[101], "");
  EXPECT_EQ(geo[102], "     100.0000      200.0000    30.0000");

  EXPECT_EQ(f.text(".bnd"),
            "    8\n"
            "       1   3\n       2   3\n       3   3\n       4   3\n"
            "       9   1\n      10   1\n      11   1\n      12   1\n"
            "\n"
            "    1\n     3\n       1   4\n       5   4\n       9   4\n"
            "\n"
            "    1\n     3\n       4   2\n       8   2\n      12   2\n"
            "\n"
            "    0\n");
  // The flux series: 3 cells x (1, 2) m3/s at 0 and 1 h.
  EXPECT_EQ(f.text(".riv"), " 1\n 2\n\n 1\n 2 0 0.667\n 0 3\n 1 6\n");
  EXPECT_EQ(f.text(".wse"),
            " 1\n 3\n\n  1\n    3   1\n"
            "    0.0000     0.1000\n    0.5000     0.2000\n    1.5000    -0.1500\n");
  // The ramp is written in steps, not hours: 0.5 h is 1800 s, which at 60 s a step gives 30.
  EXPECT_EQ(f.text(".flp"),
            "2026,12 ,16 , 6 !YYYY,MM,DD,HH, Simulation start time\n"
            " 0            !0-mstar, toggle, 0-cold start, 1-hot start\n"
            " 2            !turbul, toggle, 1-Falconer, 2-Parabolic Model, 3-Subgrid Model\n"
            "0.07 0.20     !cvisbot,cvishor, Turbulence model coefficients\n"
            "  10          !maxit, Maximum number of iterations, integer\n"
            "    60.0      !dtime, Hydro time step, seconds\n"
            "     0.0      !stime, Starting time, seconds\n"
            "**********    !stimet, End time, seconds\n"
            " 30           !nramp, Ramp period, iterations\n"
            "0.8,0.8,0.8   !Relaxation coefficients for u, v, and p\n"
            "  4           !nsolv, Solver, 1-Gauss-Seidel, 2-GS with SOR, 3-BiCGSTAB, 4-GMRES\n"
            "  2           !ndsch, Convection scheme, 1-hybrid,  2-exponential, 3-hlpa\n"
            "1025.0,  0.000001,9.81,8.432,0.41    !densit,viscos,grav,elog,cappa, Parameters\n"
            " 0.00010000   !fcoriolis,  Corriolis Coefficient\n"
            "0.02          !hmin, Minimum water depth, m\n"
            "  0           !mwindefct, Include wind effects\n"
            " 0.500, 0.100 !viscosity coef due to waves\n"
            "  2           !bottom friction coeficient option\n");
}

// Reads a written set into a fresh model, as a legacy start-up would.
void read_back(Model& m, const std::string& flowpath) {
  // The path and project name must be set before ASCII_FILE_NAMES, since the calls that follow get
  // nothing but the model to find their files by.
  m.run.flowpath = flowpath;
  m.run.projname = "bay model";
  ASCII_FILE_NAMES(m);
  read_geo_header(m);
  READ_GEO_BND(m);
  READ_FLP(m);
  READ_RIV_WSE(m);
}

TEST(LegacyFiles, WrittenFilesReadBack) {
  LegacyFixture f;
  f.m.run.stimet = 86400.0f;
  // With the drag option the .geo friction column carries cfrict instead of cmann. The value 0.003
  // fits the column's three decimals, so it can be compared exactly after reading.
  f.m.flow.ifrictype = FrictionType::drag;
  f.m.flow.cfrict.assign(f.m.grid.ncellsD, 0.003f);
  WRITE_ASCII_INPUT(f.m);

  test::TestModel t;
  Model& m = t.m;
  read_back(m, f.m.run.flowpath);
  EXPECT_EQ(t.console(), " Case name for this run: bay model\n");
  const GridState &g = m.grid, &w = f.m.grid;
  ASSERT_EQ(g.ncells, 12);
  ASSERT_EQ(g.ncellsD, 26);
  for (int i = 1; i <= g.ncellsD; ++i) {
    EXPECT_EQ(g.x(i), w.x(i));
    EXPECT_EQ(g.ncface(i), w.ncface(i));
    // The bed is written with three decimals, so it may come back off by half a unit of the last
    // one. The coordinates are whole numbers here and must match exactly.
    EXPECT_NEAR(m.flow.zb(i), f.m.flow.zb(i), 5e-4f);
    EXPECT_EQ(m.flow.cmann(i), 0.003f);  // the drag coefficient, taken as Manning's n
  }
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(g.cell2cell(i, k), w.cell2cell(i, k));
      EXPECT_EQ(g.idirface(i, k), w.idirface(i, k));
    }
  EXPECT_EQ(g.anglefl, 30.0f);
  EXPECT_EQ(g.xoriginfl, 100.0f);
  const BoundaryState& b = m.bnd;
  EXPECT_EQ(b.nwallbnd, 8);
  EXPECT_EQ(b.iwallbnd_dir(1), 3);
  EXPECT_EQ(b.iqbnd_cell(3), 9);
  EXPECT_EQ(b.iwsebnd_dir(2), 2);
  EXPECT_EQ(b.ncsbnd, 0);

  const FlowState& fl = m.flow;
  // Start times are kept as hours: the day number times 24, plus the start hour 6.
  EXPECT_EQ(fl.jhour0, 6 + 24 * JULIAN_DAY(2026, 12, 16));
  EXPECT_EQ(fl.jhouryear, 24 * JULIAN_DAY(2026, 1, 1));
  EXPECT_EQ(m.run.dtcard, 60.0f);
  EXPECT_EQ(m.run.stimet, 86400.0f);
  EXPECT_FLOAT_EQ(m.run.rampdur, 0.5f);  // 30 steps of 60 s
  // The file's relaxation line holds just three values of 0.8, so the 1.0 and 0.6 expected here do
  // not come from it.
  EXPECT_EQ(fl.relax(1), 1.0f);
  EXPECT_EQ(fl.relax(10), 0.6f);
  EXPECT_EQ(fl.relax(8), 0.8f);
  EXPECT_EQ(fl.nsolv, MatrixSolver::gmres);
  EXPECT_EQ(fl.grav, 9.81f);
  EXPECT_EQ(fl.vis(26), fl.viskin);
  EXPECT_EQ(fl.ifrictype, FrictionType::drag);
  EXPECT_FALSE(m.wind.mwindefct);

  // Times come back in seconds (1 h is 3600), and the discharge is the total of the string, not
  // the value per cell: 3 cells x 2 m3/s = 6.
  EXPECT_EQ(b.qseries.ntimes, 2);
  EXPECT_EQ(b.qseries.times(2), 3600.0f);
  EXPECT_EQ(b.qseries.vals(2), 6.0f);
  EXPECT_EQ(b.qpow(1), 0.667f);
  ASSERT_EQ(b.wseseries.ntimes, 3);
  EXPECT_EQ(b.wseseries.ptr(1), 3);
  EXPECT_EQ(b.wseseries.times(3), 5400.0f);  // 1.5 h
  EXPECT_EQ(b.wseseries.vals(3), -0.15f);
  EXPECT_EQ(b.ibndkind(1), 1);
}

// Hand-made files that break a rule of the readers: each stops the run with its
// message, naming the file.
TEST(LegacyFiles, BrokenFilesStopWithTheirMessages) {
  // An empty message marks a text that must be read without a stop.
  struct Case {
    const char* ext;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {".riv", " 1\n 2\n\n 2\n 2 0 0.667\n 0 3\n 1 6\n", "In riv file, sequence of River No. 2  is wrong"},
      {".riv", " 1\n 1\n\n 1\n 2 0 0.667\n 0 3\n 1 6\n", "The Total Number in line 2 of *.riv is less"},
      {".wse", " 1\n 3\n\n  1\n    3   3\n 0.5\n 1.0\n 1 2 3\n 4 5 6\n 7 8 9\n", ""},  // kind 3 last: read
      {".wse", " 1\n 1\n\n  1\n    3   1\n 0 0\n", "Total Number in line 2 of *.wse is less"},
      {".riv", " 1\n 2\n\n 1\n 2 0 0.667\n 0 3\n", "Could not read a time and discharge from line 6"},
      {".riv", " 1\n 2\n\n 1\n 2 0 0.667\n 0 3\n one 6\n", "Could not read a time and discharge from line 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LegacyFixture f;
    f.m.run.stimet = 86400.0f;
    WRITE_ASCII_INPUT(f.m);
    // The rest of the set stays as written, so the stop can be traced to this one file.
    test::write_text(f.file(c.ext), c.text);
    test::TestModel t;
    if (std::string(c.message).empty()) {
      EXPECT_NO_THROW(read_back(t.m, f.m.run.flowpath));
      // The second number under the segment line, 1.0, is in hours and becomes 3600 s; the 3 x 3
      // table after it is read by rows, ending with 9.
      EXPECT_EQ(t.m.out.wse3interval, 3600.0f);
      EXPECT_EQ(t.m.out.wse3cells(3, 3), 9.0f);
      continue;
    }
    const RunStop stop = test::expect_stop([&] { read_back(t.m, f.m.run.flowpath); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_EQ(stop.file(), f.file(c.ext));
    EXPECT_NE(t.console().find(c.message), std::string::npos) << t.console();
  }
  // A kind-3 segment before the last one, and a wind flag of 2.
  {
    LegacyFixture f;
    f.m.run.stimet = 86400.0f;
    WRITE_ASCII_INPUT(f.m);
    // No walls, no flux string and two water-level strings of one cell each. The .wse text below
    // then gives kind 3 to the first of the two, which breaks the rule that it must be last.
    test::write_text(f.file(".bnd"), "    0\n\n    0\n\n    2\n     1\n     2\n       4   2\n       8   2\n\n    0\n");
    test::write_text(f.file(".wse"), " 2\n 3\n\n  1\n    1   3\n");
    test::TestModel t;
    const RunStop stop = test::expect_stop([&] { read_back(t.m, f.m.run.flowpath); });
    EXPECT_NE(t.console().find(" Limit only one WSE boundary as type 3\n and it should be arranged as the last WSE\n"),
              std::string::npos)
        << t.console();
  }
  {
    LegacyFixture f;
    f.m.run.stimet = 86400.0f;
    f.m.wind.mwindefct = true;
    WRITE_ASCII_INPUT(f.m);
    std::string flp = f.text(".flp");
    const std::size_t at = flp.find("  1           !mwindefct");
    ASSERT_NE(at, std::string::npos);
    // The flag is the third character of the matched text, after two blanks; replacing it in place
    // keeps the column layout. The assertion above guards this index against a failed search.
    flp[at + 2] = '2';
    test::write_text(f.file(".flp"), flp);
    test::TestModel t;
    const RunStop stop = test::expect_stop([&] { read_back(t.m, f.m.run.flowpath); });
    EXPECT_NE(t.console().find(" Wind control number only 0 or 1 allowed\n Check file *.fwp\n"), std::string::npos)
        << t.console();
    EXPECT_EQ(stop.file(), f.file(".flp"));
  }
}

// The tidal boundary alone: no string block, the tidal block numbered 1; read
// back and checked against the constituent table.
TEST(LegacyFiles, TidalBlockOnly) {
  LegacyFixture f;
  f.m.run.stimet = 86400.0f;
  BoundaryState& b = f.m.bnd;
  b.lwsebc = false;
  b.nwsestr = 0;
  b.ltide = true;
  b.ibndkind(1) = 2;
  b.ntide = 1;
  b.tidename.assign(1, "M2");
  b.tideamp = floats({0.5f});
  b.tidephase = floats({120.0f});
  WRITE_ASCII_INPUT(f.m);
  // The block line gives one constituent and kind 2, followed by its name, amplitude and phase.
  EXPECT_EQ(f.text(".wse"), " 1\n 0\n\n 1\n    1   2\nM2      5.000000E-01    1.200000E+02 \n");
  test::TestModel t;
  read_back(t.m, f.m.run.flowpath);
  EXPECT_EQ(t.m.bnd.ntide, 1);
  EXPECT_EQ(t.m.bnd.tidename(1), "M2");
  EXPECT_EQ(t.m.bnd.tidephase(1), 120.0f);
  EXPECT_NE(t.console().find(" --Using M2 constituent\n"), std::string::npos);
}

// Before the series the first discharge, inside it linear, after it the last;
// each times the ramp.
TEST(LegacyFiles, RiverFluxInterpolation) {
  Model m;
  BoundaryState& b = m.bnd;
  b.nqbnd = 1;
  b.qbnd.assign(1, 0.0f);
  // One string whose range ends at 2, so both points of the series belong to it.
  b.qseries.ptr.assign(2, 0, 0);
  b.qseries.ptr(1) = 2;
  b.qseries.ntimes = 2;
  b.qseries.times = floats({3600.0f, 7200.0f});
  b.qseries.vals = floats({10.0f, 20.0f});
  m.run.ramp = 0.5f;
  // With the ramp at 0.5, time 0 gives the first discharge 10 x 0.5 = 5, and 5400 s, halfway
  // between the points, gives 15 x 0.5 = 7.5. The times 3600 and 7200 test the exact ends of the
  // series, and 9000 lies beyond it.
  for (auto [t, q] : {std::pair{0.0, 5.0f}, std::pair{3600.0, 5.0f}, std::pair{5400.0, 7.5f}, std::pair{7200.0, 10.0f},
                      std::pair{9000.0, 10.0f}}) {
    m.run.timesec = t;
    RIVER_FLUX_INTERP(m);
    EXPECT_FLOAT_EQ(b.qbnd(1), q) << t;
  }
}

}  // namespace
}  // namespace hov
