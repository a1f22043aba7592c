#include "steering/tide_level.h"

#include <cmath>

#include "boundary/boundary_update.h"
#include "model.h"

namespace hov {

// S = sum over segments k of ramp v_k(t) + (1 - ramp) wsebnd0(k); wse = S / (nwsebnd + tiny).
void TIDE_LEVEL(const Model& m, double t, float& wse) {
  const BoundaryState& b = m.bnd;
  const double th = t / 3600.0;
  const float ramp = m.run.ramp;
  float sum = 0.0f;
  int k = 0;
  const auto add = [&](float v) {
    ++k;
    sum += ramp * v + (1.0f - ramp) * b.wsebnd0(k);
  };
  // The interval of time th from a string's present pointer, which stays where it is.
  const auto interval = [&](const Array1<float>& times, int itime) {
    series_pointer(times, itime, th, kLevelLead);
    return itime;
  };

  if (b.lwsebc) {
    for (const BndStr& s : b.wsebc) add(series_value(s.times, interval(s.times, s.itime), s.vals.data(), 1, th));
  }
  if (b.ltide) {
    double v = 0.0;
    for (int c = 1; c <= b.ntide; ++c)
      v += b.tideamp(c) * std::cos(static_cast<double>(b.tidespeed(c)) * th + b.tidephase(c));
    add(static_cast<float>(v));
  }
  if (b.lmwsebc) {
    for (const BndStrMulti& s : b.mwsebc) {
      const int i = interval(s.times, s.itime);
      for (int j = 1; j <= s.ncells; ++j) add(series_value(s.times, i, &s.vals(j, 1), s.ncells, th));
    }
  }
  if (b.lmvelbc) {
    for (const BndStrVel& s : b.mvelbc) {
      const int i = interval(s.times, s.itime);
      for (int j = 1; j <= s.ncells; ++j) add(series_value(s.times, i, &s.vals(j, 1, 3), s.ncells, th));
    }
  }
  wse = sum / (static_cast<float>(b.nwsebnd) + m.flow.tiny);
}

}  // namespace hov
