// Water viscosity, time interpolation and a small in-place sort shared by several
// subsystems.
#pragma once

#include <array>

#include "platform/arrays.h"

namespace hov {

// Kinematic viscosity of fresh water, m2/s, at the temperature T in degrees C:
// ((0.00116 - 1.02e-5 T) T^2 + (1.785 - 0.0584 T)) x 1e-6.
float KINVISC(float T);

// Linear interpolation at tp between (t1, f1) and (t2, f2), t ascending. Outside
// [t1, t2] the nearer end value; with t1 = t2 the value f2.
float INTERP_LINEAR(const std::array<float, 2>& t, const std::array<float, 2>& f, float tp);

// The parabola through three points (t ascending) at tp; f1 before t1, f3 after
// t3. Where two of the times coincide, linear interpolation between the
// distinct times (the later point of a coinciding pair counts).
float INTERP_QUAD(const std::array<float, 3>& t, const std::array<float, 3>& f, float tp);

// Sorts values(1..n) ascending in place (selection sort; n of 1 or less leaves
// the array untouched).
void SORT_ASCENDING(int n, Array1<float>& values);

}  // namespace hov
