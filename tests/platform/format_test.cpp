/*
 * Checks, character for character, the text that the fw formatters produce for fixed-width fields.
 * The numeric tests build tables of Case pairs, so formatting happens while a table is filled and
 * a loop then compares the results. A number too wide for its field fills it with asterisks, while
 * text is cut.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hov {
namespace {

struct Case {
  std::string got;
  std::string want;
};

// The sign counts towards the width, so -10 overflows 2 columns; width 0 takes just the columns
// needed.
TEST(FixedWidth, IntegerFields) {
  const Case cases[] = {
      {fw::I(42, 5), "   42"},  {fw::I(12345, 3), "***"}, {fw::I(-7, 0), "-7"},   {fw::I(7, 5, 3), "  007"},
      {fw::I(-10, 2), "**"},    {fw::I(0, 1), "0"},       {fw::I(-10, 3), "-10"},  {fw::I(40882, 0), "40882"},
  };
  // EXPECT_EQ carries on after a mismatch, so one run reports every wrong row.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FixedWidth, FixedPointFields) {
  const Case cases[] = {
      {fw::F(3.14159, 8, 3), "   3.142"}, {fw::F(123.456, 5, 2), "*****"}, {fw::F(0.5, 4, 3), ".500"},
      {fw::F(-0.5, 6, 3), "-0.500"},      {fw::F(-0.5, 5, 3), "-.500"},    {fw::F(48.0, 7, 2), "  48.00"},
      {fw::F(3.0, 8, 3), "   3.000"},     {fw::F(2.5, 0, 1), "2.5"},       {fw::F(1e10, 7, 2), "*******"},
      {fw::F(0.004, 5, 2), " 0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Rounding can raise the exponent: 9.99996 to 4 digits becomes 0.1000E+02. A three-digit exponent
// displaces the E unless exponent width 3 is given.
TEST(FixedWidth, ExponentFields) {
  const Case cases[] = {
      {fw::E(123.45, 12, 5), " 0.12345E+03"},  {fw::E(-0.001234, 10, 3), "-0.123E-02"},
      {fw::E(-0.001234, 9, 3), "-.123E-02"},     {fw::E(0.0, 11, 4), " 0.0000E+00"},
      {fw::E(1e150, 12, 4), "  0.1000+151"},     {fw::E(1e150, 12, 4, 3), " 0.1000E+151"},
      {fw::E(9.99996, 10, 4), "0.1000E+02"},     {fw::E(1.0, 6, 4), "******"},
      {fw::ES(123.45, 12, 5), " 1.23450E+02"},   {fw::ES(0.0, 10, 3), " 0.000E+00"},
      {fw::ES(-2.5e-7, 11, 3), " -2.500E-07"},   {fw::PE(123.45, 12, 5), " 1.23450E+02"},
      {fw::ES(1.0, 8, 3), "********"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FixedWidth, NonFiniteValues) {
  EXPECT_EQ(fw::F(std::numeric_limits<double>::quiet_NaN(), 8, 3), "     NaN");
  EXPECT_EQ(fw::F(std::numeric_limits<double>::infinity(), 8, 3), "Infinity");
  EXPECT_EQ(fw::F(-std::numeric_limits<double>::infinity(), 5, 1), " -Inf");
  EXPECT_EQ(fw::F(std::numeric_limits<double>::infinity(), 2, 1), "**");
}

TEST(FixedWidth, TextFields) {
  EXPECT_EQ(fw::A("abcdefg", 5), "abcde");
  EXPECT_EQ(fw::A("ab", 5), "ab   ");
  EXPECT_EQ(fw::Ar("ab", 5), "   ab");
  EXPECT_EQ(fw::L(true, 3), "  T");
  EXPECT_EQ(fw::rtrim("name   "), "name");
  EXPECT_EQ(fw::rtrim("   "), "");
  EXPECT_EQ(fw::pad("ab", 4), "ab  ");
}

}  // namespace
}  // namespace hov
