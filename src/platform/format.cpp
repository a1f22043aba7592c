/*
 * Turns numbers and text into report fields. I, F, E and ES build the body at its natural length,
 * then a shared placing step right-aligns it or replaces it with asterisks, while A and Ar cut a
 * long text instead. Values that are not finite branch off before any digits are made. E and ES
 * leave the rounding to snprintf, then take its exponent apart and write it anew.
 */
#include "platform/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hov::fw {
namespace {

// A width of zero or less still gives one asterisk, needed when an exponent cannot be shown in a
// field of minimal width.
std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// Right-aligns body in w columns, or asterisks when it does not fit. w = 0 keeps the body.
std::string place(const std::string& body, int w) {
  if (w <= 0) return body;
  if (static_cast<int>(body.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

// A number's text in w columns; the optional leading zero of "0." or "-0." is
// dropped when the field is too narrow for it.
std::string place_number(std::string body, int w) {
  // 0.50 in 3 columns becomes .50, and -0.50 in 4 becomes -.50. In 2 columns even .50 is too long
  // and the field is **.
  if (w > 0 && static_cast<int>(body.size()) > w) {
    if (body.rfind("0.", 0) == 0) {
      body.erase(0, 1);
    } else if (body.rfind("-0.", 0) == 0) {
      body.erase(1, 1);
    }
  }
  return place(body, w);
}

std::string non_finite(double value, int w) {
  std::string body;
  if (std::isnan(value)) {
    body = "NaN";
  } else {
    const std::string sign = value < 0 ? "-" : "";
    // The long word needs 8 columns, or 9 with the minus sign. Narrower fields get Inf, which
    // itself turns into asterisks below 3 columns (4 with the sign).
    body = sign + ((w <= 0 || w >= 8 + static_cast<int>(sign.size())) ? "Infinity" : "Inf");
  }
  return place(body, w);
}

// Exponent text of an E or ES field: E+dd for |x| <= 99, +ddd for 100..999 when no
// exponent width is given; with e digits requested, E+ followed by e digits.
bool exponent_text(int exp10, int e, std::string& out) {
  const char sign = exp10 < 0 ? '-' : '+';
  const int a = std::abs(exp10);
  char buf[32];
  if (e > 0) {
    std::string digits = std::to_string(a);
    // With e = 3 an exponent of -5 gives E-005. One of 1000 has a fourth digit and fails, which
    // the callers turn into asterisks.
    if (static_cast<int>(digits.size()) > e) return false;
    digits.insert(0, static_cast<std::size_t>(e) - digits.size(), '0');
    out = std::string("E") + sign + digits;
    return true;
  }
  if (a <= 99) {
    std::snprintf(buf, sizeof buf, "%02d", a);
    out = std::string("E") + sign + buf;
  } else if (a <= 999) {
    std::snprintf(buf, sizeof buf, "%03d", a);
    // The letter E gives way to the third digit, so the exponent part stays four characters wide:
    // E+99 is followed by +100.
    out = std::string(1, sign) + buf;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string I(long long value, int w, int m) {
  // Negating in unsigned arithmetic keeps the most negative long long right, since its magnitude
  // does not fit the signed type.
  const unsigned long long mag =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(mag);
  if (static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  return place((value < 0 ? "-" : "") + digits, w);
}

std::string F(double value, int w, int d) {
  if (!std::isfinite(value)) return non_finite(value, w);
  // The largest double has 309 digits before the point, so with sign, point and closing null there
  // is room for 200 decimals; snprintf cuts what is longer.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, value);
  std::string body = buf;
  return place_number(std::move(body), w);
}

std::string ES(double value, int w, int d, int e) {
  if (!std::isfinite(value)) return non_finite(value, w);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*E", d, value);
  std::string s = buf;
  const auto epos = s.find('E');
  std::string mant = s.substr(0, epos);
  int exp10 = value == 0.0 ? 0 : std::atoi(s.c_str() + epos + 1);
  std::string ex;
  if (!exponent_text(exp10, e, ex)) return stars(w);
  // The digit before the point is part of the precision here, so nothing is dropped to make a
  // tight field fit.
  return place(mant + ex, w);
}

std::string E(double value, int w, int d, int e) {
  if (!std::isfinite(value)) return non_finite(value, w);
  std::string mant;
  int exp10 = 0;
  if (value == 0.0) {
    // Zero is built by hand because the shift of the point below would give it the exponent 1.
    mant = (std::signbit(value) ? "-0." : "0.") + std::string(static_cast<std::size_t>(d), '0');
  } else {
    // d significant digits, then move the point one place left.
    char buf[512];
    // %E puts one digit before the point, so d - 1 decimals give d digits. 1234.5 with d = 3
    // prints as 1.23E+03; its digits 123 and the exponent 3 + 1 make 0.123E+04. A carry is already
    // settled by then: 9.996 prints as 1.00E+01 and ends as 0.100E+02.
    std::snprintf(buf, sizeof buf, "%.*E", d > 0 ? d - 1 : 0, value);
    std::string s = buf;
    const auto epos = s.find('E');
    exp10 = std::atoi(s.c_str() + epos + 1) + 1;
    std::string digits;
    for (std::size_t i = 0; i < epos; ++i)
      if (s[i] >= '0' && s[i] <= '9') digits += s[i];
    if (d == 0) digits.clear();
    mant = std::string(value < 0 ? "-" : "") + "0." + digits;
  }
  std::string ex;
  if (!exponent_text(exp10, e, ex)) return stars(w);
  std::string body = mant + ex;
  return place_number(std::move(body), w);
}

std::string A(std::string_view text, int w) {
  if (w <= 0) return std::string(text);
  if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
  return std::string(text) + std::string(static_cast<std::size_t>(w) - text.size(), ' ');
}

std::string Ar(std::string_view text, int w) {
  if (w <= 0) return std::string(text);
  if (static_cast<int>(text.size()) >= w) return std::string(text.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

std::string L(bool value, int w) { return place(value ? "T" : "F", w); }

std::string pad(std::string_view text, std::size_t w) {
  std::string s(text);
  if (s.size() < w) s.append(w - s.size(), ' ');
  return s;
}

std::string_view rtrim(std::string_view text) {
  auto n = text.find_last_not_of(' ');
  // The result views the caller's characters, so it must not outlive them. A text of blanks alone
  // gives an empty view.
  return n == std::string_view::npos ? std::string_view{} : text.substr(0, n + 1);
}

std::string G(double value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", value);
  return buf;
}

}  // namespace hov::fw
