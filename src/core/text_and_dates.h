// Small text and date helpers shared by every subsystem.
#pragma once

#include <string>
#include <string_view>

namespace hov {

// Day number of a calendar date (Fliegel and Van Flandern's Julian day number
// less 2415019, in integer arithmetic): day 0 is 30 December 1899, 1 January 2000
// is 36526.
int JULIAN_DAY(int year, int month, int day);

// The text with "a".."z" turned into "A".."Z"; every other character and the full
// length are kept.
std::string UPPERCASE(std::string_view text);

// Length of the text without trailing blanks.
int TRIMLEN(std::string_view text);

}  // namespace hov
