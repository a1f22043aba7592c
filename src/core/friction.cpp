/*
 * Converts between drag coefficient, Manning's n and roughness height for one cell, making the
 * pow, log or exp call here around the header's inline pieces.
 */
#include "core/friction.h"

#include <cmath>

namespace hov {

namespace {

// min(h, 10)^0.3333 with a dry depth taken as 0.
float manning_depth_term(float h) { return std::pow(friction::manning_depth(h), friction::kManningExponent); }

}  // namespace

float drag_from_roughness(float h, float z0) {
  if (!(h > z0)) return 0.16f;  // also a dry cell (h <= 0)
  return friction::drag_from_log_ratio(h, z0, std::log(friction::roughness_ratio(h, z0)));
}

float drag_from_manning(float n, float h, float grav, float tiny) {
  return friction::drag_from_manning_term(n, manning_depth_term(h), grav, tiny);
}

float manning_from_drag(float cd, float h, float grav) {
  return friction::manning_from_drag_term(cd, manning_depth_term(h), grav);
}

float roughness_from_drag(float cd, float h) {
  // A cd of 0 makes the exponential infinite; the quotient 0 is then raised to 1e-5.
  return friction::roughness_from_exponential(h, std::exp(friction::roughness_exponent(cd)));
}

}  // namespace hov
