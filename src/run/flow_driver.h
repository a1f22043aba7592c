// The flow model's time loop and its time-step control.
#pragma once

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

}  // namespace hov
