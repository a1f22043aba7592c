// Height at which waves of a given wave number break in a given depth.
#pragma once

namespace hov {

// Breaker height hb (m) for total depth h (m) and wave-number magnitude k (rad/m):
//   gamma = max(0.64, 0.76 kh + 0.29);  Hf = (0.88/k) tanh(gamma kh / 0.88);
//   hb = max(Hf, 0.64 h).
// Never below 0.64 h; k <= 0 gives 0.64 h. Pure, single precision.
void BREAKER_HEIGHT(float h, float k, float& hb);
float BREAKER_HEIGHT(float h, float k);

}  // namespace hov
