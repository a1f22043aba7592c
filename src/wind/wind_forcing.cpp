#include "wind/wind_forcing.h"

#include "model.h"
#include "wind/met_files.h"
#include "wind/wind_curves.h"
#include "wind/wind_interp.h"
#include "wind/wind_stress.h"

namespace hov {

namespace {

// Time fraction between two records, clamped to 0..1.
float record_fraction(float t, float tprev, float tnext) {
  const float f = (t - tprev) / (tnext - tprev);
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

}  // namespace

// Curve wind (wx, wy) at t by linear interpolation in the bracket k (searched at
// t + small). Eulerian: tau = ramp rhoratio CD(W) W (wx, wy), W = |(wx, wy)|, on
// every active cell; Lagrangian: the same law on d = (wx - u, wy - v) per cell.
void WINDCURVE(Model& m) {
  WindState& w = m.wind;
  const float t = static_cast<float>(m.run.timehrs);
  w.iwcurve = curve_bracket(w.wcurvetime, w.nwcurve, t + m.flow.small, w.iwcurve);
  const int k = w.iwcurve;
  const float f = curve_fraction(w.wcurvetime, k, t);
  const float wx = (1.0f - f) * w.wcurvevel(1, k) + f * w.wcurvevel(1, k + 1);
  const float wy = (1.0f - f) * w.wcurvevel(2, k) + f * w.wcurvevel(2, k + 1);
  const float ramp = m.run.ramp, c = w.cdwind, rho = w.rhoratio;
  const int ncells = m.grid.ncells;
  auto& tx = w.tauwindx;
  auto& ty = w.tauwindy;
  if (!w.llagwind) {
    const float s = ramp * stress_factor(wx, wy, c, rho);
    const float sx = s * wx, sy = s * wy;
#pragma omp parallel for schedule(static)
    for (int n = 1; n <= ncells; ++n) {
      tx(n) = sx;
      ty(n) = sy;
    }
    return;
  }
  const auto& u = m.flow.u;
  const auto& v = m.flow.v;
#pragma omp parallel for schedule(static)
  for (int n = 1; n <= ncells; ++n) {
    const float dx = wx - u(n), dy = wy - v(n);
    const float s = ramp * stress_factor(dx, dy, c, rho);
    tx(n) = s * dx;
    ty(n) = s * dy;
  }
}

// Wind on every node at t: ramp prev (t <= tprev), ramp next (t > tnext), else
// ramp ((1 - f) prev + f next), f = (t - tprev)/(tnext - tprev).
void WIND_TIME_INTERP(Model& m) {
  WindState& w = m.wind;
  const float t = static_cast<float>(m.run.timehrs), ramp = m.run.ramp;
  const std::ptrdiff_t nodes = w.uwnd.size();
  if (t <= w.twndprev || t > w.twndnext) {
    const bool prev = t <= w.twndprev;
    const auto& u = prev ? w.uwndprev : w.uwndnext;
    const auto& v = prev ? w.vwndprev : w.vwndnext;
    for (std::ptrdiff_t k = 0; k < nodes; ++k) {
      w.uwnd.data()[k] = ramp * u.data()[k];
      w.vwnd.data()[k] = ramp * v.data()[k];
    }
    return;
  }
  const float f = record_fraction(t, w.twndprev, w.twndnext);
  for (std::ptrdiff_t k = 0; k < nodes; ++k) {
    w.uwnd.data()[k] = ramp * ((1.0f - f) * w.uwndprev.data()[k] + f * w.uwndnext.data()[k]);
    w.vwnd.data()[k] = ramp * ((1.0f - f) * w.vwndprev.data()[k] + f * w.vwndnext.data()[k]);
  }
}

// Pressure on every node at t: prev (t <= tprev) or next (t > tnext) unramped;
// else p = (1 - f) prev + f next and, with pbar the mean of p over the nodes,
// pwnd = ramp p + (1 - ramp) pbar: the gradients are ramped, not the level.
void PRES_TIME_INTERP(Model& m) {
  WindState& w = m.wind;
  const float t = static_cast<float>(m.run.timehrs), ramp = m.run.ramp;
  const std::ptrdiff_t nodes = w.pwnd.size();
  if (t <= w.tpresprev || t > w.tpresnext) {
    const auto& p = t <= w.tpresprev ? w.pwndprev : w.pwndnext;
    for (std::ptrdiff_t k = 0; k < nodes; ++k) w.pwnd.data()[k] = p.data()[k];
    return;
  }
  const float f = record_fraction(t, w.tpresprev, w.tpresnext);
  double sum = 0.0;
  for (std::ptrdiff_t k = 0; k < nodes; ++k) {
    const float p = (1.0f - f) * w.pwndprev.data()[k] + f * w.pwndnext.data()[k];
    w.pwnd.data()[k] = p;
    sum += p;
  }
  const float mean = nodes > 0 ? static_cast<float>(sum / static_cast<double>(nodes)) : 0.0f;
  for (std::ptrdiff_t k = 0; k < nodes; ++k) w.pwnd.data()[k] = ramp * w.pwnd.data()[k] + (1.0f - ramp) * mean;
}

void WINDFIELD(Model& m) {
  WindState& w = m.wind;
  if (w.iwndfmt != kWindOceanweather && w.iwndfmt != kWindPressureSingle) return;  // no reader: no field
  const float t = static_cast<float>(m.run.timehrs);
  while (t > w.twndnext) {
    w.uwndprev = w.uwndnext;
    w.vwndprev = w.vwndnext;
    if (w.iwndfmt == kWindPressureSingle) {
      w.pwndprev = w.pwndnext;
      w.tpresprev = w.tpresnext;
    }
    w.twndprev = w.twndnext;
    const int status = w.iwndfmt == kWindOceanweather ? READ_OW_WIND(m) : READ_MET_RECORD(m);
    if (status != kMetRecordRead) return;  // the cells keep the last pass's wind and stress
  }
  WIND_TIME_INTERP(m);
  WIND_INTERP(m);
  WINDSPD2SHEAR(m);
}

float pressure_curve_head(Model& m, float t) {
  WindState& w = m.wind;
  w.ipcurve = curve_bracket(w.pcurvetime, w.npcurve, t - 2.0f, w.ipcurve);
  const int k = w.ipcurve;
  const float f = curve_fraction(w.pcurvetime, k, t);
  return (1.0f - f) * w.pcurvehead(k) + f * w.pcurvehead(k + 1);
}

// wsebnd(s) += h for every water-level segment s = 1..nwsebnd; the boundary
// update sets wsebnd afresh earlier in the same pass, so the head is added once.
void PRESCURVE(Model& m) {
  const float h = pressure_curve_head(m, static_cast<float>(m.run.timehrs));
  m.wind.preshead = h;
  for (int s = 1; s <= m.bnd.nwsebnd; ++s) m.bnd.wsebnd(s) += h;
}

void PRESFIELD(Model& m) {
  WindState& w = m.wind;
  const float t = static_cast<float>(m.run.timehrs);
  if (w.iwndfmt == kWindOceanweather) {
    while (t > w.tpresnext) {
      w.pwndprev = w.pwndnext;
      w.tpresprev = w.tpresnext;
      if (READ_OW_PRES(m) != kMetRecordRead) return;  // the cells keep the last pass's pressure
    }
  }
  PRES_TIME_INTERP(m);
  PRES_INTERP(m);
}

}  // namespace hov
