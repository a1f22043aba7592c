#include "core/friction.h"

#include <algorithm>
#include <cmath>

namespace hov {

namespace {

// min(h, 10)^0.3333 with a dry depth taken as 0.
float manning_depth_term(float h) { return std::pow(std::clamp(h, 0.0f, 10.0f), 0.3333f); }

}  // namespace

float drag_from_roughness(float h, float z0) {
  if (!(h > z0)) return 0.16f;  // also a dry cell (h <= 0)
  const float c = 0.4f / std::max(std::log(h / z0) - 1.0f, 1.0f);
  return c * c;
}

float drag_from_manning(float n, float h, float grav, float tiny) {
  return grav * n * n / (manning_depth_term(h) + tiny);
}

float manning_from_drag(float cd, float h, float grav) { return std::sqrt(cd * manning_depth_term(h) / grav); }

float roughness_from_drag(float cd, float h) {
  return std::max(std::max(h, 0.0f) / std::exp(1.0f + 0.4f / std::sqrt(cd)), 1e-5f);
}

}  // namespace hov
