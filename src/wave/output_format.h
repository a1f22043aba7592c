// Record forms shared by the wave model's text outputs.
#pragma once

#include <ostream>
#include <string>

#include "platform/arrays.h"

namespace hov {

// An integer label in an I-field of w columns; a label too long for the field widens
// it (no digit is lost), a label that fits is right-aligned as the field writes it.
std::string stamp_field(long long value, int w);

// A free-format record: each item after one blank.
std::string free_record(std::initializer_list<std::string> items);

// The field-file header record: ni, nj and the cell size dx, free format.
void write_field_header(std::ostream& out, int ni, int nj, float dx);

// The header of a spectrum output file: the free-format record of the counts (and, for
// the nest files, the nest count and azimuth), then the n frequencies as E15.7, five
// per line.
void write_frequencies(std::ostream& out, const Array1<float>& freq, int n);

// n items item(1..n) written one after the other, per_line to a line; the last line is
// shorter. Nothing is written for n < 1.
template <class Item>
void write_wrapped(std::ostream& out, int n, int per_line, Item item) {
  for (int k = 1; k <= n; ++k) {
    out << item(k);
    if (k % per_line == 0 || k == n) out << '\n';
  }
}

}  // namespace hov

namespace hov {
// A real in an Fw.0 field: the whole number followed by its decimal point ("    1.").
std::string f_point0(double value, int w);
}  // namespace hov
