/*
 * Checks the plain-text files a run writes for its results: an index, a point file, and scalar and
 * vector data files that gain one time step per write. The tests set the clock, grid frame, debug
 * or cold-start flag of an OutputFixture, call the writers and compare the text read back from the
 * temporary folder. WRITE_SUPER_FILE has to run before a data writer wherever the index is
 * checked, since it lays down the two lines below which the DATA lines are listed.
 */
#include "output/super_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "output_fixture.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

using test::OutputFixture;
using test::read_text;

// The count is padded to six columns, so 10 becomes four blanks and 10. n must have at most six
// digits: beyond that the unsigned subtraction wraps and the string cannot be built. RT_JULIAN is
// the fixture's reftime with three decimals.
std::string header(const char* kind, int n, const char* name) {
  const std::string nn = std::string(6 - std::to_string(n).size(), ' ') + std::to_string(n);
  return std::string("DATASET\nOBJTYPE \"scat2d\"\n") + kind + "\nOBJID 17255\nND " + nn + "\nNC " + nn + "\nNAME \"" +
         name + "\"\nRT_JULIAN     2455228.750\nTIMEUNITS hours\n";
}

TEST(SuperFiles, IndexAndPointFiles) {
  OutputFixture f;
  f.m.flow.gridangle = 360.0f;  // the card angle 0
  f.m.flow.xorigin = 1000.0f;
  f.m.flow.yorigin = 2000.0f;
  WRITE_SUPER_FILE(f.m);
  EXPECT_EQ(read_text(f.file("bay_sol.sup")), "SUPER\nSCAT2D\t\"" + f.file("bay_sol.xy") + "\"\n");
  WRITE_SUPER_XY(f.m);
  std::string points;
  // The points run from the highest cell down, shifted by the origin and not turned: cell 10 lies
  // at 1000 + 100 and 2000 + 5.
  for (int k = 10; k >= 1; --k) points += std::to_string(k) + " " + std::to_string(1000 + 10 * k) + " 2005\n";
  EXPECT_EQ(read_text(f.file("bay_sol.xy")),
            "SCAT2D\nBEGSET\nNAME  \"bay\"\nID 17255\nDELEV 0.0\nIXY     10\n" + points + "ENDSET\n");
  f.m.run.ldebug = true;  // the ghost cells too
  WRITE_SUPER_XY(f.m);
  EXPECT_NE(read_text(f.file("bay_sol.xy")).find("IXY     12\n12 1120 2005\n"), std::string::npos);
}

TEST(SuperFiles, ScalarStepsEndInOneEndds) {
  OutputFixture f;
  WRITE_SUPER_FILE(f.m);
  Array1<float> v(12, 0.25f);
  v(2) = std::numeric_limits<float>::quiet_NaN();
  v(3) = -999.0f;
  v(4) = 12345.5f;
  // With six decimals this needs 13 characters, one more than the column holds, so its row is
  // filled with asterisks.
  v(5) = -12345.5f;
  WRITE_SUPER_SCALAR(f.m, "Water_Elevation", "eta", v);
  f.m.run.timehrs = 0.5;
  v(1) = 1.5f;
  WRITE_SUPER_SCALAR(f.m, "Water_Elevation", "eta", v);
  // Cells 2 to 5: NaN, -999 written like any value, five digits, five digits negative.
  std::string rest = "   -999.\n -999.000000\n12345.500000\n************\n";
  for (int k = 6; k <= 10; ++k) rest += "    0.250000\n";
  const std::string step1 = "TS 0       0.0000\n    0.250000\n" + rest;
  const std::string step2 = "TS 0       0.5000\n    1.500000\n" + rest;
  // The second write has to take the place of the first one's ENDDS; a second header or an ENDDS
  // between the steps would fail here.
  EXPECT_EQ(read_text(f.file("bay_eta.dat")), header("BEGSCL", 10, "Water_Elevation") + step1 + step2 + "ENDDS\n");
  EXPECT_EQ(read_text(f.file("bay_sol.sup")),
            "SUPER\nSCAT2D\t\"" + f.file("bay_sol.xy") + "\"\nDATA    \"" + f.file("bay_eta.dat") + "\"\n");
}

TEST(SuperFiles, VectorsTurnToTheWorldFrame) {
  OutputFixture f;
  f.m.run.ldebug = true;  // all 12 cells
  // A turn by 90 degrees takes (1, 2) to (1 cos - 2 sin, 1 sin + 2 cos) = (-2, 1).
  f.m.flow.gridangle = 90.0f;
  WRITE_SUPER_FILE(f.m);
  Array1<float> x(12, 1.0f), y(12, 2.0f);
  x(12) = std::numeric_limits<float>::quiet_NaN();
  WRITE_SUPER_VECTOR(f.m, "Current_Velocity", "vel", x, y);
  std::string lines;
  for (int k = 1; k <= 11; ++k) lines += "   -2.000000    1.000000\n";
  lines += "   -999.   -999.\n";
  EXPECT_EQ(read_text(f.file("bay_vel.dat")),
            header("BEGVEC", 12, "Current_Velocity") + "TS 0       0.0000\n" + lines + "ENDDS\n");
}

TEST(SuperFiles, FirstWriteOfARunAtALaterTimeAndAtAHotStart) {
  {
    OutputFixture f;  // a list that begins after 0: the file is created at the first write
    WRITE_SUPER_FILE(f.m);
    f.m.run.timehrs = 2.0;
    WRITE_SUPER_SCALAR(f.m, "Eddy_Viscosity", "vis", Array1<float>(12, 1.0f));
    const std::string text = read_text(f.file("bay_vis.dat"));
    EXPECT_EQ(text.find(header("BEGSCL", 10, "Eddy_Viscosity") + "TS 0       2.0000\n"), 0u);
    EXPECT_NE(read_text(f.file("bay_sol.sup")).find("DATA    \"" + f.file("bay_vis.dat") + "\"\n"), std::string::npos);
  }
  {
    OutputFixture f;  // a cold start replaces the file of an earlier run
    test::write_text(f.file("bay_vis.dat"), "an earlier run\nENDDS\n");
    WRITE_SUPER_FILE(f.m);
    WRITE_SUPER_SCALAR(f.m, "Eddy_Viscosity", "vis", Array1<float>(12, 1.0f));
    EXPECT_EQ(read_text(f.file("bay_vis.dat")).find(header("BEGSCL", 10, "Eddy_Viscosity")), 0u);
  }
  {
    OutputFixture f;  // a hot start continues the file
    f.m.out.coldstart = false;
    test::write_text(f.file("bay_vis.dat"), "an earlier run\nENDDS\n");
    f.m.run.timehrs = 3.0;
    WRITE_SUPER_SCALAR(f.m, "Eddy_Viscosity", "vis", Array1<float>(12, 1.0f));
    std::string values;
    for (int k = 1; k <= 10; ++k) values += "    1.000000\n";
    // The old ENDDS makes way for the new step, and no header is added.
    EXPECT_EQ(read_text(f.file("bay_vis.dat")), "an earlier run\nTS 0       3.0000\n" + values + "ENDDS\n");
  }
}

}  // namespace
}  // namespace hov
