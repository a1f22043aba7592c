/*
 * Builds the text pieces from which the wave output records are put together, on top of the
 * Fortran-style fields of fw.
 */
#include "wave/output_format.h"

#include "platform/format.h"
#include "wave/wave_messages.h"

namespace hov {

std::string stamp_field(long long value, int w) {
  std::string s = fw::I(value, w);
  // A leading asterisk is the sign that the number did not fit its field.
  if (!s.empty() && s.front() == '*') s = std::to_string(value);
  return s;
}

std::string free_record(std::initializer_list<std::string> items) {
  std::string s;
  for (const std::string& item : items) s += " " + item;
  return s;
}

void write_field_header(std::ostream& out, int ni, int nj, float dx) {
  out << free_record({free_num(ni), free_num(nj), free_num(dx)}) << '\n';
}

void write_frequencies(std::ostream& out, const Array1<float>& freq, int n) {
  write_wrapped(out, n, 5, [&](int k) { return fw::E(freq(k), 15, 7); });
}

}  // namespace hov

namespace hov {
std::string f_point0(double value, int w) {
  // One column is held back for the point, so the result fills w columns; an overflow fills them
  // all with asterisks.
  const std::string s = fw::F(value, w - 1, 0);
  if (s.find('*') != std::string::npos) return std::string(static_cast<std::size_t>(w), '*');
  return s + ".";
}
}  // namespace hov
