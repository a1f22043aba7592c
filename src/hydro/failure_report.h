// The NaN check of an assembled equation and the report on a cell whose solve
// failed.
#pragma once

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
// for ieq = 4, the sediment block: each a label line and a line with the cell's
// values. Free format: one leading blank, values separated by blanks. A field
// that is not allocated is left out of its line. Changes no model state.
void SOLVER_FAILURE_REPORT(Model& m, int i, int ieq);

// Calls the hook m.solver.DEBUG_OUTPUT (an InternalError when it is not installed).
void call_debug_output(Model& m);

}  // namespace hov
