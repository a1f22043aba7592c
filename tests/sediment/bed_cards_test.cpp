// The grain-size, size-class, fall-velocity, bed-composition and bed-layer
// cards, read through the real card dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model.h"
#include "run/card_run.h"
#include "sediment/card_cases.h"

namespace hov {
namespace {

using test::CardRun;

// Compares a 1-based model array with a 0-based vector element by element. EXPECT_FLOAT_EQ allows
// 4 units in the last place, so a size converted from mm to m matches its literal.
void expect_list(const Array1<float>& a, const std::vector<float>& expected) {
  // The size check comes first and is fatal, so a list of the wrong length never gets indexed past
  // its end. ASSERT_EQ returns from this helper only; the caller goes on with its next check.
  ASSERT_EQ(a.size(), static_cast<std::ptrdiff_t>(expected.size()));
  // The message prints k + 1, the index as the model array counts it.
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_FLOAT_EQ(a(static_cast<std::ptrdiff_t>(k) + 1), expected[k]) << k + 1;
}

using test::CardCase;

// Each row is a self-contained card text and a check on the model it leaves behind. Where a row
// holds several cards their order matters: the later card is expected to override, keep or clear
// what the earlier one set. The check's second argument is the folder prefix that ends up in front
// of file names; rows without files leave it unnamed.
TEST(BedCards, EveryCardSetsWhatItsRowSays) {
  // Some rows pin limits instead of plain copies: a class number of -3 becomes 1, and a standard
  // deviation is held between 1.1 and 10, so 1.0 gives 1.1 and 25 gives 10 while 2 stays 2.
  const CardCase cases[] = {
      // One grain size: mm on the card, m kept.
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.3\nCONSTANT_GRAIN_SIZE 0.2",
       [](const Model& m, auto&) {
         // The first card asks for two classes, so these checks show that CONSTANT_GRAIN_SIZE goes
         // back to a single size and replaces the list: 0.2 mm becomes the one entry 0.0002 m.
         EXPECT_EQ(m.sed.nsed, 1);
         EXPECT_TRUE(m.sed.singlesize);
         expect_list(m.sed.diam, {0.0002f});
         EXPECT_TRUE(m.sed.lconstd50);
         EXPECT_FALSE(m.sed.vard50);
       }},
      {"TRANSPORT_GRAIN_SIZE 0.3",
       [](const Model& m, auto&) {
         // Same conversion to metres as CONSTANT_GRAIN_SIZE, but the flags differ: vard50 stays
         // true here, where the constant-size card leaves it false.
         expect_list(m.sed.diam, {0.0003f});
         EXPECT_TRUE(m.sed.vard50);
         EXPECT_TRUE(m.sed.ltransd50);
       }},
      {"TRANSPORT_GRAIN_SIZE 0.3\nSEDIMENT_GRAIN_SIZE 0.4",
       [](const Model& m, auto&) {
         // The later SEDIMENT_GRAIN_SIZE replaces the diameter and clears vard50, but ltransd50
         // from the first card survives.
         expect_list(m.sed.diam, {0.0004f});
         EXPECT_FALSE(m.sed.vard50);
         EXPECT_TRUE(m.sed.ltransd50);
       }},

      // Size classes (mm).
      {"MULTIPLE_GRAIN_SIZES 3 0.5 0.1 0.25",
       [](const Model& m, auto&) {
         // This card takes its class count from its first value and sorts the sizes: 0.5 0.1 0.25
         // is kept as 0.1 0.25 0.5. Unlike the single-size cards, it leaves them in millimetres.
         EXPECT_EQ(m.sed.nsed, 3);
         EXPECT_FALSE(m.sed.singlesize);
         expect_list(m.sed.diam, {0.1f, 0.25f, 0.5f});
         // The inner limits are geometric means of neighbouring sizes, about 0.158 and 0.354. Each
         // outer limit is the end size squared over its inner limit, 0.01 / 0.158 = 0.063 and 0.25
         // / 0.354 = 0.707, so every size is the geometric mean of its own two limits.
         const float l2 = std::sqrt(0.1f * 0.25f), l3 = std::sqrt(0.25f * 0.5f);
         expect_list(m.sed.dlim, {0.01f / l2, l2, l3, 0.25f / l3});
       }},
      {"SEDIMENT_SIZE_CLASS_DIAMETERS 3 0.5 0.1 0.25",
       [](const Model& m, auto&) {
         // In contrast to MULTIPLE_GRAIN_SIZES, the order on the card is kept, here 0.5 first.
         // Three classes still get four limits.
         expect_list(m.sed.diam, {0.5f, 0.1f, 0.25f});
         EXPECT_EQ(m.sed.dlim.size(), 4);
         EXPECT_FALSE(m.sed.singlesize);
       }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 4\nSEDIMENT_SIZE_CLASS_DIAMETERS 5 0.1 0.2 0.3 0.4 0.5",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.nsed, 5); }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 1", [](const Model& m, auto&) { EXPECT_EQ(m.sed.nsed, 1); }},
      {"SEDIMENT_SIZE_CLASS_NUMBER -3", [](const Model& m, auto&) { EXPECT_EQ(m.sed.nsed, 1); }},
      {"SEDIMENT_SIZE_CLASS_LIMITS 4 0.1 0.2 0.4 0.8",
       [](const Model& m, auto&) {
         // The count on this card is of limits, one more than the classes, so 4 limits give 3
         // classes. Each diameter is the geometric mean of its limits: sqrt(0.1 * 0.2) =
         // sqrt(0.02), about 0.141.
         EXPECT_EQ(m.sed.nsed, 3);
         expect_list(m.sed.dlim, {0.1f, 0.2f, 0.4f, 0.8f});
         expect_list(m.sed.diam, {std::sqrt(0.02f), std::sqrt(0.08f), std::sqrt(0.32f)});
         EXPECT_FALSE(m.sed.singlesize);
       }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1",
       [](const Model& m, auto&) {
         // The fractions are kept as written; 2 1 1 is not scaled to add up to 1.
         expect_list(m.sed.classfrac, {2.0f, 1.0f, 1.0f});
         EXPECT_EQ(m.sed.nsed, 3);
         EXPECT_TRUE(m.sed.singlesize);  // takes effect with BED_COMPOSITION_INPUT
         EXPECT_EQ(m.sed.ibedcomp, 1);
       }},
      {"SEDIMENT_STANDARD_DEVIATION 1.0", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.sigmag, 1.1f); }},
      {"SEDIMENT_STANDARD_DEVIATION 25", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.sigmag, 10.0f); }},
      {"SEDIMENT_STANDARD_DEVIATION 2", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.sigmag, 2.0f); }},

      // Fall velocities.
      {"SEDIMENT_FALL_VELOCITY 0.02", [](const Model& m, auto&) { expect_list(m.sed.wsfall, {0.02f}); }},
      {"SEDIMENT_FALL_VELOCITIES 2 0.01 0.02",
       [](const Model& m, auto&) {
         // The number of velocities also sets the number of classes, although no grain size is
         // given. The velocities are stored without a unit conversion.
         EXPECT_EQ(m.sed.nsed, 2);
         expect_list(m.sed.wsfall, {0.01f, 0.02f});
       }},
      {"SEDIMENT_FALL_VELOCITY_FORMULA WU", [](const Model& m, auto&) { EXPECT_EQ(m.sed.ifallvel, 2); }},
      {"SEDIMENT_FALL_VEL_FORM WU\nSEDIMENT_FALL_VEL_FORM SO",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.ifallvel, 1); }},
      {"SEDIMENT_FALL_VEL_FORM WU\nSEDIMENT_FALL_VELOCITY_FORMULA SOULSBY",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.ifallvel, 1); }},
      {"SEDIMENT_FALL_VELOCITY_FORMULA WUWANG", [](const Model& m, auto&) { EXPECT_EQ(m.sed.ifallvel, 1); }, true},
      {"HIDING_EXPOSURE_COEFFICIENT 0.8\nHIDING_EXPOSURE_COEFF 0.7",
       [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.hidexp, 0.7f); }},

      // Bed composition.
      {"BED_COMPOSITION_INPUT PERCENT",
       [](const Model& m, auto&) {
         // Choosing a composition input ends single-size mode even though no class card was read.
         EXPECT_EQ(m.sed.ibedcomp, 6);
         EXPECT_FALSE(m.sed.singlesize);
       }},
      {"BED_COMPOSITION_INPUT D35_D50_D90", [](const Model& m, auto&) { EXPECT_EQ(m.sed.ibedcomp, 3); }},
      {"BED_COMPOSITION_INPUT D16", [](const Model& m, auto&) { EXPECT_EQ(m.sed.ibedcomp, 2); }},
      {"BED_COMPOSITION_INPUT SIZ\nBED_COMPOSITION_INPUT LOGNORMAL",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sed.ibedcomp, 4);
         EXPECT_FALSE(m.sed.singlesize);
       },
       true},
      {"BED_FRACTIONAL_COMPOSITION_DATASET bay_frac.h5 Bed/Fraction",
       [](const Model& m, auto& f) {
         // With two values the first is a file, joined to the card folder, and the second is the
         // path inside it.
         EXPECT_EQ(m.sed.fracfile, f + "bay_frac.h5");
         EXPECT_EQ(m.sed.fracpath, "Bed/Fraction");
         EXPECT_EQ(m.sed.ibedcomp, 5);
         EXPECT_FALSE(m.sed.singlesize);
       }},
      {"D50_DATASET Datasets/D50\nD90_DATASET Datasets/D90",
       [](const Model& m, auto& f) {
         // Slots of pctdataset go by percentile: 7 belongs to D50 and 10 to D90.
         const auto& d50 = m.sed.pctdataset(7);
         EXPECT_EQ(d50.file, f + "bay_grid.h5");  // one value: a path inside the grid file
         EXPECT_EQ(d50.path, "Datasets/D50");
         EXPECT_TRUE(d50.pcdset);
         EXPECT_TRUE(m.sed.pctdataset(10).pcdset);
         // The slot next to D50 must stay unset, which catches an index that is off by one.
         EXPECT_FALSE(m.sed.pctdataset(6).pcdset);
         // Naming percentile datasets does not end single-size mode by itself, unlike
         // BED_COMPOSITION_INPUT.
         EXPECT_TRUE(m.sed.singlesize);
       }},
      {"D05_DATASET a\nD10_DATASET a\nD16_DATASET a\nD20_DATASET a\nD30_DATASET a\nD35_DATASET a\nD65_DATASET a\n"
       "D84_DATASET a\nD95_DATASET a",
       [](const Model& m, auto&) {
         // Nine cards fill nine of the eleven slots. The two left over, 7 and 10, are those of D50
         // and D90, which have no card in this row.
         for (int k : {1, 2, 3, 4, 5, 6, 8, 9, 11}) EXPECT_TRUE(m.sed.pctdataset(k).pcdset) << k;
         EXPECT_FALSE(m.sed.pctdataset(7).pcdset);
         EXPECT_FALSE(m.sed.pctdataset(10).pcdset);
       }},
      {"CUSTOM_DATASET bay_pct.h5 Grain/Size50",
       [](const Model& m, auto& f) {
         // The slot is picked from the dataset path: Grain/Size50 goes to slot 7 and, in the next
         // row, Grain/Size05 to slot 1.
         const auto& d50 = m.sed.pctdataset(7);
         EXPECT_EQ(d50.file, f + "bay_pct.h5");
         EXPECT_EQ(d50.path, "Grain/Size50");
         // File and path are stored but pcdset stays false, so this flag tells a percentile card
         // from a custom dataset.
         EXPECT_FALSE(d50.pcdset);
       }},
      {"CUSTOM_DATASET bay_pct.h5 Grain/Size05",
       [](const Model& m, auto&) { EXPECT_EQ(m.sed.pctdataset(1).path, "Grain/Size05"); }},
      {"CUSTOM_DATASET bay_pct.h5 Grain/Size30",
       [](const Model& m, auto&) {
         // A path ending in Size30 selects no slot here, although D30_DATASET exists as a card.
         // All eleven paths must keep their default, NONE.
         for (int k = 1; k <= 11; ++k) EXPECT_EQ(m.sed.pctdataset(k).path, "NONE");
       },
       true},
      {"TRACER_BED_FRACTION tracer.h5 Bed/Tracer",
       [](const Model& m, auto& f) {
         EXPECT_TRUE(m.sed.ltracer);
         EXPECT_EQ(m.sed.tracerfile, f + "tracer.h5");
         EXPECT_EQ(m.sed.tracerpath, "Bed/Tracer");
       }},
      {"HARDBOTTOM_DATASET Datasets/Hard",
       [](const Model& m, auto&) {
         // The next row shows that a later NONE switches the hard bottom off again.
         EXPECT_TRUE(m.sed.lhardbottom);
         EXPECT_EQ(m.sed.hardpath, "Datasets/Hard");
       }},
      {"HARDBOTTOM_DATASET Datasets/Hard\nHARDBOTTOM_DATASET NONE",
       [](const Model& m, auto&) { EXPECT_FALSE(m.sed.lhardbottom); }},

      // Bed layers.
      {"BED_LAYER_THICKNESS_INPUT LAYER_THICKNESS",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sed.ilaythk, 2);
         EXPECT_FALSE(m.sed.singlesize);
       }},
      {"BED_LAYER_THICKNESS_INPUT CONSTANT\nBED_LAYER_THICKNESS_INPUT NONE",
       [](const Model& m, auto&) {
         // The second card, NONE, does not bring back single-size mode.
         EXPECT_EQ(m.sed.ilaythk, 1);
         EXPECT_FALSE(m.sed.singlesize);
       },
       true},
      {"BED_LAYER_THICKNESS_DATASET bay_lay.h5 Bed/Thickness",
       [](const Model& m, auto& f) {
         // Giving a thickness dataset selects the input mode as well, so no
         // BED_LAYER_THICKNESS_INPUT card is needed.
         EXPECT_EQ(m.sed.ilaythk, 3);
         EXPECT_EQ(m.sed.layfile, f + "bay_lay.h5");
         EXPECT_EQ(m.sed.laypath, "Bed/Thickness");
         EXPECT_FALSE(m.sed.singlesize);
       }},
      {"BED_LAYERS_MAX_NUMBER 4", [](const Model& m, auto&) { EXPECT_EQ(m.sed.nlayer, 4); }},
      {"BED_LAYER_MAX_NUMBER 1", [](const Model& m, auto&) { EXPECT_EQ(m.sed.nlayer, 1); }},
      {"BED_LAYERS_NUMBER 3", [](const Model& m, auto&) { EXPECT_EQ(m.sed.nlaythk, 3); }},
      {"BED_LAYERS_THICKNESS 3 0.1 0.2 0.3",
       [](const Model& m, auto&) {
         // The leading 3 is the count and is not stored as a thickness.
         EXPECT_EQ(m.sed.nlaythk, 3);
         expect_list(m.sed.laythk, {0.1f, 0.2f, 0.3f});
         EXPECT_FALSE(m.sed.llayconst);
       }},
      {"BED_LAYER_THICKNESS 3 0.1 0.2 0.3\nBED_LAYER_CONSTANT_THICKNESS 0.05",
       [](const Model& m, auto&) {
         // The constant thickness replaces the whole list of three, count included, and sets
         // llayconst. The row after it runs three spellings of the card, and the last value, 0.3,
         // wins.
         EXPECT_EQ(m.sed.nlaythk, 1);
         expect_list(m.sed.laythk, {0.05f});
         EXPECT_TRUE(m.sed.llayconst);
       }},
      {"BED_LAYERS_CONSTANT_THICKNESS 0.1\nBED_LAYERS_THICKNESS_CONSTANT 0.2\nBED_LAYER_THICKNESS_CONSTANT 0.3",
       [](const Model& m, auto&) { expect_list(m.sed.laythk, {0.3f}); }},
      {"MIXING_LAYER_CONSTANT_THICKNESS 0.02",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.sed.dbmix, 0.02f);
         EXPECT_TRUE(m.sed.lmixconst);
       }},
      {"MIXING_LAYER_MIN_THICKNESS 0.02\nBED_LAYERS_MIN_THICKNESS 0.03\nBED_LAYER_MIN_THICKNESS 0.04",
       [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.dbmin, 0.04f); }},
      {"BED_LAYERS_MAX_THICKNESS 0.6\nBED_LAYER_MAX_THICKNESS 0.7",
       [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sed.dbmax, 0.7f); }},
  };
  test::run_card_cases(cases);
}

// A grain size coarser than gravel (above 64 mm) is taken, with one warning per card
// naming card, line and size: sizes are given in millimetres.
TEST(BedCards, AGrainCoarserThanGravelWarns) {
  // The expected text holds the mark <f> where the card file's path goes, because the folder is
  // known only once a CardRun exists.
  struct Case {
    std::string cards, warning;  // the warning up to the card file's name
    float diam1;                 // the first diameter kept (m)
  };
  const std::string tail = " mm, coarser than gravel (at most 64 mm): grain sizes are given in millimetres, and the "
                           "transport formulas are made for sand and gravel\n";
  // The last row has two sizes above 64 mm. Only the first of them, 300, may be named, and the
  // sizes are still kept.
  const Case cases[] = {
      {"SEDIMENT_GRAIN_SIZE 1000", "card SEDIMENT_GRAIN_SIZE on line 1 of <f> is 1000", 1.0f},
      {"CONSTANT_GRAIN_SIZE 0.2\nTRANSPORT_GRAIN_SIZE 65", "card TRANSPORT_GRAIN_SIZE on line 2 of <f> is 65", 0.065f},
      {"MULTIPLE_GRAIN_SIZES 3 0.2 300 500", "card MULTIPLE_GRAIN_SIZES on line 1 of <f> holds 300", 0.2f},  // mm
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    // A new run for each case keeps output and model state of one case out of the next.
    CardRun run;
    run.read(c.cards + "\nEND_PARAMETERS\n");
    EXPECT_FLOAT_EQ(run.m.sed.diam(1), c.diam1);
    std::string warning = " WARNING: The value of " + c.warning + tail;
    // Each row's text must contain <f>; without it, find returns npos and replace throws
    // std::out_of_range.
    warning.replace(warning.find("<f>"), 3, run.folder + "bay.hvcards");
    EXPECT_NE(run.out.str().find(warning), std::string::npos) << run.out.str();
    // The search starts just past the expected warning, so its own word WARNING is not counted and
    // a second message would be found.
    EXPECT_EQ(run.out.str().find("WARNING", run.out.str().find(warning) + warning.size()), std::string::npos)
        << "one warning";
    // The same text must also reach the diagnostic output, not just the console.
    EXPECT_NE(run.diag().find(warning), std::string::npos) << run.diag();
  }
  // 64 mm is still gravel.
  CardRun run;
  // The limit itself is allowed: exactly 64 prints nothing at all, while 65 above warns.
  run.read("SEDIMENT_GRAIN_SIZE 64\nEND_PARAMETERS\n");
  EXPECT_EQ(run.out.str(), "");
}

// Bad card input has to stop the run with a message that leads the user to the card. Expected
// texts that end in "of " break off just before the file name, which depends on the run.
TEST(BedCards, StopsNamingCardLineAndFile) {
  const test::StopCase cases[] = {
      {"SEDIMENT_SIZE_CLASS_NUMBER 4\nSEDIMENT_SIZE_CLASS_DIAMETERS 3 0.1 0.2 0.3",
       " Number of sediment classes is defined incorrectly\n"
       "  Check card: SEDIMENT_SIZE_CLASS_DIAMETER\n"
       " Check card SEDIMENT_SIZE_CLASS_DIAMETERS on line 2 of "},
      {"SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1",
       " Number of sediment classes is defined incorrectly\n"
       " Check card SEDIMENT_SIZE_CLASS_FRACTIONS on line 2 of "},
      {"SEDIMENT_FALL_VELOCITIES 2 0.01 0.02\nSEDIMENT_FALL_VELOCITY 0.01",
       " ERROR: Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes\n"
       " Check card SEDIMENT_FALL_VELOCITY on line 2 of "},
      {"MULTIPLE_GRAIN_SIZES 0",
       "ERROR: The number of values must be at least 1: card MULTIPLE_GRAIN_SIZES on line 1 of "},
      {"MULTIPLE_GRAIN_SIZES 100 0.1",
       "ERROR: At most 99 size classes can be used: card MULTIPLE_GRAIN_SIZES on line 1 of "},
      {"SEDIMENT_SIZE_CLASS_NUMBER 100", "card SEDIMENT_SIZE_CLASS_NUMBER on line 1 of "},
      {"SEDIMENT_SIZE_CLASS_DIAMETERS 0", "card SEDIMENT_SIZE_CLASS_DIAMETERS on line 1 of "},
      {"SEDIMENT_SIZE_CLASS_LIMITS 1 0.1",
       "ERROR: At least 2 class limits are needed: card SEDIMENT_SIZE_CLASS_LIMITS on line 1 of "},
      {"SEDIMENT_SIZE_CLASS_LIMITS 101 0.1", "card SEDIMENT_SIZE_CLASS_LIMITS on line 1 of "},
      {"SEDIMENT_SIZE_CLASS_FRACTIONS 0", "card SEDIMENT_SIZE_CLASS_FRACTIONS on line 1 of "},
      {"SEDIMENT_FALL_VELOCITIES 0", "card SEDIMENT_FALL_VELOCITIES on line 1 of "},
      {"BED_LAYERS_THICKNESS 0", "card BED_LAYERS_THICKNESS on line 1 of "},
      {"BED_LAYERS_MAX_NUMBER 0",
       "ERROR: The number of bed layers must be at least 1: card BED_LAYERS_MAX_NUMBER on line 1 of "},
      {"CONSTANT_GRAIN_SIZE 0", "ERROR: Grain sizes must be positive: card CONSTANT_GRAIN_SIZE on line 1 of "},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 -0.2",
       "ERROR: Grain sizes must be positive: card MULTIPLE_GRAIN_SIZES on line 1 of "},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2",
       "ERROR: Could not read the value(s) of card MULTIPLE_GRAIN_SIZES on line 1 of "},
      {"D50_DATASET", "ERROR: Could not read the value(s) of card D50_DATASET on line 1 of "},
  };
  test::run_stop_cases(cases);
}

}  // namespace
}  // namespace hov
