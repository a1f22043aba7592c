// End-to-end runs of the hov binary with boundary strings, standard input closed.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/params_files.h"
#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

using test::read_text;
using test::TempDir;

// A 6 x 4 channel with a water-level string on its west side and the tidal
// string on its east side in proj/bay_mp.h5; the given cards follow the grid cards.
struct TideProject {
  TempDir dir;
  std::string proj = dir.path() + "/proj";
  explicit TideProject(const std::vector<std::string>& cards) {
    std::filesystem::create_directory(proj);
    std::vector<std::string> lines = test::basic_cards();
    lines.push_back("MANNINGS_N_CONSTANT 0.03");
    lines.insert(lines.end(), cards.begin(), cards.end());
    test::write_cartesian_project(proj, "bay", test::channel(6, 4, 25.0), lines);
    // Records run from the south row, columns from the west fastest.
    test::write_cell_string(proj + "/bay_mp.h5", "Boundary/West",
                            test::level_string({1, 7, 13, 19}, {0, 1}, {0, 0.2f}));
    test::write_cell_string(proj + "/bay_mp.h5", "Boundary/East", test::cells_only({6, 12, 18, 24}));
    // The east side with its second cell a column too far in (record 11 is interior).
    test::write_cell_string(proj + "/bay_mp.h5", "Boundary/Gap", test::cells_only({6, 11, 18, 24}));
  }
  test::RunResult hov() { return test::run_hov({"proj/bay.hvcards"}, dir.path(), std::nullopt, 120); }
  std::string diag() const { return read_text(proj + "/HOV_DIAG.txt"); }
};

const std::vector<std::string> kConstituents{"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_M2 0.5 30",
                                             "TIDAL_CONSTITUENT_K1 0.1 200", "TIDAL_CONSTITUENTS_END"};

TEST(BoundaryRun, LevelAndTidalStringsRunToTheEnd) {
  std::vector<std::string> cards{"STARTING_JDATE 10032", "HDRIVER_CELLSTRING bay_mp.h5 Boundary/West",
                                 "TIDAL_CELLSTRING bay_mp.h5 Boundary/East"};
  cards.insert(cards.end(), kConstituents.begin(), kConstituents.end());
  TideProject p(cards);
  const auto r = p.hov();
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(p.diag().find("  END OF SIMULATION "), std::string::npos) << p.diag();
  EXPECT_EQ(r.out.find("WARNING"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
}

TEST(BoundaryRun, FaultsStopWithTheirMessages) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"TIDAL_CELLSTRING bay_mp.h5 Boundary/East"}, "ERROR: Missing tidal constituents for cell string"},
      {{"HDRIVER_CELLSTRING bay_mp.h5 Boundary/North"}, "ERROR: Missing group \"Boundary/North\""},
      {{"CROSS-SHORE_CELLSTRING bay_mp.h5 Boundary/East"},
       "ERROR: HOV must be run in steering to use cross-shore boundary conditions"},
      {{"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_Z9 0.5 30", "TIDAL_CONSTITUENTS_END"},
       "Error: the following constituent is not availableZ9"},
      {{"TIDAL_CELLSTRING bay_mp.h5 Boundary/Gap", kConstituents[0], kConstituents[1], kConstituents[3]},
       "ERROR: Cell 11 of the cell string \"Boundary/Gap\" (its cell 2 of 4) is an interior cell"},
  };
  for (const auto& [cards, message] : cases) {
    TideProject p(cards);
    const auto r = p.hov();
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.exit_status, 0) << message;
    EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    EXPECT_NE(p.diag().find(message), std::string::npos) << p.diag();
  }
}

}  // namespace
}  // namespace hov
