#include "steering/flow_to_wave.h"

#include <cmath>

#include "model.h"
#include "wave/wave_messages.h"

namespace hov {

namespace {

// The water-level methods of the flow-to-wave transfer (iwsemeth).
constexpr int kLevelBoundaryOnly = 2;  // wse2 = tide2
constexpr int kLevelShifted = 3;       // wse2 = tide2 + wse1 - tide1

// Reports the method to the console, then in the same words to the diagnostics file.
void say_level_method(Model& m, int method, float tide1, float tide2) {
  if (method == kLevelShifted) {
    m.io.say_both("   wse2=tide2+wse1-tide1");
    m.io.say_both("   tide1= " + free_num(tide1) + " tide2= " + free_num(tide2));
  } else if (method == kLevelBoundaryOnly) {
    m.io.say_both("   wse2=tide2= " + free_num(tide2));
  } else {
    m.io.say_both("   wse2=wse1");
  }
}

}  // namespace

// Reads: iflwav, wflwav, u, v, p (with sediment transport also zb, zb0, wetwav,
// depwav0), tide1, tide2, iwsemeth, anglefl, azimuth, depin, hmin, grav. Writes: uwav,
// vwav, etawav, depwav, covwav and the wave model's uin, vin, etain (and depin).
void FLOW_TO_WAVE(Model& m) {
  SteeringState& s = m.steer;
  WaveState& w = m.wave;
  const FlowState& f = m.flow;
  const bool lsed = m.sed.lsediment;
  const int niw = s.niw, njw = s.njw, method = m.run.iwsemeth;
  const float grav = f.grav, hmin = f.hmin, tide1 = s.tide1, tide2 = s.tide2;
  const float a = (m.grid.anglefl - w.azimuth) * f.deg2rad;
  const float ca = std::cos(a), sa = std::sin(a);
  const float shift = method == kLevelShifted ? tide2 - tide1 : 0.0f;

  m.io.con.line("");
  m.io.con.line(" Starting flow-to-wave interpolation");
  say_level_method(m, method, tide1, tide2);
  if (s.covwav.extent(1) != niw || s.covwav.extent(2) != njw) s.covwav.assign(niw, njw, 0.0f);

  const auto& iflwav = s.iflwav;
  const auto& wflwav = s.wflwav;
  // The stencil sum S(field) at node (i, j).
  const auto S = [&](const Array1<float>& field, int i, int j) {
    float sum = 0.0f;
    for (int k = 1; k <= iflwav(i, j, 0); ++k) sum += field(iflwav(i, j, k)) * wflwav(i, j, k);
    return sum;
  };
  const std::ptrdiff_t nodes = static_cast<std::ptrdiff_t>(niw) * njw;
#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t t = 0; t < nodes; ++t) {
    const int i = static_cast<int>(t % niw) + 1, j = static_cast<int>(t / niw) + 1;
    const int n = iflwav(i, j, 0);
    const float u = S(f.u, i, j), v = S(f.v, i, j);
    float uw = u * ca - v * sa, vw = u * sa + v * ca;
    float c = lsed ? S(s.wetwav, i, j) : 0.0f;
    if (lsed) s.depwav(i, j) = n < 1 ? s.depwav0(i, j) : -S(f.zb, i, j);
    float eta = method == kLevelBoundaryOnly ? tide2 : S(f.p, i, j) / grav;
    const float d0 = w.depin(i, j);
    if (d0 + eta < hmin) {
      c = 0.0f;
      uw = vw = 0.0f;
      eta = 0.0f;
      s.depwav(i, j) = d0;
    } else {
      eta += shift;
      const int e = iflwav(i, j, 1);
      if (n == 0 && e > 0 && d0 > hmin) {
        const float taper = wflwav(i, j, 1);
        eta = method == kLevelBoundaryOnly ? tide2 : f.p(e) / grav + shift;
        uw = taper * (f.u(e) * ca - f.v(e) * sa);
        vw = taper * (f.u(e) * sa + f.v(e) * ca);
        if (lsed) s.depwav(i, j) = s.depwav0(i, j) - taper * (f.zb(e) - m.sed.zb0(e));
      }
    }
    s.uwav(i, j) = uw;
    s.vwav(i, j) = vw;
    s.etawav(i, j) = eta;
    s.covwav(i, j) = c;
  }
  m.io.con.line(" Flow-to-wave interpolation complete");
  m.io.con.line("");

  // Hand-over to the wave model.
  for (int j = 1; j <= njw; ++j)
    for (int i = 1; i <= niw; ++i) {
      w.uin(i, j) = s.uwav(i, j);
      w.vin(i, j) = s.vwav(i, j);
      w.etain(i, j) = s.etawav(i, j);
      if (lsed && s.covwav(i, j) > 0.95f) w.depin(i, j) = s.depwav(i, j);
    }
  w.depin_moving = lsed;
}

void SMOOTH_FLOWGRID_VAR(Model& m, Array1<float>& f, int npass) {
  const GridState& g = m.grid;
  const int ncells = g.ncells;
  Array1<float> next(ncells, 0.0f);
  for (int pass = 1; pass <= npass; ++pass) {
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= ncells; ++i) {
      float sum = f(i);
      int count = 1;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int b = g.cell2cell(i, k);
        if (b < 1 || b > ncells || m.flow.idry(b) != 1) continue;
        sum += f(b);
        ++count;
      }
      next(i) = sum / static_cast<float>(count);
    }
    for (int i = 1; i <= ncells; ++i) f(i) = next(i);
  }
}

}  // namespace hov
