/*
 * Works on plain values and keeps no state.
 */
#include "core/text_and_dates.h"

namespace hov {

int JULIAN_DAY(int year, int month, int day) {
  // Integer division truncates toward zero, as the formula requires.
  const int c = (month - 14) / 12;
  // January and February count as months 11 and 12 of the year before: January 2000 has c = -1, so
  // month term 11.
  return day - 32075 + 1461 * (year + 4800 + c) / 4 + 367 * (month - 2 - 12 * c) / 12 -
         3 * ((year + 4900 + c) / 100) / 4 - 2415019;
}

std::string UPPERCASE(std::string_view text) {
  std::string s(text);
  for (auto& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

int TRIMLEN(std::string_view text) {
  const auto n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? 0 : static_cast<int>(n + 1);
}

}  // namespace hov
