// The flow model's time loop and its time-step control.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// The flow run: the flow start-up (PRESTART), then one step after another until
// the clock reaches the end time: TIMESTEP, FLOW_IMP, the sediment and salinity
// steps when on, the hot-start writer, the outputs and statistics once the clock
// is past the initial-condition time, and UPDATE with the transports' old time
// level (sediment_update, salinity_update).
// Reads m.run (stimet, timesec, timehrs, ntime), m.sed.lsediment,
// m.sal.lsalinity and the output switches of m.out; the callees write the state.
void FLOW_DRIVER(Model& m);

// The length of the next step and the clock: spin-up steps (clock held), halving
// after a step that asked for a smaller step, doubling back towards the card
// step after quiet steps, then the clock and the ramp factor.
// Reads m.run (nspinup, dtcard, rampdur), m.hydro.lhalvedt (the last flow step was
// accepted at its iteration limit), m.flow.pi; writes
// m.run (ntime, dtime, nquiet, timesec, timehrs, ramp). Stops the run with
// "ERROR: Model is divergent" when halving would take the step to dtcard/1024
// or below.
void TIMESTEP(Model& m);

// The time-step control's own state: the step counter, the spin-up steps, the
// quiet steps, the step and the card step (s) and the clock (s).
struct StepClock {
  int ntime = 0, nspinup = 0, nquiet = 0;
  float dtime = 0.0f, dtcard = 0.0f;
  double timesec = 0.0;
};

// One step of the time-step control on c, whose ntime is the new step's number:
// during spin-up the step grows towards dtcard and the clock stands still
// (false); otherwise the step halves (`halve`) or, after more than five quiet
// steps with the clock on the doubled step's grid, doubles back towards dtcard,
// and the clock advances by it (true).
bool advance_step(StepClock& c, bool halve);

// Before the run: steps through the run as the time loop will with the card's
// time step (no step reduced), asking every active output group's schedule as
// the outputs do, and warns, for each time list, of the listed times its groups
// would pass without output, naming the list's card and line, how many and the
// first, and why. Sets m.out.skipfrom (the clock, or the last stored output
// time of a hot start, when later): listed times up to it lie before the run.
// Called by PRESTART before the initial output. Reads m.run (clock, steps,
// stimet), m.out (groups, time lists, hottime); writes m.out.skipfrom. Returns,
// for each time list (1..4), how many of its times its groups would pass.
Array1<int> check_output_times(Model& m);

}  // namespace hov
