// Wind speed to surface stress: the drag law and the stress of every cell.
#pragma once

#include <cmath>

namespace hov {

struct Model;

// Drag coefficient of a 10 m wind speed W (m/s), c the drag-law coefficient
// (cdwind): CD = (c / (14.56 - 2 ln(max(W, 0.01))))^2 for W <= 30, and
// CD = max(0.00386 - 4e-5 W, 0.0015) above.
float WIND_DRAG_COEF(float w, float c);

// Factor s of the kinematic stress tau = s (wx, wy) of a wind vector (wx, wy):
// s = rhoratio CD(W) W with W = |(wx, wy)|.
inline float stress_factor(float wx, float wy, float c, float rhoratio) {
  const float w = std::sqrt(wx * wx + wy * wy);
  return rhoratio * WIND_DRAG_COEF(w, c) * w;
}

// Reads: m.wind.wndx, wndy, llagwind, cdwind, rhoratio, m.flow.u, v (Lagrangian
// frame), m.grid.ncells. Writes: m.wind.tauwindx, tauwindy of the active cells.
void WINDSPD2SHEAR(Model& m);

}  // namespace hov
