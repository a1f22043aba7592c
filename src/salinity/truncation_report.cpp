/*
 * Measures how much the time derivatives of water level and the two velocity components changed
 * since the previous report, and turns that change into an error and a proposed step.
 * TRUNCATION_INIT comes first because it sizes and zeroes the stored rates. A report compares with
 * those rates and then overwrites them, so its result depends on the call before it.
 */
#include "salinity/truncation_report.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

void TRUNCATION_INIT(Model& m) {
  SalinityState& s = m.sal;
  s.truncmax = m.run.dtcard;
  s.truncmin = m.run.dtcard / 8.0f;
  s.truncrate.assign(m.grid.ncellsD, 3, 0.0f);
  m.io.say_both("WARNING: ADAPTIVE_TIMESTEP is on, but the time step is not adapted to the truncation error");
}

void TRUNCATION_REPORT(Model& m, int flag) {
  const FlowState& f = m.flow;
  SalinityState& s = m.sal;
  const float dt = m.run.dtime;
  const int n = m.grid.ncells;
  float emax[3] = {0.0f, 0.0f, 0.0f};
  float esum[3] = {0.0f, 0.0f, 0.0f};
  for (int i = 1; i <= n; ++i) {
    const float r[3] = {std::abs(f.p(i) - f.p1(i)) / dt / f.grav, std::abs(f.u(i) - f.u1(i)) / dt,
                        std::abs(f.v(i) - f.v1(i)) / dt};
    for (int k = 0; k < 3; ++k) {
      // After the start-up the stored rate is zero, so the full rate counts as error: r = 0.02
      // with dt = 10 gives 0.02 * 0.5 * 10 = 0.1.
      const float e = std::abs(r[k] - s.truncrate(i, k + 1)) * 0.5f * dt;
      s.truncrate(i, k + 1) = r[k];
      emax[k] = std::max(emax[k], e);
      esum[k] += e * e;
    }
  }
  const float tol[3] = {f.adtolwse, f.adtolu, f.adtolv};
  float norm[3], prop[3];
  for (int k = 0; k < 3; ++k) {
    norm[k] = n > 0 ? std::sqrt(esum[k] / static_cast<float>(n)) : 0.0f;
    const float res = f.rnorm(k + 1), restol = s.truncres(k + 1);
    // One exceeded limit is enough to shrink, while growth needs both values below a third. With
    // dt = 8 and truncmin = 5 the shrunken step is max(4, 5) = 5.
    if (norm[k] > tol[k] || res > restol)
      prop[k] = std::max(0.5f * dt, s.truncmin);
    else if (norm[k] < tol[k] / 3.0f && res < restol / 3.0f)
      prop[k] = std::min(2.0f * dt, s.truncmax);
    else
      prop[k] = dt;
  }
  const auto line = [](const char* label, const float* v) {
    std::string t = std::string(" ") + label;
    for (int k = 0; k < 3; ++k) t += "   " + fw::ES(v[k], 12, 5);
    return t;
  };
  m.io.con.line(" Truncation Error:");
  m.io.con.line(line("Max= ", emax));
  m.io.con.line(line("Norm=", norm));
  m.io.con.line(line("dt=  ", prop));
  m.io.diag.append({" Truncation Error:", line("Max= ", emax), line("Norm=", norm), line("dta= ", prop)});
  if (flag != 0) m.run.dtime = std::min({prop[0], prop[1], prop[2]});
}

}  // namespace hov
