#include "steering/roller.h"

#include "model.h"
#include "platform/format.h"

namespace hov {

// Reads: calcroller, rolldiss, rolleff, rollscheme. Writes: the console and the
// diagnostics file.
void ROLLER_PRINT(Model& m) {
  const SteeringState& s = m.steer;
  m.io.line_both("");
  if (!s.calcroller) {
    m.io.line_both("Roller Model:           OFF");
    return;
  }
  m.io.line_both("Roller Model:           ON");
  m.io.line_both("  Dissipation Coefficient:  " + fw::F(s.rolldiss, 6, 2));
  m.io.line_both("  Wave Breaking Efficiency: " + fw::F(s.rolleff, 6, 2));
  m.io.line_both(s.rollscheme == kRollerUpwind1 ? "  Scheme: First Order Upwind"
                 : s.rollscheme == kRollerLax   ? "  Scheme: Lax"
                                                : "  Scheme: Second Order Upwind");
}

// span(1) = x(2) - x(1), span(i) = x(i+1) - x(i-1), span(n) = x(n) - x(n-1);
// next(i) = x(i+1) - x(i), next(n) = next(n-1). The positions need n >= 2.
void roller_spacings(const Array1<float>& x, int n, Array1<float>& span, Array1<float>& next) {
  span.assign(n, 0.0f);
  next.assign(n, 0.0f);
  if (n < 2) return;
  span(1) = x(2) - x(1);
  span(n) = x(n) - x(n - 1);
  for (int i = 2; i <= n - 1; ++i) span(i) = x(i + 1) - x(i - 1);
  for (int i = 1; i <= n - 1; ++i) next(i) = x(i + 1) - x(i);
  next(n) = next(n - 1);
}

// Reads: niw, njw, xcolwav, yrowwav. Writes: rollwav, dxspanwav, dyspanwav,
// dxnextwav, dynextwav.
void ROLLER_ALLOC(Model& m) {
  SteeringState& s = m.steer;
  if (s.niw == 1 || s.njw == 1)
    fatal(m.io, "ERROR: The wave grid has " + std::to_string(s.niw) + " column(s) and " + std::to_string(s.njw) +
                    " row(s); the wave-to-flow transfer and the surface roller need at least two of each");
  s.rollwav.assign(s.niw, s.njw, 0.0f);
  roller_spacings(s.xcolwav, s.niw, s.dxspanwav, s.dxnextwav);
  roller_spacings(s.yrowwav, s.njw, s.dyspanwav, s.dynextwav);
}

}  // namespace hov
