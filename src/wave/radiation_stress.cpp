#include "wave/radiation_stress.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "wave/state.h"

namespace hov {
namespace {

constexpr float kGrav = 9.806f;  // gravw
constexpr float kPi = 3.14159265f;

// Copies rows 2 and njm - 1 of column i into rows 1 and njm.
void copy_edge_rows(Array2<float>& f, int i, int njm) {
  if (njm < 2) return;
  f(i, 1) = f(i, 2);
  f(i, njm) = f(i, njm - 1);
}

// Derivative along the first (x) or second (y) index on the widths wid:
//   inside (S(k+1) - S(k-1)) / (w(k) + (w(k-1) + w(k+1))/2),
//   edges (-3 S(1) + 4 S(2) - S(3)) / (w(1) + w(2)) and (3 S(n) - 4 S(n-1) + S(n-2)) / (w(n-1) + w(n));
//   two cells (S(2) - S(1)) / ((w(1) + w(2))/2), one cell 0.
void derivative(const Array2<float>& s, const Array1<float>& wid, Array2<float>& out, int n, int m, bool along_x) {
  const int len = along_x ? n : m, other = along_x ? m : n;
  auto at = [&](int k, int l) { return along_x ? s(k, l) : s(l, k); };
#pragma omp parallel for schedule(static)
  for (int l = 1; l <= other; ++l) {
    auto put = [&](int k, float v) {
      if (along_x) out(k, l) = v;
      else out(l, k) = v;
    };
    if (len == 1) {
      put(1, 0.0f);
    } else if (len == 2) {
      const float d = (at(2, l) - at(1, l)) / (0.5f * (wid(1) + wid(2)));
      put(1, d);
      put(2, d);
    } else {
      put(1, (-3.0f * at(1, l) + 4.0f * at(2, l) - at(3, l)) / (wid(1) + wid(2)));
      put(len, (3.0f * at(len, l) - 4.0f * at(len - 1, l) + at(len - 2, l)) / (wid(len - 1) + wid(len)));
      for (int k = 2; k <= len - 1; ++k)
        put(k, (at(k + 1, l) - at(k - 1, l)) / (wid(k) + 0.5f * (wid(k - 1) + wid(k + 1))));
    }
  }
}

}  // namespace

void rstress_allocate(WaveModel& m, int ni, int nj) {
  WaveState& w = m.wave;
  for (Array2<float>* f : {&w.sxx, &w.syy, &w.sxy, &w.dsxxdx, &w.dsxydx, &w.dsxydy, &w.dsyydy, &w.eflx, &w.efly,
                           &w.rsgwork1, &w.rsgwork2})
    f->assign(ni, nj, 0.0f);
  w.crunup.assign(std::max(ni, nj) + 1, 1.0f);
}

// Per bin (k > 1e-10, t = 2kh, n = (t/sinh(min(t,10)) + 1)/2):
//   Sxx += ((c^2 + 1) n - 1/2) E, Syy += ((s^2 + 1) n - 1/2) E, Sxy += s c n E; all times g.
void RSTRESS_COLUMN(WaveModel& m, int i) {
  WaveState& w = m.wave;
  const int njm = w.njm, nfw = w.nfw, jd1 = w.jd1, jd2 = w.jd2;
  const bool back = w.ibackpass == 1;
  const int nt = wave_threads(w);
#pragma omp parallel for schedule(static) num_threads(nt)
  for (int j = 2; j <= njm - 1; ++j) {
    float sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
    const float d = w.dwt(i, j);
    if (d >= 0.001f)
      for (int b = jd1; b <= jd2; ++b) {
        const float c = w.cosd(b), s = w.sind(b);
        for (int f = 1; f <= nfw; ++f) {
          const float k = w.wnum(j, f, b);
          if (k <= 1e-10f) continue;
          const float t = 2.0f * k * d;
          const float n = 0.5f * (t / std::sinh(std::min(t, 10.0f)) + 1.0f);
          const float e = w.espec(j, f, b);
          sxx += ((c * c + 1.0f) * n - 0.5f) * e;
          syy += ((s * s + 1.0f) * n - 0.5f) * e;
          sxy += s * c * n * e;
        }
      }
    sxx *= kGrav;
    syy *= kGrav;
    sxy *= kGrav;
    if (back) {
      w.sxx(i, j) += sxx;
      w.syy(i, j) += syy;
      w.sxy(i, j) -= sxy;
    } else {
      w.sxx(i, j) = sxx;
      w.syy(i, j) = syy;
      w.sxy(i, j) = sxy;
    }
  }
  for (Array2<float>* f : {&w.sxx, &w.syy, &w.sxy}) copy_edge_rows(*f, i, njm);
}

// F = g sum E cg (cos, sin), E cg = pi f E (t/sinh(min(t,10)) + 1)/k.
void COLUMN_ENERGY_FLUX(WaveModel& m, int i) {
  WaveState& w = m.wave;
  const int njm = w.njm, nfw = w.nfw, jd1 = w.jd1, jd2 = w.jd2;
  const bool add = w.ipass == 2;
  const int nt = wave_threads(w);
#pragma omp parallel for schedule(static) num_threads(nt)
  for (int j = 2; j <= njm - 1; ++j) {
    float fx = 0.0f, fy = 0.0f;
    const float d = w.dwt(i, j);
    if (d >= 0.001f)
      for (int b = jd1; b <= jd2; ++b)
        for (int f = 1; f <= nfw; ++f) {
          const float k = w.wnum(j, f, b);
          if (k <= 1e-10f) continue;
          const float t = 2.0f * k * d;
          const float v = kPi * w.freqw(f) * w.espec(j, f, b) * (t / std::sinh(std::min(t, 10.0f)) + 1.0f) / k;
          fx += kGrav * w.cosd(b) * v;
          fy += kGrav * w.sind(b) * v;
        }
    if (add) {
      w.eflx(i, j) += fx;
      w.efly(i, j) += fy;
    } else {
      w.eflx(i, j) = fx;
      w.efly(i, j) = fy;
    }
  }
  copy_edge_rows(w.eflx, i, njm);
  copy_edge_rows(w.efly, i, njm);
}

// Where H > Hmax = min(0.64 h, 0.2 pi tanh(kh)/k): wdiss = (Hmax^2 - H^2) cg / 16 / path,
// cg = pi (1 + 2kh/sinh(min(2kh, 10))) / (T k); then the column times g.
void BREAK_LIMIT_COLUMN(WaveModel& m, int i) {
  WaveState& w = m.wave;
  const int njm = w.njm;
  const float dth = w.dth;
  for (int j = 2; j <= njm - 1; ++j) {
    const float d = w.dwt(i, j);
    if (d <= 0.01f) continue;
    const float dir = w.rowth(j);
    const int kb = std::clamp(static_cast<int>((0.5f * kPi - dth + dir) / dth + 1.5f), w.jd1, w.jd2);
    const float k = std::fabs(w.wnum(j, w.kfpk, kb));
    if (!(k > 0.0f)) continue;  // no wave number: no wave to limit
    const float hmax = std::min(0.64f * d, 0.2f * kPi * std::tanh(k * d) / k);
    const float h = w.qwork(i, j);
    if (h <= hmax) continue;
    const float path = std::max(w.dxm(i), w.dym(j)) / std::max(std::cos(dir), std::fabs(std::sin(dir)));
    const float t = 2.0f * k * d;
    const float period = w.wperiod(i, j);
    if (!(period > 0.0f)) continue;
    const float cg = kPi * (1.0f + t / std::sinh(std::min(t, 10.0f))) / (period * k);
    w.wdiss(i, j) = (hmax * hmax - h * h) * cg / 16.0f / path;
  }
  copy_edge_rows(w.wdiss, i, njm);
  for (int j = 1; j <= njm; ++j) w.wdiss(i, j) *= kGrav;
}

// F = -(dSxx/dx + dSxy/dy, dSxy/dx + dSyy/dy), 0 below 0.01 m, limited next to dry cells.
void RSTRESS_GRADIENT(WaveModel& m) {
  WaveState& w = m.wave;
  const int n = w.nim, mm = w.njm;
  if (n < 1 || mm < 1) return;
  derivative(w.sxx, w.dxm, w.dsxxdx, n, mm, true);
  derivative(w.sxy, w.dxm, w.dsxydx, n, mm, true);
  derivative(w.sxy, w.dym, w.dsxydy, n, mm, false);
  derivative(w.syy, w.dym, w.dsyydy, n, mm, false);
  if (w.ipass == 2) {
    w.rsgwork1 = w.rsgx;
    w.rsgwork2 = w.rsgy;
  }
  const auto& h = w.dwt;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= mm; ++j)
    for (int i = 1; i <= n; ++i) {
      if (h(i, j) < 0.01f) {
        w.rsgx(i, j) = 0.0f;
        w.rsgy(i, j) = 0.0f;
        continue;
      }
      float fx = -(w.dsxxdx(i, j) + w.dsxydy(i, j));
      float fy = -(w.dsxydx(i, j) + w.dsyydy(i, j));
      const int ip = std::min(i + 1, n), im = std::max(i - 1, 1), jp = std::min(j + 1, mm), jm = std::max(j - 1, 1);
      int count = (h(ip, j) <= 0.0f) + (h(im, j) <= 0.0f) + (h(i, jp) <= 0.0f) + (h(i, jm) <= 0.0f);
      if (count == 0) count = (h(ip, jp) <= 0.0f) + (h(ip, jm) <= 0.0f) + (h(im, jp) <= 0.0f) + (h(im, jm) <= 0.0f);
      if (count >= 1) {
        const float mag = std::sqrt(fx * fx + fy * fy);
        const float f = mag > 1e-15f ? 0.0005f * std::sqrt(w.dxm(i) * w.dxm(i) + w.dym(j) * w.dym(j)) /
                                           static_cast<float>(count) / mag
                                     : 1.0f;
        if (f < 1.0f) {
          fx *= f;
          fy *= f;
        }
      }
      w.rsgx(i, j) = fx;
      w.rsgy(i, j) = fy;
    }
  if (w.ipass == 1) {
    // Turned by 180 degrees in position and direction, into the second pass's orientation.
    w.rsgwork1 = w.rsgx;
    w.rsgwork2 = w.rsgy;
    for (int j = 1; j <= mm; ++j)
      for (int i = 1; i <= n; ++i) {
        w.rsgx(i, j) = -w.rsgwork1(w.nip1 - i, w.njp1 - j);
        w.rsgy(i, j) = -w.rsgwork2(w.nip1 - i, w.njp1 - j);
      }
  } else if (w.ipass == 2) {
    for (int j = 1; j <= mm; ++j)
      for (int i = 1; i <= n; ++i) {
        w.rsgx(i, j) += w.rsgwork1(i, j);
        w.rsgy(i, j) += w.rsgwork2(i, j);
      }
  }
}

}  // namespace hov
