#include "platform/records.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace hov {
namespace {

using Items = std::vector<std::string>;

TEST(ListDirected, SplitsItems) {
  const std::pair<std::string, Items> cases[] = {
      {"GRID_ANGLE 30.0", {"GRID_ANGLE", "30.0"}},
      {"  A, B,,C  ", {"A", "B", "C"}},
      {"A ,B , C", {"A", "B", "C"}},
      {"FILE 'my file.h5' Datasets/Depth", {"FILE", "my file.h5", "Datasets/Depth"}},
      {"X \"a,b/c\" 'it''s'", {"X", "a,b/c", "it's"}},
      {"GRID_FILE C:\\runs\\bay_grid.h5 ! remark", {"GRID_FILE", "C:\\runs\\bay_grid.h5", "!", "remark"}},
      {"", {}},
      {"   \t ", {}},
      {"'' x", {"", "x"}},
      {"'unterminated quote", {"unterminated quote"}},
  };
  for (const auto& [rec, want] : cases) EXPECT_EQ(split_items(rec), want) << rec;
}

TEST(ListDirected, MarksTheItemWhoseQuoteIsNotClosed) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"LABEL 'Inlet", 1},
      {"A \"b c\" \"d e", 2},
      {"A 'it''s' B", std::string::npos},
      {"A 'closed' B ! it's a remark", std::string::npos},  // a quote inside an item is a character
      {"A 'closed' B ! 'tis a remark", 4},
      {"A B", std::string::npos},
  };
  for (const auto& [rec, want] : cases) {
    std::size_t unclosed = 0;
    (void)split_items(rec, &unclosed);
    EXPECT_EQ(unclosed, want) << rec;
  }
  // The reader tells it of the item just taken, and forgets it at the next record.
  std::istringstream in("LABEL \"Inlet bay\nLABEL \"Inlet\" 'x\n");
  RecordReader r(in, "cards");
  ASSERT_TRUE(r.next_record());
  EXPECT_EQ(*r.next_item(), "LABEL");
  EXPECT_FALSE(r.last_item_unclosed());
  EXPECT_EQ(*r.next_item(), "Inlet bay");
  EXPECT_TRUE(r.last_item_unclosed());
  ASSERT_TRUE(r.next_record());
  (void)r.next_item();
  EXPECT_EQ(*r.next_item(), "Inlet");
  EXPECT_FALSE(r.last_item_unclosed());
}

TEST(ListDirected, ParsesNumbers) {
  EXPECT_EQ(parse_integer("10032"), 10032);
  EXPECT_EQ(parse_integer("-3"), -3);
  EXPECT_EQ(parse_integer("+4"), 4);
  EXPECT_FALSE(parse_integer("1.5"));
  EXPECT_FALSE(parse_integer("ON"));
  EXPECT_FALSE(parse_integer("-"));
  EXPECT_FALSE(parse_integer("99999999999999999999999"));

  EXPECT_DOUBLE_EQ(*parse_real("1.5D-2"), 0.015);
  EXPECT_DOUBLE_EQ(*parse_real("6"), 6.0);
  EXPECT_DOUBLE_EQ(*parse_real(".5"), 0.5);
  EXPECT_DOUBLE_EQ(*parse_real("1."), 1.0);
  EXPECT_DOUBLE_EQ(*parse_real("-2.5e3"), -2500.0);
  EXPECT_FALSE(parse_real("abc"));
  EXPECT_FALSE(parse_real("1.5.3"));
  EXPECT_FALSE(parse_real("."));
  EXPECT_FALSE(parse_real("nan"));
  // Values beyond a 64-bit real are no numbers (strtod would give infinity).
  EXPECT_FALSE(parse_real("1e999"));
  EXPECT_FALSE(parse_real("-1D400"));
  EXPECT_DOUBLE_EQ(*parse_real("1e308"), 1e308);
}

TEST(RecordReader, PassesOverAByteOrderMarkAndTellsTextFromBinaryLines) {
  std::istringstream in("\xEF\xBB\xBFHOV_VERSION 4.0\n\xEF\xBB\xBFSECOND\n");
  RecordReader r(in, "cards");
  ASSERT_TRUE(r.next_record());
  EXPECT_EQ(*r.next_item(), "HOV_VERSION");
  ASSERT_TRUE(r.next_record());  // only a mark at the start of the input is passed over
  EXPECT_EQ(r.record(), "\xEF\xBB\xBFSECOND");

  EXPECT_TRUE(is_text_line("GRID_ANGLE\t30 \xC3\xA9\r"));
  EXPECT_FALSE(is_text_line(std::string("GRID\0ANGLE", 11)));
  EXPECT_FALSE(is_text_line("A\x01"));
  EXPECT_FALSE(is_text_line("A\x7f"));
}

TEST(RecordReader, CountsRecordsAndRereads) {
  std::istringstream in("FIRST 1 2\n\n  SECOND 'a b', 3.5\r\nTHIRD\n");
  RecordReader r(in, "cards");
  ASSERT_TRUE(r.next_record());
  EXPECT_EQ(r.record_number(), 1);
  EXPECT_EQ(*r.next_item(), "FIRST");
  EXPECT_EQ(*r.next_integer(), 1);
  EXPECT_EQ(*r.next_integer(), 2);
  EXPECT_FALSE(r.next_item());
  r.reread();
  EXPECT_EQ(*r.next_item(), "FIRST");

  ASSERT_TRUE(r.next_nonblank_record());  // passes over the blank line, but counts it
  EXPECT_EQ(r.record_number(), 3);
  EXPECT_EQ(r.record(), "  SECOND 'a b', 3.5");
  EXPECT_EQ(*r.next_item(), "SECOND");
  EXPECT_FALSE(r.next_real());  // 'a b' is no number, and is not consumed
  EXPECT_EQ(*r.next_item(), "a b");
  EXPECT_DOUBLE_EQ(*r.next_real(), 3.5);

  ASSERT_TRUE(r.next_record());
  EXPECT_EQ(r.items_left(), 1u);
  EXPECT_FALSE(r.next_record());
  EXPECT_EQ(r.record_number(), 4);
}

TEST(RecordReader, ReportsAFileThatCannotBeOpened) {
  RecordReader r("/nonexistent/folder/cards.hvcards");
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.next_record());
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

TEST(ListDirected, ReadOfSeveralValuesSpansRecords) {
  std::istringstream in("1 2\n\n3, 4 5 left over\n6\nx 7\n");
  RecordReader r(in, "values");
  std::vector<double> v(4);
  ListRead res = r.read_reals(v);
  EXPECT_TRUE(res.ok());
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(r.record_number(), 3);
  // The next read starts at the next record: 5 and the rest of record 3 are passed over.
  std::vector<double> w(1);
  EXPECT_TRUE(r.read_reals(w).ok());
  EXPECT_EQ(w[0], 6.0);
  // A value that is not a number ends the read on its record.
  res = r.read_reals(w);
  EXPECT_EQ(res.status, ListStatus::bad_value);
  EXPECT_EQ(res.count, 0);
  EXPECT_EQ(r.record_number(), 5);
  // The end of the input: the values read before it stay.
  std::istringstream in2("8 9\n");
  RecordReader r2(in2, "short");
  std::vector<double> u(3, -1.0);
  res = r2.read_reals(u);
  EXPECT_EQ(res.status, ListStatus::end_of_input);
  EXPECT_EQ(res.count, 2);
  EXPECT_EQ(u, (std::vector<double>{8, 9, -1}));
}

TEST(ListDirected, MixedReadGoesOnInTheSameRecord) {
  std::istringstream in("3 0.5\n1.5\n");
  RecordReader r(in, "mixed");
  std::array<long long, 1> n{};
  std::array<double, 2> x{};
  ASSERT_TRUE(r.read_integers(n).ok());
  ASSERT_TRUE(r.read_reals(x, true).ok());
  EXPECT_EQ(n[0], 3);
  EXPECT_EQ(x[0], 0.5);
  EXPECT_EQ(x[1], 1.5);
  std::istringstream bad("1.5\n");
  RecordReader b(bad, "bad");
  EXPECT_EQ(b.read_integers(n).status, ListStatus::bad_value);
}

}  // namespace
}  // namespace hov
