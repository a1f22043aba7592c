// The sediment summary, line by line against texts written from its stated
// layout. The sediment state is set as the set-up leaves it: sizes in metres,
// the angle of repose as a slope, surface fractions and percentile sizes per cell.
#include "sediment/sediment_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/hydro_cards.h"
#include "model.h"
#include "sediment/sediment_cards.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov {
namespace {

// A model with both sets of defaults and a 2 s time step. The overrides follow the defaults calls,
// so the defaults cannot undo them; a test then changes single fields before it calls print().
struct SummaryRun : test::TestModel {
  SummaryRun() {
    HYDRO_DEFAULTS(m);
    SED_DEFAULTS(m);
    m.sed.lsediment = true;
    m.run.dtime = 2.0f;
  }
  // Runs the summary; the console and the diagnostics file must hold the same lines.
  std::string print() {
    // The out stream keeps everything written to it, so call print() once per run: a second call
    // would return both summaries joined together.
    SED_SUMMARY(m);
    const std::string text = out.str();
    EXPECT_EQ(test::read_text(dir.file("HOV_DIAG.txt")), text);
    return text;
  }
};

// Each entry gets its own newline, the last one too, and an empty entry gives a blank line: {"",
// "a"} becomes "\na\n".
std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// The text holds these lines one after the other.
void expect_lines(const std::string& text, const std::vector<std::string>& lines) {
  // The newline put in front ties the match to the start of a line and the one after the last
  // entry to the end of a line. Trailing blanks therefore count, and a line printed between two
  // expected ones makes the search fail.
  EXPECT_NE(text.find("\n" + join(lines)), std::string::npos) << "missing:\n" << join(lines) << "in:\n" << text;
}

// A word in a field of w characters.
std::string field(const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); }

// Compares the whole text, so any line printed after the OFF line would fail. No grain size is set
// here.
TEST(SedimentSummary, TransportOffGivesTwoLines) {
  SummaryRun run;
  run.m.sed.lsediment = false;
  EXPECT_EQ(run.print(), "\nSediment Transport:     OFF\n");
}

// The one test that fixes the complete summary with transport on: order, blank lines and padding.
// The later tests look only for runs of lines inside the text, so a line added to the default
// output has to be added to this list.
TEST(SedimentSummary, DefaultsWithOneGrainSize) {
  SummaryRun run;
  // One class of 0.0002 m; the summary multiplies by 1000 and shows 0.200 mm.
  run.m.sed.diam.assign(1, 0.0002f);  // 0.2 mm
  const std::string expected = join({
      "",
      "Sediment Transport:     ON",
      "  Transport Model:            NET       ",
      "  Transport Capacity Formula: LUND-BRAX ",
      "  Transport Time Step:       2.00 sec",
      "  Morphologic Time Step:     2.00 sec",
      "  Single Sediment Size:    0.200   mm",
      "    Variable D50:       OFF",
      "  Bed change calculated during ramp period",
      "  Total-load adaptation coefficient method: CONSTANT_LENGTH           ",
      "    Total-load adaptation length:  10.00 m",
      "  Sediment Density:  2650.00 kg/m^3",
      "  Sediment Porosity:   0.40",
      "  Hardbottom:          OFF",
      "  Avalanching:         OFF",
      "  Scaling factors ",
      "    Suspended Load:           1.00",
      "    Bed Load:                 1.00",
      "    Morphologic:              1.00",
      "  Bed slope coefficient:      0.10",
      "  Schmidt Number:             1.00",
      "  Inflow Loading Factor:      1.00",
      "  Total Load Correction Factor calculated based on: ",
      "    EXPONENTIAL concentration profile",
      "  Sediment Balance:      OFF",
      "",
      "Sediment Numerical Methods",
      "  Matrix Solver:             " + field("GMRES", 32),
      "  Advection Scheme:          " + field("EXPONENTIAL", 32),
      "  Maximum transport iterations:  20",
  });
  EXPECT_EQ(run.print(), expected);  // no fall-velocity line: no list was formed
}

// Each case starts from the defaults with one grain size, changes a few fields and names the
// neighbouring lines that must result. Listing an unchanged neighbour pins where the changed line
// stands and that nothing comes between them.
TEST(SedimentSummary, SingleSizeVariants) {
  struct Case {
    // A plain function pointer, which the lambdas convert to only because they capture nothing.
    void (*set)(SedimentState&);
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {[](SedimentState& s) {
         s.ltransd50 = true;
         s.vard50 = true;
       },
       {"  Single Sediment Size:    0.200   mm", "    Transport grain size specified", "    Variable D50:       ON"}},
      {[](SedimentState& s) {
         // With a constant size and a variable D50 both set, a warning line has to stand between
         // the two settings.
         s.lconstd50 = true;
         s.vard50 = true;
       },
       {"    Constant grain size specified", "    WARNING: D50 dataset will be ignored", "    Variable D50:       ON"}},
      {[](SedimentState& s) {
         // Both a D50 dataset and a transport size are set. The dataset line must be followed
         // directly by the Variable D50 line, so no transport-size line may come between them.
         s.ld50dset = true;
         s.ltransd50 = true;
       },
       {"    Grain size determined from D50 dataset", "    Variable D50:       OFF"}},
      {[](SedimentState& s) { s.vard50 = true; },
       {"  Bed slope coefficient:      0.10", "  Hiding and Exposure Coeff:  0.60",
        "  Schmidt Number:             1.00"}},
      {[](SedimentState& s) { s.wsfall.assign(1, 0.0213f); },
       {"  Sediment Porosity:   0.40", "  Sediment Fall Velocity:     0.0213 m/s", "  Hardbottom:          OFF"}},
      {[](SedimentState& s) { s.lmorphramp = false; },
       {"    Variable D50:       OFF", "  Bed change NOT calculated during ramp period"}},
      {[](SedimentState& s) {
         // The constant mixing line stands directly before the inflow factor, where the defaults
         // print the Schmidt number. With ibtk 0 the single line holding btkconst replaces the
         // two-line "calculated based on" text.
         s.lconstmix = true;
         s.constmix = 0.05f;
         s.ibtk = 0;
         s.btkconst = 0.45f;
         s.lsedbal = true;
         s.lhardbottom = true;
       },
       {"  Constant Mixing Coefficient:   0.05", "  Inflow Loading Factor:      1.00",
        "  Constant Total Load Correction Factor:   0.45", "  Sediment Balance:      ON"}},
      {[](SedimentState& s) { s.ibtk = 2; },
       {"  Total Load Correction Factor calculated based on: ", "    ROUSE concentration profile"}},
      {[](SedimentState& s) {
         // Codes 3 and 5 select the words EXNER and WU, each padded to ten characters. The extra
         // checks at the end of the loop also run for this case.
         s.iformulation = 3;
         s.isedform = 5;
       },
       {"  Transport Model:            EXNER     ", "  Transport Capacity Formula: WU        "}},
      // EXNER: neither the mixing line nor the correction-factor lines.
      {[](SedimentState& s) { s.iformulation = 3; },
       {"  Bed slope coefficient:      0.10", "  Inflow Loading Factor:      1.00", "  Sediment Balance:      OFF"}},
      // Values too wide for their fields print as asterisks.
      {[](SedimentState& s) {
         // 1000.00 needs seven characters but the field has six, so six asterisks appear; 999.99
         // would still fit. The density 1000000.00 needs ten characters in a field of eight.
         s.morfac = 1000.0f;
         s.rhosed = 1.0e6f;
       },
       {"    Morphologic:            ******"}},
      {[](SedimentState& s) { s.rhosed = 1.0e6f; }, {"  Sediment Density: ******** kg/m^3"}},
      {[](SedimentState& s) { s.diam.clear(); }, {"  Single Sediment Size: ********   mm"}},
  };
  // A new model for each case keeps one case's settings and output out of the next.
  for (const auto& c : cases) {
    SummaryRun run;
    // Set before the case's own change, because the last case empties the list again to get the
    // asterisks.
    run.m.sed.diam.assign(1, 0.0002f);
    c.set(run.m.sed);
    const std::string text = run.print();
    expect_lines(text, c.lines);
    // Finding the expected lines cannot prove that others are absent, so the EXNER cases also
    // search the whole text for words from the lines that must be missing.
    if (run.m.sed.iformulation == 3) {
      EXPECT_EQ(text.find("Schmidt"), std::string::npos);
      EXPECT_EQ(text.find("Correction"), std::string::npos);
    }
  }
}

// The bed and suspended methods are expected only under total-load codes 5 and 6, which combine
// them. Under codes 2 and 4 the density line must follow the total-load block at once.
TEST(SedimentSummary, AdaptationMethods) {
  struct Case {
    // Each code has its own numbering: 3 means SPATIAL_LENGTH for the bed load but CONSTANT_ALPHA
    // for the suspended load, and 5 means MAX_BED_SUSP_LENGTH for the total load but
    // DEPTH_DEPENDANT for the bed load.
    int tot, bed, susp;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {2,
       1,
       1,
       {"  Total-load adaptation coefficient method: CONSTANT_TIME             ",
        "    Total-load adaptation time:   2.00 sec", "  Sediment Density:  2650.00 kg/m^3"}},
      {4,
       1,
       1,
       {"  Total-load adaptation coefficient method: CONSTANT_EROS_DEPO_LENGTH ", "    Total-load erosion:  10.00",
        "    Total-load deposition:   5.00", "  Sediment Density:  2650.00 kg/m^3"}},
      {5,
       1,
       1,
       {"  Total-load adaptation coefficient method: MAX_BED_SUSP_LENGTH       ",
        "  Bed-load adaptation coefficient method: CONSTANT_LENGTH           ",
        "    Bed-load adaptation length:  10.00 m",
        "  Suspended-load adaptation coefficient method: CONSTANT_LENGTH           ",
        "    Suspended-load adaptation length:  10.00 m", "  Sediment Density:  2650.00 kg/m^3"}},
      {6,
       2,
       2,
       {"  Total-load adaptation coefficient method: WGHT_AVG_BED_SUSP_LENGTH  ",
        "  Bed-load adaptation coefficient method: CONSTANT_TIME             ",
        "    Bed-load adaptation time:   2.00 sec",
        "  Suspended-load adaptation coefficient method: CONSTANT_TIME             ",
        "    Suspended-load adaptation time:   2.00 sec"}},
      {5,
       5,
       3,
       {"  Bed-load adaptation coefficient method: DEPTH_DEPENDANT           ",
        "    Bed-load depth dependant factor:  10.00",
        "  Suspended-load adaptation coefficient method: CONSTANT_ALPHA            ",
        "    Suspended-load adaptation coeff.:   2.00"}},
      {5,
       3,
       7,
       {"  Bed-load adaptation coefficient method: SPATIAL_LENGTH            ",
        "  Suspended-load adaptation coefficient method: GALLAPPATTI               ",
        "  Sediment Density:  2650.00 kg/m^3"}},
  };
  for (const auto& c : cases) {
    SummaryRun run;
    run.m.sed.diam.assign(1, 0.0002f);
    run.m.sed.iadapttot = c.tot;
    run.m.sed.iadaptbed = c.bed;
    run.m.sed.iadaptsusp = c.susp;
    expect_lines(run.print(), c.lines);
  }
  // The spatial total-load method names a file and a path instead of a value, each padded with
  // blanks to 100 characters.
  SummaryRun spatial;
  spatial.m.sed.iadapttot = 3;
  spatial.m.sed.adlenfile = "/data/bay_adapt.h5";
  spatial.m.sed.adlenpath = "Datasets/Length";
  expect_lines(spatial.print(), {"    Total-load adaptation length file: " + field("/data/bay_adapt.h5", 100),
                                 "    Total-load adaptation length path: " + field("Datasets/Length", 100),
                                 "  Sediment Density:  2650.00 kg/m^3"});
}

TEST(SedimentSummary, AvalanchingPrintsTheAngleOfTheStoredSlope) {
  SummaryRun run;
  run.m.sed.diam.assign(1, 0.0002f);
  run.m.sed.lavalanche = true;
  // The state holds a slope, about 0.625 for 32 degrees, so the summary has to take the arctangent
  // to print 32.00 deg again.
  run.m.sed.repose = std::tan(32.0f * run.m.flow.deg2rad);
  expect_lines(run.print(),
               {"  Hardbottom:          OFF", "  Avalanching:         ON", "    Repose angle:            32.00 deg",
                "    Relaxation coefficient:   0.10", "    Maximum iterations:       200", "  Scaling factors "});
}

// Three classes between 0.1 and 0.8 mm over four cells, each holding the
// fractions 0.25, 0.25 and 0.5 in its surface layer.
void three_classes(Model& m) {
  // Four size limits bound three classes. The arrays have six rows for four model cells, leaving
  // rows 5 and 6 as ghost cells.
  SedimentState& s = m.sed;
  m.grid.ncells = 4;
  m.grid.ncellsD = 6;
  s.singlesize = false;
  s.nsed = 3;
  s.dlim.assign(4);
  s.diam.assign(3);
  const float lim[] = {0.0001f, 0.0002f, 0.0004f, 0.0008f};
  for (int k = 1; k <= 4; ++k) s.dlim(k) = lim[k - 1];
  // The geometric mean of the two limits: for class 1 the square root of 0.1 x 0.2 is 0.141 mm,
  // then 0.283 and 0.566 mm for the other two.
  for (int k = 1; k <= 3; ++k) s.diam(k) = std::sqrt(s.dlim(k) * s.dlim(k + 1));
  // Indexed by cell, class and layer. The ghost rows stay at zero, so counting them would pull the
  // minimum fraction down to 0 and lower the mean.
  s.pbk.assign(6, 3, 8, 0.0f);
  s.d35.assign(6, 9.0f);  // ghost cells hold values the statistics must not see
  s.d50.assign(6, 9.0f);
  s.d90.assign(6, 9.0f);
  for (int i = 1; i <= 4; ++i) {
    s.pbk(i, 1, 1) = 0.25f;
    s.pbk(i, 2, 1) = 0.25f;
    s.pbk(i, 3, 1) = 0.5f;
    s.pbk(i, 3, 2) = 1.0f;  // a deeper layer is not counted
    s.d35(i) = 0.00015f + 0.00001f * static_cast<float>(i - 1);
    // D50 falls from 0.250 to 0.220 mm over the cells while D35 and D90 rise, so taking the first
    // cell as the low and the last as the high would fail.
    s.d50(i) = 0.00025f - 0.00001f * static_cast<float>(i - 1);
    s.d90(i) = 0.0005f + 0.00002f * static_cast<float>(i - 1);
  }
}

TEST(SedimentSummary, ThreeSizeClasses) {
  SummaryRun run;
  three_classes(run.m);
  auto& s = run.m.sed;
  // Method 4 prints no dataset lines: the grain size table has to follow the method name directly.
  s.ibedcomp = 4;
  s.wsfall.assign(3);
  s.wsfall(1) = 0.01f;
  s.wsfall(2) = 0.02f;
  s.wsfall(3) = 0.05f;
  const std::string text = run.print();
  expect_lines(text, {
                         "  Morphologic Time Step:     2.00 sec",
                         "  Multiple-sized Sediment Transport",
                         "    Bed Composition Method: " + field("SIZE_CLASS_FRACTIONS", 32),
                         "    Grain size distribution",
                         "              Lower     Upper  Characteristic   Minimum    Maximum     Mean",
                         "      Class  bound,mm  bound,mm  diameter,mm   fraction,% fraction,% fraction,%",
                         "         1     0.100     0.200     0.141          25.00      25.00      25.00",
                         "         2     0.200     0.400     0.283          25.00      25.00      25.00",
                         "         3     0.400     0.800     0.566          50.00      50.00      50.00",
                         "    Percentile Ranges",
                         "           D35,mm           D50,mm           D90,mm",
                         "        Low     High     Low     High     Low     High",
                         "        0.150   0.180    0.220   0.250    0.500   0.560 ",
                         "  Bed change calculated during ramp period",
                     });
  // With several classes the fall velocities become a numbered list, one line per class, instead
  // of the single line used for one size.
  expect_lines(text, {"  Sediment Porosity:   0.40", "  Sediment Fall Velocities: ", "        1    0.0100 m/s",
                      "        2    0.0200 m/s", "        3    0.0500 m/s", "  Hardbottom:          OFF",
                      "  Avalanching:         OFF", "  Scaling factors "});
  // The hiding coefficient appears here without vard50 being set; with a single size it took
  // vard50 to print it.
  expect_lines(text, {"  Bed slope coefficient:      0.10", "  Hiding and Exposure Coeff:  0.60"});
  expect_lines(text, {"  Maximum transport iterations:  20", "  Maximum bed iterations:  10"});
  // The last 30 characters are this line with its newline, which proves that nothing is printed
  // after it.
  EXPECT_EQ(text.substr(text.size() - 30), "  Maximum bed iterations:  10\n");
}

TEST(SedimentSummary, MixedFractionsAndTheDatasetNamesOfTheMethod) {
  SummaryRun run;
  three_classes(run.m);
  auto& s = run.m.sed;
  // Class 1 from 0 to 0.5 over the cells: minimum 0, maximum 50, mean 20.
  const float f1[] = {0.0f, 0.1f, 0.2f, 0.5f};
  // Only class 1 changes, so the fractions of a cell no longer add up to 1 (cell 4 holds 1.25).
  // The row checked below depends on class 1 alone: (0 + 0.1 + 0.2 + 0.5) / 4 gives 20.00 %.
  for (int i = 1; i <= 4; ++i) s.pbk(i, 1, 1) = f1[i - 1];
  s.ibedcomp = 1;
  // percentile_entry turns the percentile into its place in the list. Method 1 shows only the
  // file: the standard deviation must follow directly, with no path line between.
  s.pctdataset(percentile_entry(50)) = {"/data/bay_d50.h5", "Datasets/D50", true};
  expect_lines(run.print(), {"    Bed Composition Method: " + field("D50_SIGMA", 32),
                             "    D50 dataset file: " + field("/data/bay_d50.h5", 50),
                             "    Geometric standard deviation:  1.500", "    Grain size distribution"});
  // Searches the stored output, since another print() would write the summary a second time.
  EXPECT_NE(run.out.str().find("         1     0.100     0.200     0.141           0.00      50.00      20.00\n"),
            std::string::npos)
      << run.out.str();

  SummaryRun d35;
  three_classes(d35.m);
  auto& t = d35.m.sed;
  t.ibedcomp = 3;
  t.pctdataset(percentile_entry(35)) = {"d35.h5", "P/D35", true};
  t.pctdataset(percentile_entry(50)) = {"d50.h5", "P/D50", true};
  // A name of 60 characters must be cut to the 50 of its field. The expected text is built
  // directly because field() would subtract 60 from 50 in unsigned arithmetic.
  t.pctdataset(percentile_entry(90)) = {std::string(60, 'f'), "P/D90", true};
  expect_lines(d35.print(),
               {"    D35 dataset file: " + field("d35.h5", 50), "    D35 dataset path:" + field("P/D35", 50),
                "    D50 dataset file: " + field("d50.h5", 50), "    D50 dataset path: " + field("P/D50", 50),
                "    D90 dataset file: " + std::string(50, 'f'), "    D90 dataset path: " + field("P/D90", 50),
                "    Grain size distribution"});

  SummaryRun d16;
  three_classes(d16.m);
  // Method 2 lists D16, D50 and D84. No dataset was named in this run, so each file and path must
  // read NONE.
  d16.m.sed.ibedcomp = 2;
  expect_lines(d16.print(),
               {"    D16 dataset file: " + field("NONE", 50), "    D16 dataset path: " + field("NONE", 50),
                "    D50 dataset file: " + field("NONE", 50), "    D50 dataset path: " + field("NONE", 50),
                "    D84 dataset file: " + field("NONE", 50), "    D84 dataset path: " + field("NONE", 50)});
}

}  // namespace
}  // namespace hov
