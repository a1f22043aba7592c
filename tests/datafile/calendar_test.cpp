#include "datafile/calendar.h"

#include <gtest/gtest.h>

#include <array>

namespace hov {
namespace {

double julian(int era, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  double j = -1.0;
  EXPECT_EQ(xfCalendarToJulian(era, y, mo, d, h, mi, s, j), 1) << y << "-" << mo << "-" << d;
  return j;
}

TEST(Calendar, KnownJulianDays) {
  EXPECT_DOUBLE_EQ(julian(1, 2000, 1, 1, 12), 2451545.0);
  EXPECT_DOUBLE_EQ(julian(1, 1858, 11, 17), 2400000.5);
  EXPECT_DOUBLE_EQ(julian(1, 1582, 10, 15), 2299160.5);
  EXPECT_DOUBLE_EQ(julian(1, 1582, 10, 4), 2299159.5);
  EXPECT_DOUBLE_EQ(julian(1, 2010, 1, 1), 2455197.5);
  EXPECT_DOUBLE_EQ(julian(0, 2010, 1, 1), 987270.5);
  EXPECT_DOUBLE_EQ(julian(1, 2010, 1, 1, 12), 2455198.0);
  EXPECT_DOUBLE_EQ(julian(1, 2010, 1, 1, 18), 2455198.25);
  EXPECT_DOUBLE_EQ(julian(1, 2010, 2, 1, 18), 2455229.25);
}

TEST(Calendar, DatesThatDoNotExist) {
  struct Bad {
    int era, y, mo, d;
  };
  const Bad bad[] = {{1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1582, 10, 10}, {1, 1582, 10, 5}, {1, 2001, 13, 1},
                     {1, 2001, 0, 1}, {1, 2001, 2, 29}, {1, 2001, 4, 31}, {1, 2001, 1, 0}, {1, 1900, 2, 29}};
  for (const auto& b : bad) {
    double j = 7.0;
    EXPECT_EQ(xfCalendarToJulian(b.era, b.y, b.mo, b.d, 0, 0, 0, j), -1) << b.y << "-" << b.mo << "-" << b.d;
    EXPECT_EQ(j, 7.0);
  }
  double j = 0.0;
  EXPECT_EQ(xfCalendarToJulian(0, 1582, 10, 10, 0, 0, 0, j), 1);  // before the common era: a valid date
  EXPECT_EQ(xfCalendarToJulian(1, 2000, 2, 29, 0, 0, 0, j), 1);   // Gregorian leap year
  EXPECT_EQ(xfCalendarToJulian(1, 1500, 2, 29, 0, 0, 0, j), 1);   // Julian-calendar leap year
  XfStatus err = 0;
  XF_CALENDAR_TO_JULIAN(5, 2000, 1, 1, 12, 0, 0, j, err);  // any non-zero era is era 1
  EXPECT_EQ(err, 1);
  EXPECT_DOUBLE_EQ(j, 2451545.0);
}

TEST(Calendar, BackToDates) {
  int era, y, mo, d, h, mi, s;
  xfJulianToCalendar(era, y, mo, d, h, mi, s, 2455197.5);
  EXPECT_EQ((std::array{era, y, mo, d, h, mi, s}), (std::array{1, 2010, 1, 1, 0, 0, 0}));
  xfJulianToCalendar(era, y, mo, d, h, mi, s, 987270.5);
  EXPECT_EQ((std::array{era, y, mo, d}), (std::array{0, 2010, 1, 1}));
  // 23:59:59.9 on 31 December rounds into the next year.
  xfJulianToCalendar(era, y, mo, d, h, mi, s, 2455197.5 - 0.1 / 86400.0);
  EXPECT_EQ((std::array{era, y, mo, d, h, mi, s}), (std::array{1, 2010, 1, 1, 0, 0, 0}));
  // 29.7 s past 10:59:30 rounds to 11:00:00.
  xfJulianToCalendar(era, y, mo, d, h, mi, s, 2455197.5 + (10.0 * 3600 + 59 * 60 + 59.7) / 86400.0);
  EXPECT_EQ((std::array{h, mi, s}), (std::array{11, 0, 0}));
}

TEST(Calendar, RoundTripOverALongRunOfDates) {
  // Every 7th day and 5 h 13 min from 1500 to 2100.
  double j0 = julian(1, 1500, 1, 1);
  for (double jd = j0; jd < j0 + 600 * 365.25; jd += 7.0 + 5.0 / 24 + 13.0 / 1440) {
    int era, y, mo, d, h, mi, s;
    xfJulianToCalendar(era, y, mo, d, h, mi, s, jd);
    double back = 0.0;
    ASSERT_EQ(xfCalendarToJulian(era, y, mo, d, h, mi, s, back), 1) << jd;
    ASSERT_NEAR(back, jd, 1.5e-5) << y << "-" << mo << "-" << d;
  }
}

// The calendar in force, counted by the test itself: Julian leap years before
// 15 October 1582 (astronomical year divisible by 4), Gregorian from then on.
struct Date {
  int y, mo, d;  // astronomical year (1 BCE is 0)
};

int month_length(const Date& t) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool gregorian = t.y > 1582;
  const int y4 = ((t.y % 4) + 4) % 4;
  const bool leap = gregorian ? (y4 == 0 && t.y % 100 != 0) || t.y % 400 == 0 : y4 == 0;
  return t.mo == 2 && leap ? 29 : days[t.mo - 1];
}

Date next_day(Date t) {
  if (t.y == 1582 && t.mo == 10 && t.d == 4) return {1582, 10, 15};
  if (++t.d > month_length(t)) {
    t.d = 1;
    if (++t.mo > 12) {
      t.mo = 1;
      ++t.y;
    }
  }
  return t;
}

TEST(Calendar, EveryDayAndBackFrom1000BceTo3000) {
  // Each day is one Julian day after the one before, and comes back as the
  // same date and time at the start, the middle and the last second of the day.
  Date t{-999, 1, 1};
  double previous = 0.0;
  const int times[][3] = {{0, 0, 0}, {12, 0, 0}, {23, 59, 59}};
  for (int k = 0; t.y <= 3000; ++k, t = next_day(t)) {
    const int era = t.y >= 1 ? 1 : 0;
    const int year = t.y >= 1 ? t.y : 1 - t.y;
    double midnight = 0.0;
    ASSERT_EQ(xfCalendarToJulian(era, year, t.mo, t.d, 0, 0, 0, midnight), 1) << t.y << "-" << t.mo << "-" << t.d;
    if (k > 0) {
      ASSERT_DOUBLE_EQ(midnight - previous, 1.0) << t.y << "-" << t.mo << "-" << t.d;
    }
    previous = midnight;
    for (const auto& hms : times) {
      double jd = 0.0;
      ASSERT_EQ(xfCalendarToJulian(era, year, t.mo, t.d, hms[0], hms[1], hms[2], jd), 1);
      int e, y, mo, d, h, mi, s;
      xfJulianToCalendar(e, y, mo, d, h, mi, s, jd);
      ASSERT_EQ((std::array{e, y, mo, d, h, mi, s}), (std::array{era, year, t.mo, t.d, hms[0], hms[1], hms[2]}))
          << "Julian day " << jd;
    }
  }
}

TEST(Calendar, MidnightsWhereTheCorrectionChanges) {
  // The first Gregorian day and 1 March 1900 (the correction grows at that
  // midnight), each the moment it begins and just before.
  struct Case {
    double jd;
    std::array<int, 7> date;
  };
  const Case cases[] = {
      {2299160.5, {1, 1582, 10, 15, 0, 0, 0}},
      {2299160.49999, {1, 1582, 10, 4, 23, 59, 59}},
      {2415079.5, {1, 1900, 3, 1, 0, 0, 0}},
      {2415079.49999, {1, 1900, 2, 28, 23, 59, 59}},
  };
  for (const Case& c : cases) {
    int era, y, mo, d, h, mi, s;
    XfStatus err = 0;
    XF_JULIAN_TO_CALENDAR(era, y, mo, d, h, mi, s, c.jd, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ((std::array{era, y, mo, d, h, mi, s}), c.date) << c.jd;
  }
}

}  // namespace
}  // namespace hov
