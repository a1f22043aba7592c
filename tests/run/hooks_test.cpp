/*
 * Tests the function pointers through which the model calls routines of other modules. A new Model
 * holds null pointers until install_hooks sets them, and call_hook passes its arguments on or
 * throws an InternalError when the pointer is null. The error carries the hook's name, so a
 * forgotten installation can be found from the message.
 */
#include "run/hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "model.h"
#include "output/debug_output.h"
#include "platform/hooks.h"
#include "salinity/salinity_step.h"
#include "sediment/sediment_failure_report.h"
#include "sediment/sediment_step.h"
#include "steering/wave_interpolation.h"

namespace hov {
namespace {

TEST(Hooks, InstallHooksPointsEachHookAtItsRoutine) {
  Model m;
  // A fresh Model has none.
  EXPECT_EQ(m.solver.DEBUG_OUTPUT, nullptr);
  EXPECT_EQ(m.hydro.WAVEINTERPOL, nullptr);
  EXPECT_EQ(m.hydro.sediment_restore, nullptr);
  EXPECT_EQ(m.hydro.salinity_restore, nullptr);
  EXPECT_EQ(m.hydro.sediment_failure_lines, nullptr);
  install_hooks(m);
  EXPECT_EQ(m.solver.DEBUG_OUTPUT, &DEBUG_OUTPUT);
  EXPECT_EQ(m.hydro.WAVEINTERPOL, &WAVEINTERPOL);
  EXPECT_EQ(m.hydro.sediment_restore, &sediment_restore);
  EXPECT_EQ(m.hydro.salinity_restore, &salinity_restore);
  EXPECT_EQ(m.hydro.sediment_failure_lines, &sediment_failure_lines);
}

int calls = 0;
int add_one(int v) {
  ++calls;
  return v + 1;
}

TEST(Hooks, AnInstalledHookIsCalledAndOneNotInstalledIsAnInternalErrorNamingIt) {
  int (*hook)(int) = &add_one;
  // Reset because the counter is shared by the whole file.
  calls = 0;
  EXPECT_EQ(call_hook(hook, "ADD_ONE", 41), 42);
  EXPECT_EQ(calls, 1);
  hook = nullptr;
  try {
    call_hook(hook, "ADD_ONE", 1);
    ADD_FAILURE() << "no InternalError";
  } catch (const InternalError& e) {
    EXPECT_NE(std::string(e.what()).find("ADD_ONE"), std::string::npos) << e.what();
  }
  // Still 1: the null hook must fail without reaching any routine.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hov
