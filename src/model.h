// The Model: one object that owns the state of every subsystem.
//
// Every routine takes `Model& m` first (or `const Model&` when it only reads).
// A test builds a fresh Model; nothing is global but the data-file library's own
// process-wide state.
#pragma once

#include "boundary/state.h"
#include "core/state.h"
#include "hydro/state.h"
#include "output/state.h"
#include "platform/clock.h"
#include "platform/io.h"
#include "salinity/state.h"
#include "sediment/state.h"
#include "solvers/state.h"
#include "steering/state.h"
#include "wave/state.h"
#include "wind/state.h"

namespace hov {

struct Model {
  Io io;                          // console and diagnostics file
  Clock clock = Clock::system();  // wall clock and processor time

  RunState run;         // start-up, file names, clock, time-step control
  GridState grid;       // cell numbering and geometry
  FlowState flow;       // hydrodynamic settings and per-cell fields
  HydroState hydro;     // implicit hydrodynamics (vegetation, step work state)
  SolverState solver;   // linear solvers
  BoundaryState bnd;    // boundary conditions and tides
  OutputState out;      // output, statistics, hot start
  WindState wind;       // wind and atmospheric pressure
  SalinityState sal;    // salinity transport
  SedimentState sed;    // sediment input, transport and bed
  WaveState wave;       // wave model
  SteeringState steer;  // steering and surface roller
};

}  // namespace hov
