/*
 * Smooths wave-node fields in place, samples them at flow cells through the stored node indices
 * and weights, and turns per-cell vectors in place.
 */
#include "steering/grid_transfer.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

void SMOOTH_WAVEGRID_VAR(Array2<float>& f, int npass) {
  const int ni = static_cast<int>(f.extent(1)), nj = static_cast<int>(f.extent(2));
  for (int pass = 1; pass <= npass; ++pass)
    for (int i = 1; i <= ni; ++i) {
      const int ip = std::min(i + 1, ni), im = std::max(i - 1, 1);
      for (int j = 1; j <= nj; ++j) {
        const int jp = std::min(j + 1, nj), jm = std::max(j - 1, 1);
        // At corner (1, 1) im and jm both fall back on the node itself, so its own weight rises
        // from 2/6 to 4/6; the weights still sum to 1 and a uniform field stays uniform.
        f(i, j) = (2.0f * f(i, j) + f(ip, j) + f(im, j) + f(i, jp) + f(i, jm)) / 6.0f;
      }
    }
}

void INTPOLATE_WAVFL(const Model& m, const Array2<float>& src, Array1<float>& dst) {
  const SteeringState& s = m.steer;
  const int ncellsD = m.grid.ncellsD, niw = s.niw, njw = s.njw;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= ncellsD; ++c) {
    const int i = s.iwavfl(c, 1), j = s.iwavfl(c, 2);
    if (i <= 0 || j <= 0) {
      dst(c) = 0.0f;
      continue;
    }
    // In the last column ip equals i, so weights 1 and 2 both fall on src(i, j).
    const int ip = std::min(i + 1, niw), jp = std::min(j + 1, njw);
    dst(c) = s.wwavfl(c, 1) * src(i, j) + s.wwavfl(c, 2) * src(ip, j) + s.wwavfl(c, 3) * src(ip, jp) +
             s.wwavfl(c, 4) * src(i, jp);
  }
}

void ROTATE_VECTOR(const Model& m, float angle, Array1<float>& u, Array1<float>& v) {
  const float a = angle * m.flow.deg2rad;
  const float sa = std::sin(a), ca = std::cos(a);
  const int ncellsD = m.grid.ncellsD;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= ncellsD; ++c) {
    // Both old components are kept because u(c) is overwritten before v(c) is computed.
    const float uo = u(c), vo = v(c);
    u(c) = uo * ca + vo * sa;
    v(c) = -uo * sa + vo * ca;
  }
}

}  // namespace hov
