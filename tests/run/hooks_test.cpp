#include "run/hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "model.h"
#include "output/debug_output.h"
#include "platform/hooks.h"

namespace hov {
namespace {

TEST(Hooks, InstallHooksPointsEachHookAtItsRoutine) {
  Model m;
  EXPECT_EQ(m.solver.DEBUG_OUTPUT, nullptr);  // a fresh Model has none
  install_hooks(m);
  EXPECT_EQ(m.solver.DEBUG_OUTPUT, &DEBUG_OUTPUT);
}

int calls = 0;
int add_one(int v) {
  ++calls;
  return v + 1;
}

TEST(Hooks, AnInstalledHookIsCalledAndOneNotInstalledIsAnInternalErrorNamingIt) {
  int (*hook)(int) = &add_one;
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
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hov
