#include "wave/backward_sweep.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/io.h"
#include "wave/column_solve.h"
#include "wave/radiation_stress.h"
#include "wave/state.h"
#include "wave/wave_messages.h"

namespace hov {

namespace {

constexpr float kPi = 3.14159265358979f;

int listed_backward(const WaveState& w) { return std::min(w.nbrc, kMaxBckRefl); }

// Mirrors the grid along the march, i' = nim + 1 - i: the widths, the cell fields of rows
// 1..njm and the corner fields of node rows 1..njm + 1 over columns 1..nim/2 (u changing
// sign), and the forward list (columns mirrored, angles changing sign). Applied twice it
// restores every value.
void mirror_grid(WaveState& w) {
  const int nim = w.nim, njm = w.njm;
  for (int i = 1; i <= nim / 2; ++i) {
    const int ip = nim + 1 - i;
    std::swap(w.dxm(i), w.dxm(ip));
    for (int j = 1; j <= njm; ++j) {
      std::swap(w.dwt(i, j), w.dwt(ip, j));
      std::swap(w.vcur(i, j), w.vcur(ip, j));
      const float u = w.ucur(i, j);
      w.ucur(i, j) = -w.ucur(ip, j);
      w.ucur(ip, j) = -u;
    }
    for (int j = 1; j <= njm + 1; ++j) {
      std::swap(w.dwtn(i, j), w.dwtn(ip, j));
      std::swap(w.vcurn(i, j), w.vcurn(ip, j));
      const float u = w.ucurn(i, j);
      w.ucurn(i, j) = -w.ucurn(ip, j);
      w.ucurn(ip, j) = -u;
    }
  }
  if (nim % 2 == 1) {  // the middle column keeps its place; u still turns
    const int ic = nim / 2 + 1;
    for (int j = 1; j <= njm; ++j) w.ucur(ic, j) = -w.ucur(ic, j);
    for (int j = 1; j <= njm + 1; ++j) w.ucurn(ic, j) = -w.ucurn(ic, j);
  }
  for (int k = 1; k <= std::min(w.nfrc, kMaxFwdRefl); ++k) {
    w.ijfr(1, k) = nim + 1 - w.ijfr(1, k);
    w.angfr(k) = -w.angfr(k);
  }
}

// New kind of the mirrored cell from the kind a of (i, j), the kind b of (i + 1, j) and
// whether (i, j) reflects backward: a code "stays" for a reflecting cell or 1 <= b <= 5.
int recode(int a, int b, bool reflecting) {
  const bool stays = reflecting || (b >= 1 && b <= 5);
  switch (a) {
    case 1: return stays ? 1 : 8;
    case 2: return 3;
    case 3: return stays ? 3 : 9;
    case 4: return stays ? 4 : 6;
    case 5: return stays ? 5 : 7;
    case 6: return 4;
    case 7: return 5;
    case 8: return 1;
    case 9: return 3;
    default: return a;  // -1, 0, 10 and above
  }
}

// Mean direction (degrees) of row j of the reflected spectrum, mirrored back into the
// forward frame.
float mirrored_direction(const WaveState& w, int j) {
  float ds = 0.0f, dc = 0.0f;
  for (int d = w.jd1; d <= w.jd2; ++d) {
    float s = 0.0f;
    for (int f = 1; f <= w.nfw; ++f) s += w.espec(j, f, d);
    ds += s * w.sind(d);
    dc += s * w.cosd(d);
  }
  const float q = std::atan2(ds, dc) / (kPi / 180.0f);
  return q >= 0.0f ? 180.0f - q : -180.0f - q;
}

}  // namespace

void backward_sweep_prepare(WaveModel& m) {
  WaveState& w = m.wave;
  const int n = listed_backward(w);
  if (w.lbrefl != 1 || n <= 0) return;
  if (w.specinc.extent(1) < n) w.specinc.assign(n, kMaxWaveBins, kMaxWaveBins, 0.0f);
  w.specinc.fill(0.0f);
  w.kcellmarch = w.kcell;
}

void save_incident_spectra(WaveModel& m, int ic) {
  WaveState& w = m.wave;
  const int n = listed_backward(w);
  if (w.lbrefl != 1 || w.ibackpass == 1 || n <= 0 || w.nfw <= 0) return;
  for (int k = 1; k <= n; ++k) {
    if (w.ijbr(1, k) != ic) continue;
    const int j = w.ijbr(2, k);
    for (int d = w.jd1; d <= w.jd2; ++d)
      for (int f = 1; f <= w.nfw; ++f) w.specinc(k, f, d) = w.espec(j, f, d);
  }
}

int reflection_bin_shift(float angle_deg, float dth) {
  if (!(dth > 0.0f)) return 0;
  const float x = 2.0f * angle_deg * kPi / 180.0f;
  return static_cast<int>(std::lround(x / dth));
}

// Discrete steps per backward column ic (P = nim + 1 - ic):
//   E(j, f, d - s) = Kr^2 Einc(k, f, d) at the reflecting cells of column P,
//   E solved by the column solve, m0 <= max(0, (h^2 - H^2)/16), Hr = 4 sqrt(m0).
void backward_reflection_sweep(WaveModel& m, int kdeep) {
  WaveState& w = m.wave;
  const int n = listed_backward(w);
  if (w.lbrefl != 1 || n <= 0) return;
  const int nim = w.nim, njm = w.njm, nfw = w.nfw, jd1 = w.jd1, jd2 = w.jd2;

  w.inobrk = 1;
  w.ibackpass = 1;
  for (const char* l : {" ", " *** Backward Reflection Calculation ***", " "}) m.io.con.line(l);

  // Mirror; keep what the mirror cannot give back (kinds, the last corner column).
  w.kcellsweep = w.kcell;
  w.dwtnlast.resize(static_cast<std::size_t>(njm + 1));
  for (int j = 1; j <= njm + 1; ++j) w.dwtnlast[static_cast<std::size_t>(j - 1)] = w.dwtn(nim + 1, j);
  mirror_grid(w);
  Array2<int>& reflecting = w.reflmask;  // 1 at the backward-reflection cells
  reflecting = w.kcell;
  reflecting.fill(0);
  for (int k = 1; k <= n; ++k) reflecting(w.ijbr(1, k), w.ijbr(2, k)) = 1;
  for (int i = 1; i <= nim; ++i)
    for (int j = 1; j <= njm; ++j) {
      const int b = i + 1 <= nim ? w.kcellmarch(i + 1, j) : 0;  // the column beyond nim reads as dry
      w.kcell(nim + 1 - i, j) = recode(w.kcellmarch(i, j), b, reflecting(i, j) == 1);
    }
  for (int j = 1; j <= njm + 1; ++j) w.dwtn(nim + 1, j) = w.dwtn(nim, j);
  w.espec.fill(0.0f);

  bool started = false;
  for (int ic = 1; ic <= nim; ++ic) {
    const int P = nim + 1 - ic;
    if ((ic - 1) % 25 == 0) m.io.con.line("Calc. Backward Reflection at " + std::to_string(ic));
    bool here = false;
    for (int k = 1; k <= n; ++k) {
      if (w.ijbr(1, k) != P) continue;
      here = true;
      const int j = w.ijbr(2, k);  // (the list holds each cell once)
      const float kr2 = w.cbr(k) * w.cbr(k);
      const int s = reflection_bin_shift(w.angbr(k), w.dth);
      for (int d = jd1; d <= jd2; ++d) {
        const int t = d - s;
        if (t < jd1 || t > jd2) continue;
        for (int f = 1; f <= nfw; ++f) w.espec(j, f, t) = w.specinc(k, f, d) * kr2;
      }
    }
    if (!here && !started) continue;
    started = true;

    for (int d = jd1; d <= jd2; ++d)
      for (int f = 1; f <= nfw; ++f)
        for (int j = 1; j <= njm; ++j) w.especold(j, f, d) = w.espec(j, f, d);
    w.dxstep = w.dxm(ic);
    SOLVE_COLUMN(m, ic, kdeep);

    for (int j = 1; j <= njm; ++j) {
      // The cell solved: its depth lies in the mirrored column ic, its forward height in P.
      const float h = std::max(w.dwt(ic, j), 0.0f), H = w.qwork(P, j);
      const float cap = std::max(0.0f, (h * h - H * H) / 16.0f);
      if (w.m0row(j) > cap) {
        if (w.m0row(j) > 1e-15f) {
          const float r = cap / w.m0row(j);
          for (int d = jd1; d <= jd2; ++d)
            for (int f = 1; f <= nfw; ++f) w.espec(j, f, d) *= r;
        }
        w.m0row(j) = cap;
      }
      if (w.m0row(j) >= 1e-15f) {
        w.hsave(P, j) = 4.0f * std::sqrt(w.m0row(j));
        if (w.fprow(j) > 0.0f) w.tsave(P, j) = 1.0f / w.fprow(j);
        w.dsave(P, j) = mirrored_direction(w, j);
      }
    }
    if (w.irs >= 1) {
      // The stresses of column P on the depth of the cell solved: that depth lies in
      // column ic of the mirrored grid, so the two columns trade places for the call.
      for (int j = 1; j <= njm; ++j) std::swap(w.dwt(ic, j), w.dwt(P, j));
      RSTRESS_COLUMN(m, P);
      for (int j = 1; j <= njm; ++j) std::swap(w.dwt(ic, j), w.dwt(P, j));
    }
  }

  // Everything mirrored back.
  mirror_grid(w);
  for (int j = 1; j <= njm + 1; ++j) w.dwtn(nim + 1, j) = w.dwtnlast[static_cast<std::size_t>(j - 1)];
  w.kcell = w.kcellsweep;
  w.ibackpass = 0;
}

}  // namespace hov
