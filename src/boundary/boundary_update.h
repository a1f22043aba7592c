// Boundary values of every flow step: water-level segments, flux boundaries and
// the distribution of a discharge over its boundary faces.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// The value of a series at time t (h): the interval pointer itime is moved so
// that times(itime) <= t + lead < times(itime + 1) (it stops at ntimes - 1 and
// steps back when t lies before its interval, as after a halved step), then
// the parabola through times(itime..itime+2) when three points remain, else
// the line through times(itime..itime+1), each taken at t itself.
void series_pointer(const Array1<float>& times, int& itime, double t, double lead);
// The pointer lead of the water-level series, h: a pointer stands on a listed time 0.36 s before it.
inline constexpr double kLevelLead = 0.0001;
float series_value(const Array1<float>& times, int itime, const float* vals, std::ptrdiff_t stride, double t);

// Water levels (and for multi-velocity cells u and v) of every segment at the
// new time m.run.timehrs, blended with the segment's start value by m.run.ramp:
// value = ramp v + (1 - ramp) v0. Water-level strings, then the tidal sum
// sum A cos(omega t + phi), then the multi-level cells, then the multi-velocity
// cells. Reads the records and constituents of m.bnd; writes wsebnd, ubnd,
// vbnd and the records' itime.
void BND_WSE_UPDATE(Model& m);

// Discharge of each flux boundary at the new time: qbnd(i) = ncells ramp v, v
// the series value per cell (pointer lead 0.001 h). Writes m.bnd.qbnd and the
// records' itime.
void QBND_UPDATE(Model& m);

// Distributes qbnd(j) over the faces of flux boundary j: ghost velocities along
// qangle with weights h(g)^qpow / n(c) (0 for a dry ghost), scaled so that the
// face fluxes add up to |qbnd|, and the face fluxes cdflux of the entries.
// Reads m.flow.h, idry, cmann, m.grid's dx, dy, cell2cell, m.bnd's flux lists;
// writes m.flow.u, v of the ghost cells and cdflux of the boundary faces.
void QBND_VELOCITY(Model& m);

}  // namespace hov

namespace hov {

// The older update of the segments read from the legacy boundary files, by
// kind: kind 1 the segment's series of the legacy level table (times in s)
// interpolated linearly at m.run.timesec (first value before the first time,
// last after the last), kind 2 the constituent sum; each value times the ramp
// (no blend with a start value). Segments of other kinds keep their values.
void BND_SERIES_INTERP(Model& m);

}  // namespace hov
