// The example project of examples/, run by the hov binary in a temporary copy
// for three hours of its two days, with one and with eight threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// Copies the example into dir, runs it for three hours with the given thread count.
test::RunResult run_example(const std::string& dir, int threads) {
  std::filesystem::copy(HOV_EXAMPLES_DIR, dir, std::filesystem::copy_options::recursive);
  std::string cards = test::read_text(dir + "/inlet.hvcards");
  const auto end = cards.find("END_PARAMETERS");
  cards.insert(end, "DURATION_RUN 3.0\nNUM_THREADS " + std::to_string(threads) + "\n");
  test::write_text(dir + "/inlet.hvcards", cards);
  return test::run_hov({"inlet.hvcards"}, dir, std::nullopt, 300);
}

TEST(ExampleProject, RunsAndGivesTheSameResultsOnOneAndEightThreads) {
  test::TempDir one, eight;
  const auto r1 = run_example(one.path() + "/run", 1);
  ASSERT_EQ(r1.exit_status, 0) << r1.out << r1.err;
  const auto r8 = run_example(eight.path() + "/run", 8);
  ASSERT_EQ(r8.exit_status, 0) << r8.out << r8.err;
  for (const char* name : {"Water_Elevation", "Current_Velocity"}) {
    const auto a = test::read_solution(one.path() + "/run/inlet_sol.h5", "/Inlet example", name);
    const auto b = test::read_solution(eight.path() + "/run/inlet_sol.h5", "/Inlet example", name);
    // Every listed hour of the three, in order.
    ASSERT_EQ(a.times.size(), 4u) << name;
    ASSERT_EQ(b.times, a.times) << name;
    for (std::size_t t = 0; t < a.times.size(); ++t) EXPECT_NEAR(a.times[t], static_cast<double>(t), 1e-6);
    double largest = 0;
    for (std::size_t t = 0; t < a.times.size(); ++t) {
      for (std::size_t k = 0; k < a.values[t].size(); ++k) {
        const double x = a.values[t][k], y = b.values[t][k];
        if (x != -999.0) largest = std::max(largest, std::abs(x));
        EXPECT_LE(std::abs(x - y), 1e-5 * std::max({std::abs(x), std::abs(y), 1e-2}))
            << name << " at " << a.times[t] << " h, value " << k + 1;
      }
    }
    // The tide and the river move the water.
    EXPECT_GT(largest, 0.05) << name;
  }
}

}  // namespace
}  // namespace hov
