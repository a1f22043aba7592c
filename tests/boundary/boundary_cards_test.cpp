/*
 * Feeds boundary cards to the reader and checks what they leave in the model's boundary state. In
 * nearly every test BoundaryModel sets the defaults, read_cards writes the lines to a card file,
 * offers each to READ_BND_CARDS, runs finish_bnd_cards after the last, and the test then inspects
 * m.bnd. No grid or model parameters file is built here, so paths and cell numbers are checked
 * only as the cards gave them. A fresh BoundaryModel per case keeps counts and flags from carrying
 * over.
 */
#include "boundary/boundary_cards.h"

#include <gtest/gtest.h>

#include "boundary_fixture.h"
#include "support/expect_stop.h"

namespace hov {
namespace {

using test::BoundaryModel;
using test::expect_stop;

TEST(BoundaryCards, DefaultsBeforeAnyCard) {
  BoundaryModel t;
  // The fixture's constructor has already run BND_DEFAULTS, so both flags are first turned to the
  // opposite of their defaults; the second call must write them for the checks to hold.
  t.m.flow.lwallfric = false;
  t.m.flow.lponding = true;
  BND_DEFAULTS(t.m);
  const BoundaryState& b = t.m.bnd;
  EXPECT_TRUE(t.m.flow.lwallfric);
  EXPECT_FALSE(t.m.flow.lponding);
  EXPECT_FALSE(t.m.flow.lonecell);
  EXPECT_TRUE(b.ltidecorr);
  EXPECT_FALSE(b.ltide || b.lwsebc || b.lmwsebc || b.lqbc || b.ltidestr || b.ltidecards);
  EXPECT_EQ(b.nwsestr + b.nqstr + b.nmwsestr + b.nmvelstr + b.ncsstr + b.ngate + b.ntide, 0);
}

TEST(BoundaryCards, CellStringCardsKeepTheirPathsInCardOrder) {
  BoundaryModel t;
  // The quoted path contains a blank and the CROSS-SHORE card has a comma after the file name;
  // both must still split into one file and one path. GRID_FILE belongs to another reader and must
  // come back as unknown.
  const auto unknown = t.read_cards({
      "HDRIVER_CELLSTRING bay_mp.h5 \"Boundary/West side\"",
      "QDRIVER_CELLSTRING bay_mp.h5 Boundary/River",
      "HDRIVER_CELLSTRING bay_mp.h5 Boundary/East",
      "CROSS-SHORE_CELLSTRING bay_mp.h5, Boundary/Groin",
      "MULTI_HDRIVER_CELLSTRING bay_mp.h5 Boundary/M1",
      "MULTI_VDRIVER_CELLSTRING bay_mp.h5 Boundary/V1",
      "HDRIVER_CELLSTRING other_mp.h5 Boundary/East",
      "TIDAL_CELLSTRING bay_mp.h5 Boundary/Tide1",
      "TIDAL_CELLSTRING bay_mp.h5 Boundary/Tide2",
      "GRID_FILE bay_grid.h5",
  });
  const BoundaryState& b = t.m.bnd;
  ASSERT_EQ(b.nwsestr, 3);
  EXPECT_EQ(b.wsestrname[0].path, "Boundary/West side");
  EXPECT_EQ(b.wsestrname[1].path, "Boundary/East");
  EXPECT_EQ(b.wsestrname[2].path, "Boundary/East");  // a repeated path stands twice
  EXPECT_EQ(b.wsestrname[2].file, "other_mp.h5");
  // Lines count from 1 over the whole card file, not per kind of card: this third level string is
  // the seventh line.
  EXPECT_EQ(b.wsestrname[2].line, 7);
  EXPECT_EQ(b.nqstr, 1);
  EXPECT_EQ(b.qstrname[0].path, "Boundary/River");
  EXPECT_EQ(b.ncsstr, 1);
  EXPECT_EQ(b.csstrname[0].path, "Boundary/Groin");
  EXPECT_EQ(b.nmwsestr, 1);
  EXPECT_EQ(b.nmvelstr, 1);
  EXPECT_TRUE(b.ltidestr);
  EXPECT_EQ(b.tidestrname.path, "Boundary/Tide2");  // a later card replaces the path
  EXPECT_EQ(unknown, std::vector<std::string>{"GRID_FILE"});
  // Every cell-string card adds a string: a repeat draws no warning that only
  // the later one counts, as the second tidal string card does.
  EXPECT_EQ(t.console().find("Card HDRIVER_CELLSTRING"), std::string::npos) << t.console();
  EXPECT_NE(t.console().find("Card TIDAL_CELLSTRING on line 9"), std::string::npos) << t.console();
}

// The match is on the whole word and its case. Since the default is on, the false cases also prove
// that the card wrote the flag.
TEST(BoundaryCards, TidalCorrectionsAreOnOnlyForTheWordOn) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"ON", true}, {"OFF", false}, {"on", false}, {"ONE", false}, {"On", false}};
  for (const auto& [word, on] : cases) {
    BoundaryModel t;
    t.read_cards({"TIDAL_CORRECTIONS " + word});
    EXPECT_EQ(t.m.bnd.ltidecorr, on) << word;
  }
  BoundaryModel t;
  t.read_cards({"TIDAL_CONSTITUENTS_END"});  // accepted on its own, changes nothing
  EXPECT_TRUE(t.m.bnd.ltidecorr);
  EXPECT_EQ(t.m.bnd.ntide, 0);
  EXPECT_FALSE(t.m.bnd.ltidecards);
}

TEST(BoundaryCards, GateCardAndPeriodicSchedule) {
  BoundaryModel t;
  // Read in order: 2 gates, their running cell totals 3 and 5, the five cells, then direction, two
  // coefficients and sill for each gate. The scheme card gives kind 1, then start, period and
  // opening length per gate.
  t.read_cards({"TIDAL_GATE_NUMBER_ID 2 3 5 101 102 103 204 205 1 0.5 1.0 -0.2 2 0.6 1.0 0.1",
                "TIDAL_GATE_OPERATE_SCHEME 1 0 12.42 2 6 12 1.5"});
  const BoundaryState& b = t.m.bnd;
  ASSERT_EQ(b.ngate, 2);
  // Gate g owns entries igateptr(g-1)+1 to igateptr(g): 1 to 3 for the first gate, 4 and 5 for the
  // second.
  EXPECT_EQ(b.igateptr(0), 0);
  EXPECT_EQ(b.igateptr(1), 3);
  EXPECT_EQ(b.igateptr(2), 5);
  const int cells[] = {101, 102, 103, 204, 205};
  const int dir[] = {1, 1, 1, 2, 2};
  // The opposite of a direction lies two further on: 1 gives 3 and 2 gives 4.
  const int opp[] = {3, 3, 3, 4, 4};
  for (int e = 1; e <= 5; ++e) {
    EXPECT_EQ(b.gatecell(e), cells[e - 1]);
    EXPECT_EQ(b.igatecelldir(e), dir[e - 1]);
    EXPECT_EQ(b.igatecellopp(e), opp[e - 1]);
    EXPECT_EQ(b.gateopen(e), 0);
  }
  EXPECT_FLOAT_EQ(b.gatecoef1(1), 0.5f);
  EXPECT_FLOAT_EQ(b.gatecoef2(2), 1.0f);
  EXPECT_FLOAT_EQ(b.gatesill(1), -0.2f);
  EXPECT_FLOAT_EQ(b.gatesill(2), 0.1f);
  EXPECT_EQ(b.igatescheme, 1);
  EXPECT_FLOAT_EQ(b.gateperiod(1), 12.42f);
  EXPECT_FLOAT_EQ(b.gatestart(2), 6.0f);
  EXPECT_FLOAT_EQ(b.gateopenlen(2), 1.5f);
}

TEST(BoundaryCards, ListedOpeningsOfTwoGates) {
  BoundaryModel t;
  // After kind 2 come the running totals of openings, 1 and 3, then start and length pairs: gate 1
  // has (10, 2), gate 2 has (5, 1) and (30, 0.5).
  t.read_cards({"TIDAL_GATE_NUMBER_ID 2 1 2 7 8 3 1 1 0 1 1 1 0", "TIDAL_GATE_OPERATE_SCHEME 2 1 3 10 2 5 1 30 0.5"});
  const BoundaryState& b = t.m.bnd;
  EXPECT_EQ(b.igatescheme, 2);
  EXPECT_EQ(b.igateopptr(0), 0);
  EXPECT_EQ(b.igateopptr(1), 1);
  EXPECT_EQ(b.igateopptr(2), 3);
  const float start[] = {10, 5, 30}, len[] = {2, 1, 0.5f};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(b.gatestart(k), start[k - 1]);
    EXPECT_FLOAT_EQ(b.gateopenlen(k), len[k - 1]);
  }
}

// A count of zero is complete without any further values and allocates no gate cells.
TEST(BoundaryCards, NoGateForACountOfZero) {
  BoundaryModel t;
  t.read_cards({"TIDAL_GATE_NUMBER_ID 0"});
  EXPECT_EQ(t.m.bnd.ngate, 0);
  EXPECT_TRUE(t.m.bnd.gatecell.empty());
}

TEST(BoundaryCards, MalformedGateCardsStopNamingCardAndLine) {
  // In order: too few values, running totals falling from 3 to 1, direction 7, a schedule before
  // its gates, a second gate card, and a string card without a path.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"TIDAL_GATE_NUMBER_ID 1 2 5"}, "Could not read"},  // cells and gate values missing
      {{"TIDAL_GATE_NUMBER_ID 2 3 1 1 2 3 1 1 1 0 1 1 1 0"}, "must not decrease"},
      {{"TIDAL_GATE_NUMBER_ID 1 1 5 7 1 1 0"}, "must be 1 to 4"},
      {{"TIDAL_GATE_OPERATE_SCHEME 1 0 12 2"}, "must follow"},
      {{"TIDAL_GATE_NUMBER_ID 1 1 5 1 1 1 0", "TIDAL_GATE_NUMBER_ID 1 1 6 1 1 1 0"}, "already defined"},
      {{"HDRIVER_CELLSTRING bay_mp.h5"}, "Could not read"},
  };
  for (const auto& [lines, text] : cases) {
    BoundaryModel t;
    // clang 14 cannot capture a structured binding: the lines by an init-capture.
    const RunStop s = expect_stop([&t, &cards = lines] { t.read_cards(cards); });
    EXPECT_NE(std::string(s.what()).find(text), std::string::npos) << s.what();
    // The faulty card is the last line of each case, so the record reported must equal the number
    // of lines.
    EXPECT_EQ(s.record(), static_cast<long>(lines.size())) << s.what();
    EXPECT_NE(t.diag().find(text), std::string::npos);
  }
}

}  // namespace
}  // namespace hov
