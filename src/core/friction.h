// Conversions between the bottom-friction measures: drag coefficient Cd,
// Manning's n and roughness height z0, at total depth h (m).
//
// The Manning conversions use the depth capped at 10 m and the exponent 0.3333;
// the roughness conversions use the logarithmic profile with 0.4 as von Karman's
// constant. A depth below 0 (a dry cell) counts as 0.
#pragma once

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

}  // namespace hov
