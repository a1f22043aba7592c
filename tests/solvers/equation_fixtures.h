// Equations on the test grids of support/simple_grid.h and a float64 direct
// solver to compare the solvers with.
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model.h"
#include "support/simple_grid.h"

namespace hov::test {

// Far edges (x, y) of a grid of unit cells from make_cartesian_grid.
inline std::pair<float, float> grid_extent(const GridState& g) {
  float xmax = 0.0f, ymax = 0.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    xmax = std::max(xmax, g.x(i) + 0.5f);
    ymax = std::max(ymax, g.y(i) + 0.5f);
  }
  return {xmax, ymax};
}

// Poisson problem on an nx x ny grid (unit cells): acoef = 1 on every face,
// sp = 0, su(i) = 0.01·sin(3x/nx)·cos(2y/ny); ghost values (Dirichlet)
// 1 + x/nx + 0.5·y/ny; active cells start at 0. φ has ncellsD values.
inline void assemble_poisson(Model& m, Array1<float>& phi) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto [xmax, ymax] = grid_extent(g);
  if (phi.size() != g.ncellsD) phi.assign(g.ncellsD, 0.0f);
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= 4; ++k) f.acoef(i, k) = 1.0f;
    f.sp(i) = 0.0f;
    f.su(i) = 0.01f * std::sin(3.0f * g.x(i) / xmax) * std::cos(2.0f * g.y(i) / ymax);
  }
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) phi(i) = 1.0f + g.x(i) / xmax + 0.5f * g.y(i) / ymax;
}

// A momentum-like convection-diffusion equation on an nx x ny grid: a rotating
// flow u = −(y − yc)/L, v = (x − xc)/L with face fluxes F (outward), diffusion
// D = 0.05 and upwind coefficients acoef = D + max(−F, 0); a storage term
// sp = −0.2 with su = 0.2·φold + source; ghost values 0.5·sin(x/nx·3).
// Non-symmetric: acoef(i,k) differs from the coefficient of i in its neighbour's row.
inline void assemble_convection_diffusion(Model& m, Array1<float>& phi) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto [xmax, ymax] = grid_extent(g);
  const float xc = 0.5f * xmax, yc = 0.5f * ymax, len = 0.25f * std::max(xmax, ymax);
  if (phi.size() != g.ncellsD) phi.assign(g.ncellsD, 0.0f);
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= 4; ++k) {
      // Face centre and outward normal of direction k (1 north, 2 east, 3 south, 4 west).
      const float nxk = k == 2 ? 1.0f : k == 4 ? -1.0f : 0.0f;
      const float nyk = k == 1 ? 1.0f : k == 3 ? -1.0f : 0.0f;
      const float xf = g.x(i) + 0.5f * nxk, yf = g.y(i) + 0.5f * nyk;
      const float u = -(yf - yc) / len, v = (xf - xc) / len;
      const float flux = u * nxk + v * nyk;
      f.acoef(i, k) = 0.05f + std::max(-flux, 0.0f);
    }
    const float phiold = 0.1f * std::cos(g.x(i) / xmax * 4.0f);
    f.sp(i) = -0.2f;
    f.su(i) = 0.2f * phiold + 0.02f * std::sin(g.y(i) / ymax * 5.0f);
  }
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) phi(i) = 0.5f * std::sin(g.x(i) / xmax * 3.0f);
}

// The diagonal Σ acoef − sp of the assembled equation (no relaxation).
inline Array1<float> plain_diagonal(const Model& m) {
  Array1<float> ap(m.grid.ncells);
  for (int i = 1; i <= m.grid.ncells; ++i) {
    float s = 0.0f;
    for (int k = 1; k <= m.grid.ncface(i); ++k) s += m.flow.acoef(i, k);
    ap(i) = s - m.flow.sp(i);
  }
  return ap;
}

// Solves ap(i)·φ(i) − Σ acoef(i,k)·φ(nb) = su(i) over the active cells in float64
// by banded Gaussian elimination (the matrices here need no pivoting); ghost
// values are taken from phi. Returns φ(1..ncells) at index 0..ncells−1.
inline std::vector<double> direct_solve(const Model& m, const Array1<float>& ap, const Array1<float>& phi) {
  const GridState& g = m.grid;
  const int n = g.ncells;
  int bw = 0;
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      if (g.cell2cell(i, k) <= n) bw = std::max(bw, std::abs(g.cell2cell(i, k) - i));
  const int w = 2 * bw + 1;
  std::vector<double> band(static_cast<std::size_t>(n) * w, 0.0), rhs(n, 0.0);
  const auto at = [&](int r, int c) -> double& { return band[static_cast<std::size_t>(r) * w + (c - r + bw)]; };
  for (int i = 1; i <= n; ++i) {
    at(i - 1, i - 1) = ap(i);
    rhs[i - 1] = m.flow.su(i);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int c = g.cell2cell(i, k);
      if (c <= n) {
        at(i - 1, c - 1) -= m.flow.acoef(i, k);
      } else {
        rhs[i - 1] += static_cast<double>(m.flow.acoef(i, k)) * phi(c);
      }
    }
  }
  for (int r = 0; r < n; ++r) {
    for (int q = r + 1; q <= std::min(n - 1, r + bw); ++q) {
      const double l = at(q, r) / at(r, r);
      if (l == 0.0) continue;
      for (int c = r; c <= std::min(n - 1, r + bw); ++c) at(q, c) -= l * at(r, c);
      rhs[q] -= l * rhs[r];
    }
  }
  std::vector<double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    double s = rhs[r];
    for (int c = r + 1; c <= std::min(n - 1, r + bw); ++c) s -= at(r, c) * x[c];
    x[r] = s / at(r, r);
  }
  return x;
}

// max |φ(i) − ref(i)| / max |ref| over the active cells.
inline double relative_error(const Array1<float>& phi, const std::vector<double>& ref) {
  double emax = 0.0, rmax = 0.0;
  for (std::size_t i = 0; i < ref.size(); ++i) {
    emax = std::max(emax, std::abs(phi(static_cast<std::ptrdiff_t>(i) + 1) - ref[i]));
    rmax = std::max(rmax, std::abs(ref[i]));
  }
  return emax / rmax;
}

// ‖su − A·φ‖ over the active cells in float64, with the given diagonal; p = 1 or 2.
inline double true_residual(const Model& m, const Array1<float>& ap, const Array1<float>& phi, int p) {
  const GridState& g = m.grid;
  double s = 0.0;
  for (int i = 1; i <= g.ncells; ++i) {
    double r = static_cast<double>(m.flow.su(i)) - static_cast<double>(ap(i)) * phi(i);
    for (int k = 1; k <= g.ncface(i); ++k) r += static_cast<double>(m.flow.acoef(i, k)) * phi(g.cell2cell(i, k));
    s += p == 1 ? std::abs(r) : r * r;
  }
  return p == 1 ? s : std::sqrt(s);
}

}  // namespace hov::test
