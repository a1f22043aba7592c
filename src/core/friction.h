// Conversions between the bottom-friction measures: drag coefficient Cd,
// Manning's n and roughness height z0, at total depth h (m).
//
// The Manning conversions use the depth capped at 10 m and the exponent 0.3333;
// the roughness conversions use the logarithmic profile with 0.4 as von Karman's
// constant. A depth below 0 (a dry cell) counts as 0.
#pragma once

#include <algorithm>
#include <cmath>

namespace hov {

// Cd = (0.4 / max(ln(h/z0) - 1, 1))^2; 0.16 wherever h <= e^2 z0, so the pole of
// the profile at h = e z0 cannot be reached and h <= z0 gives 0.16 as well.
// The drag coefficient of every roughness-height conversion of the flow model.
float drag_from_roughness(float h, float z0);

// Cd = grav n^2 / (min(h,10)^0.3333 + tiny).
float drag_from_manning(float n, float h, float grav, float tiny);

// n = sqrt(Cd min(h,10)^0.3333 / grav).
float manning_from_drag(float cd, float h, float grav);

// z0 = max(h / exp(1 + 0.4/sqrt(Cd)), 1e-5).
float roughness_from_drag(float cd, float h);

// The same conversions in pieces around their calls of pow, exp and log, for kernels
// that make those calls over a block of cells and vectorise the rest; the functions
// above are made of these pieces, so both give the same bits.
namespace friction {

inline constexpr float kManningExponent = 0.3333f;

// min(h, 10) with a dry depth taken as 0: raised to kManningExponent, the depth term
// p of the Manning laws.
inline float manning_depth(float h) { return std::clamp(h, 0.0f, 10.0f); }

// Cd = grav n^2 / (p + tiny).
inline float drag_from_manning_term(float n, float p, float grav, float tiny) { return grav * n * n / (p + tiny); }

// n = sqrt(Cd p / grav).
inline float manning_from_drag_term(float cd, float p, float grav) { return std::sqrt(cd * p / grav); }

// The exponent 1 + 0.4/sqrt(Cd) of roughness_from_drag, and z0 from its exponential e.
inline float roughness_exponent(float cd) { return 1.0f + 0.4f / std::sqrt(cd); }
inline float roughness_from_exponential(float h, float e) { return std::max(std::max(h, 0.0f) / e, 1e-5f); }

// The ratio h/z0 whose logarithm drag_from_roughness takes (1 where h <= z0, where it
// takes none), and Cd from that logarithm.
inline float roughness_ratio(float h, float z0) {
  const float r = h / z0;
  return h > z0 ? r : 1.0f;
}
inline float drag_from_log_ratio(float h, float z0, float log_ratio) {
  const float c = 0.4f / std::max(log_ratio - 1.0f, 1.0f);
  return h > z0 ? c * c : 0.16f;
}

}  // namespace friction

}  // namespace hov
