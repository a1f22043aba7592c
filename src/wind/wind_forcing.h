// Per-step wind and pressure forcing: the flow step calls, on every pass of a
// step, WINDCURVE (wind curve on), WINDFIELD (wind field on), then its total
// surface forcing, PRESCURVE (pressure curve on), and around its pressure
// gradient PRESFIELD (pressure field on).
#pragma once

namespace hov {

struct Model;

// Reads: m.run.timehrs, ramp, m.wind curve and settings, m.flow.u, v
// (Lagrangian frame). Writes: m.wind.iwcurve, tauwindx, tauwindy of the active cells.
void WINDCURVE(Model& m);
// Reads: m.run.timehrs, ramp, the wind-grid records and weights, m.flow.u, v.
// Writes: m.wind records (reading the next ones when due), uwnd, vwnd, wndx,
// wndy, tauwindx, tauwindy. Returns early, leaving the cells as they were, when
// the file has no further record.
void WINDFIELD(Model& m);
// Reads: m.run.timehrs, the pressure curve, m.bnd.nwsebnd. Writes: m.wind.ipcurve,
// preshead, and adds the head to every water-level boundary segment (m.bnd.wsebnd).
void PRESCURVE(Model& m);
// Reads: m.run.timehrs, ramp, the pressure records and weights. Writes: the
// pressure records (the Oceanweather file's next one when due), pwnd, pressatm.
void PRESFIELD(Model& m);

// Reads: m.run.timehrs, ramp, m.wind.uwndprev/next, vwndprev/next, twndprev/next.
// Writes: m.wind.uwnd, vwnd (ramped).
void WIND_TIME_INTERP(Model& m);
// Reads: m.run.timehrs, ramp, m.wind.pwndprev/next, tpresprev/next. Writes: m.wind.pwnd.
void PRES_TIME_INTERP(Model& m);

// The pressure-curve head at model time t (h), from the saved bracket `k`
// (moved as the bracket rule says): the bracket is searched at t - 2 h, the
// fraction taken at t.
float pressure_curve_head(Model& m, float t);

}  // namespace hov
