#include "run/program_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "model.h"
#include "support/temp_dir.h"
#include "support/wave_projects.h"
#include "test_model.h"

namespace hov {
namespace {

// Every path that sets the steering interval holds it in seconds: the wave model
// alone (run mode 1) steps three hours, 10800 s, as the start-up's default for a
// steered run does.
TEST(ProgramEntry, WaveAloneRunHoldsItsSteeringIntervalInSeconds) {
  test::TestModel t;
  const std::string sim = test::write_wave_project(t.dir.path(), test::WaveProject().sim_name("waves.sim"));
  EXPECT_EQ(hov_main(t.m, {sim}), 0);
  EXPECT_EQ(t.m.run.irunmode, RunMode::wave_alone);
  EXPECT_EQ(t.m.run.dtsteer, 10800.0f);
  EXPECT_EQ(t.m.run.timesec, 0.0);
  EXPECT_TRUE(t.m.out.coldstart);
  EXPECT_NE(t.m.solver.DEBUG_OUTPUT, nullptr);  // the hooks are installed first
}

}  // namespace
}  // namespace hov
