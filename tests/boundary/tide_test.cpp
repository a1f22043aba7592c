/*
 * Checks the tidal constituents from the nodal table to the prepared cosine terms. Reading the
 * cards fills the boundary state in degrees and degrees per hour, along with the table row of the
 * start year, so the year must be set before the cards are read. TIDE_PREPARE then works on the
 * same arrays and leaves amplitudes with the nodal factor applied, speeds in radians per hour and
 * phases in radians counted from the start of the run. Further tests call the name list check, the
 * tidal potential and the lookup by year directly on hand-filled state. Bad input is expected to
 * end in a stop that carries the card line number as its record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "boundary/boundary_update.h"
#include "boundary/nodal_table.h"
#include "boundary/tidal_constituents.h"
#include "boundary_fixture.h"
#include "support/expect_stop.h"

namespace hov {
namespace {

using test::BoundaryModel;
using test::expect_stop;

// One expected table entry: f is the factor on the amplitude, vu the angle V0+u in degrees.
struct Telling {
  int year;
  const char* code;
  float f, vu;
};

// The telling rows of the nodal table (f / V0+u at 0 h on 1 January).
const Telling kTelling[] = {
    {1991, "M2", 0.982f, 0.336f},   {1991, "S2", 1, 0},
    {1991, "N2", 0.982f, 336.529f}, {1991, "K1", 1.066f, 17.317f},
    {1991, "O1", 1.107f, 340.007f}, {1991, "K2", 1.161f, 215.206f},
    {2000, "M2", 1.022f, 134.705f}, {2000, "S2", 1, 0},
    {2000, "N2", 1.022f, 6.267f},   {2000, "K1", 0.944f, 2.06f},
    {2000, "O1", 0.908f, 136.61f},  {2000, "K2", 0.855f, 184.777f},
    {2010, "M2", 0.986f, 352.854f}, {2010, "S2", 1, 0},
    {2010, "N2", 0.986f, 17.997f},  {2010, "K1", 1.054f, 18.294f},
    {2010, "O1", 1.088f, 331.254f}, {2010, "K2", 1.125f, 217.112f},
    {2020, "M2", 1.005f, 227.483f}, {2020, "S2", 1, 0},
    {2020, "N2", 1.005f, 59.273f},  {2020, "K1", 0.998f, 1.224f},
    {2020, "O1", 0.997f, 230.355f}, {2020, "K2", 0.975f, 182.449f},
    {2030, "M2", 1.004f, 86.141f},  {2030, "S2", 1, 0},
    {2030, "N2", 1.004f, 71.512f},  {2030, "K1", 1.004f, 19.581f},
    {2030, "O1", 1.007f, 62.508f},  {2030, "K2", 0.99f, 219.234f},
};

double angle_difference(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(NodalTable, ReproducesTheTellingValues) {
  for (const Telling& t : kTelling) {
    FixedArray1<float, 37> f{}, vu{};
    ASSERT_TRUE(nodal_row(t.year, f, vu));
    // The table rows are indexed by the constituent's number, counted from 1, so the code has to
    // be translated first.
    const int k = constituent_number(t.code);
    EXPECT_NEAR(f(k), t.f, 0.0015) << t.year << " " << t.code;
    EXPECT_NEAR(angle_difference(vu(k), t.vu), 0.0, 0.1) << t.year << " " << t.code;
  }
}

TEST(NodalTable, SolarConstituentsAndTheRangeOfL2AndM1) {
  const auto no = [](const char* c) { return constituent_number(c); };
  // The minima start above and the maxima below any factor expected, so the first year replaces
  // both.
  float l2min = 9, l2max = 0, m1min = 9, m1max = 0;
  for (int year = kNodalFirstYear; year <= kNodalLastYear; ++year) {
    FixedArray1<float, 37> f{}, vu{};
    ASSERT_TRUE(nodal_row(year, f, vu));
    for (const char* c : {"S2", "S4", "S6"}) {
      EXPECT_EQ(f(no(c)), 1.0f) << year << c;
      EXPECT_EQ(vu(no(c)), 0.0f) << year << c;
    }
    // Only the factor is tested for these: their angle need not be 0, as S1 with its constant 180
    // degrees shows.
    for (const char* c : {"S1", "SA", "SSA", "T2", "R2", "P1"}) EXPECT_EQ(f(no(c)), 1.0f) << year << c;
    EXPECT_EQ(vu(no("S1")), 180.0f);
    for (int k = 1; k <= kNumConstituents; ++k) {
      // Angles are kept in [0, 360), so a value just under 360 may stand next to one just over 0.
      EXPECT_GE(vu(k), 0.0f);
      EXPECT_LT(vu(k), 360.0f);
    }
    l2min = std::min(l2min, f(no("L2")));
    l2max = std::max(l2max, f(no("L2")));
    m1min = std::min(m1min, f(no("M1")));
    m1max = std::max(m1max, f(no("M1")));
  }
  // Over the lunar cycles L2's factor moves between about 0.6 and 1.3, M1's
  // between about 0.8 and 2.3; never 0.
  EXPECT_NEAR(l2min, 0.6, 0.1);
  EXPECT_NEAR(l2max, 1.3, 0.15);
  EXPECT_NEAR(m1min, 0.8, 0.1);
  EXPECT_NEAR(m1max, 2.3, 0.15);
  FixedArray1<float, 37> f{}, vu{};
  // A year past the last row returns false but still leaves factor 1 and angle 0, which change
  // neither amplitude nor phase.
  EXPECT_FALSE(nodal_row(kNodalLastYear + 1, f, vu));
  EXPECT_EQ(f(1), 1.0f);
  EXPECT_EQ(vu(1), 0.0f);
}

TEST(TideCards, BlockOfTwoLinesThenTheClosingCard) {
  BoundaryModel t;
  // Set before reading, because the factor and angle checked below come from this year's row while
  // the cards are being read.
  t.m.flow.iyr = 2010;
  const auto unknown =
      t.read_cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2  0.5 120.0", "TIDAL_CONSTITUENT_LDA2, 0.02, 30",
                    "TIDAL_CONSTITUENTS_END", "TIDAL_CELLSTRING bay_mp.h5 Tide"});
  const BoundaryState& b = t.m.bnd;
  EXPECT_TRUE(unknown.empty());
  EXPECT_TRUE(b.ltidecards);
  EXPECT_TRUE(b.ltidestr);
  ASSERT_EQ(b.ntide, 2);
  EXPECT_EQ(b.tidename(1), "M2");
  EXPECT_EQ(b.tidename(2), "LDA2");
  // Still in degrees per hour: 360 / 28.984104 gives the M2 period of about 12.42 h. Amplitude and
  // phase also stay as written on the card until TIDE_PREPARE runs.
  EXPECT_FLOAT_EQ(b.tidespeed(1), 28.984104f);
  EXPECT_EQ(b.tidespecies(2), 2);
  EXPECT_FLOAT_EQ(b.tideamp(1), 0.5f);
  EXPECT_FLOAT_EQ(b.tidephase(2), 30.0f);
  EXPECT_NEAR(b.tidenodef(1), 0.986f, 0.0015);  // the start year's row
  EXPECT_NEAR(b.tideeqarg(1), 352.854f, 0.1);
  EXPECT_EQ(t.console(), "");
}

TEST(TideCards, ThirtySevenLinesEndTheBlockAndTheNextLineIsACard) {
  BoundaryModel t;
  std::vector<std::string> lines{"TIDAL_CONSTITUENTS_BEGIN"};
  for (const Constituent& c : constituent_table())
    lines.push_back("TIDAL_CONSTITUENT_" + std::string(c.code) + " 0.1 0");
  // No closing card is given: the 37th constituent ends the block by count. This line must
  // therefore take effect as an ordinary card, which the cleared ltidecorr shows.
  lines.push_back("TIDAL_CORRECTIONS OFF");
  t.read_cards(lines);
  EXPECT_EQ(t.m.bnd.ntide, 37);
  EXPECT_EQ(t.m.bnd.tidename(37), "MS4");
  EXPECT_FALSE(t.m.bnd.ltidecorr);
  EXPECT_NE(t.console().find(" Tidal Constituents read\n"), std::string::npos);
}

TEST(TideCards, OnlyFourCharactersOfTheCodeCountAndCaseMatters) {
  BoundaryModel t;
  // RHO1X is cut to RHO1 and found; the lower-case m2 below is not matched with M2.
  t.read_cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_RHO1X 0.1 10", "TIDAL_CONSTITUENTS_END"});
  EXPECT_EQ(t.m.bnd.tidename(1), "RHO1");

  BoundaryModel lower;
  const RunStop s = expect_stop([&] {
    lower.read_cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_m2 0.1 10", "TIDAL_CONSTITUENTS_END"});
  });
  const std::string lines =
      " Error: the following constituent is not availablem2\n -- Correct or remove this constituent and restart\n";
  EXPECT_NE(lower.console().find(lines), std::string::npos) << lower.console();
  EXPECT_NE(lower.diag().find(lines), std::string::npos);
  EXPECT_EQ(s.record(), 2);
}

TEST(TideCards, LineWithoutAmplitudeOrPhaseStopsNamingTheLine) {
  // The first line lacks the phase, the second has a word where the amplitude belongs. Both must
  // give the same kind of stop.
  for (const std::string line : {"TIDAL_CONSTITUENT_M2 0.5", "TIDAL_CONSTITUENT_M2 half 10"}) {
    BoundaryModel t;
    const RunStop s = expect_stop([&] {
      t.read_cards({"TIDAL_CORRECTIONS ON", "TIDAL_CONSTITUENTS_BEGIN", line, "TIDAL_CONSTITUENTS_END"});
    });
    EXPECT_EQ(s.record(), 3) << line;
    EXPECT_NE(std::string(s.what()).find("amplitude and phase"), std::string::npos);
    EXPECT_NE(std::string(s.what()).find("line 3"), std::string::npos);
  }
}

TEST(TideCards, ABlockWithoutItsEndOrWithValuesNoTideHasStopsNamingTheLine) {
  struct Case {
    std::vector<std::string> lines;
    long record;          // the line the stop names
    std::string message;  // after "ERROR: "
  };
  const std::string block = "The tidal constituent block that begins on line 1 of ";
  const Case cases[] = {
      {{"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 0", "! remark", "TIDAL_CELLSTRING bay_mp.h5 Tide"},
       4,
       block + "{file} has no TIDAL_CONSTITUENTS_END: line 4 holds card TIDAL_CELLSTRING"},
      {{"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 1e308 0", "TIDAL_CONSTITUENTS_END"},
       2,
       "The value of card TIDAL_CONSTITUENT_M2 on line 2 of {file} is beyond any tidal amplitude: 1e+308 m (at most "
       "100 m)"},
      {{"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_S2 0.1 -1e300", "TIDAL_CONSTITUENTS_END"},
       2,
       "The value of card TIDAL_CONSTITUENT_S2 on line 2 of {file} is beyond any tidal phase: -1e+300 degrees (at "
       "most 1e+06 either way)"},
  };
  for (const Case& c : cases) {
    BoundaryModel t;
    const RunStop s = expect_stop([&] { t.read_cards(c.lines); });
    std::string message = "ERROR: " + c.message;
    // The card file's name is known only once the model exists. Each message needs exactly one
    // {file}: just the first is replaced, and without one replace would throw.
    message.replace(message.find("{file}"), 6, t.m.run.cardfile);
    EXPECT_NE(t.console().find(message), std::string::npos) << t.console();
    EXPECT_NE(t.diag().find(message), std::string::npos);
    EXPECT_EQ(s.record(), c.record);
  }

  // Remarks inside the block are passed over; the end of the file inside the block
  // keeps the constituents read and warns.
  BoundaryModel remark;
  remark.m.flow.iyr = 2010;
  remark.read_cards({"TIDAL_CONSTITUENTS_BEGIN", "! from the 2010 analysis", "TIDAL_CONSTITUENT_M2 0.5 0",
                     "TIDAL_CONSTITUENTS_END"});
  EXPECT_EQ(remark.m.bnd.ntide, 1);
  EXPECT_EQ(remark.console(), "");
  BoundaryModel cut;
  cut.m.flow.iyr = 2010;
  cut.read_cards({"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 0"});
  EXPECT_EQ(cut.m.bnd.ntide, 1);
  // The comparison covers the whole console text, so a second message would fail the test too.
  EXPECT_EQ(cut.console(), " WARNING: " + block + cut.m.run.cardfile +
                               " has no TIDAL_CONSTITUENTS_END; its constituents up to the end of the file are used\n");
}

// Prepares one constituent read from the cards for a start on the given year,
// day of the year and hour.
void prepare_one(BoundaryModel& t, const std::string& line, int year, int yday, int hour, bool corrections = true) {
  t.m.flow.iyr = year;
  t.m.flow.jhouryear = 24 * 40000;  // any day number: only the difference counts
  // Hours from the start of the year: day 32 at 6 h gives 24 * 31 + 6 = 750. Day 1 at 0 h gives 0.
  t.m.flow.jhour0 = t.m.flow.jhouryear + 24 * (yday - 1) + hour;
  // The corrections card stands ahead of the block, and TIDE_PREPARE must come after both because
  // it converts what they stored.
  t.read_cards({corrections ? "TIDAL_CORRECTIONS ON" : "TIDAL_CORRECTIONS OFF", "TIDAL_CONSTITUENTS_BEGIN", line,
                "TIDAL_CONSTITUENTS_END"});
  TIDE_PREPARE(t.m);
}

TEST(TidePrepare, PredictionMatchesTheStandardFormula) {
  // 2010, day 32 (1 February) 6 h: M2 of 0.8 m, Greenwich phase 75 degrees.
  BoundaryModel t;
  prepare_one(t, "TIDAL_CONSTITUENT_M2 0.8 75", 2010, 32, 6);
  const BoundaryState& b = t.m.bnd;
  const double dh = 31 * 24 + 6;
  const double omega = 28.984104 * std::numbers::pi / 180.0;
  for (double hours : {0.0, 3.7, 12.0, 100.25}) {
    // f A cos(omega (t + dh) + V0+u - g), with the telling values of 2010.
    const double expected = 0.986 * 0.8 * std::cos(omega * (hours + dh) + (352.854 - 75.0) * std::numbers::pi / 180.0);
    // The prepared phase already contains the 750 h since New Year, V0+u and the Greenwich phase,
    // so only the hours since the start enter here.
    const double got = b.tideamp(1) * std::cos(static_cast<double>(b.tidespeed(1)) * hours + b.tidephase(1));
    // The table tolerances carried over to the level: 0.0012 m from the factor and about 0.0014 m
    // from 0.1 degree of angle.
    EXPECT_NEAR(got, expected, 0.8 * 0.0015 + 0.8 * 0.1 * std::numbers::pi / 180.0) << hours;
  }
  // Whole turns are removed: M2 passes through some 60 of them in 750 h.
  EXPECT_GE(b.tidephase(1), 0.0f);
  EXPECT_LT(b.tidephase(1), 2.0f * std::numbers::pi_v<float>);
}

TEST(TidePrepare, StartOfTheYearAndCorrectionsOff) {
  BoundaryModel jan1;
  prepare_one(jan1, "TIDAL_CONSTITUENT_K1 0.3 40", 2000, 1, 0);
  FixedArray1<float, 37> f{}, vu{};
  ASSERT_TRUE(nodal_row(2000, f, vu));
  const int k1 = constituent_number("K1");
  // At 0 h on 1 January only V0+u - g remains, about 2.06 - 40 = -37.94 degrees. Adding two turns
  // before fmod keeps the result positive, giving 322.06 degrees.
  const double phi = std::fmod((vu(k1) - 40.0) * 0.017453292 + 4 * std::numbers::pi, 2 * std::numbers::pi);
  EXPECT_NEAR(jan1.m.bnd.tidephase(1), phi, 1e-5);
  EXPECT_FLOAT_EQ(jan1.m.bnd.tideamp(1), 0.3f * f(k1));

  BoundaryModel off;
  prepare_one(off, "TIDAL_CONSTITUENT_K1 0.3 40", 1850, 100, 7, false);
  // With corrections off the phase is taken with its own sign, +40 degrees, and neither day 100
  // nor hour 7 shifts it. Only the units change.
  EXPECT_NEAR(off.m.bnd.tidephase(1), 40.0 * 0.017453292, 1e-6);
  EXPECT_FLOAT_EQ(off.m.bnd.tideamp(1), 0.3f);
  EXPECT_NEAR(off.m.bnd.tidespeed(1), 15.041069 * 0.017453292, 1e-7);
  EXPECT_EQ(off.console(), "");  // the year plays no part
}

TEST(TidePrepare, YearOutsideTheTableWarnsAndUsesNoCorrection) {
  BoundaryModel t;
  prepare_one(t, "TIDAL_CONSTITUENT_L2 0.2 10", 2101, 1, 5);
  const BoundaryState& b = t.m.bnd;
  EXPECT_FLOAT_EQ(b.tideamp(1), 0.2f);
  const double omega = 29.528479 * 0.017453292;
  // Unlike corrections switched off, a missing year still subtracts the Greenwich phase and counts
  // the hours since New Year: -10 + 29.528479 * 5 = 137.64 degrees, or about 2.402 radians.
  const double phi = std::fmod(-10.0 * 0.017453292 + omega * 5 + 2 * std::numbers::pi, 2 * std::numbers::pi);
  EXPECT_NEAR(b.tidephase(1), phi, 1e-5);
  const std::string warning = " WARNING: No nodal corrections for the start year 2101";
  EXPECT_NE(t.console().find(warning), std::string::npos);
  EXPECT_NE(t.diag().find(warning), std::string::npos);
}

TEST(TidePrepare, L2KeepsItsAmplitudeWithCorrections) {
  BoundaryModel t;
  prepare_one(t, "TIDAL_CONSTITUENT_L2 0.2 10", 1991, 1, 0);
  // Half the card amplitude is a floor that a factor near 0.6 still clears (0.12 m against 0.1 m),
  // while a factor of 0 would fail.
  EXPECT_GT(t.m.bnd.tideamp(1), 0.2f * 0.5f);
  BoundaryModel m1;
  prepare_one(m1, "TIDAL_CONSTITUENT_M1 0.2 10", 2024, 1, 0);
  EXPECT_GT(m1.m.bnd.tideamp(1), 0.2f * 0.5f);
}

TEST(TideCheckList, ListsKnownCodesAndStopsOnAnUnknownOne) {
  BoundaryModel t;
  t.m.bnd.ntide = 2;
  t.m.bnd.tidename.assign(2, "O1");
  t.m.bnd.tidename(2) = "MSF";
  // Room for 37 entries, but results are stored by position in the name list: MSF is second there,
  // so its speed is read from element 2 below.
  t.m.bnd.tidespeed.assign(37, 0.0f);
  t.m.bnd.tidespecies.assign(37, 0);
  t.m.bnd.tidenodef.assign(37, 0.0f);
  t.m.bnd.tideeqarg.assign(37, 0.0f);
  t.m.flow.iyr = 2000;
  TIDE_CHECK_LIST(t.m);
  EXPECT_EQ(t.console(),
            " Reading Tidal Constituents\n --Using O1 constituent\n --Using MSF constituent\n"
            " Finished Reading Tidal Constituents\n");
  EXPECT_FLOAT_EQ(t.m.bnd.tidespeed(2), 1.015896f);
  EXPECT_NEAR(t.m.bnd.tidenodef(1), 0.908, 0.0015);
  t.m.bnd.tidename(2) = "XX9";
  (void)expect_stop([&] { TIDE_CHECK_LIST(t.m); });
}

TEST(TidePotential, LatitudeFactorsBySpecies) {
  BoundaryModel t;
  BoundaryState& b = t.m.bnd;
  b.ntide = 3;
  b.tideamp.assign(3, 1.0f);
  // Zero speed and phase make each cosine 1, so with unit amplitudes the potential is just the sum
  // of the latitude factors.
  b.tidespeed.assign(3, 0.0f);
  b.tidephase.assign(3, 0.0f);
  b.tidespecies.assign(3, 0);
  b.tidespecies(1) = 0;
  b.tidespecies(2) = 1;
  b.tidespecies(3) = 2;
  EXPECT_NEAR(TIDE_POTENTIAL(t.m, 0.0f, 0.0f), 0.5 + 0.0 + 1.0, 1e-6);  // equator
  const double lat = 30.0 * std::numbers::pi / 180.0;
  const double c2 = std::cos(lat) * std::cos(lat);
  // At 30 degrees the three species give 0.125 + 0.866 + 0.75 = 1.741.
  EXPECT_NEAR(TIDE_POTENTIAL(t.m, 30.0f, 0.0f), (1.5 * c2 - 1) + std::sin(2 * lat) + c2, 1e-5);
}

TEST(TideYearLookup, TableColumnsAndYearRow) {
  FixedArray1<std::string, 37> codes;
  FixedArray1<float, 37> speeds{}, nodef{}, eqarg{};
  FixedArray1<int, 37> species{};
  TIDE_YEAR_LOOKUP(2020, codes, speeds, species, nodef, eqarg);
  EXPECT_EQ(codes(16), "LDA2");
  EXPECT_EQ(codes(25), "RHO1");
  EXPECT_FLOAT_EQ(speeds(2), 30.000002f);
  EXPECT_EQ(species(36), 8);
  EXPECT_NEAR(nodef(1), 1.005, 0.0015);
  // The arrays still hold the 2020 row, so the 1 and 0 below show that a year outside the table
  // overwrites old corrections.
  TIDE_YEAR_LOOKUP(1900, codes, speeds, species, nodef, eqarg);
  EXPECT_EQ(nodef(1), 1.0f);
  EXPECT_EQ(eqarg(1), 0.0f);
}

}  // namespace
}  // namespace hov
