// End-to-end runs of the hov binary with sediment cards, standard input closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

// A project whose card file holds a remark, the two grid cards, the time step,
// the run length and the friction (lines 1 to 6), then the sediment cards.
struct ProjectRun {
  // Must stay declared before proj, whose initialiser calls dir.path(); members are initialised in
  // the order of declaration.
  test::TempDir dir;
  std::string proj = dir.path() + "/proj";
  ProjectRun(const std::vector<std::string>& sediment_cards) {
    std::filesystem::create_directory(proj);
    std::vector<std::string> cards = test::basic_cards();
    cards.push_back("MANNINGS_N_CONSTANT 0.03");
    cards.insert(cards.end(), sediment_cards.begin(), sediment_cards.end());
    test::write_cartesian_project(proj, "bay", test::channel(4, 3, 10.0), cards);
  }
  // Runs in the temporary directory with a relative card path, which is why the messages can be
  // compared with the fixed text proj/bay.hvcards.
  test::RunResult hov() { return test::run_hov({"proj/bay.hvcards"}, dir.path(), std::nullopt, 120); }
  // Reads the file anew at each call, so it belongs after hov().
  std::string diag() const { return test::read_text(proj + "/HOV_DIAG.txt"); }
};

TEST(SedimentBinary, WithoutSedimentTheHeaderSaysOff) {
  ProjectRun run({});
  const auto r = run.hov();
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(run.diag().find("\nSediment Transport:     OFF\n"), std::string::npos) << run.diag();
  EXPECT_EQ(r.out.find("not found"), std::string::npos) << r.out;
}

TEST(SedimentBinary, ASedimentRunPrintsItsBedInTheHeader) {
  ProjectRun run({"CALC_SEDIMENT_TRANSPORT ON", "CONSTANT_GRAIN_SIZE 0.2", "USE_AVALANCHING ON"});
  const auto r = run.hov();
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  // Matched as one block, so the order of the lines and their spacing count as well as the values.
  // It has to appear in the diagnostic file and on the console alike.
  const std::string header =
      "\nSediment Transport:     ON\n"
      "  Transport Model:            NET       \n"
      "  Transport Capacity Formula: LUND-BRAX \n"
      "  Transport Time Step:      60.00 sec\n"
      "  Morphologic Time Step:    60.00 sec\n"
      "  Single Sediment Size:    0.200   mm\n"
      "    Constant grain size specified\n"
      "    Variable D50:       OFF\n";
  EXPECT_NE(run.diag().find(header), std::string::npos) << run.diag();
  EXPECT_NE(r.out.find(header), std::string::npos) << r.out;
  // The fall velocity of 0.2 mm quartz and the angle of repose from its slope.
  EXPECT_NE(run.diag().find("\n  Sediment Fall Velocity:     0.0253 m/s\n"), std::string::npos) << run.diag();
  EXPECT_NE(run.diag().find("\n    Repose angle:            32.00 deg\n"), std::string::npos) << run.diag();
}

TEST(SedimentBinary, StopsOnTheCardsEndTheRunWithNonZeroStatus) {
  struct Case {
    std::vector<std::string> cards;
    std::string message;
  };
  // The porosity of 1 is the excluded end of [0, 1) and stops the run even without the card that
  // turns sediment on. The third case asks for size class fractions but names no grain size, and
  // the last gives a card without its value.
  const Case cases[] = {
      {{"CALC_SEDIMENT_TRANSPORT ON", "SED_TRAN_FORMULATION A-D"},
       " ERROR: A-D model is currently not supported in the inline model\n"
       " Check card SED_TRAN_FORMULATION on line 8 of proj/bay.hvcards\n"},
      {{"SEDIMENT_POROSITY 1"},
       " ERROR: The porosity must lie in [0, 1): card SEDIMENT_POROSITY on line 7 of proj/bay.hvcards\n"},
      {{"CALC_SEDIMENT_TRANSPORT ON", "BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS"},
       " ERROR: No grain size specified\n"
       "   Use cards: CONSTANT_GRAIN_SIZE, TRANSPORT_GRAIN_SIZE or MULTIPLE_GRAIN_SIZES\n"},
      {{"CALC_SEDIMENT_TRANSPORT ON", "REPOSE_ANGLE"},
       " ERROR: Could not read the value(s) of card REPOSE_ANGLE on line 8 of proj/bay.hvcards\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets its own directory, so a message found in the diagnostic file cannot stem from
    // the case before.
    ProjectRun run(c.cards);
    const auto r = run.hov();
    EXPECT_EQ(r.signal, 0);  // no hang: the wait for RETURN passes at once
    // Only a status other than 0 is required; which one is left open.
    EXPECT_NE(r.exit_status, 0);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    EXPECT_NE(run.diag().find(c.message), std::string::npos) << run.diag();
  }
}

}  // namespace
}  // namespace hov
