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

// A real in free format: the shortest text that reads back to the same value.
std::string real_text(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// One free-format line: texts as given, each value preceded by one blank unless
// the line is empty or ends with a blank.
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
  FreeLine& value(float v) { return value(real_text(v)); }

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

// Appends a label line and the line of values.
void pair(std::vector<std::string>& out, std::string_view label, const FreeLine& values) {
  out.push_back(FreeLine().text(label).record());
  out.push_back(values.record());
}

std::vector<std::string> flow_block(const Model& m, int i) {
  const FlowState& f = m.flow;
  const int nf = i <= m.grid.ncface.ubound() ? m.grid.ncface(i) : 0;
  std::vector<std::string> out;
  pair(out, "u(i),v(i),uv(i),u1(i),v1(i)", FreeLine().of(f.u, i).of(f.v, i).of(f.uv, i).of(f.u1, i).of(f.v1, i));
  FreeLine zp;
  zp.of(f.zb, i);
  if (i <= f.p.ubound()) zp.value(f.p(i) / f.grav);
  zp.of(f.pp, i).of(f.h, i).of(f.h1, i);
  pair(out, "zb(i),p(i)/grav,pp(i),h(i),h1(i)", zp);
  FreeLine flux, coef;
  for (int k = 1; k <= nf; ++k) {
    flux.of(f.cdflux, i, k);
    coef.of(f.acoef, i, k);
  }
  pair(out, "(cdflux(i,k),k=1,ncface(i))", flux);
  pair(out, "(acoef(i,k),k=1,ncface(i))", coef);
  pair(out, "su(i),sp(i)", FreeLine().of(f.su, i).of(f.sp, i));
  pair(out, "cfrict(i),forcex(i),forcey(i)", FreeLine().of(f.cfrict, i).of(f.forcex, i).of(f.forcey, i));
  pair(out, "idry(i),idry1(i)", FreeLine().of(f.idry, i).of(f.idry1, i));
  pair(out, "vis(i),uelwc(i)", FreeLine().of(f.vis, i).of(f.uelwc, i));
  pair(out, "us(i),vs(i)", FreeLine().of(f.us, i).of(f.vs, i));
  pair(out, "dpx(i),dpy(i)", FreeLine().of(f.dpx, i).of(f.dpy, i));
  pair(out, "dux(i),duy(i),dvx(i),dvy(i)", FreeLine().of(f.dux, i).of(f.duy, i).of(f.dvx, i).of(f.dvy, i));
  return out;
}

std::vector<std::string> sediment_block(const Model& m, int i) {
  const SedimentState& s = m.sed;
  std::vector<std::string> out;
  pair(out, "alphat(i),dz(i)", FreeLine().of(s.alphat, i).of(s.dz, i));
  if (s.singlesize) {
    pair(out, "wsfall(1),varsigma(i,ks),Sb(i,1)", FreeLine().of(s.wsfall, 1).of(s.varsigma, i, 1).of(s.Sb, i, 1));
    pair(out, "btk(i,1),btk1(i,1)", FreeLine().of(s.btk, i, 1).of(s.btk1, i, 1));
    pair(out, "CtstarP(i,1),Ctkstar(i,1)", FreeLine().of(s.CtstarP, i, 1).of(s.Ctkstar, i, 1));
    pair(out, "Ctk(i,1),Ctk1(i,1)", FreeLine().of(s.Ctk, i, 1).of(s.Ctk1, i, 1));
    return out;
  }
  const auto classes = [&](const Array2<float>& a) {
    FreeLine l;
    for (int ks = 1; ks <= s.nsed; ++ks) l.of(a, i, ks);
    return l;
  };
  FreeLine fall, pb;
  for (int ks = 1; ks <= s.nsed; ++ks) {
    fall.of(s.wsfall, ks);
    pb.of(s.pbk, i, ks, 1);
  }
  pair(out, "(dzk(i,ks),ks=1,nsed)", classes(s.dzk));
  pair(out, "(wsfall(ks),ks=1,nsed)", fall);
  pair(out, "(Sb(i,ks),ks=1,nsed)", classes(s.Sb));
  pair(out, "(varsigma(i,ks),ks=1,nsed)", classes(s.varsigma));
  pair(out, "(CtstarP(i,ks),ks=1,nsed)", classes(s.CtstarP));
  pair(out, "(btk(i,ks),ks=1,nsed)", classes(s.btk));
  pair(out, "(btk1(i,ks),ks=1,nsed)", classes(s.btk1));
  pair(out, "(Ctk(i,ks),ks=1,nsed)", classes(s.Ctk));
  pair(out, "(Ctk1(i,ks),ks=1,nsed)", classes(s.Ctk1));
  pair(out, "(pbk(i,ks,1),ks=1,nsed)", pb);
  pair(out, "(pbk1(i,ks),ks=1,nsed)", classes(s.pbk1));
  pair(out, "db(i,1),db1(i,1),dbmin0(i)", FreeLine().of(s.db, i, 1).of(s.db1, i, 1).of(s.dbmin0, i));
  return out;
}

// Each block goes to the console and then, identically, to the diagnostics file.
void write_block(Model& m, const std::vector<std::string>& lines) {
  for (const auto& l : lines) m.io.con.line(l);
  m.io.diag.append(lines);
}

}  // namespace

void SOLVER_FAILURE_REPORT(Model& m, int i, int ieq) {
  write_block(m, heading(m, i, ieq));
  write_block(m, flow_block(m, i));
  if (ieq == 4) write_block(m, sediment_block(m, i));
}

void SOLVER_NANCHECK(Model& m, int ieq) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  int found = 0;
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
  m.solver.isolvstat = found > 0 ? 0 : 1;
  if (found > 0) call_debug_output(m);
}

void call_debug_output(Model& m) { call_hook(m.solver.DEBUG_OUTPUT, "DEBUG_OUTPUT", m); }

}  // namespace hov
