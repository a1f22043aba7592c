#include "wave/breaking.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "wave/breaker_height.h"
#include "wave/state.h"

namespace hov {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kGrav = 9.806f;
constexpr float kSqrt2 = 1.4142135f;
constexpr float kEmptyRow = 1e-6f;  // Hrms at or below this: no breaking (no division by Hrms^2)

// Psi(x) = (1 + pi x/4) exp(-pi x/4), 0 above x = 25.
float psi(float x) {
  if (x > 25.0f) return 0.0f;
  const float a = 0.7853982f * x;
  return (1.0f + a) * std::exp(-a);
}

void no_breaking(WaveState& w, float& db, int i, int j) {
  db = 0.0f;
  w.wdiss(i, j) = 0.0f;
  w.ibr(i, j) = 0;
}

// True when the formulas do not act at all: breaking off, a structure or land cell, an empty row.
bool off(const WaveState& w, int y, int j) { return w.inobrk == 1 || y >= 6 || w.hsrow(j) / kSqrt2 <= kEmptyRow; }

bool previous_broke(const WaveState& w, int i, int j) { return w.ibr(std::max(1, i - 1), j) != 0; }

// Loss of selectors 2 and 4 from the inline breaker height Hb2; erf_form picks selector 4.
void hb2_formula(WaveModel& m, float& db, int y, int i, int a, int j, float trigger, bool erf_form) {
  WaveState& w = m.wave;
  const bool prev = off(w, y, j) ? false : previous_broke(w, i, j);
  no_breaking(w, db, i, j);
  if (off(w, y, j)) return;
  const float L = w.rowlen(a), h = w.rowdep(a);
  if (!(L > 0.0f) || !(h > 0.0f)) return;  // no wave number, or a dry row
  const float k = kTwoPi / L;
  const float hb2 = BREAKER_HEIGHT(h, k);
  const float hs = w.hsrow(j), hrms = hs / kSqrt2;
  if (!(hs > trigger * hb2) && !prev) return;
  const float fm = w.rowsig(a) / kTwoPi;
  if (!erf_form) {
    //   Q = 1 (Hrms >= Hb2) or Qb((Hrms/Hb2)^2); wdiss = -(g/4) fm Q Hb2^2; Db = 2 fm Q Hb2^2 / Hrms^2
    const float q = hrms >= hb2 ? 1.0f : breaking_fraction((hrms / hb2) * (hrms / hb2));
    w.wdiss(i, j) = -2.4525f * fm * q * hb2 * hb2;
    db = 2.0f * fm * q * hb2 * hb2 / (hrms * hrms);
  } else {
    //   y = Hb2/Hrms; D = (3 sqrt2/16) g fm/h Hrms^3 [1 - erf y + 0.942809 y (y^2 + 1.5) exp(-y^2)]
    const float yy = hb2 / hrms;
    const float d = 2.601269f * fm / h * hrms * hrms * hrms *
                    (1.0f - ERF_SERIES(yy) + 0.942809f * yy * (yy * yy + 1.5f) * std::exp(-yy * yy));
    w.wdiss(i, j) = -d;
    db = 0.8154944f * d / (hrms * hrms);
  }
  w.ibr(i, j) = 1;
}

}  // namespace

float breaking_fraction(float x) { return std::exp((0.9698f * x - 1.0f) / (0.6574f * x)) / 0.9551f; }

// Selector 0: Hb = 0.17 wl0 (1 - exp(-1.5 pi h / wl0)), x = (1.6 Hb/Hs)^2; the fraction of
// selector 1 without a spread of the breaker height, Q = (Psi(x) - Psi(x))/(1 - Psi(x)) = 0:
// the cell is flagged as breaking and loses nothing (Db = Q c/Dx = 0).
void BREAK_IWVBK0(WaveModel& m, float& db, int y, int i, int /*a*/, int j, float /*u*/, float /*v*/, float /*f*/) {
  WaveState& w = m.wave;
  no_breaking(w, db, i, j);
  if (off(w, y, j)) return;
  w.ibr(i, j) = 1;
}

// Selector 1: gamma = 1.3 (s > 0.1) or 5 s + 0.8; X = min(10, 7.14 gamma h/L); Hb = 0.14 L tanh X;
//   dHb = 0.5 s Dx gamma / cosh^2 X; x1,2 = (1.6 (Hb +- dHb)/Hs)^2;
//   Q = (Psi(x2) - Psi(x1))/(1 - Psi(x1)); Db = Q c/Dx; wdiss = -g Hrms^2/8 Db.
void BREAK_IWVBK1(WaveModel& m, float& db, int y, int i, int a, int j, float /*f*/) {
  WaveState& w = m.wave;
  const bool prev = off(w, y, j) ? false : previous_broke(w, i, j);
  no_breaking(w, db, i, j);
  if (off(w, y, j)) return;
  const float L = w.rowlen(a), h = w.rowdep(a), s = w.rowslope(a);
  if (!(L > 0.0f)) return;
  const float gamma = s > 0.1f ? 1.3f : 5.0f * s + 0.8f;
  const float X = std::min(10.0f, 7.14f * gamma * h / L);
  const float hb = 0.14f * L * std::tanh(X);
  const float hs = w.hsrow(j), hrms = hs / kSqrt2;
  if (hb >= hrms && !prev) return;
  const float ch = std::cosh(X);
  const float dhb = 0.5f * s * w.dxstep * gamma / (ch * ch);
  const float x1 = (1.6f * (hb + dhb) / hs) * (1.6f * (hb + dhb) / hs);
  const float x2 = (1.6f * (hb - dhb) / hs) * (1.6f * (hb - dhb) / hs);
  const float p1 = psi(x1);
  // A breaker height of zero breaks every wave; a spread that turns the fraction
  // negative (a falling bottom) is no loss rather than a gain of energy.
  float q = p1 < 1.0f ? (psi(x2) - p1) / (1.0f - p1) : 1.0f;
  q = std::clamp(q, 0.0f, 1.0f);
  db = w.dxstep > 0.0f ? q * w.rowcel(a) / w.dxstep : 0.0f;
  w.wdiss(i, j) = -kGrav * hrms * hrms / 8.0f * db;
  w.ibr(i, j) = 1;
}

void BREAK_IWVBK2(WaveModel& m, float& db, int y, int i, int a, int j) { hb2_formula(m, db, y, i, a, j, 0.72f, false); }

// Selector 3: C = k / tanh(kh);
//   D = 0.02116 k sqrt(g C) (C/0.6)^2 Hrms^5 [1 - (1 + (Hrms C/0.6)^2)^-2.5];
//   Db = 8 D/(g Hrms^2); wdiss = -D; ibr = 1 when D > 1e-6.
void BREAK_IWVBK3(WaveModel& m, float& db, int y, int i, int a, int j) {
  WaveState& w = m.wave;
  no_breaking(w, db, i, j);
  if (off(w, y, j)) return;
  const float L = w.rowlen(a), h = w.rowdep(a);
  if (!(L > 0.0f) || !(h > 0.0f)) return;
  const float k = kTwoPi / L;
  const float c = k / std::tanh(k * h);
  const float hrms = w.hsrow(j) / kSqrt2;
  const float r = c / 0.6f;
  const float h2 = hrms * hrms;
  const float d = 0.02116f * k * std::sqrt(kGrav * c) * r * r * h2 * h2 * hrms *
                  (1.0f - std::pow(1.0f + (hrms * r) * (hrms * r), -2.5f));
  db = 8.0f * d / (kGrav * h2);
  w.wdiss(i, j) = -d;
  w.ibr(i, j) = d > 1e-6f ? 1 : 0;
}

void BREAK_IWVBK4(WaveModel& m, float& db, int y, int i, int a, int j) { hb2_formula(m, db, y, i, a, j, 0.7f, true); }

void wave_breaking(WaveModel& m, float& db, int y, int i, int a, int j, float u, float v, float f) {
  switch (m.wave.iwvbk) {
    case 1: BREAK_IWVBK1(m, db, y, i, a, j, f); break;
    case 2: BREAK_IWVBK2(m, db, y, i, a, j); break;
    case 3: BREAK_IWVBK3(m, db, y, i, a, j); break;
    case 4: BREAK_IWVBK4(m, db, y, i, a, j); break;
    default: BREAK_IWVBK0(m, db, y, i, a, j, u, v, f); break;
  }
}

void BREAK_DISS_Q(float hb, float hrms, float fm, float& d, int& flag, float& db) {
  const float q = hrms >= hb ? 1.0f : breaking_fraction((hrms / hb) * (hrms / hb));
  d = -2.4525f * fm * q * hb * hb;
  flag = 1;
  db = hrms > kEmptyRow ? 0.8154944f * d / hrms / (-hrms) : 0.0f;
}

void BREAK_DISS_ERF(float h, float hb, float hrms, float fm, float& d, int& flag, float& db) {
  flag = 1;
  if (!(hrms > kEmptyRow) || !(h > 0.0f)) {
    d = 0.0f;
    db = 0.0f;
    return;
  }
  const float y = hb / hrms;
  d = -2.601269f * fm / h * hrms * hrms * hrms * (1.0f - ERF_SERIES(y) + 0.942809f * y * (y * y + 1.5f) * std::exp(-y * y));
  db = 0.8154944f * d / hrms / (-hrms);
}

// erf x = (2x/sqrt pi) sum_n (-1)^n x^(2n) / (n! (2n + 1)), summed until a term is at most 1e-4/a.
float ERF_SERIES(float x) {
  if (x > 3.0f) return 1.0f;
  const float a = 2.0f * x / std::sqrt(kPi);
  if (a == 0.0f) return 0.0f;
  const float t = 1e-4f / std::fabs(a);
  float sum = 1.0f, term = 1.0f;
  const float x2 = x * x;
  for (int n = 1; n <= 40; ++n) {
    term = -term * static_cast<float>(2 * n - 1) * x2 / static_cast<float>(n * (2 * n + 1));
    if (std::fabs(term) <= t) break;
    sum += term;
  }
  return std::min(1.0f, a * sum);
}

}  // namespace hov
