// The parts of the surface roller solver (ROLLER, roller.h) that its tests drive
// on their own: the iteration control, one sweep, the depth taper and the force.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/arrays.h"

namespace hov {

struct Model;
struct SteeringState;

// Most sweeps of one roller run.
inline constexpr int kRollerMaxIterations = 1000;

// The work fields of one roller run, transposed: element (j, i) is wave node (i, j),
// so that the sweep's inner loop over the rows of a column is contiguous.
struct RollerWork {
  int ni = 0, nj = 0;
  Array2<float> h;    // total depth depwav + etawav, m
  Array2<float> c0;   // roller celerity sqrt(grav max(h, hmin)), m/s
  Array2<float> cx;   // transport velocity uwav + c0 wunitxwav, m/s
  Array2<float> cy;   // transport velocity vwav + c0 wunitywav, m/s
  Array2<float> src;  // rolleff disswav
  Array2<float> r;    // roller energy R, J/m2
  Array2<unsigned char> active;
};

// Fills the work fields from this wave run's fields on the wave grid (R = 0). A node
// is active when h > hmin, sqrt(strxwav^2 + strywav^2) > tiny and hgtwav > 1e-6.
// Reads: m.steer (niw, njw, depwav, etawav, uwav, vwav, wunitxwav, wunitywav, hgtwav,
// disswav, strxwav, strywav, rolleff), m.flow (grav, hmin, tiny).
void roller_work(const Model& m, RollerWork& w);

// The pseudo time step: 0.5 times the least min(dxnextwav(i), dynextwav(j)) /
// max(c0(i, j), 0.1) over columns 1..niw-1 and every row (1e20 to start from).
float roller_time_step(const SteeringState& s, const RollerWork& w);

// One in-place sweep over columns 2..niw-1 (outer) and rows 1..njw (inner) of the
// active nodes with the scheme's differences of the energy flux (rollscheme 1 upwind,
// 2 Lax, any other value second-order upwind):
//   d = dt (-Dx - Dy + rolleff disswav - grav rolldiss R / c0),  R := max(R + d, 0).
// Returns the sum of d^2.
float roller_sweep(const Model& m, RollerWork& w, float dt);

enum class RollerOutcome { converged, limit, divergent };
struct RollerIteration {
  RollerOutcome outcome = RollerOutcome::converged;
  int k = 0;       // the iteration at which it stopped (kRollerMaxIterations + 1 after the limit)
  float e = 0.0f;  // the error of the last sweep
};

// The iteration control. Calls sweep_error(k) for k = 1, 2, ... (each makes one sweep
// and returns its error, the root mean square change over all nodes) and stops:
// converged when, for k >= 2, e < rolltol, |e - eref| < 1e-6 or |e - eref| /
// max(e, rolltol) < 0.01, eref being the error of iteration 1 or of the last multiple
// of 50; divergent when at a multiple of 50 e > eref, or when an error is not a
// finite number; limit after kRollerMaxIterations sweeps. Writes the iteration lines
// (k = 1, every multiple of 50, the error that is not finite, and after a stop or the
// limit the closing line) to the console, then the diagnostics file; after the limit
// a warning line that the roller did not converge, with the error.
// Reads: m.steer.rolltol.
RollerIteration roller_iterate(Model& m, const std::function<float(int)>& sweep_error);

// The iteration line: 3 blanks, k in 4 columns, 2 blanks, e as 1PE12.3.
std::string roller_iteration_line(int k, float e);

// The depth taper of the roller force: 0.5 - 0.5 cos(pi min(max(h - hd, 0), hd) / hd)
// with hd = max(5 hmin, 0.05): 0 up to hd, 1 from 2 hd.
float roller_depth_taper(float h, float hmin, float pi);

// The roller force per unit water density from R (rollwav) and the wave direction:
// stresses Sxx = wx^2 R, Sxy = wx wy R, Syy = wy^2 R, centred differences over the
// clamped neighbours with dxspanwav, dyspanwav, times the depth taper of h, divided
// by rhow. fx, fy are (niw, njw).
// Reads: m.steer (niw, njw, rollwav, wunitxwav, wunitywav, dxspanwav, dyspanwav),
// m.flow (hmin, pi, rhow), the depths w.h.
void roller_force(const Model& m, const RollerWork& w, Array2<float>& fx, Array2<float>& fy);

// Direction bins of the directional roller march: 35 bins of 5 degrees, theta_k =
// k pi / 36 - pi / 2 from the wave grid's x axis.
inline constexpr int kRollerBins = 35;
using RollerBins = std::array<float, kRollerBins>;

// The share of the breaking dissipation that each bin receives for the mean direction
// thm (radians): (2/pi) cos^2(theta_k - thm) where the bin lies less than 90 degrees
// from thm, else 0 (the shares times the bin width sum to 1 when thm = 0).
void roller_direction_shares(float thm, float pi, RollerBins& share);

// The march of ROLLER_DIRECTIONAL up to its roller stresses (niw, njw): Sxx, Syy, Sxy,
// each the bin width times the sum over the bins of cos^2, sin^2, sin cos times E.
// Reads: as ROLLER_DIRECTIONAL.
void roller_directional_stresses(const Model& m, Array2<float>& sxx, Array2<float>& syy, Array2<float>& sxy);

}  // namespace hov
