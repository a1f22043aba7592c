// The implicit flow step and the end-of-step update.
#pragma once

namespace hov {

struct Model;

// One implicit flow step from the old-time arrays to the clock m.run.timesec that
// TIMESTEP has just set; leaves m.solver.isolvstat.
void FLOW_IMP(Model& m);

// Copies the new-time state into the old-time arrays; once at the end of every step.
void UPDATE(Model& m);

}  // namespace hov
