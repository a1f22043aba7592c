#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "hydro/cell_passes.h"
#include "platform/threads.h"

namespace hov {
namespace {

// The cell launchers below, at and above threads::kMinParallelItems cells, on 1 and 8
// threads: every cell once, the largest value found at its first cell, the team only
// from the threshold on.
TEST(CellPasses, LaunchersBelowAndAboveTheParallelThresholdCoverEveryCellOnce) {
  const int k = static_cast<int>(threads::kMinParallelItems);
  for (const int n : {k - 1, k, 3 * k + 5}) {
    for (const int nt : {1, 8}) {
      threads::set_count(nt);
      std::vector<int> seen(static_cast<std::size_t>(n) + 1, 0);
      std::atomic<int> team{0};
      for_cell_chunks<512>(n, [&](int c0, int c1) {
        team.store(omp_get_num_threads());
        for (int c = c0; c <= c1; ++c) ++seen[static_cast<std::size_t>(c)];
      });
      for (int c = 1; c <= n; ++c) ASSERT_EQ(seen[static_cast<std::size_t>(c)], 1) << n << " " << nt << " " << c;
      EXPECT_EQ(team.load(), n < k ? 1 : threads::max_threads()) << n << " " << nt;
      // (c·7) mod 11 in millions less the cell: the largest, 10 million less 3, at cell 3 alone.
      const int best = max_over_cell_blocks<64>(n, -1, [](int c0, int c1) {
        int m = -1;
        for (int c = c0; c <= c1; ++c) m = std::max(m, ((c * 7) % 11) * 1000000 - c);
        return m;
      });
      EXPECT_EQ(best, 10 * 1000000 - 3) << n << " " << nt;
    }
  }
  threads::set_count(1);
}

}  // namespace
}  // namespace hov
