#include "datafile/calendar.h"

#include <cmath>

namespace hov {
namespace {

// Leap year of the astronomical year y (1 BCE is 0) in the calendar in force.
bool leap_year(int y, bool gregorian) {
  const auto mod = [](int a, int b) { return ((a % b) + b) % b; };
  if (!gregorian) return mod(y, 4) == 0;
  return (mod(y, 4) == 0 && mod(y, 100) != 0) || mod(y, 400) == 0;
}

int days_in_month(int y, int mo, bool gregorian) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo == 2 && leap_year(y, gregorian)) return 29;
  return days[mo - 1];
}

}  // namespace

int xfCalendarToJulian(int era, int yr, int mo, int day, int hr, int mi, int sec, double& julian) {
  if (yr == 0) return -1;
  era = era != 0 ? 1 : 0;
  if (era == 1 && yr == 1582 && mo == 10 && day >= 5 && day <= 14) return -1;
  const int y = era == 1 ? yr : 1 - yr;
  if (mo < 1 || mo > 12 || day < 1) return -1;
  const bool gregorian = y > 1582 || (y == 1582 && (mo > 10 || (mo == 10 && day >= 15)));
  if (day > days_in_month(y, mo, gregorian)) return -1;

  double jy, jm;
  if (mo <= 2) {
    jy = y - 1;
    jm = mo + 13;
  } else {
    jy = y;
    jm = mo + 1;
  }
  double jd = std::floor(std::floor(365.25 * jy) + std::floor(30.6001 * jm) + day + 1720995.0);
  if (day + 31.0 * (mo + 12.0 * y) >= 588829.0) {
    const double a = std::floor(0.01 * jy);
    jd = jd + 2.0 - a + std::floor(0.25 * a);
  }
  double f = hr / 24.0 - 0.5;
  if (f < 0.0) {
    f += 1.0;
    jd -= 1.0;
  }
  const double x = (jd + f + (mi + sec / 60.0) / 60.0 / 24.0) * 100000.0;
  double t = std::floor(x);
  if (x - t > 0.5) t += 1.0;
  julian = t / 100000.0;
  return 1;
}

int xfJulianToCalendar(int& era, int& yr, int& mo, int& day, int& hr, int& mi, int& sec, double julian) {
  // Civil days begin at midnight, half a day after the Julian day's noon: the
  // day number z and the fraction f of the civil day. Whether the Gregorian
  // correction applies is decided on the civil day itself, so the first
  // Gregorian day (15 October 1582, from 2299160.5) and the midnights at which
  // the correction grows (1 March 1700, 1800, 1900, ...) convert correctly.
  const double jd = julian + 0.5;
  const double z = std::floor(jd);
  const double f = jd - z;
  double a = z;
  if (z >= 2299161.0) {
    const double alpha = std::floor((z - 1867216.0 - 0.25) / 36524.25);
    a = z + 1.0 + alpha - std::floor(0.25 * alpha);
  }
  const double b = a + 1524.0;
  const double c = std::floor(6680.0 + (b - 2439870.0 - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  day = static_cast<int>(std::floor(b - d - std::floor(30.6001 * e)));
  mo = static_cast<int>(std::floor(e - 1.0));
  if (mo > 12) mo -= 12;
  yr = static_cast<int>(std::floor(c - 4715.0));
  if (mo > 2) yr -= 1;
  if (yr <= 0) yr -= 1;

  const double h24 = 24.0 * f;
  hr = static_cast<int>(std::floor(h24));
  mi = static_cast<int>(std::floor((h24 - hr) * 60.0));
  const double s = ((h24 - hr) * 60.0 - mi) * 60.0;
  sec = static_cast<int>(std::floor(s));
  if (s - sec > 0.5) sec += 1;

  // Carries: seconds into minutes, minutes into hours, an hour of 24 into the next
  // day, and a day past its month's end into the next month and year.
  if (sec >= 60) {
    sec -= 60;
    mi += 1;
  }
  if (mi >= 60) {
    mi -= 60;
    hr += 1;
  }
  if (hr >= 24) {
    hr -= 24;
    day += 1;
    // Astronomical year of the date as computed so far (yr < 0 means BCE here).
    const int y = yr < 0 ? yr + 1 : yr;
    const bool gregorian = y > 1582 || (y == 1582 && (mo > 10 || (mo == 10 && day >= 15)));
    if (y == 1582 && mo == 10 && day == 5) {
      day = 15;  // 4 October 1582 is followed by 15 October
    } else if (day > days_in_month(y, mo, gregorian)) {
      day = 1;
      mo += 1;
      if (mo > 12) {
        mo = 1;
        yr += 1;
        if (yr == 0) yr = 1;  // 1 BCE is followed by 1 CE
      }
    }
  }
  if (yr < 0) {
    yr = -yr;
    era = 0;
  } else {
    era = 1;
  }
  return 1;
}

void XF_CALENDAR_TO_JULIAN(int era, int yr, int mo, int day, int hr, int mi, int sec, double& julian,
                           XfStatus& error) {
  error = xfCalendarToJulian(era != 0 ? 1 : 0, yr, mo, day, hr, mi, sec, julian);
}

void XF_JULIAN_TO_CALENDAR(int& era, int& yr, int& mo, int& day, int& hr, int& mi, int& sec, double julian,
                           XfStatus& error) {
  error = xfJulianToCalendar(era, yr, mo, day, hr, mi, sec, julian);
}

}  // namespace hov
