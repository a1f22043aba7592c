/*
 * Checks how coupling cards become settings of the model, which cards stop the run and which only
 * draw a warning. Scan does the common work: it puts the defaults in place, reads a card text
 * record by record and leaves the outcome in its model and captured output. The tests compare that
 * outcome with tables of card texts. Order matters throughout, since defaults must come before
 * cards and a later card can override an earlier one.
 */
#include "steering/coupling_cards.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "model.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A Model after STEERING_DEFAULTS whose card file is the given text; every
// record's first item is offered to STEERING_CARDS, as the start-up's pre-scan does.
struct Scan : test::TestModel {
  std::istringstream cards;

  // The whole scan runs in the constructor, so a card that stops the run throws from here and no
  // Scan object is left to inspect.
  explicit Scan(const std::string& text) : cards(text) {
    // Must come before the cards are read, because it overwrites the same fields and would wipe
    // what they had set.
    STEERING_DEFAULTS(m);
    m.run.cards = std::make_unique<RecordReader>(cards, "bay.hvcards");
    while (m.run.cards->next_record()) {
      const auto& items = m.run.cards->items();
      // A record without items is offered as an empty name, since front() on an empty list is
      // undefined.
      STEERING_CARDS(m, items.empty() ? std::string() : items.front());
    }
  }
};

TEST(SteeringDefaults, SetTheUnsetValues) {
  Model m;
  // These fields are first moved off their defaults, so a default that is not written shows up as
  // a failure.
  m.run.irunmode = RunMode::flow_alone;
  m.run.flowon = m.run.waveon = m.run.lcardin = true;
  m.run.flowpath = "a/";
  m.run.simdir = "b/";
  m.steer.ncycle = 7;
  STEERING_DEFAULTS(m);
  EXPECT_EQ(m.run.irunmode, RunMode::flow_with_waves);
  EXPECT_EQ(m.run.iwsemeth, -1);
  EXPECT_EQ(m.run.dtsteer, -1.0f);
  EXPECT_FALSE(m.run.flowon || m.run.waveon || m.run.lcardin);
  EXPECT_EQ(m.run.flowpath, "");
  EXPECT_EQ(m.run.simdir, "");
  EXPECT_EQ(m.steer.ncycle, 0);
  EXPECT_EQ(m.steer.iextrapfl, 2);
  EXPECT_EQ(m.steer.iextrapwv, 2);
}

TEST(SteeringCards, SetTheCouplingAsTheCardsSay) {
  struct Case {
    const char* cards;
    std::function<void(const Model&)> check;
  };
  const Case cases[] = {
      {"STEERING_INTERVAL 0.5\n",
       [](const Model& m) {
         // The card gives hours and the model keeps seconds: 0.5 x 3600 = 1800.
         EXPECT_EQ(m.run.dtsteer, 1800.0f);
         EXPECT_TRUE(m.run.waveon);
         EXPECT_EQ(m.run.irunmode, RunMode::flow_with_waves);
       }},
      {"WAVE_HEIGHT_DATASET grid.h5 Waves/Height\nHOV-WAVE_SIM_FILE bay.sim\n",
       [](const Model& m) { EXPECT_EQ(m.run.irunmode, RunMode::flow_with_waves); }},
      {"HOV-WAVE_SIM_FILE bay.sim\nWAVE_HEIGHT_DATASET grid.h5 Waves/Height\n",
       [](const Model& m) {
         // The same two cards as in the case above, in the other order: the later one decides the
         // run mode.
         EXPECT_EQ(m.run.irunmode, RunMode::flow_with_wave_datasets);
         EXPECT_TRUE(m.run.waveon);
       }},
      {"HOV-WAVE_SIM_FILE D:\\runs\\waves\\bay.std\n",
       [](const Model& m) {
         // The path is split after its last separator, which stays with the folder. The extension
         // is replaced, so bay.std gives the project name bay and the file bay.sim.
         EXPECT_EQ(m.run.simdir, "D:\\runs\\waves\\");
         EXPECT_EQ(m.steer.wavprojname, "bay");
         EXPECT_EQ(m.run.wavsimfile, "bay.sim");
         EXPECT_TRUE(m.run.waveon);
       }},
      {"HOV-WAVE_SIM_FILE 'my runs/bay.sim'   remark\n",
       [](const Model& m) {
         // Quotes keep the blank inside the path, and the text after the closing quote is ignored.
         EXPECT_EQ(m.run.simdir, "my runs/");
         EXPECT_EQ(m.run.wavsimfile, "bay.sim");
       }},
      {"HOV-WAVE_SIM_FILE bay.sim\n",
       [](const Model& m) {
         EXPECT_EQ(m.run.simdir, "");
         EXPECT_EQ(m.steer.wavprojname, "bay");
       }},
      {"FLOW-TO-WAVE_WATER_LEVEL 1\nWAVE_WATER_LEVEL 2\n", [](const Model& m) { EXPECT_EQ(m.run.iwsemeth, 2); }},
      {"WAVE_WATER_LEVEL 2\nFLOW-TO-WAVE_WATER_LEVEL 1\n", [](const Model& m) { EXPECT_EQ(m.run.iwsemeth, 1); }},
      {"FLOW_EXTRAPOLATION_DISTANCE 0\n", [](const Model& m) { EXPECT_EQ(m.steer.extrapfl, 0.0f); }},
      {"FLOW_EXTRAPOLATION_DISTANCE 250.5\nWAVE_EXTRAPOLATION_DISTANCE, 40\n",
       [](const Model& m) {
         // A given distance moves the switch from its default 2 to 1. The comma after the second
         // card's name acts as a separator.
         EXPECT_EQ(m.steer.iextrapfl, 1);
         EXPECT_EQ(m.steer.extrapfl, 250.5f);
         EXPECT_EQ(m.steer.iextrapwv, 1);
         EXPECT_EQ(m.steer.extrapwv, 40.0f);
         EXPECT_FALSE(m.run.waveon);  // these cards alone do not switch the coupling on
       }},
      {"steering_interval 1\nHOV-Wave_Sim_File bay.sim\n! STEERING_INTERVAL 1\n\n",
       [](const Model& m) {
         // Card names match only in upper case, and a line starting with ! sets nothing, so the
         // defaults remain.
         EXPECT_EQ(m.run.dtsteer, -1.0f);
         EXPECT_FALSE(m.run.waveon);
         EXPECT_EQ(m.run.wavsimfile, "");
       }},
      {"WAVE_RSTRESS_DATASET g.h5 W/Stress\nWAVE_HEIGHT_DATASET g.h5 W/Height\nWAVE_PERIOD_DATASET g.h5 W/Period\n"
       "WAVE_DIRECTION_DATASET g.h5 W/Dir\nWAVE_DISS_DATASET g.h5 \"W/Diss rate\"\n",
       [](const Model& m) {
         // Only the path inside the HDF5 file is stored here, under the index of its quantity; the
         // file name g.h5 is not part of it.
         EXPECT_EQ(m.steer.wvdsetpath[kWaveRstressDset], "W/Stress");
         EXPECT_EQ(m.steer.wvdsetpath[kWaveHeightDset], "W/Height");
         EXPECT_EQ(m.steer.wvdsetpath[kWavePeriodDset], "W/Period");
         EXPECT_EQ(m.steer.wvdsetpath[kWaveDirectionDset], "W/Dir");
         EXPECT_EQ(m.steer.wvdsetpath[kWaveDissDset], "W/Diss rate");
         EXPECT_EQ(m.run.irunmode, RunMode::flow_with_wave_datasets);
         EXPECT_EQ(m.run.dtsteer, -1.0f);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    // A fresh model for each case keeps one case's cards from leaking into the next.
    Scan s(c.cards);
    c.check(s.m);
  }
}

TEST(SteeringCards, UnreadableValuesStopTheRunNamingCardLineAndFile) {
  struct Case {
    const char* cards;
    // The full text is compared. Blank lines count in the line number, and a number too large to
    // hold, such as 1e999, is reported as unreadable, not as out of range.
    const char* message;
  };
  const Case cases[] = {
      {"GRID_ANGLE 0\nSTEERING_INTERVAL soon\n",
       "ERROR: Could not read the value(s) of card STEERING_INTERVAL on line 2 of bay.hvcards"},
      {"WAVE_WATER_LEVEL 2.5\n",
       "ERROR: Could not read the value(s) of card WAVE_WATER_LEVEL on line 1 of bay.hvcards"},
      {"\n\nWAVE_HEIGHT_DATASET grid.h5\n",
       "ERROR: Could not read the value(s) of card WAVE_HEIGHT_DATASET on line 3 of bay.hvcards"},
      {"HOV-WAVE_SIM_FILE\n", "ERROR: Could not read the value(s) of card HOV-WAVE_SIM_FILE on line 1 of bay.hvcards"},
      // Values that cannot work.
      {"STEERING_INTERVAL -2\n",
       "ERROR: The value of card STEERING_INTERVAL on line 1 of bay.hvcards must be positive (it is -2)"},
      {"\nSTEERING_INTERVAL 0\n",
       "ERROR: The value of card STEERING_INTERVAL on line 2 of bay.hvcards must be positive (it is 0)"},
      {"STEERING_INTERVAL 1e999\n",
       "ERROR: Could not read the value(s) of card STEERING_INTERVAL on line 1 of bay.hvcards"},
      {"WAVE_WATER_LEVEL 7\n",
       "ERROR: The value of card WAVE_WATER_LEVEL on line 1 of bay.hvcards must be 1, 2 or 3 (it is 7)"},
      {"FLOW-TO-WAVE_WATER_LEVEL 0\n",
       "ERROR: The value of card FLOW-TO-WAVE_WATER_LEVEL on line 1 of bay.hvcards must be 1, 2 or 3 (it is 0)"},
      {"FLOW_EXTRAPOLATION_DISTANCE -5\n",
       "ERROR: The value of card FLOW_EXTRAPOLATION_DISTANCE on line 1 of bay.hvcards must not be negative (it is -5)"},
      {"WAVE_EXTRAPOLATION_DISTANCE -0.5\n",
       "ERROR: The value of card WAVE_EXTRAPOLATION_DISTANCE on line 1 of bay.hvcards must not be negative (it is "
       "-0.5)"},
  };
  for (const auto& c : cases) {
    try {
      Scan s(c.cards);
      // Reached only when nothing was thrown; the failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no stop: " << c.cards;
    } catch (const RunStop& stop) {
      EXPECT_EQ(std::string(stop.what()), c.message);
      EXPECT_EQ(stop.file(), "bay.hvcards");
      EXPECT_NE(stop.status(), 0);
    }
  }
}

TEST(SteeringCards, ACardGivenTwiceWarnsNamingBothLinesAndTheLaterWins) {
  Scan s("STEERING_INTERVAL 1\nFLOW-TO-WAVE_WATER_LEVEL 1\n! remark\nWAVE_WATER_LEVEL 2\nSTEERING_INTERVAL 2\n");
  EXPECT_EQ(s.m.run.iwsemeth, 2);
  EXPECT_EQ(s.m.run.dtsteer, 7200.0f);
  // Comparing the whole output also proves that a card's first use draws no warning.
  EXPECT_EQ(s.out.str(),
            " WARNING: Card WAVE_WATER_LEVEL on line 4 of bay.hvcards repeats card FLOW-TO-WAVE_WATER_LEVEL on line 2;"
            " the later value is used\n"
            " WARNING: Card STEERING_INTERVAL on line 5 of bay.hvcards repeats card STEERING_INTERVAL on line 1;"
            " the later value is used\n");
}

}  // namespace
}  // namespace hov
