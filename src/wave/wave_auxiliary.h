// Auxiliary routines of the wave model's toolkit that no run calls: two alternative
// solvers of the dispersion relation on a current and a printer of processor time.
#pragma once

#include <string>

namespace hov {

struct WaveModel;

// Same inputs and outputs as DISPERSION_CURRENT (g = 9.806, 32-bit reals): a strongly
// opposing current (cos(theta - thetac) < -0.6) is first divided by 0.4 - cos; the
// explicit estimate without current is kept (sigma = sqrt(g k tanh kh)) when the current
// along the waves is below 0.01 m/s or crosses them; otherwise Newton's method on
// x = F kh + sqrt(kh tanh kh) (F = Uw / sqrt(g h)). The estimate with sigma = omega (the
// no-current answer) when x lies outside the range where the current matters, when
// Newton fails and when the waves are blocked (Uw + cg <= 0).
void DISPERSION_CURRENT2(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma,
                         float& k);
// The same with Newton's method on f(k) = (k Uw - omega)^2 - g k tanh(kh), which runs
// when the current speed is 0.05 m/s or more and does not cross the waves.
void DISPERSION_CURRENT3(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma,
                         float& k);

// The line " CPU-TIME= " hours (I4) "h" minutes (I2) "m" seconds (F10.7) "s" of the
// elapsed time t1 - t0 (seconds).
std::string cpu_time_line(float t0, float t1);
// Writes cpu_time_line to the console.
void PRINT_CPU_TIME(WaveModel& m, float t0, float t1);

}  // namespace hov
