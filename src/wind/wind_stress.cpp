#include "wind/wind_stress.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

float WIND_DRAG_COEF(float w, float c) {
  if (w <= 30.0f) {
    const float d = c / (14.56f - 2.0f * std::log(std::max(w, 0.01f)));
    return d * d;
  }
  return std::max(0.00386f - 4e-5f * w, 0.0015f);
}

// Stress of every active cell from its wind, the Lagrangian frame taking the
// wind relative to the current:
//   w = (wndx - L u, wndy - L v), L = 1 in the Lagrangian frame, else 0;
//   tauwind = rhoratio CD(|w|) |w| w.
void WINDSPD2SHEAR(Model& m) {
  WindState& wd = m.wind;
  const auto& u = m.flow.u;
  const auto& v = m.flow.v;
  const float lag = wd.llagwind ? 1.0f : 0.0f;
  const float c = wd.cdwind, rho = wd.rhoratio;
  const int ncells = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int n = 1; n <= ncells; ++n) {
    const float wx = wd.wndx(n) - (lag != 0.0f ? lag * u(n) : 0.0f);
    const float wy = wd.wndy(n) - (lag != 0.0f ? lag * v(n) : 0.0f);
    const float s = stress_factor(wx, wy, c, rho);
    wd.tauwindx(n) = s * wx;
    wd.tauwindy(n) = s * wy;
  }
}

}  // namespace hov
