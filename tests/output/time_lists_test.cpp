#include "output/time_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "model.h"
#include "support/card_model.h"
#include "support/test_model.h"

namespace hov {
namespace {

using test::CardModel;

std::vector<double> time_list(const std::string& card) {
  CardModel c(card);
  READ_TIME_LIST(c.m, 2);
  const OutputTimeList& l = c.m.out.timelist(2);
  EXPECT_EQ(l.count, l.times.size());
  return std::vector<double>(l.times.begin(), l.times.end());
}

TEST(TimeList, RowsAreMergedAscendingWithoutNearDuplicates) {
  struct Case {
    std::string card;
    std::vector<double> times;
  };
  const Case cases[] = {
      {"TIME_LIST_2 1 0 24 6", {0, 6, 12, 18, 24}},
      {"TIME_LIST_2 2 0 12 6 12 24 3", {0, 6, 12, 15, 18, 21, 24}},
      {"TIME_LIST_2 2 12 24 3 0 12 6", {0, 6, 12, 15, 18, 21, 24}},  // row order does not matter
      {"TIME_LIST_2 2\n 0 12 6\n\n 12,24,3 ! rows on following lines", {0, 6, 12, 15, 18, 21, 24}},
      {"TIME_LIST_2 1 5 5 0", {5}},                       // increment 0: its start
      {"TIME_LIST_2 1 0 10 4", {0, 4, 8}},                // end not a multiple
      {"TIME_LIST_2 2 10 10 1 10.0005 10.0005 1", {10}},  // within 0.001 h: dropped
      {"TIME_LIST_2 2 10 0 1 3 6 1", {3, 4, 5, 6, 10}},   // end before start: start only
      {"TIME_LIST_2 2 50 0 1 0 3 1", {0, 1, 2, 3, 50}},   // ... and the merge is not cut short
      {"TIME_LIST_2 1 -1 1 1", {-1, 0, 1}},               // the first time is always kept
      {"TIME_LIST_2 0", {}},
      {"TIME_LIST_2 -2", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(time_list(c.card), c.times) << c.card;
}

// (end - start)/increment in 64 bits falls just below a whole number in these
// rows (0.3/0.1 is 2.9999999999999996): each row still ends on its end time.
TEST(TimeList, RowsWhoseQuotientFallsJustBelowAWholeNumberKeepTheirEndTime) {
  struct Case {
    double start, end, increment;
  };
  const Case cases[] = {{0.0, 0.3, 0.1}, {0.0, 2.3, 0.025}, {0.1, 0.7, 0.2}, {0.0, 0.7, 0.1}, {0.2, 0.8, 0.2}};
  for (const Case& c : cases) {
    const double whole = std::round((c.end - c.start) / c.increment);
    std::ostringstream card;
    card.precision(17);
    card << "TIME_LIST_2 1 " << c.start << " " << c.end << " " << c.increment;
    const std::vector<double> times = time_list(card.str());
    ASSERT_EQ(times.size(), static_cast<std::size_t>(whole) + 1) << card.str();
    EXPECT_EQ(times.front(), c.start) << card.str();
    EXPECT_EQ(times.back(), c.end) << card.str();  // the end time itself, not start + n increment
    for (std::size_t j = 1; j + 1 < times.size(); ++j)
      EXPECT_EQ(times[j], c.start + static_cast<double>(j) * c.increment) << card.str() << " time " << j;
  }
  // Further below a whole number the count is the truncated quotient plus 1.
  EXPECT_EQ(time_list("TIME_LIST_2 1 0 0.2999999 0.1"), (std::vector<double>{0.0, 0.1, 0.2}));
  EXPECT_EQ(time_list("TIME_LIST_2 1 0 0.3 0.1000001").size(), 3u);
}

// A row whose increment is not positive gives its start alone; when its end
// lies after its start that is hardly what was meant, and a warning names it.
TEST(TimeList, RowWithoutAPositiveIncrementButALaterEndWarnsNamingTheRow) {
  struct Case {
    std::string card;
    std::vector<double> times;
    std::string warning;  // empty: none
  };
  const std::string w = " WARNING: The value of card TIME_LIST_2 on line ";
  const Case cases[] = {
      {"TIME_LIST_2 2 0 6 3 10 20 0",
       {0, 3, 6, 10},
       w + "1 of test.hvcards has row 2 (10 20 0) whose increment is not positive: the row gives its start time 10 h "
           "alone\n"},
      {"TIME_LIST_2 1\n 1.5 4 -0.5",
       {1.5},
       w + "2 of test.hvcards has row 1 (1.5 4 -0.5) whose increment is not positive: the row gives its start time "
           "1.5 h alone\n"},
      {"TIME_LIST_2 1 5 5 0", {5}, ""},     // a single time asked for
      {"TIME_LIST_2 1 10 0 -1", {10}, ""},  // end before start
  };
  for (const Case& c : cases) {
    CardModel m(c.card);
    READ_TIME_LIST(m.m, 2);
    const OutputTimeList& l = m.m.out.timelist(2);
    EXPECT_EQ(std::vector<double>(l.times.begin(), l.times.end()), c.times) << c.card;
    if (c.warning.empty()) {
      EXPECT_EQ(m.console().find("WARNING"), std::string::npos) << m.console();
    } else {
      EXPECT_NE(m.console().find(c.warning), std::string::npos) << m.console();
      EXPECT_NE(m.diag().find(c.warning), std::string::npos) << m.diag();
    }
  }
}

TEST(TimeList, SecondCardReplacesTheList) {
  CardModel c("TIME_LIST_1 1 0 24 6\nTIME_LIST_1 1 1 2 1\n");
  READ_TIME_LIST(c.m, 1);
  ASSERT_TRUE(c.m.run.cards->next_nonblank_record());
  READ_TIME_LIST(c.m, 1);
  EXPECT_EQ(c.m.out.timelist(1).count, 2);
  EXPECT_EQ(c.m.out.timelist(1).times(2), 2.0);
}

TEST(TimeList, BadListsStopTheRun) {
  const char* cards[] = {
      "TIME_LIST_3 1 0 1000001 1",              // more than 10^6 times in one row
      "TIME_LIST_3 2 0 600000 1 0.5 600000 1",  // ... in all rows
      "TIME_LIST_3 2000000",                    // more rows than times allowed
      "TIME_LIST_3 2 0 12 6",                   // second row missing at the end of the file
      "TIME_LIST_3 2 0 12 6\nGRID_ANGLE 30",    // a card where a row should be
      "TIME_LIST_3 x 0 12 6",
  };
  for (const char* card : cards) {
    CardModel c(card);
    EXPECT_THROW(READ_TIME_LIST(c.m, 3), RunStop) << card;
    EXPECT_NE(c.out.str().find("TIME_LIST_3"), std::string::npos) << c.out.str();
  }
}

}  // namespace
}  // namespace hov
