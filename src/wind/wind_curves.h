// The wind and atmospheric pressure curves: read once at start-up, and their
// time interpolation.
#pragma once

namespace hov {

struct Model;

// Reads: m.run.paramsfile, m.wind.wcurvepath, zanemo, m.flow.gridangle, deg2rad.
// Writes: m.wind.nwcurve, iwcurve, wcurvetime, wcurvevel (x and y wind in the
// local frame, corrected to 10 m). Stops the run, naming the card and the file,
// when the group or a dataset is missing, the datasets differ in length, or the
// curve has fewer than two points or times that do not increase.
void READ_WIND_CURVE(Model& m);

// Reads: the pressure-curve file m.wind.presfile, m.wind.patmamb, m.flow.rhow,
// grav. Writes: m.wind.npcurve, ipcurve, pcurvetime, pcurvehead (metres of
// water). Stops the run, naming the card and the file (and line), when the file
// is missing, short or malformed, or its curve is not usable.
void READ_PRES_CURVE(Model& m);

// The bracket k of a curve of n points at time t, from the saved index k: it
// moves forward while t is at or past time(k+1) and k < n-1, and back while
// t is before time(k) and k > 1 (a repeated step with a smaller time step).
// `time` has n elements.
template <class Times>
int curve_bracket(const Times& time, int n, float t, int k) {
  while (k < n - 1 && t >= time(k + 1)) ++k;
  while (k > 1 && t < time(k)) --k;
  return k;
}

// The fraction of the way from time(k) to time(k+1) at t, clamped to 0..1.
template <class Times>
float curve_fraction(const Times& time, int k, float t) {
  const float f = (t - time(k)) / (time(k + 1) - time(k));
  return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

}  // namespace hov
