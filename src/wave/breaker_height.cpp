#include "wave/breaker_height.h"

#include <algorithm>
#include <cmath>

namespace hov {

float BREAKER_HEIGHT(float h, float k) {
  const float floor = 0.64f * h;
  if (k <= 0.0f) return floor;  // the formula's limit 0 * infinity: only the depth bound holds
  const float kh = k * h;
  const float gamma = std::max(0.64f, 0.76f * kh + 0.29f);
  const float hf = (0.88f / k) * std::tanh(gamma * kh / 0.88f);
  return std::max(hf, floor);
}

void BREAKER_HEIGHT(float h, float k, float& hb) { hb = BREAKER_HEIGHT(h, k); }

}  // namespace hov
