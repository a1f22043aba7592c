// Tests of routines that stop the run.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"

namespace hov::test {

// Runs f, which must stop the run; returns the stop.
inline RunStop expect_stop(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunStop& s) {
    return s;
  }
  ADD_FAILURE() << "the run did not stop";
  return RunStop("none", 0);
}

}  // namespace hov::test
