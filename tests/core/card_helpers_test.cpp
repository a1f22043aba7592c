/*
 * Exercises small helpers one at a time, from sorting, viscosity and interpolation to start dates,
 * card words and dataset names, by comparing their results with values worked out by hand or
 * computed beside them. The tests share no state, so their order does not matter. Several helpers
 * return results through reference arguments, some of which also carry the input. The dataset card
 * test needs files on disk and a model with its folder and grid file set, because its result
 * depends on which file exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/card_values.h"
#include "core/dataset_cards.h"
#include "core/hydro_cards.h"
#include "core/numeric_helpers.h"
#include "core/steering_card_list.h"
#include "model.h"
#include "support/temp_dir.h"
#include "support/card_model.h"
#include "support/test_model.h"

namespace hov {
namespace {

using test::CardModel;

TEST(Sort, SelectionSortAscending) {
  Array1<float> v(4);
  v(1) = 3;
  v(2) = 1;
  v(3) = 2;
  // The smallest value lies just past the sorted count, so a sort that ran over all four elements
  // would move it to the front and fail.
  v(4) = -7;
  SORT_ASCENDING(3, v);  // only the first three
  EXPECT_EQ(v.storage(), (std::vector<float>{1, 2, 3, -7}));
  Array1<float> one(1, 5.0f);
  SORT_ASCENDING(1, one);
  EXPECT_EQ(one(1), 5.0f);
}

TEST(Kinvisc, WithinOnePercentOfPublishedFreshWaterValues) {
  // Kinematic viscosity of pure water, 1e-6 m2/s (CRC Handbook).
  const std::pair<float, float> table[] = {{0, 1.787f}, {10, 1.306f}, {20, 1.002f}, {30, 0.798f}};
  for (auto [t, nu] : table) EXPECT_NEAR(KINVISC(t) / 1e-6f, nu, 0.01f * nu) << t;
  // A tighter pin than the 1 % band above: 0.9994 lies about 0.26 % under the table's 1.002, so a
  // small change of the formula shows here first.
  EXPECT_NEAR(KINVISC(20) / 1e-6f, 0.9994f, 1e-4f);
}

TEST(Interp, LinearClampsAndHandlesCoincidingTimes) {
  EXPECT_FLOAT_EQ(INTERP_LINEAR({0, 2}, {10, 20}, 1), 15);
  // Outside the two times the nearer end value is held; extrapolating would give 5 here and 25 at
  // time 3.
  EXPECT_FLOAT_EQ(INTERP_LINEAR({0, 2}, {10, 20}, -1), 10);
  EXPECT_FLOAT_EQ(INTERP_LINEAR({0, 2}, {10, 20}, 3), 20);
  // Equal times leave no interval to divide by, and the second value is returned.
  EXPECT_FLOAT_EQ(INTERP_LINEAR({1, 1}, {10, 20}, 1), 20);
}

TEST(Interp, QuadraticIsExactOnAParabola) {
  // Three points fix a parabola, so the interpolation must reproduce this one between its points
  // too. It stays positive, which keeps the relative tolerance below valid.
  const auto f = [](float t) { return 3 * t * t - 2 * t + 1; };
  const std::array<float, 3> t{1.0f, 2.5f, 4.0f};
  const std::array<float, 3> ft{f(t[0]), f(t[1]), f(t[2])};
  for (float tp : {1.0f, 1.3f, 2.5f, 3.1f, 4.0f}) EXPECT_NEAR(INTERP_QUAD(t, ft, tp), f(tp), 1e-5f * f(tp)) << tp;
  // The points lie on t squared, so 1.5 gives 2.25; a straight line between the last two would
  // give 2.5.
  EXPECT_FLOAT_EQ(INTERP_QUAD({0, 1, 2}, {0, 1, 4}, 1.5f), 2.25f);
  // Clamped like the linear form: the parabola itself would give 1 at -1 and 9 at 3.
  EXPECT_FLOAT_EQ(INTERP_QUAD({0, 1, 2}, {0, 1, 4}, -1), 0);
  EXPECT_FLOAT_EQ(INTERP_QUAD({0, 1, 2}, {0, 1, 4}, 3), 4);
}

TEST(Interp, QuadraticFallsBackToLinearOnCoincidingTimes) {
  EXPECT_FLOAT_EQ(INTERP_QUAD({1, 1, 3}, {5, 10, 20}, 2), 15);  // t1 = t2: between (t2, f2) and (t3, f3)
  EXPECT_FLOAT_EQ(INTERP_QUAD({1, 3, 3}, {10, 5, 20}, 2), 15);  // t2 = t3: between (t1, f1) and (t3, f3)
  // With all three times equal the last value is taken.
  EXPECT_FLOAT_EQ(INTERP_QUAD({2, 2, 2}, {1, 2, 3}, 2), 3);
}

TEST(StartDate, DayOfYearToDateAndJulian) {
  struct Case {
    int yy, yday, year, month, day;
  };
  // Day 60 is 29 February in a leap year and 1 March otherwise. Two-digit years up to 69 belong to
  // 2000 and later, those from 70 to the 1900s.
  const Case cases[] = {
      {12, 60, 2012, 2, 29}, {11, 60, 2011, 3, 1},    {10, 32, 2010, 2, 1},  {0, 366, 2000, 12, 31},
      {69, 1, 2069, 1, 1},   {70, 365, 1970, 12, 31}, {99, 31, 1999, 1, 31}, {21, 1, 2021, 1, 1},
  };
  for (const auto& c : cases) {
    // Year and day are both input and output: they go in as two-digit year and day of the year,
    // and come back as full year and day of the month.
    int year = c.yy, month = 0, day = c.yday;
    FixedArray1<int, 12> cum{};
    double julian = 0;
    YDAY_TO_JULIAN(year, month, day, 0, cum, julian);
    EXPECT_EQ(year, c.year) << c.yy << " " << c.yday;
    EXPECT_EQ(month, c.month) << c.yy << " " << c.yday;
    EXPECT_EQ(day, c.day) << c.yy << " " << c.yday;
    EXPECT_EQ(cum(12), is_leap_year(c.year) ? 366 : 365);
  }
  int year = 10, month = 0, day = 32;
  FixedArray1<int, 12> cum{};
  double julian = 0;
  YDAY_TO_JULIAN(year, month, day, 6, cum, julian);
  // Julian days begin at noon, so midnight of 1 February 2010 is 2455228.5 and six hours add 0.25.
  EXPECT_DOUBLE_EQ(julian, 2455228.75);
  // The table holds the days up to the end of each month: 31 + 28 = 59 for February.
  EXPECT_EQ(cum(2), 59);
}

TEST(SteeringCards, ExactlyTheSteeringReadersList) {
  for (auto w : steering_card_list) EXPECT_TRUE(IS_STEERING_CARD(w)) << w;
  EXPECT_TRUE(IS_STEERING_CARD("FLOW-TO-WAVE_WATER_LEVEL"));
  EXPECT_FALSE(IS_STEERING_CARD("WAVE_SIM_FILE"));  // read by no reader: reported, not swallowed
  // The whole word must match, case included: neither a lower-case spelling nor a longer name
  // passes.
  EXPECT_FALSE(IS_STEERING_CARD("steering_interval"));
  EXPECT_FALSE(IS_STEERING_CARD("STEERING_INTERVAL_X"));
}

TEST(CardWords, OnTestsAndOptionTables) {
  EXPECT_TRUE(word_is_on("ON"));
  EXPECT_FALSE(word_is_on("on"));
  EXPECT_FALSE(word_is_on("ONE"));
  EXPECT_FALSE(word_is_on("OFF"));
  EXPECT_FALSE(word_is_on(""));
  const std::array<std::string, 4> table{"", "DRAG_COEF", "MANNING_COEF", "ROUGHNESS_HEIGHT"};
  // The code is the zero-based position in the table, and -1 means no match.
  EXPECT_EQ(option_code(table, "MANNING_COEF"), 2);
  EXPECT_EQ(option_code(table, "manning_coef"), -1);
  EXPECT_EQ(option_code(table, ""), -1);  // blank entries never match
}

TEST(DatasetCard, FileInTheCardFolderOrAPathInTheGridFile) {
  test::TempDir dir;
  // The content is not a real HDF5 file; the cases below depend only on whether the file exists.
  test::write_text(dir.file("sal.h5"), "x");
  struct Case {
    std::string line, file, path;
  };
  const std::string folder = dir.path() + "/";
  // When the first word names an existing file, by its name in the card folder or by its full
  // path, the second word is the dataset path. Otherwise the first word is itself the path within
  // the grid file, as with other.h5, and a second word is not used.
  const Case cases[] = {
      {"SALINITY_IC_DATASET sal.h5 Datasets/Salinity", folder + "sal.h5", "Datasets/Salinity"},
      {"SALINITY_IC_DATASET '" + folder + "sal.h5' Datasets/S", folder + "sal.h5", "Datasets/S"},
      {"SALINITY_IC_DATASET other.h5 Datasets/Salinity", "bay_grid.h5", "other.h5"},
      {"SALINITY_IC_DATASET Grid/Salinity", "bay_grid.h5", "Grid/Salinity"},
  };
  for (const auto& c : cases) {
    CardModel cm(c.line);
    cm.m.run.flowpath = folder;
    cm.m.run.gridfile = "bay_grid.h5";
    std::string file, path;
    READ_DATASET_CARD(cm.m, file, path);
    EXPECT_EQ(file, c.file) << c.line;
    EXPECT_EQ(path, c.path) << c.line;
  }
  CardModel cm("D05_DATASET sal.h5");  // the file exists but its path is missing
  cm.m.run.flowpath = folder;
  std::string file, path;
  // An existing file without a path stops the run instead of falling back to the grid file.
  EXPECT_THROW(READ_DATASET_CARD(cm.m, file, path), RunStop);
}

}  // namespace
}  // namespace hov
