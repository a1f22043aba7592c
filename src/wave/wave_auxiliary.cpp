#include "wave/wave_auxiliary.h"

#include <cmath>

#include "platform/format.h"
#include "platform/io.h"
#include "wave/state.h"

namespace hov {
namespace {

constexpr float kG = 9.806f;

struct Start {
  float u, v, uw, x, kh, k, cosrel;
};

// Common start: the strongly opposing current reduced, the explicit estimate without
// current x = omega sqrt(h/g), kh = x^2 / (1 - exp(-x^2.5))^0.4, and Uw.
Start common_start(float theta, float h, float u, float v, float omega) {
  const float thetac = std::atan2(v, u);
  const float cosrel = std::cos(theta - thetac);
  if (cosrel < -0.6f) {
    u /= 0.4f - cosrel;
    v /= 0.4f - cosrel;
  }
  const float x = omega * std::sqrt(h / kG);
  const float kh = x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.5f)), 0.4f);
  return {u, v, u * std::cos(theta) + v * std::sin(theta), x, kh, kh / h, cosrel};
}

float group_factor(float kh) {
  const float k2 = std::min(2.0f * kh, 10.0f);
  return 0.5f + 0.5f * k2 / std::sinh(k2);
}

// The no-current answer: the estimate's k, sigma = omega.
void no_current(const Start& s, float h, float omega, float& c, float& cg, float& sigma, float& k) {
  k = s.k;
  sigma = omega;
  c = omega / k;
  cg = c * group_factor(k * h);
}

// The answer of a wave number k; the no-current answer when the waves are blocked.
void from_k(const Start& s, float kk, float h, float omega, float& c, float& cg, float& sigma, float& k) {
  const float kh = std::min(kk * h, 10.0f);
  const float sg = std::sqrt(kG * kk * std::tanh(kh));
  const float cc = sg / kk;
  const float cgg = cc * group_factor(kh);
  if (s.uw + cgg <= 0.0f) {
    no_current(s, h, omega, c, cg, sigma, k);
    return;
  }
  k = kk;
  sigma = sg;
  c = cc;
  cg = cgg;
}

}  // namespace

// Newton on g(kh) = F kh + sqrt(kh tanh kh) - x, kh from the explicit estimate.
void DISPERSION_CURRENT2(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma,
                         float& k) {
  const Start s = common_start(theta, h, u, v, omega);
  if (s.uw < 0.01f || std::fabs(s.cosrel) < 0.5f) {
    from_k(s, s.k, h, omega, c, cg, sigma, k);  // the estimate kept
    return;
  }
  const float fr = s.uw / std::sqrt(kG * h);
  if (s.x > 2.5f + 6.25f * fr || (s.uw > 0.0f && s.x < 0.005f * (1.0f + fr))) {
    no_current(s, h, omega, c, cg, sigma, k);
    return;
  }
  float kh = s.kh;
  for (int it = 1; it <= 20; ++it) {
    const float t = std::tanh(kh);
    const float root = std::sqrt(kh * t);
    const float g = fr * kh + root - s.x;
    const float dg = fr + (t + kh * (1.0f - t * t)) / (2.0f * root);
    const float next = kh - g / dg;
    if (!(next > 0.0f) || !std::isfinite(next)) break;
    const bool done = std::fabs(next - kh) < 1.0e-5f * kh;
    kh = next;
    if (done) {
      from_k(s, kh / h, h, omega, c, cg, sigma, k);
      return;
    }
  }
  no_current(s, h, omega, c, cg, sigma, k);
}

// Newton on f(k) = (k Uw - omega)^2 - g k tanh(kh),
// f'(k) = 2 (k Uw - omega) Uw - g tanh(kh) - g k h / cosh^2(kh), kh capped at 10.
void DISPERSION_CURRENT3(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma,
                         float& k) {
  const Start s = common_start(theta, h, u, v, omega);
  if (std::sqrt(s.u * s.u + s.v * s.v) < 0.05f || std::fabs(s.cosrel) < 0.5f) {
    from_k(s, s.k, h, omega, c, cg, sigma, k);  // the estimate kept
    return;
  }
  float kk = s.k;
  for (int it = 1; it <= 40; ++it) {
    const float kh = std::min(kk * h, 10.0f);
    const float t = std::tanh(kh), ch = std::cosh(kh);
    const float r = kk * s.uw - omega;
    const float f = r * r - kG * kk * t;
    const float df = 2.0f * r * s.uw - kG * t - kG * kk * h / (ch * ch);
    if (std::fabs(df) < 1.0e-10f) break;
    const float next = kk - f / df;
    if (std::fabs(next * h) >= 30.0f || next * h <= 0.0f) break;
    const bool done = std::fabs(next - kk) < 1.0e-5f * kk;
    kk = next;
    if (done) {
      from_k(s, kk, h, omega, c, cg, sigma, k);
      return;
    }
  }
  no_current(s, h, omega, c, cg, sigma, k);
}

std::string cpu_time_line(float t0, float t1) {
  const float e = t1 - t0;
  const int hours = static_cast<int>(e / 3600.0f);
  const int minutes = static_cast<int>((e - 3600.0f * static_cast<float>(hours)) / 60.0f);
  const float seconds = e - 3600.0f * static_cast<float>(hours) - 60.0f * static_cast<float>(minutes);
  return " CPU-TIME= " + fw::I(hours, 4) + "h" + fw::I(minutes, 2) + "m" + fw::F(seconds, 10, 7) + "s";
}

void PRINT_CPU_TIME(WaveModel& m, float t0, float t1) { m.io.con.line(cpu_time_line(t0, t1)); }

}  // namespace hov
