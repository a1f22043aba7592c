// Systems in the column solvers' equation store for the solver tests: a segment of
// rows js..je and bins jd1..jd2 laid out as the column equations lay them out, and a
// double-precision dense elimination of what the store holds.
#pragma once

#include <cmath>
#include <vector>

#include "wave/equation_store.h"

namespace hov::test {

// Dense elimination in double of the store's n equations a1 x_e + sum_k a(k,e) x_m = b_e,
// couplings to indices outside 1..n dropped. Returns x_1 .. x_n (index e - 1).
inline std::vector<double> dense_store_solution(const EquationStore& s, int n) {
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), b(static_cast<std::size_t>(n));
  auto at = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r - 1) * n + (c - 1)]; };
  auto bb = [&](int r) -> double& { return b[static_cast<std::size_t>(r - 1)]; };
  for (int e = 1; e <= n; ++e) {
    at(e, e) = s.amat(1, e);
    for (int k = 2; k <= 5; ++k) {
      const int mm = s.jamat(k, e);
      if (mm >= 1 && mm <= n) at(e, mm) += s.amat(k, e);
    }
    bb(e) = s.brhs(e);
  }
  for (int p = 1; p <= n; ++p)
    for (int r = p + 1; r <= n; ++r) {
      const double f = at(r, p) / at(p, p);
      if (f == 0.0) continue;
      for (int c = p; c <= n; ++c) at(r, c) -= f * at(p, c);
      bb(r) -= f * bb(p);
    }
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int r = n; r >= 1; --r) {
    double v = bb(r);
    for (int c = r + 1; c <= n; ++c) v -= at(r, c) * x[static_cast<std::size_t>(c - 1)];
    x[static_cast<std::size_t>(r - 1)] = v / at(r, r);
  }
  return x;
}

// A random segment system in the store layout: equation e of row js + (e-1) div nd and
// bin jd1 + (e-1) mod nd couples to the row below (slot 2, e - nd), the row above (slot
// 3, e + nd: above n in the last row, which couples to nothing), the previous and next
// bin (slots 4 and 5, none at the window's ends). Couplings -1 .. -1e-3, diagonal 1.2 to
// 1.6 times their sum, right-hand sides positive: solutions of order 1. With `reflect` the
// first row's slot 2 and the last row's slot 3 name the mirror bin of their own row.
struct StoreSystem {
  int js, je, jd1, jd2, nd, n;
  EquationStore s;
  StoreSystem(int js_, int je_, int jd1_, int jd2_, bool reflect, unsigned seed = 2024u)
      : js(js_), je(je_), jd1(jd1_), jd2(jd2_), nd(jd2_ - jd1_ + 1), n((je_ - js_ + 1) * (jd2_ - jd1_ + 1)) {
    s.size(n + nd, 1);
    s.xsol.fill(1000.0f);  // values beyond n from an earlier call count nothing
    auto rnd = [&seed] {
      seed = seed * 1103515245u + 12345u;
      return static_cast<float>((seed >> 8) & 0xffff) / 65536.0f;
    };
    for (int e = 1; e <= n; ++e) {
      const int row = (e - 1) / nd, bin = (e - 1) % nd;  // 0-based place in the segment
      const int mirror = row * nd + (nd - 1 - bin) + 1;
      int idx[6] = {0, e, e - nd, e + nd, bin == 0 ? 0 : e - 1, bin == nd - 1 ? 0 : e + 1};
      if (row == 0) idx[2] = reflect && mirror != e ? mirror : 0;
      if (row == n / nd - 1 && reflect) idx[3] = mirror != e ? mirror : 0;
      float off = 0.0f;
      for (int k = 2; k <= 5; ++k) {
        const float c = idx[k] != 0 ? -(1e-3f + (1.0f - 1e-3f) * rnd()) : 0.0f;
        s.amat(k, e) = c;
        s.jamat(k, e) = idx[k];
        off += std::fabs(c);
      }
      s.amat(1, e) = (off + 0.05f) * (1.2f + 0.4f * rnd());
      s.jamat(1, e) = e;
      s.brhs(e) = (0.5f + rnd()) * 0.5f * s.amat(1, e);
    }
  }
};

}  // namespace hov::test
