// Calendar dates and Julian days.
//
// A date is era (1, or any non-zero value: common era; 0 before it), year (>= 1 within its era), month,
// day, hour, minute, second. Dates before 15 October 1582 are Julian-calendar
// dates, later ones Gregorian; 5 to 14 October 1582 do not exist. Julian days
// are rounded to 1e-5 day.
#pragma once

#include "datafile/xmdf_status.h"

namespace hov {

// Julian day of a date; 1, or -1 (julian unchanged) for a date that does not
// exist: year 0, a month outside 1..12, a day outside its month, or a day dropped
// by the Gregorian reform.
[[nodiscard]] int xfCalendarToJulian(int era, int yr, int mo, int day, int hr, int mi, int sec, double& julian);
// Date of a Julian day; always 1. Rounding carries seconds into minutes, hours,
// days, months and years.
int xfJulianToCalendar(int& era, int& yr, int& mo, int& day, int& hr, int& mi, int& sec, double julian);

// Model-facing forms: the status lands in the last argument; any non-zero era is era 1.
void XF_CALENDAR_TO_JULIAN(int era, int yr, int mo, int day, int hr, int mi, int sec, double& julian,
                           XfStatus& error);
void XF_JULIAN_TO_CALENDAR(int& era, int& yr, int& mo, int& day, int& hr, int& mi, int& sec, double julian,
                           XfStatus& error);

}  // namespace hov
