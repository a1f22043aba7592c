// Size classes for sediment kernel tests: nsed classes whose limits double from
// 0.1 mm (0.1, 0.2, 0.4, ... mm), diameters the geometric means of their limits,
// fall velocities 0.01 k m/s.
#pragma once

#include <cmath>

#include "sediment/state.h"

namespace hov::test {

inline void size_classes(SedimentState& s, int nsed) {
  s.nsed = nsed;
  s.diam.assign(nsed, 0.0f);
  s.wsfall.assign(nsed, 0.0f);
  s.dlim.assign(nsed + 1, 0.0f);
  s.dlimlog.assign(nsed + 1, 0.0f);
  for (int k = 1; k <= nsed + 1; ++k) {
    s.dlim(k) = 1e-4f * std::pow(2.0f, static_cast<float>(k - 1));
    s.dlimlog(k) = std::log(s.dlim(k));
  }
  for (int k = 1; k <= nsed; ++k) {
    s.diam(k) = std::sqrt(s.dlim(k) * s.dlim(k + 1));
    s.wsfall(k) = 0.01f * static_cast<float>(k);
  }
}

}  // namespace hov::test
