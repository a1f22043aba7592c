#include "wave/dispersion.h"

#include <algorithm>
#include <cmath>

namespace hov {

namespace {

constexpr float kGravDisp = 9.806f;  // gravity of the wave-number iteration
constexpr float kGravShared = 9.81f; // the system's shared gravity (explicit length, orbital velocity)
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kKhCap = 10.0f;       // cap of the tanh and sinh arguments
constexpr float kRelStep = 0.001f;    // convergence: relative Newton step
constexpr float kNoCurrent = 1e-5f;   // current component counted as none
constexpr float kTinyDeriv = 1e-10f;
constexpr float kTinyK = 1e-8f;

// cg = c (0.5 + kh / sinh(2 min(kh, 10))), kh uncapped in the numerator.
float group_velocity(float c, float k, float h) {
  const float kh = k * h;
  return c * (0.5f + kh / std::sinh(2.0f * std::min(kh, kKhCap)));
}

WaveComponent fallback(float omega, float h) {
  WaveComponent w;
  const float k0 = dispersion_first_guess(omega, h);
  const float kh0 = k0 * h;
  w.k = k0;
  w.c = omega / k0;
  w.cg = w.c * (0.5f + kh0 / std::sinh(std::min(2.0f * kh0, kKhCap)));
  w.sigma = omega;
  return w;
}

}  // namespace

float dispersion_first_guess(float omega, float h) {
  const float x = omega * std::sqrt(h / kGravDisp);
  const float kh0 = x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.5f)), 0.4f);
  return kh0 / h;
}

// Without current: F(k) = g k tanh(kh) - omega^2; with current U along theta:
// F(k) = (omega - kU)^2 - g k tanh(kh). Newton from k0; the outputs are formed from
// the iterate on which the accepted (relative size < 0.001) step was taken.
WaveComponent DISPERSION_CURRENT(float theta, float h, float u, float v, float omega) {
  const float g = kGravDisp;
  const float k0 = dispersion_first_guess(omega, h);
  const float U = u * std::cos(theta) + v * std::sin(theta);
  float k = k0;
  if (std::fabs(U) < kNoCurrent) {
    for (int it = 0; it < 20; ++it) {
      const float t = std::tanh(std::min(k * h, kKhCap));
      const float D = g * ((t * t - 1.0f) * h * k - t);
      if (std::fabs(D) < kTinyDeriv) break;
      const float knew = k - (omega * omega - g * t * k) / D;
      if (knew < kTinyK) break;
      if (std::fabs(knew - k) / knew < kRelStep) {
        WaveComponent w;
        w.k = k;
        w.c = omega / k;
        w.cg = group_velocity(w.c, k, h);
        w.sigma = omega;
        return w;
      }
      k = knew;
    }
    return fallback(omega, h);
  }
  for (int it = 0; it < 30; ++it) {
    const float t = std::tanh(std::min(k * h, kKhCap));
    const float D = 2.0f * U * U * k - 2.0f * U * omega + g * ((t * t - 1.0f) * h * k - t);
    if (std::fabs(D) < kTinyDeriv) break;
    const float r = omega - k * U;
    const float knew = k - (r * r - g * k * t) / D;
    if (knew < kTinyK) break;
    if (std::fabs(knew - k) / knew < kRelStep) {
      WaveComponent w;
      w.k = k;
      w.sigma = std::sqrt(g * k * t);
      w.c = w.sigma / k;
      w.cg = group_velocity(w.c, k, h);
      // A blocked component (U + cg <= 0), or a root on the branch omega - kU < 0
      // (the wave would run backwards relative to the water), is not a wave of
      // this frequency: the first guess is returned.
      if (U + w.cg > 0.0f && omega - k * U > 0.0f) return w;
      break;
    }
    k = knew;
  }
  return fallback(omega, h);
}

void DISPERSION_CURRENT(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma,
                        float& k) {
  const WaveComponent w = DISPERSION_CURRENT(theta, h, u, v, omega);
  c = w.c;
  cg = w.cg;
  sigma = w.sigma;
  k = w.k;
}

// L = 2 pi h / kh, kh = x^2 (1 - exp(-x^2.5))^-0.4, x = (2 pi / T) sqrt(h / g).
float DISPERSION_EXPLICIT(float T, float h) {
  if (h <= 0.01f) return 1.0f;
  const float tp = std::max(T, 1.0f);
  const float x = (kTwoPi / tp) * std::sqrt(h / kGravShared);
  const float kh = x * x * std::pow(1.0f - std::exp(-std::pow(x, 2.5f)), -0.4f);
  return kTwoPi * h / kh;
}

float ORBITAL_VELOCITY(float h, float H, float T, float L) {
  return kPi * H / (std::max(T, 0.1f) * std::sinh(std::min(kTwoPi * h / L, kKhCap)));
}

void DISPERSION_DOPPLER(float a, float g, float b, float U, float h, int& flag, float& k) {
  const float omega = 2.0f * a * b;
  flag = 1;
  float kk = omega * omega / (g * std::sqrt(std::tanh(omega * omega * h / g)));
  for (int it = 1; it <= 30; ++it) {
    const float q = std::min(kk * h, 20.0f);
    const float t = std::tanh(q), ch = std::cosh(q);
    const float r = omega - kk * U;
    const float F = r * r - g * kk * t;
    const float dF = 2.0f * kk * U * U - 2.0f * omega * U - g * q / (ch * ch) - g * t;
    if (std::fabs(dF) < 1e-10f) break;
    float knew = kk - F / dF;
    if (std::fabs(knew) < 1e-8f) knew = 0.5f * (knew + kk);
    if (std::fabs((knew - kk) / knew) < 1e-5f) {
      if (dF > 0.0f) break;
      flag = 0;
      k = knew;
      return;
    }
    kk = knew;
    if (kk <= 0.0f) break;
  }
  k = 1.0f;
}

void CALENDAR_DATE(int n, int& year, int& month, int& day) {
  // Every division truncates toward zero; 64-bit, so that 4 n cannot overflow for any n.
  const long long nn = n;
  const long long b = (4 * nn + 9934352) / 146097;
  const long long a = nn + 2483588 - (146097 * b + 3) / 4;
  const long long c = (4000 * a + 4000) / 1461001;
  const long long d = a - (1461 * c) / 4;
  const long long e = (80 * d + 2480) / 2447;
  day = static_cast<int>(d + 31 - (2447 * e) / 80);
  month = static_cast<int>(e + 2 - 12 * (e / 11));
  year = static_cast<int>(100 * (b - 49) + c + e / 11);
}

}  // namespace hov
