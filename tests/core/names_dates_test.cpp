/*
 * Checks the helpers that take text apart: file names into folder, base and extension, dates into
 * day numbers, text into upper case and trimmed length, and card records into typed values. The
 * first three tests call plain functions on literals. The last one needs a test model, because the
 * card functions work on the record reader held in its run state and report failures to its
 * console.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/card_values.h"
#include "core/file_names.h"
#include "core/text_and_dates.h"
#include "model.h"
#include "support/test_model.h"

namespace hov {
namespace {

TEST(FileParts, SplitsFolderBaseAndExtension) {
  struct Case {
    std::string name, dir, base, ext;
  };
  const Case cases[] = {
      {"D:\\job\\bay.hvcards", "D:\\job\\", "bay", "hvcards"},
      {"runs/bay/inlet.sim", "runs/bay/", "inlet", "sim"},
      {"mixed\\dir/f.tar.h5", "mixed\\dir/", "f.tar", "h5"},
      {"C:\\runs\\bay.rev\\inlet", "C:\\runs\\bay.rev\\", "inlet", ""},  // a "." only in the folder
      {"project", "", "project", ""},
      {"bay.hvcards   ", "", "bay", "hvcards"},
      {"a_very_long_project_name_that_is_not_cut.extension_longer_than_ten", "",
       "a_very_long_project_name_that_is_not_cut", "extension_longer_than_ten"},
      {"dir/", "dir/", "", ""},
  };
  for (const auto& c : cases) {
    // The results start non-empty, so a part that should be empty, such as the extension of
    // "project", fails if the call leaves it unwritten.
    std::string dir = "x", base = "x", ext = "previous";
    FILEPARTS(c.name, dir, base, ext);
    EXPECT_EQ(dir, c.dir) << c.name;
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(ext, c.ext) << c.name;
  }
}

TEST(Dates, JulianDayNumbers) {
  EXPECT_EQ(JULIAN_DAY(2011, 12, 5), 40882);
  // Day 0 is 30 December 1899, so 31 December is day 1 and 1 January 1900 is day 2.
  EXPECT_EQ(JULIAN_DAY(1899, 12, 30), 0);
  EXPECT_EQ(JULIAN_DAY(1900, 1, 1), 2);
  EXPECT_EQ(JULIAN_DAY(2000, 1, 1), 36526);
  EXPECT_EQ(JULIAN_DAY(2000, 3, 1) - JULIAN_DAY(2000, 2, 28), 2);  // 2000 is a leap year
}

TEST(Text, UppercaseKeepsLengthAndOtherCharacters) {
  EXPECT_EQ(UPPERCASE("hot_start.h5"), "HOT_START.H5");
  const std::string long_name(150, 'a');
  EXPECT_EQ(UPPERCASE(long_name), std::string(150, 'A'));
  EXPECT_EQ(UPPERCASE("dir\\ab-9 z  "), "DIR\\AB-9 Z  ");
  EXPECT_EQ(TRIMLEN("abc  "), 3);
  EXPECT_EQ(TRIMLEN("   "), 0);
}

TEST(CardValues, UnreadableValueStopsTheRunNamingCardLineAndFile) {
  test::TestModel t;
  Model& m = t.m;
  std::istringstream cards("GRID_ANGLE 30.5 7\n\nHYDRO_TIMESTEP abc\n");
  m.run.cards = std::make_unique<RecordReader>(cards, "bay.hvcards");
  ASSERT_TRUE(m.run.cards->next_record());
  card_values(m);
  // Each read takes the next value of the record: 30.5 first, then 7, after which none is left.
  // Swapping the two reads would change the result.
  EXPECT_FLOAT_EQ(card_real(m, "GRID_ANGLE"), 30.5f);
  EXPECT_EQ(card_int(m, "GRID_ANGLE"), 7);
  EXPECT_FALSE(card_has_value(m));
  ASSERT_TRUE(m.run.cards->next_nonblank_record());
  card_values(m);
  try {
    card_real(m, "HYDRO_TIMESTEP");
    FAIL() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_NE(s.status(), 0);
    EXPECT_EQ(s.record(), 3);
    EXPECT_EQ(s.file(), "bay.hvcards");
  }
  EXPECT_EQ(t.console(), " ERROR: Could not read the value(s) of card HYDRO_TIMESTEP on line 3 of bay.hvcards\n");
}

}  // namespace
}  // namespace hov
