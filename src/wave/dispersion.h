// Linear wave theory on a current: wave number, phase speed and group velocity of
// a wave component, an explicit wave length and the bottom orbital velocity.
//
// Pure functions in single precision, with no state: the serial march and the
// worker threads of the steering call them at the same time.
#pragma once

namespace hov {

// Outputs of DISPERSION_CURRENT.
struct WaveComponent {
  float c = 0.0f;      // intrinsic phase speed, m/s
  float cg = 0.0f;     // intrinsic group velocity, m/s
  float sigma = 0.0f;  // intrinsic angular frequency, rad/s
  float k = 0.0f;      // wave number, rad/m
};

// Wave number of a component of absolute angular frequency omega travelling in
// direction theta (radians, 0 along the march) in depth h (>= 0.01 m) on the current
// (u, v). Solves sigma^2 = g k tanh(kh) with sigma = omega - k U, U = u cos(theta) +
// v sin(theta), g = 9.806, by Newton from an explicit first guess. Never fails: a
// vanishing derivative, a non-positive iterate, exhausted iterations, a blocked
// component (U + cg <= 0) or a root with omega - kU <= 0 give the explicit first
// guess with sigma = omega.
void DISPERSION_CURRENT(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma,
                        float& k);
WaveComponent DISPERSION_CURRENT(float theta, float h, float u, float v, float omega);

// True when DISPERSION_CURRENT gives the same result for every direction theta: without
// any current (u = v = 0) the component along theta is exactly 0. Callers then form one
// result per depth and frequency and use it for every direction bin.
inline bool dispersion_ignores_direction(float u, float v) { return u == 0.0f && v == 0.0f; }

// Explicit first guess of the wave number used by DISPERSION_CURRENT (g = 9.806):
// x = omega sqrt(h/g); kh0 = x^2 / (1 - exp(-x^2.5))^0.4; returns kh0 / h.
float dispersion_first_guess(float omega, float h);

// Wave length (m) of period T (s) in depth h (m), explicit approximation with
// g = 9.81; 1.0 for h <= 0.01; periods below 1 s count as 1 s.
float DISPERSION_EXPLICIT(float T, float h);

// Amplitude of the near-bottom orbital velocity (m/s): pi H / (max(T,0.1) sinh(min(2 pi h / L, 10))).
float ORBITAL_VELOCITY(float h, float H, float T, float L);

// A second Newton solver of the Doppler-shifted relation (omega − kU)² = g k tanh(kh)
// that nothing in a run calls: omega = 2ab (a and b are pi and the frequency in Hz,
// in either order), gravity g, current U along the wave direction, depth h. From
// k = omega²/(g sqrt(tanh(omega² h/g))), at most 30 steps with kh capped at 20 in the
// hyperbolic functions; a step below 1e-8 in magnitude is halved toward the last
// iterate; converged when the relative change is below 1e-5. flag 0 and the root k,
// or flag 1 and k = 1.0 when the derivative vanishes (below 1e-10), an iterate is not
// positive, the steps run out, or the root has a positive derivative (blocked waves).
void DISPERSION_DOPPLER(float a, float g, float b, float U, float h, int& flag, float& k);

// The calendar date of day number n, day 0 being 30 December 1899 (the proleptic
// Gregorian calendar, integer arithmetic), for n >= 0.
void CALENDAR_DATE(int n, int& year, int& month, int& day);

}  // namespace hov
