// The sediment cards, read through the real card dispatcher.
#include "sediment/sediment_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "run/card_dispatcher.h"
#include "run/card_run.h"
#include "sediment/card_cases.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

using test::CardRun;

// Name of the card file as the messages print it. It is joined without a separator, so folder must
// already end in one; the warning and stop tests build their expected text from this.
std::string cardfile(const CardRun& run) { return run.folder + "bay.hvcards"; }


// Every setting exactly as the defaults give it, option tables included.
void expect_defaults(const Model& m) {
  // Reads the settings only, so it can be called after a card run as well as after direct calls of
  // SED_DEFAULTS. A default that is changed on purpose has to be changed here too, or both tests
  // that call this function fail.
  const SedimentState& s = m.sed;
  EXPECT_FALSE(s.lsediment);
  EXPECT_EQ(s.isedform, 1);
  EXPECT_EQ(s.iformulation, 1);
  EXPECT_EQ(s.iconcprof, 1);
  EXPECT_EQ(s.ibtk, 1);
  // EXPECT_FLOAT_EQ allows a few units in the last place and serves decimals such as 0.3 that
  // binary floats cannot hold exactly. Values such as 1 or 2650 are exact in a float and are
  // compared with EXPECT_EQ.
  EXPECT_FLOAT_EQ(s.btkconst, 0.3f);
  EXPECT_TRUE(s.lmorphramp);
  EXPECT_TRUE(s.lsedcouple);
  EXPECT_FALSE(s.lsedbal);
  EXPECT_EQ(s.morfac, 1.0f);
  EXPECT_EQ(s.bedscale, 1.0f);
  EXPECT_EQ(s.suspscale, 1.0f);
  EXPECT_EQ(s.sedmaxit, 20);
  EXPECT_EQ(s.bedmaxit, 10);
  EXPECT_FLOAT_EQ(s.ctkrestol, 1e-8f);
  EXPECT_FLOAT_EQ(s.pbkerrtol, 1e-8f);
  EXPECT_EQ(s.rhosed, 2650.0f);
  EXPECT_FLOAT_EQ(s.porosity, 0.4f);
  EXPECT_FLOAT_EQ(s.coreysf, 0.7f);
  EXPECT_EQ(s.ifallvel, 1);
  EXPECT_FLOAT_EQ(s.hidexp, 0.6f);
  EXPECT_FLOAT_EQ(s.sigmag, 1.5f);
  EXPECT_FLOAT_EQ(s.awatanabe, 0.5f);
  EXPECT_EQ(s.schmidt, 1.0f);
  EXPECT_FALSE(s.lconstmix);
  EXPECT_EQ(s.constmix, 0.0f);
  // One size class and one layer are counted by default, yet the class and layer arrays checked
  // further down are empty. A count of 1 therefore does not mean that an element can be read.
  EXPECT_EQ(s.nsed, 1);
  EXPECT_TRUE(s.singlesize);
  EXPECT_FALSE(s.vard50);
  EXPECT_FALSE(s.ltransd50);
  EXPECT_FALSE(s.lconstd50);
  EXPECT_FALSE(s.ld50dset);
  EXPECT_EQ(s.ibedcomp, 1);
  EXPECT_EQ(s.npctread, 0);
  // An ASSERT, because the loop below indexes eleven entries and must not run on a shorter array.
  // It returns from this function only; the calling test goes on. ASSERT macros also need a
  // function that returns void, as this one does.
  ASSERT_EQ(s.pctdataset.size(), 11);
  // The call operator of pctdataset counts from 1, so the loop runs from 1 to 11. The index is
  // added to the message to tell which entry failed.
  for (int k = 1; k <= 11; ++k) {
    EXPECT_EQ(s.pctdataset(k).file, "NONE") << k;
    EXPECT_EQ(s.pctdataset(k).path, "NONE") << k;
    EXPECT_FALSE(s.pctdataset(k).pcdset) << k;
  }
  EXPECT_TRUE(s.diam.empty());
  EXPECT_TRUE(s.dlim.empty());
  EXPECT_TRUE(s.classfrac.empty());
  EXPECT_TRUE(s.wsfall.empty());
  EXPECT_EQ(s.nlayer, 1);
  EXPECT_EQ(s.nlaythk, 1);
  EXPECT_TRUE(s.laythk.empty());
  // Code 0 is what sed_option_code gives for NONE when laythkwords is searched from its entry 0.
  EXPECT_EQ(s.ilaythk, 0);
  EXPECT_FLOAT_EQ(s.dbmin, 0.01f);
  EXPECT_FLOAT_EQ(s.dbmax, 0.5f);
  EXPECT_FLOAT_EQ(s.dbmix, 0.01f);
  EXPECT_FALSE(s.lmixconst);
  EXPECT_EQ(s.iadapttot, 1);
  EXPECT_EQ(s.iadaptsusp, 1);
  EXPECT_EQ(s.iadaptbed, 1);
  // Settings that share a default are checked as one group. A failure prints the value but not the
  // field, so look through the list of the failing loop to find it.
  for (float v : {s.adaptlent, s.adapterost, s.adaptlenb, s.adapterosb, s.adaptdepthb, s.adaptlens, s.adapteross})
    EXPECT_EQ(v, 10.0f);
  for (float v : {s.adaptdepot, s.adaptdepob, s.adaptdepos}) EXPECT_EQ(v, 5.0f);
  for (float v : {s.adapttimet, s.adapttimeb, s.adapttimes, s.adaptcoefs}) EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(s.adlenfile, "");
  EXPECT_EQ(s.adlenpath, "");
  EXPECT_TRUE(s.lusebedslope);
  EXPECT_FLOAT_EQ(s.slopecoef, 0.1f);
  EXPECT_FALSE(s.lavalanche);
  EXPECT_EQ(s.repose, 32.0f);
  EXPECT_FLOAT_EQ(s.avalrelax, 0.1f);
  EXPECT_EQ(s.avalmaxit, 200);
  EXPECT_EQ(s.iinflowbc, 1);
  EXPECT_EQ(s.inflowfac, 1.0f);
  EXPECT_EQ(s.sedinrate, 0.0f);
  EXPECT_EQ(s.nsedfluxstr, 0);
  EXPECT_EQ(s.nsedsrcstr, 0);
  EXPECT_EQ(s.nsedstr, 0);
  EXPECT_EQ(s.sedfluxfile, "");
  EXPECT_EQ(s.sedsrcfile, "");
  EXPECT_TRUE(s.sedfluxpath.empty());
  EXPECT_TRUE(s.sedsrcpath.empty());
  EXPECT_FALSE(s.wavesed);
  for (float v : {s.onshorefac, s.offshorefac, s.asymfac, s.rollerfac, s.undertowfac}) EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(s.lwaveconst);
  EXPECT_FLOAT_EQ(s.waveconsth, 0.08f);
  EXPECT_FLOAT_EQ(s.waveconstt, 1.5f);
  EXPECT_EQ(s.waveconstdir, 0.0f);
  EXPECT_FALSE(s.lhardbottom);
  EXPECT_FALSE(s.ltracer);

  using W = std::vector<std::string>;
  // Copies a word table into a vector so that it can be compared as a whole, in order and length.
  // It starts at entry 1 unless told otherwise, because option codes count from 1 and entry 0 is
  // not an offered word. The table must hold at least as many entries as are skipped.
  const auto words = [](std::span<const std::string> t, std::size_t from = 1) {
    return W(t.begin() + static_cast<std::ptrdiff_t>(from), t.end());
  };
  // The order is part of the contract: a word's position is the code stored in the settings, so
  // VAN_RIJN is 2 and WU is 5. Inserting a word in the middle would shift the codes after it. The
  // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(words(s.formulawords), (W{"LUND-BRAX", "VAN_RIJN", "WATANABE", "SOULSBY", "WU"}));
  EXPECT_EQ(words(s.profilewords), (W{"EXPONENTIAL", "ROUSE", "LUND-BRAX", "VAN_RIJN"}));
  // The last word is spelled LUND_BRAX with an underscore here, but LUND-BRAX with a hyphen in the
  // formula and profile tables. Card files depend on both spellings.
  EXPECT_EQ(words(s.formulationwords), (W{"NET", "A-D", "EXNER", "WATANABE", "LUND_BRAX"}));
  EXPECT_EQ(words(s.adapttotwords),
            (W{"CONSTANT_LENGTH", "CONSTANT_TIME", "SPATIAL_LENGTH", "CONSTANT_EROS_DEPO_LENGTH", "MAX_BED_SUSP_LENGTH",
               "WGHT_AVG_BED_SUSP_LENGTH"}));
  EXPECT_EQ(words(s.adaptsuspwords), (W{"CONSTANT_LENGTH", "CONSTANT_TIME", "CONSTANT_ALPHA",
                                        "CONSTANT_EROS_DEPO_LENGTH", "ARMANINI_DISILVIO", "LIN", "GALLAPPATTI"}));
  EXPECT_EQ(words(s.adaptbedwords),
            (W{"CONSTANT_LENGTH", "CONSTANT_TIME", "SPATIAL_LENGTH", "CONSTANT_EROS_DEPO_LENGTH", "DEPTH_DEPENDANT"}));
  EXPECT_EQ(words(s.bedcompwords),
            (W{"D50_SIGMA", "D16_D50_D84", "D35_D50_D90", "SIZE_CLASS_FRACTIONS", "FRACTIONS_DATASET", "PERCENTILES"}));
  // Compared from entry 0, unlike the other tables, because NONE sits there and is a real word of
  // this table.
  EXPECT_EQ(words(s.laythkwords, 0), (W{"NONE", "CONSTANT", "LAYER_THICKNESS", "LAYER_DATASET"}));
}

// Uses a card of another topic and the end card only, so whatever the sediment settings hold
// afterwards comes from the defaults.
TEST(SedimentCards, WithoutSedimentCardsEverySettingHasItsDefault) {
  CardRun run;
  run.read("GRID_ANGLE 30\nEND_PARAMETERS\n");
  expect_defaults(run.m);
  // These are the five output groups that the sediment list cards set: SED 4, MORPH 5, TRANS 9,
  // BED 10 and SEDMIX 11. List number 0 is their state when no such card is given.
  for (int k : {4, 5, 9, 10, 11}) EXPECT_EQ(run.m.out.outgroup(k).listno, 0);
  EXPECT_EQ(run.out.str(), "");
}

// Moves settings of many kinds away from their defaults, then resets twice. The first reset shows
// that nothing of the earlier run survives, such as the stored cell string path. The second shows
// that a reset on top of a reset adds nothing, for instance no doubled table words.
TEST(SedimentCards, DefaultsRunTwiceGiveTheSameState) {
  CardRun run;
  run.read(
      "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA WU\nSEDIMENT_DENSITY 2500\nREPOSE_ANGLE 30\n"
      "ADAPTATION_LENGTH_TOTAL -2\nSEDIMENT_FLUX_CELLSTRING bay_mp.h5 A\nUSE_BEDSLOPE OFF\nSCHMIDT_NUMBER 0.7\n"
      "SEDIMENT_CONSTANT_MIX_COEFF 0.1\nCONSTANT_WAVE_HEIGHT 1\n");
  // Changed by hand because none of the cards above reaches these fields. They cover a dataset
  // entry, an array that must become empty again and a word table that must be rebuilt.
  run.m.sed.pctdataset(3).file = "d16.h5";
  run.m.sed.diam.assign(2, 0.3f);
  // Subscript 2 is VAN_RIJN, since entry 0 of the table is not an offered word.
  run.m.sed.formulawords[2] = "CHANGED";
  SED_DEFAULTS(run.m);
  expect_defaults(run.m);
  SED_DEFAULTS(run.m);
  expect_defaults(run.m);
}

using Check = std::function<void(const Model&, const std::string& folder)>;
using test::CardCase;

// Each row is a piece of card file and a check of the model after it was read. The checks count on
// every row starting from the defaults: one row sets iadaptsusp to 6, for example, and a later one
// expects 1. Where a row has several cards they act in order, which is how the rows on precedence
// work.
TEST(SedimentCards, EveryCardAndSynonymSetsWhatItsRowSays) {
  // Several rows use cut or extended words on purpose. EXN and NETWORK match because formulation
  // words are compared on three characters, while VA and SOX match because formula words are
  // compared on two. ONE likewise counts as ON for CALC_SEDIMENT_TRANSPORT.
  const CardCase cases[] = {
      // Transport, formulation and formula.
      {"CALC_SEDIMENT_TRANSPORT ON", [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lsediment); }},
      {"CALC_SEDIMENT_TRANSPORT ONE", [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lsediment); }},
      {"SED_TRAN_FORMULATION EXNER", [](const Model& m, auto&) { EXPECT_EQ(m.sed.iformulation, 3); }},
      {"SED_TRAN_FORMULATION EXN", [](const Model& m, auto&) { EXPECT_EQ(m.sed.iformulation, 3); }},
      {"SED_TRAN_FORMULATION EXNER\nSED_TRAN_FORMULATION NETWORK",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.iformulation, 1); }},
      {"SED_TRAN_FORMULATION WATANABE",
       [](const Model& m, auto&) {
         // WATANABE is fourth in the formulation table but is stored as 3, the code of EXNER, and
         // it also picks formula 3. As this card writes isedform too, the later card wins:
         // followed by TRANSPORT_FORMULA SOULSBY the result is 4, in the reverse order it is 3.
         EXPECT_EQ(m.sed.iformulation, 3);
         EXPECT_EQ(m.sed.isedform, 3);
       }},
      {"SED_TRAN_FORMULATION LUND_BRAX",
       [](const Model& m, auto&) {
         // Fifth in the formulation table, but stored as EXNER like WATANABE above, with the
         // formula set by the same card.
         EXPECT_EQ(m.sed.iformulation, 3);
         EXPECT_EQ(m.sed.isedform, 2);  // VAN_RIJN, as both descriptions state
       }},
      {"SED_TRAN_FORMULATION WATANABE\nTRANSPORT_FORMULA SOULSBY",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 4); }},
      {"TRANSPORT_FORMULA SOULSBY\nSED_TRAN_FORMULATION WATANABE",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 3); }},
      {"TRANSPORT_FORMULA VAN_RIJN", [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 2); }},
      {"TRANSPORT_FORMULA VA", [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 2); }},
      {"TRANSPORT_FORMULA SOX", [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 4); }},
      {"NET_TRANSPORT_CAPACITY WATANABE", [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 3); }},
      {"NET_TRANSPORT_CAPACITY WU", [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 5); }},
      {"TRANSPORT_FORMULA WU\nTRANSPORT_FORMULA LUND-BRAX",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 1); }},

      // Concentration profile and correction factor, both orders.
      {"CONCENTRATION_PROFILE ROUSE",
       [](const Model& m, auto&) {
         // The profile card sets two fields: the profile code and ibtk, which goes with it. ROUSE
         // and VAN_RIJN give ibtk 2, EXPONENTIAL and LUND-BRAX give 1.
         EXPECT_EQ(m.sed.iconcprof, 2);
         EXPECT_EQ(m.sed.ibtk, 2);
       }},
      {"CONCENTRATION_PROFILE LUND-BRAX",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sed.iconcprof, 3);
         EXPECT_EQ(m.sed.ibtk, 1);
       }},
      {"CONCENTRATION_PROFILE VAN",
       [](const Model& m, auto&) {
         // VAN is enough for VAN_RIJN, as profile words are compared on three characters.
         EXPECT_EQ(m.sed.iconcprof, 4);
         EXPECT_EQ(m.sed.ibtk, 2);
       }},
      {"CONCENTRATION_PROFILE ROUSE\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 0.5",
       [](const Model& m, auto&) {
         // The constant factor card switches ibtk to 0 and so overrides the 2 that ROUSE had just
         // set.
         EXPECT_EQ(m.sed.ibtk, 0);
         EXPECT_FLOAT_EQ(m.sed.btkconst, 0.5f);
       }},
      {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 0.5\nCONCENTRATION_PROFILE ROUSE",
       [](const Model& m, auto&) {
         // In the reverse order the profile card takes ibtk back to 2. The constant 0.5 stays
         // stored, so btkconst alone does not tell whether it is in use; ibtk does.
         EXPECT_EQ(m.sed.ibtk, 2);
         EXPECT_FLOAT_EQ(m.sed.btkconst, 0.5f);
       }},
      {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 1", [](const Model& m, auto&) { EXPECT_EQ(m.sed.btkconst, 1.0f); }},

      // Output list numbers.
      {"SED_OUT_TIMES_LIST 1\nMORPH_OUT_TIMES_LIST 2\nTRANS_OUT_TIMES_LIST 3\nBED_OUT_TIMES_LIST 4\n"
       "SEDMIX_OUT_TIMES_LIST 2",
       [](const Model& m, auto&) {
         // The card order does not follow consecutive group numbers: after 4 and 5 the next ones
         // are 9, 10 and 11. The lists differ from card to card except for 2, which is used twice,
         // so most mix-ups of groups would show.
         EXPECT_EQ(m.out.outgroup(4).listno, 1);
         EXPECT_EQ(m.out.outgroup(5).listno, 2);
         EXPECT_EQ(m.out.outgroup(9).listno, 3);
         EXPECT_EQ(m.out.outgroup(10).listno, 4);
         EXPECT_EQ(m.out.outgroup(11).listno, 2);
         // Group 1 belongs to no sediment card and must stay untouched.
         EXPECT_EQ(m.out.outgroup(1).listno, 0);
       }},

      // Scale factors and material.
      {"BED_LOAD_SCALE_FACTOR 0.5\nSUSP_LOAD_SCALE_FACTOR 0.25\nMORPH_ACCEL_FACTOR 10",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sed.bedscale, 0.5f);
         EXPECT_EQ(m.sed.suspscale, 0.25f);
         EXPECT_EQ(m.sed.morfac, 10.0f);
       }},
      {"SEDIMENT_DENSITY 2600\nSEDIMENT_POROSITY 0\nSEDIMENT_COREY_SHAPE_FACTOR 0.9\nA_COEFFICIENT_WATANABE 0.3",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sed.rhosed, 2600.0f);
         // Zero is the lowest porosity allowed and must arrive as given, not be taken for a
         // missing value.
         EXPECT_EQ(m.sed.porosity, 0.0f);
         EXPECT_FLOAT_EQ(m.sed.coreysf, 0.9f);
         EXPECT_FLOAT_EQ(m.sed.awatanabe, 0.3f);
       }},
      {"SCHMIDT_NUMBER 0.5\nSEDIMENT_CONSTANT_MIX_COEFF 0.02",
       [](const Model& m, auto&) {
         // The Schmidt number is kept although a constant coefficient is given as well. The
         // lconstmix flag tells that the constant was set.
         EXPECT_FLOAT_EQ(m.sed.schmidt, 0.5f);
         EXPECT_FLOAT_EQ(m.sed.constmix, 0.02f);
         EXPECT_TRUE(m.sed.lconstmix);
       }},
      {"SEDIMENT_CONSTANT_MIX_COEFF 0\nSCHMIDT_NUMBER 0.5",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.sed.schmidt, 0.5f);
         // A coefficient of 0 is accepted but does not turn the constant mixing flag on.
         EXPECT_FALSE(m.sed.lconstmix);
       }},

      // Avalanching and bed slope.
      {"USE_AVALANCHING ON\nREPOSE_ANGLE 30\nAVALANCHE_MAX_ITERATIONS 50",
       [](const Model& m, auto&) {
         // Three separate cards: the angle and the iteration limit are stored by their own cards,
         // and only USE_AVALANCHING touches the switch.
         EXPECT_TRUE(m.sed.lavalanche);
         EXPECT_EQ(m.sed.repose, 30.0f);
         EXPECT_EQ(m.sed.avalmaxit, 50);
       }},
      {"USE_AVALANCHING ON\nUSE_AVALANCHING OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lavalanche); }},
      {"USE_AVALANCHING ON\nUSE_AVALANCHING OFFX", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lavalanche); }},
      {"AVALANCHE_MAXIMUM_ITERATIONS 7", [](const Model& m, auto&) { EXPECT_EQ(m.sed.avalmaxit, 7); }},
      {"SLOPE_COEFFICIENT 0", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lusebedslope); }},
      {"SLOPE_COEFFICIENT 0.0001",
       [](const Model& m, auto&) {
         // The slope coefficient also drives the switch: 0 turns bed slope off, as the row before
         // shows, while a value as small as 0.0001 leaves it on.
         EXPECT_TRUE(m.sed.lusebedslope);
         EXPECT_FLOAT_EQ(m.sed.slopecoef, 0.0001f);
       }},
      {"SLOPE_COEFFICIENT 0\nUSE_BEDSLOPE ON",
       [](const Model& m, auto&) {
         // USE_BEDSLOPE ON after a zero coefficient turns the switch back on but does not restore
         // the default 0.1, so the coefficient stays 0.
         EXPECT_TRUE(m.sed.lusebedslope);
         EXPECT_EQ(m.sed.slopecoef, 0.0f);
       }},
      {"USE_BEDSLOPE OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lusebedslope); }},

      // Inflow.
      {"SEDIMENT_INFLOW_BC CLEAR_WATER\nSEDIMENT_INFLOW_LOADING_FACTOR 0.5",
       [](const Model& m, auto&) {
         // CLEAR_WATER has no code of its own. It is stored as 1, the same as CAPACITY, with a
         // loading factor of 0. The factor card comes later here and replaces that 0 with 0.5, so
         // the order of the two cards matters.
         EXPECT_EQ(m.sed.iinflowbc, 1);
         EXPECT_EQ(m.sed.inflowfac, 0.5f);
       }},
      {"SEDIMENT_INFLOW_BC CLEAR_WATER", [](const Model& m, auto&) { EXPECT_EQ(m.sed.inflowfac, 0.0f); }},
      {"SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 0.003",
       [](const Model& m, auto&) {
         // INFLOW_RATE selects code 2; the rate itself comes from a separate card and is 0 by
         // default.
         EXPECT_EQ(m.sed.iinflowbc, 2);
         EXPECT_FLOAT_EQ(m.sed.sedinrate, 0.003f);
       }},
      {"SEDIMENT_INFLOW_LOADING_FACTOR 0.7\nSEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_BC CAPACITY",
       [](const Model& m, auto&) {
         // The factor 0.7 survives both words. Of the three inflow words only CLEAR_WATER writes
         // the loading factor, so going back to CAPACITY does not reset it to 1.
         EXPECT_EQ(m.sed.iinflowbc, 1);
         EXPECT_FLOAT_EQ(m.sed.inflowfac, 0.7f);
       }},

      // Waves.
      {"WAVE_INDUCED_SED_TRANS ON", [](const Model& m, auto&) { EXPECT_TRUE(m.sed.wavesed); }},
      {"WAVE-INDUCED_SED_TRANS ON\nWAVE_INDUCED_SED_TRANS OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.wavesed); }},
      {"ONSHORE_SED_TRANS_SCALE_FACTOR 1.1\nOFFSHORE_SED_TRANS_SCALE_FACTOR 1.2\nROLLER_SED_TRANS_SCALE_FACTOR 1.3\n"
       "UNDERTOW_SED_TRANS_SCALE_FACTOR 1.4\nWAVE_ASYM_SED_TRANS_SCALE_FACTOR 1.5",
       [](const Model& m, auto&) {
         // Five different values, so that two cards writing each other's field would be noticed.
         EXPECT_FLOAT_EQ(m.sed.onshorefac, 1.1f);
         EXPECT_FLOAT_EQ(m.sed.offshorefac, 1.2f);
         EXPECT_FLOAT_EQ(m.sed.rollerfac, 1.3f);
         EXPECT_FLOAT_EQ(m.sed.undertowfac, 1.4f);
         EXPECT_FLOAT_EQ(m.sed.asymfac, 1.5f);
       }},
      {"CONSTANT_WAVE_HEIGHT 0.5",
       [](const Model& m, auto&) {
         // Any one of the three constant wave cards turns lwaveconst on. The two values not given
         // keep their defaults, here a period of 1.5 and a direction of 0.
         EXPECT_TRUE(m.sed.lwaveconst);
         EXPECT_FLOAT_EQ(m.sed.waveconsth, 0.5f);
       }},
      {"CONSTANT_WAVE_PERIOD 8",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.sed.lwaveconst);
         EXPECT_EQ(m.sed.waveconstt, 8.0f);
       }},
      {"CONSTANT_WAVE_DIRECTION 45",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.sed.lwaveconst);
         EXPECT_EQ(m.sed.waveconstdir, 45.0f);
       }},

      // Switches of the prefix form; coupling.
      {"CALC_MORPH_DURING_RAMP OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lmorphramp); }},
      {"CALC_MORPH_DURING_RAMP OFF\nCALC_MORPH_DURING_RAMP ONE", [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lmorphramp); }},
      {"GLOBAL_SEDIMENT_BUDGET ON", [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lsedbal); }},
      {"GLOBAL_SEDIMENT_BALANCE ONWARD\nGLOBAL_SEDIMENT_BALANCE OFFX", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lsedbal); }},
      {"SEDIMENT_COUPLING OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lsedcouple); }},
      {"SEDIMENT_MAX_ITER 5", [](const Model& m, auto&) { EXPECT_EQ(m.sed.sedmaxit, 5); }},
      {"SEDIMENT_MAX_ITERATIONS 1", [](const Model& m, auto&) { EXPECT_EQ(m.sed.sedmaxit, 1); }},

      // Adaptation.
      {"ADAPTATION_METHOD_TOTAL CONSTANT_EROS_DEPO_LENGTH\nADAPTATION_METHOD_SUSPENDED GALLAPPATTI\n"
       "ADAPTATION_METHOD_BED DEPTH_DEPENDANT",
       [](const Model& m, auto&) {
         // Codes are positions in three separate tables, so the same word can have different
         // codes. CONSTANT_EROS_DEPO_LENGTH is fourth in each of them, but entry 5 is
         // DEPTH_DEPENDANT for bed load and ARMANINI_DISILVIO for suspended load.
         EXPECT_EQ(m.sed.iadapttot, 4);
         EXPECT_EQ(m.sed.iadaptsusp, 7);
         EXPECT_EQ(m.sed.iadaptbed, 5);
       }},
      {"ADAPTATION_LENGTH_TOTAL -1",
       [](const Model& m, auto&) {
         // Here -1 is a selector and not a length: it picks method 5, MAX_BED_SUSP_LENGTH. The raw
         // -1 stays in adaptlent, so code that uses the length must look at iadapttot first.
         EXPECT_EQ(m.sed.iadapttot, 5);
         EXPECT_EQ(m.sed.adaptlent, -1.0f);
       }},
      {"ADAPTATION_LENGTH_TOTAL -2",
       [](const Model& m, auto&) {
         // In the same way -2 picks method 6, WGHT_AVG_BED_SUSP_LENGTH. Other values that are not
         // positive, such as 0 or -1.5, stop the run, as the stop cases show.
         EXPECT_EQ(m.sed.iadapttot, 6);
         EXPECT_EQ(m.sed.adaptlent, -2.0f);
       }},
      {"ADAPTATION_LENGTH_TOTAL 0.05",
       [](const Model& m, auto&) {
         // A positive length below 0.1 is raised to 0.1 and not refused; 0.05 therefore becomes
         // 0.1, while 25 in the next row passes unchanged.
         EXPECT_EQ(m.sed.iadapttot, 1);
         EXPECT_FLOAT_EQ(m.sed.adaptlent, 0.1f);
       }},
      {"ADAPTATION_LENGTH_TOTAL 25", [](const Model& m, auto&) { EXPECT_EQ(m.sed.adaptlent, 25.0f); }},
      {"ADAPTATION_LENGTH_BED -3",
       [](const Model& m, auto&) {
         // For bed load a negative length means a depth factor. The card selects method 5,
         // DEPTH_DEPENDANT, and stores the magnitude 3 both as the length and as the factor.
         EXPECT_EQ(m.sed.iadaptbed, 5);
         EXPECT_EQ(m.sed.adaptlenb, 3.0f);
         EXPECT_EQ(m.sed.adaptdepthb, 3.0f);
       }},
      {"ADAPTATION_DEPTH_FACTOR_BED -0.05",
       [](const Model& m, auto&) {
         // The sign is dropped here as well and the lower limit of 0.1 applies, so -0.05 ends as
         // 0.1.
         EXPECT_EQ(m.sed.iadaptbed, 5);
         EXPECT_FLOAT_EQ(m.sed.adaptdepthb, 0.1f);
       }},
      {"ADAPTATION_METHOD_BED DEPTH_DEPENDANT\nADAPTATION_LENGTH_BED 4",
       [](const Model& m, auto&) {
         // With DEPTH_DEPENDANT already chosen, a positive length keeps that method and sets the
         // depth factor. Without it the same card selects the constant length, as the next row
         // shows.
         EXPECT_EQ(m.sed.iadaptbed, 5);
         EXPECT_EQ(m.sed.adaptdepthb, 4.0f);
       }},
      {"ADAPTATION_METHOD_BED CONSTANT_TIME\nADAPTATION_LENGTH_BED 4",
       [](const Model& m, auto&) {
         // A positive length replaces the CONSTANT_TIME chosen before it: method 1 is
         // CONSTANT_LENGTH.
         EXPECT_EQ(m.sed.iadaptbed, 1);
         EXPECT_EQ(m.sed.adaptlenb, 4.0f);
       }},
      {"ADAPTATION_TIME_TOTAL 30",
       [](const Model& m, auto&) {
         // The total time card selects its method too: 2 is CONSTANT_TIME. The bed and suspended
         // time cards do not, see the row with the nine values below.
         EXPECT_EQ(m.sed.iadapttot, 2);
         EXPECT_EQ(m.sed.adapttimet, 30.0f);
       }},
      {"ADAPTATION_COEFFICIENT_SUSPENDED -1", [](const Model& m, auto&) { EXPECT_EQ(m.sed.adaptcoefs, 0.0f); }},
      {"ADAPTATION_COEFFICIENT_SUSPENDED 0.4", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.adaptcoefs, 0.4f); }},
      {"ADAPTATION_COEFF_SUSPENDED 2", [](const Model& m, auto&) { EXPECT_EQ(m.sed.iadaptsusp, 5); }},
      {"ADAPTATION_COEFF_METHOD_SUSP 1", [](const Model& m, auto&) { EXPECT_EQ(m.sed.iadaptsusp, 6); }},
      {"ADAPTATION_LENGTH_SUSPENDED 7\nADAPTATION_EROS_LENGTH_TOTAL 11\nADAPTATION_EROS_LENGTH_BED 12\n"
       "ADAPTATION_EROS_LENGTH_SUSPENDED 13\nADAPTATION_DEPO_LENGTH_TOTAL 14\nADAPTATION_DEPO_LENGTH_BED 15\n"
       "ADAPTATION_DEPO_LENGTH_SUSPENDED 16\nADAPTATION_TIME_BED 17\nADAPTATION_TIME_SUSPENDED 18",
       [](const Model& m, auto&) {
         // Nine different values, so that a value landing in the wrong field is caught. The three
         // method checks at the end separate these cards from ADAPTATION_LENGTH_TOTAL and
         // ADAPTATION_TIME_TOTAL, which choose a method as well.
         const auto& s = m.sed;
         EXPECT_EQ(s.adaptlens, 7.0f);
         EXPECT_EQ(s.adapterost, 11.0f);
         EXPECT_EQ(s.adapterosb, 12.0f);
         EXPECT_EQ(s.adapteross, 13.0f);
         EXPECT_EQ(s.adaptdepot, 14.0f);
         EXPECT_EQ(s.adaptdepob, 15.0f);
         EXPECT_EQ(s.adaptdepos, 16.0f);
         EXPECT_EQ(s.adapttimeb, 17.0f);
         EXPECT_EQ(s.adapttimes, 18.0f);
         EXPECT_EQ(s.iadapttot, 1);  // these only store their values
         EXPECT_EQ(s.iadaptsusp, 1);
         EXPECT_EQ(s.iadaptbed, 1);
       }},
      {"ADAPTATION_LENGTH_DATASET 'adapt lengths.h5' Datasets/Length",
       [](const Model& m, auto& f) {
         // The quotes keep the blank inside the file name. A relative name gets the run folder in
         // front, while the path within the file is stored as written. The file must also be
         // recorded as the latest input of the run.
         EXPECT_EQ(m.sed.adlenfile, f + "adapt lengths.h5");
         EXPECT_EQ(m.sed.adlenpath, "Datasets/Length");
         EXPECT_EQ(m.run.inputfiles.back(), f + "adapt lengths.h5");
       }},

      // Known and ignored (values after the word or none at all).
      {"SED_TRAN_CALC_INTERVAL 600\nMORPH_UPDATE_INTERVAL\nSED_TRAN_CALC_INTERVAL x y",
       [](const Model& m, auto&) { EXPECT_EQ(m.run.iline, 4); }, true},  // they warn that they are ignored
  };
  // Runs the rows in turn. The third member, true in the last row only, marks a row whose cards
  // are expected to warn.
  test::run_card_cases(cases);
}

// Paths and files are kept differently: each card adds its path to a list, but there is a single
// file name per kind of string and the last card sets it. Flux and source cards have separate
// lists, counts and files.
TEST(SedimentCards, CellStringsKeepEveryPathAndTheLastFile) {
  CardRun run;
  // A long path, to show that it is stored whole and not cut to a fixed width.
  const std::string long_path(230, 'p');
  run.read(
      "SEDIMENT_FLUX_CELLSTRING bay_mp.h5 \"Boundary/Flux 1\"\n"
      "SEDIMENT_SOURCE_CELLSTRING src.h5 Sources/S1\n"
      "SEDIMENT_FLUX_CELLSTRING other.h5 " +
      long_path +
      "\n"
      "SEDIMENT_FLUX_CELLSTRING D:\\data\\last_mp.h5 Boundary/Flux3\n");
  const auto& s = run.m.sed;
  EXPECT_EQ(s.nsedfluxstr, 3);
  EXPECT_EQ(s.sedfluxpath, (std::vector<std::string>{"Boundary/Flux 1", long_path, "Boundary/Flux3"}));
  // A name with a drive letter counts as absolute and does not get the run folder in front, unlike
  // src.h5 below.
  EXPECT_EQ(s.sedfluxfile, "D:\\data\\last_mp.h5");
  EXPECT_EQ(s.nsedsrcstr, 1);
  EXPECT_EQ(s.sedsrcpath, (std::vector<std::string>{"Sources/S1"}));
  EXPECT_EQ(s.sedsrcfile, run.folder + "src.h5");
  // Every file a string card names is an input of the run; the files that
  // will not be read are named once each.
  for (const std::string& f : {run.folder + "bay_mp.h5", run.folder + "other.h5", std::string("D:\\data\\last_mp.h5")})
    EXPECT_NE(std::find(run.m.run.inputfiles.begin(), run.m.run.inputfiles.end(), f), run.m.run.inputfiles.end());
  // Two files lose to the last one, so two warnings are due, in the order of their cards. They
  // appear once the last file is known, as each of them names it.
  const std::string expected =
      " WARNING: Every SEDIMENT_FLUX_CELLSTRING string is read from the last such card's file D:\\data\\last_mp.h5: "
      "the file " +
      run.folder +
      "bay_mp.h5 will not be read\n"
      " WARNING: Every SEDIMENT_FLUX_CELLSTRING string is read from the last such card's file D:\\data\\last_mp.h5: "
      "the file " +
      run.folder + "other.h5 will not be read\n";
  // The screen and the diagnostic file must carry the same text. Comparing the whole text also
  // proves that the source card, given once, adds no warning.
  EXPECT_EQ(run.out.str(), expected);
  EXPECT_EQ(run.diag(), expected);

  CardRun same;  // one file named twice: nothing to warn about
  same.read("SEDIMENT_SOURCE_CELLSTRING src.h5 S1\nSEDIMENT_SOURCE_CELLSTRING src.h5 S2\n");
  // Both strings count although they share a file, since the count follows the cards and not the
  // files.
  EXPECT_EQ(same.m.sed.nsedsrcstr, 2);
  EXPECT_EQ(same.out.str(), "");
}

// Covers words and selectors that are read but not used. Most rows first set a value other than
// the default, so that keeping the setting can be told from falling back to the default.
TEST(SedimentCards, WordsWithoutEffectKeepTheSettingAndWarnNamingCardLineAndWord) {
  struct Case {
    // Given without a final line break: the loop adds it, and it counts the breaks inside the text
    // to find the line of the last card.
    std::string cards;
    std::string warning;  // after " WARNING: ", before ": card ..."
    // The card expected in the warning. It must be the last one in the text, because the expected
    // line is computed for that one.
    std::string card;
    Check check;
  };
  // The rows also fix how strict the matching is. Lower case is never accepted. ON must be exact
  // for USE_AVALANCHING and WAVE_INDUCED_SED_TRANS, so ONE is unknown there, while cards of the
  // prefix form such as CALC_MORPH_DURING_RAMP take it. Adaptation and inflow words are compared
  // in full, so LINEAR is not LIN.
  const Case cases[] = {
      {"TRANSPORT_FORMULA WU\nTRANSPORT_FORMULA W", "Unknown word W ignored, the setting is unchanged",
       "TRANSPORT_FORMULA", [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 5); }},
      {"TRANSPORT_FORMULA SOULSBY\nTRANSPORT_FORMULA van_rijn",
       "Unknown word van_rijn ignored, the setting is unchanged", "TRANSPORT_FORMULA",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.isedform, 4); }},
      {"SED_TRAN_FORMULATION EXNER\nSED_TRAN_FORMULATION EX", "Unknown word EX ignored, the setting is unchanged",
       "SED_TRAN_FORMULATION", [](const Model& m, auto&) { EXPECT_EQ(m.sed.iformulation, 3); }},
      {"CONCENTRATION_PROFILE ROUSE\nCONCENTRATION_PROFILE PARABOLIC",
       "Unknown word PARABOLIC ignored, EXPONENTIAL is used", "CONCENTRATION_PROFILE",
       [](const Model& m, auto&) {
         // The exception among these cards: an unknown profile does not keep ROUSE but falls back
         // to EXPONENTIAL, and ibtk goes back to 1 with it. The warning text says so.
         EXPECT_EQ(m.sed.iconcprof, 1);
         EXPECT_EQ(m.sed.ibtk, 1);
       }},
      {"ADAPTATION_METHOD_TOTAL CONSTANT_TIME\nADAPTATION_METHOD_TOTAL CONSTANT_LENGTHS",
       "Unknown word CONSTANT_LENGTHS ignored, the setting is unchanged", "ADAPTATION_METHOD_TOTAL",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.iadapttot, 2); }},
      {"ADAPTATION_METHOD_SUSPENDED LIN\nADAPTATION_METHOD_SUSPENDED LINEAR",
       "Unknown word LINEAR ignored, the setting is unchanged", "ADAPTATION_METHOD_SUSPENDED",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.iadaptsusp, 6); }},
      {"ADAPTATION_METHOD_BED DEPTH_DEPENDENT", "Unknown word DEPTH_DEPENDENT ignored, the setting is unchanged",
       "ADAPTATION_METHOD_BED", [](const Model& m, auto&) { EXPECT_EQ(m.sed.iadaptbed, 1); }},
      {"SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_BC CLEAR",
       "Unknown word CLEAR ignored, the setting is unchanged", "SEDIMENT_INFLOW_BC",
       [](const Model& m, auto&) {
         // The cut word CLEAR must not act as CLEAR_WATER, so the code stays 2 and the loading
         // factor is not set to 0.
         EXPECT_EQ(m.sed.iinflowbc, 2);
         EXPECT_EQ(m.sed.inflowfac, 1.0f);
       }},
      {"CALC_SEDIMENT_TRANSPORT ON\nCALC_SEDIMENT_TRANSPORT OFF",
       "Word OFF ignored, this card only switches sediment transport on", "CALC_SEDIMENT_TRANSPORT",
       [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lsediment); }},
      {"CALC_SEDIMENT_TRANSPORT OFFX", "Word OFFX ignored, this card only switches sediment transport on",
       "CALC_SEDIMENT_TRANSPORT", [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lsediment); }},
      {"CALC_SEDIMENT_TRANSPORT on", "Unknown word on ignored, the setting is unchanged", "CALC_SEDIMENT_TRANSPORT",
       [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lsediment); }},
      {"USE_AVALANCHING ONE", "Unknown word ONE ignored, the setting is unchanged", "USE_AVALANCHING",
       [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lavalanche); }},
      {"USE_AVALANCHING ON\nUSE_AVALANCHING on", "Unknown word on ignored, the setting is unchanged", "USE_AVALANCHING",
       [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lavalanche); }},
      {"USE_BEDSLOPE YES", "Unknown word YES ignored, the setting is unchanged", "USE_BEDSLOPE",
       [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lusebedslope); }},
      {"WAVE_INDUCED_SED_TRANS ONE", "Unknown word ONE ignored, the setting is unchanged", "WAVE_INDUCED_SED_TRANS",
       [](const Model& m, auto&) { EXPECT_FALSE(m.sed.wavesed); }},
      {"SEDIMENT_COUPLING of", "Unknown word of ignored, the setting is unchanged", "SEDIMENT_COUPLING",
       [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lsedcouple); }},
      {"CALC_MORPH_DURING_RAMP NO", "Unknown word NO ignored, the setting is unchanged", "CALC_MORPH_DURING_RAMP",
       [](const Model& m, auto&) { EXPECT_TRUE(m.sed.lmorphramp); }},
      {"GLOBAL_SEDIMENT_BUDGET O", "Unknown word O ignored, the setting is unchanged", "GLOBAL_SEDIMENT_BUDGET",
       [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lsedbal); }},
      {"ADAPTATION_COEFF_SUSPENDED 3", "Selector 3 ignored, the setting is unchanged", "ADAPTATION_COEFF_SUSPENDED",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.iadaptsusp, 1); }},
      {"SED_TRAN_CALC_INTERVAL 600", "The card is ignored: sediment transport and bed change use the flow time step",
       "SED_TRAN_CALC_INTERVAL", [](const Model&, auto&) {}},
      {"MORPH_UPDATE_INTERVAL 600", "The card is ignored: sediment transport and bed change use the flow time step",
       "MORPH_UPDATE_INTERVAL", [](const Model&, auto&) {}},
  };
  for (const auto& c : cases) {
    // Adds the card text to a failure message, as the rows share the same check lines.
    SCOPED_TRACE(c.cards);
    CardRun run;
    run.read(c.cards + "\n");
    c.check(run.m, run.folder);
    const int line = static_cast<int>(std::count(c.cards.begin(), c.cards.end(), '\n')) + 1;
    // The full output is compared, not just searched. Rows that give a card twice may draw
    // messages about the repeat; repeat_warnings supplies that text and it must come before the
    // warning under test.
    const std::string expected = test::repeat_warnings(run, c.cards) + " WARNING: " + c.warning + ": card " + c.card +
                                 " on line " + std::to_string(line) + " of " + cardfile(run) + "\n";
    EXPECT_EQ(run.out.str(), expected);
    EXPECT_EQ(run.diag(), expected);
  }
}

// Each row must stop the run with a message holding the given text. The texts end in "of " because
// the path that follows depends on the run's folder. Rows that repeat a refusal with another value
// give only the card part.
TEST(SedimentCards, RefusedAndUnreadableValuesStopNamingCardLineAndFile) {
  const test::StopCase cases[] = {
      {"SEDIMENT_DENSITY 0", "ERROR: The sediment density must be positive: card SEDIMENT_DENSITY on line 1 of "},
      {"SEDIMENT_DENSITY -2650", "card SEDIMENT_DENSITY on line 1 of "},
      {"SCHMIDT_NUMBER 0", "ERROR: The Schmidt number must be positive: card SCHMIDT_NUMBER on line 1 of "},
      {"SEDIMENT_CONSTANT_MIX_COEFF -0.1",
       "ERROR: The mixing coefficient must not be negative: card SEDIMENT_CONSTANT_MIX_COEFF on line 1 of "},
      {"SEDIMENT_POROSITY 1", "ERROR: The porosity must lie in [0, 1): card SEDIMENT_POROSITY on line 1 of "},
      {"SEDIMENT_POROSITY -0.1", "card SEDIMENT_POROSITY on line 1 of "},
      {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 0",
       "ERROR: The total-load correction factor must lie in (0, 1]: card TOTAL_LOAD_CORR_FACTOR_CONSTANT on line 1 "
       "of "},
      {"TOTAL_LOAD_CORR_FACTOR_CONSTANT 1.01", "card TOTAL_LOAD_CORR_FACTOR_CONSTANT on line 1 of "},
      {"REPOSE_ANGLE 90",
       "ERROR: The angle of repose must lie between 0 and 90 degrees: card REPOSE_ANGLE on line 1 of "},
      {"REPOSE_ANGLE 0", "card REPOSE_ANGLE on line 1 of "},
      {"SEDIMENT_MAX_ITER 0", "ERROR: The iteration limit must be at least 1: card SEDIMENT_MAX_ITER on line 1 of "},
      {"SEDIMENT_MAX_ITERATIONS -3", "card SEDIMENT_MAX_ITERATIONS on line 1 of "},
      {"AVALANCHE_MAX_ITERATIONS 0", "card AVALANCHE_MAX_ITERATIONS on line 1 of "},
      {"AVALANCHE_MAXIMUM_ITERATIONS 0", "card AVALANCHE_MAXIMUM_ITERATIONS on line 1 of "},
      // Values that would turn the transport or the bed change around, or adapt at once.
      {"MORPH_ACCEL_FACTOR -20", "ERROR: The value of card MORPH_ACCEL_FACTOR on line 1 of "},
      {"BED_LOAD_SCALE_FACTOR -1", "card BED_LOAD_SCALE_FACTOR on line 1 of "},
      {"SUSP_LOAD_SCALE_FACTOR -0.5", "card SUSP_LOAD_SCALE_FACTOR on line 1 of "},
      {"ADAPTATION_TIME_TOTAL 0", "card ADAPTATION_TIME_TOTAL on line 1 of "},
      {"ADAPTATION_TIME_TOTAL -5", "card ADAPTATION_TIME_TOTAL on line 1 of "},
      {"ADAPTATION_LENGTH_TOTAL 0", "card ADAPTATION_LENGTH_TOTAL on line 1 of "},
      {"ADAPTATION_METHOD_TOTAL CONSTANT_TIME\nADAPTATION_LENGTH_TOTAL -1.5",
       "card ADAPTATION_LENGTH_TOTAL on line 2 of "},
      // Missing or unreadable values.
      {"! remark\nMORPH_ACCEL_FACTOR ten",
       "ERROR: Could not read the value(s) of card MORPH_ACCEL_FACTOR on line 2 of "},
      {"REPOSE_ANGLE\n30", "ERROR: Could not read the value(s) of card REPOSE_ANGLE on line 1 of "},
      {"SED_OUT_TIMES_LIST 1.5", "ERROR: Could not read the value(s) of card SED_OUT_TIMES_LIST on line 1 of "},
      {"CALC_SEDIMENT_TRANSPORT", "ERROR: Could not read the value(s) of card CALC_SEDIMENT_TRANSPORT on line 1 of "},
      {"SEDIMENT_FLUX_CELLSTRING bay_mp.h5",
       "ERROR: Could not read the value(s) of card SEDIMENT_FLUX_CELLSTRING on line 1 of "},
      {"SEDIMENT_DENSITY 1e39", "ERROR: Could not read the value(s) of card SEDIMENT_DENSITY on line 1 of "},
      // After the last card: the grain density must lie above the water density.
      {"CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_DENSITY 1000\nGRID_ANGLE 0",
       "ERROR: The sediment density 1000.0 kg/m^3 must be above the water density 1025.0 kg/m^3: "
       "card SEDIMENT_DENSITY on line 2 of "},
      {"SEDIMENT_DENSITY 1025\nWATER_DENSITY 1025", "card SEDIMENT_DENSITY on line 1 of "},
      {"CALC_SEDIMENT_TRANSPORT ON\nWATER_DENSITY 2650",
       "ERROR: The sediment density 2650.0 kg/m^3 must be above the water density 2650.0 kg/m^3: card file "},
  };
  test::run_stop_cases(cases);

  // Limits themselves are accepted.
  CardRun edge;
  // Takes closed limits at their exact value and open ones just inside: porosity 0 and factor 1
  // are allowed, whereas 90 degrees is not and 89.9 is. Density 1026 is just above the default
  // water density of 1025.
  edge.read(
      "SEDIMENT_POROSITY 0\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 1\nREPOSE_ANGLE 89.9\nSEDIMENT_CONSTANT_MIX_COEFF 0\n"
      "CALC_SEDIMENT_TRANSPORT ON\nSEDIMENT_DENSITY 1026\n");
  EXPECT_EQ(edge.m.sed.rhosed, 1026.0f);
  EXPECT_EQ(edge.out.str(), "");
  CardRun off;  // transport off and no density card: the water density is not compared
  // The default grain density of 2650 is below 3000 here, which would stop the run if transport
  // were on.
  off.read("WATER_DENSITY 3000\n");
  EXPECT_EQ(off.out.str(), "");
}

// The unsupported model stops the run through an exception that carries status, file and line. The
// test must come to its end without anybody pressing a key.
TEST(SedimentCards, AdModelStopsWithoutWaitingWhenInputIsClosed) {
  CardRun run;
  try {
    run.read("CALC_SEDIMENT_TRANSPORT ON\nSED_TRAN_FORMULATION A-D\n");
    // Reached only if read returns normally; without it a missing stop would not be reported here.
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& s) {
    // A nonzero status marks the stop as a failure. File and record point to the card that caused
    // it, the second line of the text.
    EXPECT_NE(s.status(), 0);
    EXPECT_EQ(s.file(), cardfile(run));
    EXPECT_EQ(s.record(), 2);
  }
  const std::string lines =
      " ERROR: A-D model is currently not supported in the inline model\n"
      " Check card SED_TRAN_FORMULATION on line 2 of " +
      cardfile(run) + "\n";
  // The prompt goes to the screen only. The diagnostic file gets the two message lines without it,
  // as nobody answers a prompt there.
  EXPECT_EQ(run.out.str(), lines + " Press <RETURN> to continue\n");
  EXPECT_EQ(run.diag(), lines);
  // Reading was left by an exception, yet the pointer to the cards must be cleared, so that the
  // model does not keep pointing at a reader that is gone.
  EXPECT_EQ(run.m.run.cards, nullptr);
}

// Calls the lookup directly, with no card file. A width above 0 compares that many characters of
// both words, with short words filled up with blanks; width 0 compares the whole word and
// disregards blanks at its end. The result is the entry's position, or -1 for no match.
TEST(SedimentCards, OptionWordsCompareOnTheirWidthBlankPadded) {
  // A newly built settings object already holds its word tables, so no read or reset is needed.
  const SedimentSettings s;
  struct Case {
    std::string word;
    int width;
    int code;
  };
  // With width 2, W becomes W and a blank, which matches neither WA nor WU, so it gives -1 and not
  // the first word with that letter. WUX is cut to WU and gives 5. The empty word becomes two
  // blanks and matches nothing.
  const Case formula[] = {{"W", 2, -1}, {"WA", 2, 3}, {"WU", 2, 5}, {"WUX", 2, 5},
                          {"SO", 2, 4}, {"S", 2, -1}, {"", 2, -1},  {"LU", 2, 1}};
  for (const auto& c : formula) EXPECT_EQ(sed_option_code(s.formulawords, c.word, c.width), c.code) << c.word;
  // Width 3 as used for profiles: LUN finds entry 3, but LU is padded to three characters and
  // fails, although the same two letters are enough for a formula.
  EXPECT_EQ(sed_option_code(s.profilewords, "LUN", 3), 3);
  EXPECT_EQ(sed_option_code(s.profilewords, "LU", 3), -1);
  EXPECT_EQ(sed_option_code(s.adapttotwords, "CONSTANT_LENGTH", 0), 1);
  // Blanks at the end do not count in a whole word comparison, but the extra X in the next check
  // does.
  EXPECT_EQ(sed_option_code(s.adapttotwords, "CONSTANT_LENGTH  ", 0), 1);
  EXPECT_EQ(sed_option_code(s.adapttotwords, "CONSTANT_LENGTHX", 0), -1);
  EXPECT_EQ(sed_option_code(s.laythkwords, "NONE", 0), -1);  // entry 0 is not offered
  // The last argument is the first entry searched; given as 0, it makes NONE reachable and returns
  // its position 0.
  EXPECT_EQ(sed_option_code(s.laythkwords, "NONE", 0, 0), 0);
}

// Gives every sediment card once, synonyms included, mostly with default values. A new card or
// synonym should be added here, and the line count below then grows by one.
TEST(SedimentCards, EveryCardOfTheTopicIsKnown) {
  CardRun run;
  run.read(
      "CALC_SEDIMENT_TRANSPORT ON\nSED_TRAN_FORMULATION NET\nSED_TRAN_CALC_INTERVAL 60\nMORPH_UPDATE_INTERVAL 60\n"
      "SED_OUT_TIMES_LIST 1\nMORPH_OUT_TIMES_LIST 1\nTRANS_OUT_TIMES_LIST 1\nBED_OUT_TIMES_LIST 1\n"
      "SEDMIX_OUT_TIMES_LIST 1\nBED_LOAD_SCALE_FACTOR 1\nSUSP_LOAD_SCALE_FACTOR 1\nMORPH_ACCEL_FACTOR 1\n"
      "NET_TRANSPORT_CAPACITY LUND-BRAX\nTRANSPORT_FORMULA LUND-BRAX\nSEDIMENT_DENSITY 2650\nSEDIMENT_POROSITY 0.4\n"
      "SEDIMENT_COREY_SHAPE_FACTOR 0.7\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 0.3\nCONCENTRATION_PROFILE EXPONENTIAL\n"
      "USE_AVALANCHING OFF\nREPOSE_ANGLE 32\nAVALANCHE_MAXIMUM_ITERATIONS 200\nAVALANCHE_MAX_ITERATIONS 200\n"
      "SLOPE_COEFFICIENT 0.1\nUSE_BEDSLOPE ON\nSCHMIDT_NUMBER 1\nSEDIMENT_CONSTANT_MIX_COEFF 0\n"
      "A_COEFFICIENT_WATANABE 0.5\nSEDIMENT_INFLOW_BC CAPACITY\nSEDIMENT_INFLOW_TRANSPORT_RATE 0\n"
      "SEDIMENT_INFLOW_LOADING_FACTOR 1\nWAVE_INDUCED_SED_TRANS OFF\nWAVE-INDUCED_SED_TRANS OFF\n"
      "ONSHORE_SED_TRANS_SCALE_FACTOR 1\nOFFSHORE_SED_TRANS_SCALE_FACTOR 1\nROLLER_SED_TRANS_SCALE_FACTOR 1\n"
      "UNDERTOW_SED_TRANS_SCALE_FACTOR 1\nWAVE_ASYM_SED_TRANS_SCALE_FACTOR 1\nCALC_MORPH_DURING_RAMP ON\n"
      "GLOBAL_SEDIMENT_BUDGET OFF\nGLOBAL_SEDIMENT_BALANCE OFF\nADAPTATION_METHOD_TOTAL CONSTANT_LENGTH\n"
      "ADAPTATION_METHOD_SUSPENDED CONSTANT_LENGTH\nADAPTATION_COEFFICIENT_SUSPENDED 2\n"
      "ADAPTATION_COEFF_SUSPENDED 2\nADAPTATION_COEFF_METHOD_SUSP 1\nADAPTATION_METHOD_BED CONSTANT_LENGTH\n"
      "ADAPTATION_LENGTH_TOTAL 10\nADAPTATION_LENGTH_BED 10\nADAPTATION_DEPTH_FACTOR_BED 10\n"
      "ADAPTATION_LENGTH_SUSPENDED 10\nADAPTATION_LENGTH_DATASET bay_adapt.h5 Datasets/L\n"
      "ADAPTATION_EROS_LENGTH_TOTAL 10\nADAPTATION_EROS_LENGTH_BED 10\nADAPTATION_EROS_LENGTH_SUSPENDED 10\n"
      "ADAPTATION_DEPO_LENGTH_TOTAL 5\nADAPTATION_DEPO_LENGTH_BED 5\nADAPTATION_DEPO_LENGTH_SUSPENDED 5\n"
      "ADAPTATION_TIME_TOTAL 2\nADAPTATION_TIME_BED 2\nADAPTATION_TIME_SUSPENDED 2\nSEDIMENT_MAX_ITER 20\n"
      "SEDIMENT_MAX_ITERATIONS 20\nSEDIMENT_COUPLING ON\nCONSTANT_WAVE_HEIGHT 0.5\nCONSTANT_WAVE_PERIOD 6\n"
      "CONSTANT_WAVE_DIRECTION 10\nSEDIMENT_SOURCE_CELLSTRING bay_mp.h5 S\nSEDIMENT_FLUX_CELLSTRING bay_mp.h5 F\n"
      "END_PARAMETERS\n");
  // Searches for the text of an unknown card instead of asking for empty output, because the two
  // interval cards warn that they are ignored.
  EXPECT_EQ(run.out.str().find("not found"), std::string::npos) << run.out.str();
  EXPECT_EQ(run.m.run.iline, 70);  // every line read: 69 cards, then END_PARAMETERS
  EXPECT_TRUE(run.m.sed.lsediment);
  // Flux and source cards name the same file, yet each is counted under its own kind.
  EXPECT_EQ(run.m.sed.nsedfluxstr, 1);
  EXPECT_EQ(run.m.sed.nsedsrcstr, 1);
  // A card of another topic's word still reaches no sediment setting.
  bool found = true;
  // Starts with found set to true, so SED_CARDS has to clear it for a word it does not know. The
  // word is only part of a real card name, which must not be enough.
  std::string word = "SEDIMENT_TRANSPORT";
  SED_CARDS(run.m, word, found);
  EXPECT_FALSE(found);
  // A real card name in lower case is not recognised either: card names are case sensitive, like
  // the option words.
  word = "calc_sediment_transport";
  SED_CARDS(run.m, word, found);
  EXPECT_FALSE(found);
}

}  // namespace
}  // namespace hov
