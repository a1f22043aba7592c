/*
 * Checks an assembled equation for NaN values and dumps the state of a bad cell as text.
 * SOLVER_NANCHECK scans the active cells and hands each early find to SOLVER_FAILURE_REPORT, which
 * builds the text in blocks of lines and writes each block before building the next. The scan
 * leaves its verdict in m.solver.isolvstat, which the caller must read before it starts the solve.
 * The equation number selects only wording and the extra sediment block; the scan itself looks at
 * whatever su, sp and acoef hold at that moment.
 */
#include "hydro/failure_report.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "platform/hooks.h"

namespace hov {

namespace {

constexpr int kMaxReports = 10;  // reports written by one NaN check

// Numbering as the flow step passes it: 1 for pp, 2 for u, 3 for v. A null result makes heading
// leave the line out.
const char* equation_line(int ieq) {
  switch (ieq) {
    case 1:
      return "ERROR in solving the pressure equation";
    case 2:
      return "ERROR in solving the U-momentum equation";
    case 3:
      return "ERROR in solving the V-momentum equation";
    case 4:
      return "ERROR in solving the sediment transport equation";
    case 5:
      return "ERROR in solving the salinity transport equation";
    default:
      return nullptr;
  }
}

std::vector<std::string> heading(const Model& m, int i, int ieq) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  std::vector<std::string> out{""};
  if (const char* eq = equation_line(ieq)) out.push_back(FreeLine().text(eq).record());
  out.push_back(FreeLine().text("Iteration:").value(m.solver.iter).record());
  out.push_back(FreeLine().text("Cell ID:").of(g.mapid, i).record());
  // Cell centre in the world frame, in 32-bit arithmetic.
  FreeLine coords;
  // Rotates the local centre by gridangle (degrees) and then shifts it by the origin. With 90
  // degrees, x = 10 and y = 0 the result is about (xorigin, yorigin + 10). A cell beyond x or y
  // leaves the label without numbers.
  coords.text("Coordinates: ");
  if (i <= g.x.ubound() && i <= g.y.ubound()) {
    const float theta = f.gridangle * f.deg2rad;
    const float x = g.x(i), y = g.y(i);
    coords.value(f.xorigin + x * std::cos(theta) - y * std::sin(theta));
    coords.value(f.yorigin + x * std::sin(theta) + y * std::cos(theta));
  }
  out.push_back(coords.record());
  if (!m.run.ltelgrid && m.run.lcardin)
    out.push_back(FreeLine().text(" i: ").of(g.icell, i).text(", j: ").of(g.jcell, i).record());
  return out;
}

std::vector<std::string> flow_block(const Model& m, int i) {
  const FlowState& f = m.flow;
  // A cell beyond ncface gets no faces, so the flux and coefficient labels are followed by a blank
  // line.
  const int nf = i <= m.grid.ncface.ubound() ? m.grid.ncface(i) : 0;
  std::vector<std::string> out;
  report_pair(out, "u(i),v(i),uv(i),u1(i),v1(i)", FreeLine().of(f.u, i).of(f.v, i).of(f.uv, i).of(f.u1, i).of(f.v1, i));
  FreeLine zp;
  zp.of(f.zb, i);
  // The quotient cannot go through of(), so the bound is tested here before p is read.
  if (i <= f.p.ubound()) zp.value(f.p(i) / f.grav);
  zp.of(f.pp, i).of(f.h, i).of(f.h1, i);
  report_pair(out, "zb(i),p(i)/grav,pp(i),h(i),h1(i)", zp);
  FreeLine flux, coef;
  for (int k = 1; k <= nf; ++k) {
    flux.of(f.cdflux, i, k);
    coef.of(f.acoef, i, k);
  }
  report_pair(out, "(cdflux(i,k),k=1,ncface(i))", flux);
  report_pair(out, "(acoef(i,k),k=1,ncface(i))", coef);
  report_pair(out, "su(i),sp(i)", FreeLine().of(f.su, i).of(f.sp, i));
  report_pair(out, "cfrict(i),forcex(i),forcey(i)", FreeLine().of(f.cfrict, i).of(f.forcex, i).of(f.forcey, i));
  report_pair(out, "idry(i),idry1(i)", FreeLine().of(f.idry, i).of(f.idry1, i));
  report_pair(out, "vis(i),uelwc(i)", FreeLine().of(f.vis, i).of(f.uelwc, i));
  report_pair(out, "us(i),vs(i)", FreeLine().of(f.us, i).of(f.vs, i));
  report_pair(out, "dpx(i),dpy(i)", FreeLine().of(f.dpx, i).of(f.dpy, i));
  report_pair(out, "dux(i),duy(i),dvx(i),dvy(i)", FreeLine().of(f.dux, i).of(f.duy, i).of(f.dvx, i).of(f.dvy, i));
  return out;
}

// Each block goes to the console and then, identically, to the diagnostics file.
void write_block(Model& m, const std::vector<std::string>& lines) {
  for (const auto& l : lines) m.io.con.line(l);
  m.io.diag.append(lines);
}

}  // namespace

// A real in free format: the shortest text that reads back to the same value.
FreeLine& FreeLine::value(float v) {
  // Handled before to_chars, which would spell these in lower case.
  if (std::isnan(v)) return value(std::string("NaN"));
  if (std::isinf(v)) return value(std::string(v < 0 ? "-Infinity" : "Infinity"));
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return value(std::string(buf, res.ptr));
}

void report_pair(std::vector<std::string>& out, std::string_view label, const FreeLine& values) {
  out.push_back(FreeLine().text(label).record());
  out.push_back(values.record());
}

void SOLVER_FAILURE_REPORT(Model& m, int i, int ieq) {
  write_block(m, heading(m, i, ieq));
  write_block(m, flow_block(m, i));
  // The hook runs after the first two blocks are written, so they are already out if it throws.
  if (ieq == 4) write_block(m, call_hook(m.hydro.sediment_failure_lines, "sediment_failure_lines", m, i));
}

void SOLVER_NANCHECK(Model& m, int ieq) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  int found = 0;
  // Counts every find but writes only the first ten. One cell can use several: a NaN su and two
  // NaN faces take three. With 12 finds, ten are reported and the closing line gives 12.
  const auto report = [&](std::string_view line, int i) {
    ++found;
    if (found > kMaxReports) return;
    m.io.con.say(line);
    SOLVER_FAILURE_REPORT(m, i, ieq);
  };
  for (int i = 1; i <= g.ncells; ++i) {
    if (std::isnan(f.su(i))) report("su(i)=NaN", i);
    if (std::isnan(f.sp(i))) report("sp(i)=NaN", i);
    const int nf = g.ncface(i);
    for (int k = 1; k <= nf; ++k)
      if (std::isnan(f.acoef(i, k))) report("acoef(i,k)=NaN", i);
  }
  if (found > kMaxReports)
    m.io.say_both("NaN values found: " + std::to_string(found) + "; the first " + std::to_string(kMaxReports) +
                  " are reported");
  // Zero makes solve() in the flow step return false without calling SOLVER, and the step restarts
  // through RECALCULATE. It is set before the debug hook runs, so the hook sees the failed status.
  m.solver.isolvstat = found > 0 ? 0 : 1;
  if (found > 0) call_debug_output(m);
}

void call_debug_output(Model& m) { call_hook(m.solver.DEBUG_OUTPUT, "DEBUG_OUTPUT", m); }

}  // namespace hov
