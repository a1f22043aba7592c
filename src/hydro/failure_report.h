// The NaN check of an assembled equation and the report on a cell whose solve
// failed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Looks for values that are not a number in su, sp and acoef of every active cell
// (in cell order; su, sp, then the faces). Each one found gives a console line
// ("su(i)=NaN", "sp(i)=NaN" or "acoef(i,k)=NaN") and a SOLVER_FAILURE_REPORT, for
// the first 10 found; beyond 10 one line gives the count. Infinities are not
// reported. Sets m.solver.isolvstat to 1 (nothing found) or 0, and calls the
// DEBUG_OUTPUT hook once when anything was found.
void SOLVER_NANCHECK(Model& m, int ieq);

// Writes the report on active cell i for equation ieq to the console and then to
// the diagnostics file: an empty line, the equation line (none for an ieq outside
// 1..5), "Iteration:", "Cell ID:", "Coordinates: " (world frame), on a Cartesian
// grid read through a card file the " i: ", ", j: " line; then the flow block and,
// for ieq = 4, the sediment block from the hook m.hydro.sediment_failure_lines (an
// InternalError when it is not installed): each a label line and a line with the
// cell's values. Free format: one leading blank, values separated by blanks. A field
// that is not allocated is left out of its line. Changes no model state.
void SOLVER_FAILURE_REPORT(Model& m, int i, int ieq);

// One free-format line of a failure report: texts as given, each value preceded by
// one blank unless the line is empty or ends with a blank; a real as the shortest
// text that reads back to the same value ("NaN", "Infinity", "-Infinity").
class FreeLine {
 public:
  FreeLine& text(std::string_view t) {
    s_ += t;
    return *this;
  }
  FreeLine& value(const std::string& v) {
    if (!s_.empty() && s_.back() != ' ') s_ += ' ';
    s_ += v;
    return *this;
  }
  FreeLine& value(int v) { return value(std::to_string(v)); }
  FreeLine& value(float v);

  // Values of allocated fields only: a field the run has not created is left out.
  FreeLine& of(const Array1<float>& a, std::ptrdiff_t i) {
    return i >= a.lbound() && i <= a.ubound() ? value(a(i)) : *this;
  }
  FreeLine& of(const Array1<int>& a, std::ptrdiff_t i) {
    return i >= a.lbound() && i <= a.ubound() ? value(a(i)) : *this;
  }
  FreeLine& of(const Array2<float>& a, std::ptrdiff_t i, std::ptrdiff_t k) {
    return i >= 1 && i <= a.extent(1) && k >= 1 && k <= a.extent(2) ? value(a(i, k)) : *this;
  }
  FreeLine& of(const Array3<float>& a, std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) {
    return i >= 1 && i <= a.extent(1) && j >= 1 && j <= a.extent(2) && k >= 1 && k <= a.extent(3) ? value(a(i, j, k))
                                                                                                  : *this;
  }
  // The record as written: one leading blank, then the line.
  std::string record() const { return " " + s_; }

 private:
  std::string s_;
};

// Appends to a report block a label line and the line of values.
void report_pair(std::vector<std::string>& out, std::string_view label, const FreeLine& values);

// Calls the hook m.solver.DEBUG_OUTPUT (an InternalError when it is not installed).
void call_debug_output(Model& m);

}  // namespace hov
