// The output cards, read through the real dispatcher.
#include <gtest/gtest.h>

#include <vector>

#include "card_run.h"

namespace hov {
namespace {

using test::CardRun;
using test::not_found;
using test::run_card_cases;

// Copies the whole container, not just the first count entries, so a leftover time beyond the list
// would show up in a comparison.
std::vector<double> times(const OutputTimeList& l) { return {l.times.begin(), l.times.end()}; }

TEST(OutputCards, TimeSeriesAndTimeLists) {
  // The number after TIME_SERIES_n is the count of times to read, and zero or a negative count
  // leaves the list empty. A second card for the same list replaces the first: 5 and 6 are gone
  // once the card with 7 is read.
  run_card_cases({
      {"TIME_SERIES_2 3 1.0 0.5 1.0",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.out.timelist(2).count, 3);
         // The times keep the order of the card, neither sorted nor stripped of the duplicate 1.0.
         EXPECT_EQ(times(m.out.timelist(2)), (std::vector<double>{1.0, 0.5, 1.0}));
       }},
      {"TIME_SERIES_1 0", [](const Model& m, auto&) { EXPECT_EQ(m.out.timelist(1).count, 0); }},
      {"TIME_SERIES_1 -2", [](const Model& m, auto&) { EXPECT_EQ(m.out.timelist(1).count, 0); }},
      {"TIME_SERIES_3 4 1 2\n3\n\n4\nGRID_ANGLE 10",
       [](const Model& m, auto&) {
         // Only two of the four times stand on the card's own line. The reader goes on through the
         // next lines, passing over the blank one, until it has all four.
         EXPECT_EQ(times(m.out.timelist(3)), (std::vector<double>{1, 2, 3, 4}));
         // Shows that reading stopped after the fourth time and left the next card to the
         // dispatcher. An angle of 10 is stored as 360 - 10 = 350.
         EXPECT_FLOAT_EQ(m.flow.gridangle, 350.0f);
       }},
      {"TIME_SERIES_4 2 5 6\nTIME_SERIES_4 1 7",
       [](const Model& m, auto&) { EXPECT_EQ(times(m.out.timelist(4)), (std::vector<double>{7})); }},
      {"TIME_LIST_4 1 0 2 1",
       [](const Model& m, auto&) {
         // After the leading 1, the values 0 2 1 give 0, 1, 2, which fits a start, an end and a
         // step, with the end itself included.
         EXPECT_EQ(times(m.out.timelist(4)), (std::vector<double>{0, 1, 2}));
       }},
  });
}

TEST(OutputCards, ListNumberAndFileCardsWithTheirSynonyms) {
  struct Case {
    const char* card;
    int group;
  };
  // Several spellings lead to one group, for example three cards for the eddy group. A new synonym
  // needs its own row here to be covered.
  const Case list_cards[] = {{"WSE_OUT_TIMES_LIST", kWseGroup},
                             {"VEL_OUT_TIMES_LIST", kVelGroup},
                             {"EDDY_OUT_TIMES_LIST", kEddyGroup},
                             {"VISC_OUT_TIMES_LIST", kEddyGroup},
                             {"EDDY_VISCOSITY_OUT_TIMES_LIST", kEddyGroup},
                             {"WAVE_OUT_TIMES_LIST", kWaveGroup},
                             {"WAVES_OUT_TIMES_LIST", kWaveGroup},
                             {"WAVE_DETAILS_OUT_TIMES_LIST", kWaveadvGroup},
                             {"STRESS_OUT_TIMES_LIST", kShearGroup},
                             {"BED_SHEAR_STRESS_OUT_TIMES_LIST", kShearGroup},
                             {"SALT_OUT_TIMES_LIST", kSaltGroup},
                             {"WIND_OUT_TIMES_LIST", kWindGroup}};
  for (const Case& c : list_cards) {
    SCOPED_TRACE(c.card);
    // A fresh run for each card keeps a value set by an earlier synonym from hiding one that does
    // nothing.
    CardRun run;
    run.read(std::string(c.card) + " 7\n");  // stored unchanged, no range test here
    EXPECT_EQ(run.m.out.outgroup(c.group).listno, 7);
    // The spelling used in the file is kept, not one common name for the group, so a later message
    // can quote the card the user wrote.
    EXPECT_EQ(run.m.out.outgroup(c.group).listcard, c.card);
    EXPECT_EQ(run.out.str(), "");
  }
  // The sediment groups' list cards set the number alone: a list that does not
  // exist is reported naming the group, not the card.
  const Case sediment_list_cards[] = {{"SED_OUT_TIMES_LIST", kSedGroup},
                                      {"MORPH_OUT_TIMES_LIST", kMorphGroup},
                                      {"TRANS_OUT_TIMES_LIST", kTransGroup},
                                      {"BED_OUT_TIMES_LIST", kBedGroup},
                                      {"SEDMIX_OUT_TIMES_LIST", kSedmixGroup}};
  for (const Case& c : sediment_list_cards) {
    SCOPED_TRACE(c.card);
    CardRun run;
    run.read(std::string(c.card) + " 7\n");
    // Going through all groups also catches a card that writes to a second group besides its own.
    for (int g = 1; g <= kOutputGroups; ++g) EXPECT_EQ(run.m.out.outgroup(g).listno, g == c.group ? 7 : 0) << g;
    EXPECT_EQ(run.m.out.outgroup(c.group).listcard, "");
    EXPECT_EQ(run.out.str(), "");
  }
  const Case file_cards[] = {{"GLOBAL_WATER_LEVEL_OUTPUT", kWseGroup},
                             {"WSE_OUT_FILE", kWseGroup},
                             {"GLOBAL_VELOCITY_OUTPUT", kVelGroup},
                             {"VEL_OUT_FILE", kVelGroup},
                             {"GLOBAL_EDDY_VISCOSITY_OUTPUT", kEddyGroup},
                             {"EDDY_VISCOSITY_OUT_FILE", kEddyGroup},
                             {"VISC_OUT_FILE", kEddyGroup},
                             {"EDDY_OUT_FILE", kEddyGroup},
                             {"SED_OUT_FILE", kSedGroup},
                             {"GLOBAL_MORPHOLOGY_OUTPUT", kMorphGroup},
                             {"MORPH_OUT_FILE", kMorphGroup},
                             {"GLOBAL_SALINITY_OUTPUT", kSaltGroup},
                             {"SAL_OUT_FILE", kSaltGroup},
                             {"SALT_OUT_FILE", kSaltGroup},
                             {"GLOBAL_WAVES_OUTPUT", kWaveGroup},
                             {"GLOBAL_WAVE_OUTPUT", kWaveGroup},
                             {"WAVES_OUT_FILE", kWaveGroup},
                             {"GLOBAL_WIND_OUTPUT", kWindGroup},
                             {"WIND_OUT_FILE", kWindGroup},
                             {"TRANS_OUT_FILE", kTransGroup},
                             {"BED_OUT_FILE", kBedGroup},
                             {"SEDMIX_OUT_FILE", kSedmixGroup},
                             {"WAVEADV_OUT_FILE", kWaveadvGroup},
                             {"SHEAR_OUT_FILE", kShearGroup},
                             {"BED_SHEAR_STRESS_OUT_FILE", kShearGroup}};
  for (const Case& c : file_cards) {
    SCOPED_TRACE(c.card);
    CardRun run;
    // The first name is quoted because it contains a blank, while the second is bare, so both
    // forms pass through the reader.
    run.read(std::string(c.card) + " 'first out.h5'\n" + c.card + " second.h5\n");  // the last card wins
    // Groups the card does not address must keep the default name that the Defaults test expects.
    for (int g = 1; g <= kOutputGroups; ++g)
      EXPECT_EQ(run.m.out.outgroup(g).file, g == c.group ? "second.h5" : "bay_sol.h5") << g;
    // The comparison covers the entire output, so exactly one warning is allowed. It names the
    // later line first and then the line it repeats.
    EXPECT_EQ(run.out.str(), " WARNING: Card " + std::string(c.card) + " on line 2 of " + run.folder +
                                 "bay.hvcards repeats card " + c.card + " on line 1; the later value is used\n");
  }
}

TEST(OutputCards, SwitchesTakeOnlyOnAndOff) {
  struct Case {
    const char* card;
    // A lambda without captures converts to a plain function pointer, so each row can carry its
    // own way to read the switch it sets.
    bool (*sw)(const Model&);
  };
  const Case cases[] = {{"GLOBAL_TECPLOT_FILES", [](const Model& m) { return m.out.ltecplot; }},
                        {"GLOBAL_SUPER_FILES", [](const Model& m) { return m.out.lsuper; }},
                        {"GLOBAL_SUPER_ASCII", [](const Model& m) { return m.out.lsuper; }},
                        {"WRITE_ASCII_INPUT_FILES", [](const Model& m) { return m.out.lwrtascii; }},
                        {"OUTPUT_WAVE_DETAILS", [](const Model& m) { return m.out.lwavdet; }},
                        {"WAVE_OUTPUT_DETAILS", [](const Model& m) { return m.out.lwavdet; }},
                        {"DEBUG_MODE", [](const Model& m) { return m.run.ldebug; }}};  // the run state's switch
  for (const Case& c : cases) {
    const std::string card = c.card;
    struct Words {
      std::string lines;
      bool on;
    };
    // Words are case-sensitive, and an unknown word leaves the switch as it was: on keeps the
    // default false, and YES after ON keeps true. ONE does not count as ON, but OFFLINE does
    // switch off, which fits a comparison of the first three characters. The ON before OFFLINE is
    // needed, since with the default false the change would not be visible.
    for (const Words& w :
         {Words{card + " ON\n", true}, Words{card + " on\n", false}, Words{card + " ONE\n", false},
          Words{card + " ON\n" + card + " YES\n", true}, Words{card + " ON\n" + card + " OFFLINE\n", false}}) {
      SCOPED_TRACE(w.lines);
      CardRun run;
      run.read(w.lines);
      EXPECT_EQ(c.sw(run.m), w.on);
      // Only the last two inputs repeat a card, so the expected text is worked out from the lines
      // instead of being fixed.
      EXPECT_EQ(run.out.str(), test::repeat_warnings(run, w.lines));  // a card given twice warns
    }
  }
  // The compression setting is an integer, 0 or 1, so it does not fit the table of bool switches
  // above. The rules are the same: a lower-case on is ignored, and maybe leaves the earlier 1 in
  // place.
  run_card_cases({
      {"XMDF_COMPRESSION ON", [](const Model& m, auto&) { EXPECT_EQ(m.out.xfcompress, 1); }},
      {"XMDF_COMPRESSION on", [](const Model& m, auto&) { EXPECT_EQ(m.out.xfcompress, 0); }},
      {"XMDF_COMPRESSION ON\nXMDF_COMPRESSION OFF", [](const Model& m, auto&) { EXPECT_EQ(m.out.xfcompress, 0); }},
      {"XMDF_COMPRESSION ON\nXMDF_COMPRESSION maybe", [](const Model& m, auto&) { EXPECT_EQ(m.out.xfcompress, 1); }},
  });
}

TEST(OutputCards, ObservationBlocks) {
  run_card_cases({
      {"ELEV_OBS_CELLS_BEGIN\n5\n7 ! a remark\nELEV_OBS_CELLS_END\nTIME_SERIES_INCREMENT 600\nGRID_ANGLE 10",
       [](const Model& m, auto&) {
         // Observation groups are numbered from 1: ELEV is 1, FLOW is 2, Q_TRANS is 3 and BED is
         // 4. Each block fills the group of its own number.
         const ObsCellGroup& g = m.out.obsgroup(1);
         EXPECT_TRUE(g.active);
         EXPECT_EQ(g.name, "Time_Series");
         EXPECT_EQ(g.varnames, (std::vector<std::string>{"u", "v", "eta"}));
         EXPECT_EQ(g.nvar, 3);
         // The remark after the exclamation mark is dropped, so the line still counts as cell 7.
         EXPECT_EQ(g.ncells, 2);
         EXPECT_EQ(std::vector<int>(g.cells.begin(), g.cells.end()), (std::vector<int>{5, 7}));
         // The increment card comes after the block here and before it in the Q_TRANS case; both
         // orders must work.
         EXPECT_FLOAT_EQ(g.increment, 600.0f);
         EXPECT_TRUE(m.out.lobscells);
         EXPECT_FLOAT_EQ(m.flow.gridangle, 350.0f);
       }},
      {"BED_OBS_CELLS_BEGIN\nBED_OBS_CELLS_END",
       [](const Model& m, auto&) {
         // An empty block still marks its group active, but lobscells stays false because no cell
         // was named. Code that needs cells to write must therefore not rely on active alone.
         EXPECT_TRUE(m.out.obsgroup(4).active);
         EXPECT_EQ(m.out.obsgroup(4).ncells, 0);
         EXPECT_EQ(m.out.obsgroup(4).varnames, (std::vector<std::string>{"bed"}));
         EXPECT_FALSE(m.out.lobscells);
       }},
      {"Q_TRANS_RATE_INCREMENT 30\nQ_TRANS_OBS_CELLS_BEGIN\n12\nQ_TRANS_OBS_CELLS_END",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.out.obsgroup(3).nvar, 4);
         // The increment was set before the block began, so opening a block must not reset it to a
         // default.
         EXPECT_FLOAT_EQ(m.out.obsgroup(3).increment, 30.0f);
         EXPECT_EQ(m.out.obsgroup(3).ncells, 1);
       }},
      {"FLOW_RATE_INCREMENT 60\nBED_COMPOSITION_INCREMENT 3600\nU_TIME_SERIES_OUTPUT ON\nGLBL_CONCENTRATION_OUTPUT x",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.out.obsgroup(2).increment, 60.0f);
         EXPECT_FLOAT_EQ(m.out.obsgroup(4).increment, 3600.0f);
         // Setting an increment does not switch the group on; that takes the block itself.
         EXPECT_FALSE(m.out.obsgroup(2).active);
       }},
  });
}

TEST(OutputCards, ObservationBlockEndedByZeroGivesTheLineBack) {
  CardRun run;
  run.read("FLOW_OBS_CELLS_BEGIN\n3\n0\nGRID_ANGLE 10\n");
  // The 0 ends the block and is not stored, leaving cell 3 alone.
  EXPECT_EQ(run.m.out.obsgroup(2).ncells, 1);
  EXPECT_EQ(run.out.str(), not_found("0"));  // the dispatcher reads the line 0 as a card
  // The unknown card 0 is reported but does not stop the reading, so the card after it still takes
  // effect.
  EXPECT_FLOAT_EQ(run.m.flow.gridangle, 350.0f);
}

TEST(OutputCards, ObservationBlockKeepsAThousandCellsWithAWarning) {
  CardRun run;
  std::string cards = "ELEV_OBS_CELLS_BEGIN\n";
  // Each id equals its position in the block, which lets the check of the last kept cell show that
  // the first thousand were kept in order.
  for (int i = 1; i <= 1200; ++i) cards += std::to_string(i) + "\n";
  run.read(cards + "ELEV_OBS_CELLS_END\nGRID_ANGLE 10\n");
  const ObsCellGroup& g = run.m.out.obsgroup(1);
  EXPECT_EQ(g.ncells, 1000);
  // Cells are indexed from 1, so 1000 is the last valid index here and not one past the end.
  EXPECT_EQ(g.cells(1000), 1000);
  // The surplus ids must still be consumed up to the END line. Left unread, they would go to the
  // dispatcher as cards, and the exact output check below would fail on the extra messages.
  EXPECT_FLOAT_EQ(run.m.flow.gridangle, 350.0f);
  const std::string warning =
      " WARNING: 200 cell id(s) after the first 1000 of the observation block of ELEV_OBS_CELLS_BEGIN are ignored\n";
  // The count in the warning is 1200 - 1000 = 200, given once for the block and not once per
  // ignored id. The same text must reach the diagnostics file.
  EXPECT_EQ(run.out.str(), warning);
  EXPECT_EQ(run.diag(), warning);
}

TEST(OutputCards, ObservationBlockAtTheEndOfTheFile) {
  CardRun run;
  // The text must go in unaltered, because the file has to end inside the block with no
  // END_PARAMETERS line. Tests using read also leave that line out, yet expect no warning about
  // it.
  run.read_as_is("BED_OBS_CELLS_BEGIN\n4\n");
  // The cell read before the file ended is kept; the missing END line costs only a warning.
  EXPECT_EQ(run.m.out.obsgroup(4).ncells, 1);
  // The order matters in this exact comparison: the block notices the end of the file first, then
  // the card reader reports the missing END_PARAMETERS.
  EXPECT_EQ(run.out.str(), " WARNING: The card file ends inside the observation block of BED_OBS_CELLS_BEGIN\n"
                           " WARNING: The card file " + run.folder +
                               "bay.hvcards has no END_PARAMETERS line; every card up to the end of the file is used\n");
}

TEST(OutputCards, Defaults) {
  CardRun run;
  // With nothing but the closing line, every value checked below is one the model has before any
  // card changes it.
  run.read("END_PARAMETERS\n");
  const OutputState& o = run.m.out;
  EXPECT_FALSE(o.lobscells || o.lsuper || o.lwrtascii || o.ltecplot || o.lwavdet || run.m.run.ldebug);
  EXPECT_EQ(o.xfcompress, 0);
  // The order must follow the group numbers, since group g is compared with names[g - 1]. There
  // are 13 names, so a larger kOutputGroups without a new entry here would read past the end of
  // the array.
  const char* names[] = {"WSE",  "VEL",   "EDDY", "SED",    "MORPH",   "SALT", "WAVE",
                         "WIND", "TRANS", "BED",  "SEDMIX", "WAVEADV", "SHEAR"};
  for (int g = 1; g <= kOutputGroups; ++g) {
    const OutputGroup& G = o.outgroup(g);
    EXPECT_EQ(G.name, names[g - 1]);
    EXPECT_FALSE(G.active);
    EXPECT_EQ(G.listno, 0);
    EXPECT_EQ(G.next, 1);
    // The default output file takes its stem from the card file: bay.hvcards gives bay_sol.h5, the
    // same for each group.
    EXPECT_EQ(G.file, "bay_sol.h5");
  }
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(o.timelist(n).count, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(o.obsgroup(k).active);
}

}  // namespace
}  // namespace hov
