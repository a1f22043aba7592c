// Grid fixtures of the core tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/cartesian_grid.h"
#include "model.h"
#include "support/expect_stop.h"
#include "support/grid_fixtures.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov::test {

// Writes the records to a ".tel" file in the model's folder and reads it as the
// model's telescoping grid (READ_TELGRID).
void read_tel(TestModel& t, const std::vector<TelRecord>& records);

// 5 columns x 4 rows with widths 3, 4, 5, 8, 10 and heights 2, 3, 4, 5; inactive
// records (1,1) type 0, (3,2) type 0 and (5,4) type -1; depth 1 + record/10,
// friction 0.02 + record/1000.
CartesianLayout nonuniform_5x4();
// The same active pattern on a uniform grid of cells h x h.
CartesianLayout uniform_5x4(double h);

// A cell of 20 x 20 (record 1) whose west side borders an inactive cell of
// 10 x 10 on its south half (record 2) and an active one on its north half
// (record 3): its only active neighbour is its fifth face.
std::vector<TelRecord> fifth_face_only();

}  // namespace hov::test
