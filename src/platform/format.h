// Fixed-width fields as the printed reports define them.
//
// I(v,w[,m])     integer right-aligned in w columns (w = 0: minimal width), at least m digits
// F(v,w,d)       fixed point with d decimals (w = 0: minimal width)
// E(v,w,d[,e])   0.dddE+ee form;  ES(v,w,d[,e]) d.dddE+ee form;  PE = 1P scaled E (same text as ES)
// A(s,w)         the text in w columns: cut to its first w characters or padded with blanks on the right
// Ar(s,w)        the text right-aligned in w columns (a short text in a wider A field)
// L(b,w)         T or F right-aligned
// A value that cannot be shown in its field fills the field with asterisks.
#pragma once

#include <string>
#include <string_view>

namespace hov::fw {

std::string I(long long value, int w, int m = 0);
std::string F(double value, int w, int d);
std::string E(double value, int w, int d, int e = 0);
std::string ES(double value, int w, int d, int e = 0);
inline std::string PE(double value, int w, int d, int e = 0) { return ES(value, w, d, e); }
std::string A(std::string_view text, int w);
std::string Ar(std::string_view text, int w);
std::string L(bool value, int w = 1);

// Blanks on the right up to w characters (never cuts).
std::string pad(std::string_view text, std::size_t w);
// The text without trailing blanks.
std::string_view rtrim(std::string_view text);
// A number in the shortest usual form, for messages ("0.5", "-3", "1e+38", "nan").
std::string G(double value);

}  // namespace hov::fw
