#include "core/numeric_helpers.h"

#include <cmath>
#include <utility>

namespace hov {

float KINVISC(float T) { return ((0.00116f - 1.02e-5f * T) * T * T + (1.785f - 0.0584f * T)) * 1e-6f; }

// w = (tp - t1)/(t2 - t1), limited to 0..1 (1 when it is not a number);
// result (1 - w) f1 + w f2.
float INTERP_LINEAR(const std::array<float, 2>& t, const std::array<float, 2>& f, float tp) {
  float w = (tp - t[0]) / (t[1] - t[0]);
  if (w > 1.0f || std::isnan(w)) w = 1.0f;
  if (w < 0.0f) w = 0.0f;
  return (1.0f - w) * f[0] + w * f[1];
}

// Newton's divided differences: d1 = (f2 - f1)/(t2 - t1),
// c = ((f3 - f2)/(t3 - t2) - d1)/(t3 - t1), result (d1 + c (tp - t2)) (tp - t1) + f1.
float INTERP_QUAD(const std::array<float, 3>& t, const std::array<float, 3>& f, float tp) {
  if (tp < t[0]) return f[0];
  if (tp > t[2]) return f[2];
  if (t[0] == t[1]) return INTERP_LINEAR({t[1], t[2]}, {f[1], f[2]}, tp);
  if (t[1] == t[2]) return INTERP_LINEAR({t[0], t[2]}, {f[0], f[2]}, tp);
  const float d1 = (f[1] - f[0]) / (t[1] - t[0]);
  const float c = ((f[2] - f[1]) / (t[2] - t[1]) - d1) / (t[2] - t[0]);
  return (d1 + c * (tp - t[1])) * (tp - t[0]) + f[0];
}

// Reads and writes: values(1..n).
void SORT_ASCENDING(int n, Array1<float>& values) {
  HOV_VERIFY(n <= values.size(), "more values to sort than the array holds");
  for (int i = 1; i <= n - 1; ++i) {
    int p = i;
    for (int j = i + 1; j <= n; ++j)
      if (values(j) < values(p)) p = j;
    if (p != i) std::swap(values(i), values(p));
  }
}

}  // namespace hov
