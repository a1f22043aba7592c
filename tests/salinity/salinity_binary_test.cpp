// The salinity start-up through the real hov binary, standard input closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// A second flux string without a salinity series stops the run at start-up.
TEST(SalinityBinary, FluxStringWithoutSeriesStopsTheRun) {
  test::TempDir dir;
  const std::string proj = dir.path() + "/proj";
  std::filesystem::create_directory(proj);
  std::vector<std::string> cards = test::basic_cards();
  // The order of the cards makes West the first flux string and East the second, the one the
  // message has to name.
  for (const char* c : {"QDRIVER_CELLSTRING bay_mp.h5 Strings/West", "QDRIVER_CELLSTRING bay_mp.h5 Strings/East",
                        "CALC_SALINITY ON", "MANNINGS_N_CONSTANT 0.03"})
    cards.emplace_back(c);
  test::write_cartesian_project(proj, "bay", test::channel(6, 4, 25.0), cards);
  // Cells are numbered along rows of 6, so 1, 7, 13, 19 are the west column and 6, 12, 18, 24 the
  // east one.
  test::CellStringGroup west = test::flux_string({1, 7, 13, 19}, {0.0f, 10.0f}, {1.0f, 1.0f});
  // Only West gets the two salinity datasets; East is written without them, and that alone must
  // stop the run.
  west.datasets.push_back({"Sal_Times", {0.0f}});
  west.datasets.push_back({"Salinity", {5.0f}});
  test::write_cell_string(proj + "/bay_mp.h5", "Strings/West", west);
  test::write_cell_string(proj + "/bay_mp.h5", "Strings/East",
                          test::flux_string({6, 12, 18, 24}, {0.0f, 10.0f}, {-1.0f, -1.0f}));
  const test::RunResult r = test::run_hov({"proj/bay.hvcards"}, dir.path(), std::nullopt, 120);
  // No signal together with a non-zero status means the program ended itself with an error and did
  // not crash.
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.exit_status, 0);
  const std::string message = " ERROR: Salinity must be specified at all flux boundary conditions\n";
  EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("in group \"Strings/East\""), std::string::npos) << r.out;
  // The same message must reach the diagnostics file, which lies in the project directory, not in
  // the directory the program was started from.
  const std::string diag = test::read_text(proj + "/HOV_DIAG.txt");
  EXPECT_NE(diag.find(message), std::string::npos) << diag;
  EXPECT_EQ(diag.find("Salinity Transport:"), std::string::npos);  // stopped before the summary
}

}  // namespace
}  // namespace hov
