// The surface roller: settings print-out and arrays, the roller solver, the
// directional roller march and the roller datasets of the wave data file.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Prints the surface roller settings to the console and the diagnostics file:
// an empty line, then "Roller Model:           OFF", or the ON line with the
// dissipation and efficiency coefficients (F6.2) and the scheme.
void ROLLER_PRINT(Model& m);

// Creates the roller arrays on the wave grid once the steering set-up has set
// niw, njw, xcolwav and yrowwav: rollwav (niw, njw) zero, and the column and
// row spacings dxspanwav, dxnextwav (niw) and dyspanwav, dynextwav (njw). A
// wave grid of a single column or row stops the run with an input error.
void ROLLER_ALLOC(Model& m);

// The spacings of n positions x(1..n), n >= 2: span(i) the distance between
// the neighbours of i (one-sided at the two ends), next(i) the distance to
// i+1 (the last repeats the one before). With n < 2 both hold zeros.
void roller_spacings(const Array1<float>& x, int n, Array1<float>& span, Array1<float>& next);

// The surface roller of one wave run (run mode 3, called by the wave-to-flow
// transfer when calcroller is on): solves the steady roller energy balance
//   d(Cx R)/dx + d(Cy R)/dy = rolleff disswav - grav rolldiss R / c0
// on the wave grid by an explicit pseudo-time march from R = 0 (at most 1000 sweeps),
// keeps R in rollwav, adds the force of the roller stresses (per unit water density,
// tapered to 0 in depths below max(5 hmin, 0.05) m) to strxwav and strywav and writes
// the roller datasets (ROLLER_XMDF_OUT). A divergent iteration says so, sets rollwav
// to 0 and changes nothing else; the iteration limit accepts the last sweep with a
// warning. Messages go to the console and the diagnostics file.
// Reads: m.steer (wave-grid fields, roller settings and spacings), m.flow (grav,
// hmin, tiny, rhow, pi). Writes: rollwav, strxwav, strywav, the wave data file.
void ROLLER(Model& m);

// The directional roller march (called by nothing; it can stand where ROLLER
// stands): the roller energy in 35 direction bins of 5 degrees from -85 to 85 degrees
// is marched across the wave grid along x from E = 0 at column 1,
//   E(i+1) = [Cx E + dx (-Ty - Ttheta - 2 grav 0.09983342 E / c + (2/pi) cos^2(theta
//            - theta_m) D)](i) / Cx(i+1),
// and the force of its stresses is added to strxwav and strywav. No messages, no
// datasets; nothing is kept.
// Reads: m.steer (depwav, etawav, uwav, vwav, perwav, wunitxwav, wunitywav, disswav,
// xcolwav, yrowwav), m.flow (grav, pi, twopi). Writes: strxwav, strywav.
void ROLLER_DIRECTIONAL(Model& m);

// Appends one step of the roller datasets to the wave data file xmdfname:
// "Roller_Energy" (0.5 e), "Roller_Stress_Mag" (sqrt(rx^2 + ry^2)), "Dissipation"
// (disswav) and the vector "Roller_Stress" (rx, ry in the wave grid's axes, data
// locations 3 and 4), at the model time of the wave run (m.wave.call.time, hours);
// units "none", time units "Hours", the reference time reftime on creation. When the
// wave model writes no data file (ixmdf < 1) the first write of the run replaces an
// old file, or at a hot start keeps it and hides its steps from this time on
// (wave_data_file_start). Any failure stops the run naming the file.
// Reads: m.steer (niw, njw, disswav, rollxmdf), m.flow.reftime, m.wave (names.xmdfname,
// ixmdf, call). Writes: the wave data file, m.steer.rollxmdf.
void ROLLER_XMDF_OUT(Model& m, const Array2<float>& e, const Array2<float>& rx, const Array2<float>& ry);

}  // namespace hov
