// The start-up print-outs of the hot-start, statistics, wind, salinity and
// roller settings, after cards read by the real dispatcher. Expected texts are
// written from the stated line formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "card_run.h"
#include "model.h"
#include "output/hot_start.h"
#include "output/statistics.h"
#include "salinity/salinity_setup.h"
#include "steering/roller.h"
#include "support/expect_stop.h"
#include "support/cell_grid.h"
#include "test_model.h"
#include "wind/wind_setup.h"

namespace hov {
namespace {

using test::CardRun;
using test::join;

// Reads the cards, then runs the print-out alone; its console text, which the
// diagnostics file must hold too.
std::string print_out(CardRun& run, const std::string& cards, void (*summary)(Model&),
                      const std::function<void(Model&)>& before = {}) {
  // The cards are read without a print-out: the console must still be empty afterwards, so that
  // the text returned at the end comes from the steps below alone. The end card is added here, so
  // a case lists only the cards it is about.
  run.read(cards + "END_PARAMETERS\n");
  EXPECT_EQ(run.out.str(), "");
  // Clears away anything the reading left in the diagnostics file; otherwise the comparison of
  // file and console below would fail on it. Removing a file that does not exist is no error here.
  std::filesystem::remove(run.dir.file("HOV_DIAG.txt"));
  // The hook runs after the cards and before the summary, so it can override what the cards set or
  // do set-up work the summary relies on. Anything it prints counts as part of the returned text.
  if (before) before(run.m);
  summary(run.m);
  EXPECT_EQ(run.diag(), run.out.str());
  return run.out.str();
}

// The summary gives the full path of each hot-start file: a name on a card without
// a folder lies in the card file's folder (<card>), the default "Hot_Start.h5" in
// the folder the run started in (<start>).
TEST(HotStartSummary, OffAndOn) {
  struct Case {
    std::string cards, text;
  };
  const std::string ic = "  Initial Condition File: <card>/ic.h5";
  const std::string hs = "    Hot Start File: <start>/Hot_Start.h5";
  // Naming an output file alone does not switch writing on: a time or an interval does, and only
  // the one given gets a line. Times fill 8 characters with 2 decimals, so 123456 would need the 9
  // characters of "123456.00" and prints as 8 asterisks.
  const Case cases[] = {
      {"", join({"", "Cold Start"})},
      {"HOT_START_OUTPUT_FILE hs.h5\n", join({"", "Cold Start"})},
      {"INITIAL_STARTUP_FILE ic.h5\n", join({"", "Hot Start", ic})},
      {"HOT_START_TIME 12\nAUTO_HOT_START_INTERVAL 6\n",
       join({"", "Cold Start", "  Writing Hot Start File", "    Hot Start Output Time:    12.00",
             "    Hot Start Recurring Interval:     6.00", hs})},
      {"INITIAL_CONDITION_FILE ic.h5 Datasets\nAUTO_HOT_START_INTERVAL 0.5\n",
       join({"", "Hot Start", ic, "  Writing Hot Start File", "    Hot Start Recurring Interval:     0.50", hs})},
      {"HOT_START_TIME 123456\n",
       join({"", "Cold Start", "  Writing Hot Start File", "    Hot Start Output Time: ********", hs})},
      {"HOT_START_OUTPUT_FILE hs.h5\nHOT_START_TIME 1\n",
       join({"", "Cold Start", "  Writing Hot Start File", "    Hot Start Output Time:     1.00",
             "    Hot Start File: <card>/hs.h5"})},
  };
  const std::string start = std::filesystem::current_path().generic_string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    std::string text = c.text;
    // The first pair spells out its type because the element type of the list cannot be deduced
    // from bare braces. Each search restarts at the beginning of the text, so the loop ends only
    // if the folder put in does not itself contain the mark. The folders come without a closing
    // slash, which the expected texts supply.
    for (const auto& [mark, folder] : {std::pair<std::string, std::string>{"<card>", run.dir.path()}, {"<start>", start}})
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
        text.replace(at, mark.size(), folder);
    EXPECT_EQ(print_out(run, c.cards, HOTSTART_SUMMARY), text);
  }
}

// The set-up and the summary of the statistics kinds, with sediment and
// salinity transport on or off, on a flat grid of 3 active cells.
TEST(StatisticsSetup, WindowsAndSummary) {
  // The times come in as ready text, 7 characters wide, so that a case can also ask for the
  // asterisks of a value that does not fit.
  auto block = [](const char* title, const char* t0, const char* t1) {
    return join({"", title, std::string("  Starting at:         ") + t0 + " hr",
                 std::string("  Ending at:           ") + t1 + " hrs"});
  };
  const std::string flow = "Flow Statistics:        ON", sed = "Sediment Statistics:    ON",
                    sal = "Salinity Statistics:    ON";
  struct Case {
    std::string cards;
    bool sediment, salinity;
    std::string text;
  };
  // The global window serves each kind, a kind's own card takes precedence over it for that kind
  // alone, and sediment or salinity statistics drop out when their transport is off, even with a
  // card of their own. In the last case 10000 hours would need the 8 characters of "10000.00" in a
  // field of 7, hence the asterisks.
  const Case cases[] = {
      {"", true, true, ""},
      {"GLOBAL_STATISTICS 0 12\n", true, true,
       block(flow.c_str(), "   0.00", "  12.00") + block(sed.c_str(), "   0.00", "  12.00") +
           block(sal.c_str(), "   0.00", "  12.00")},
      {"GLOBAL_STATISTICS 0 12\nFLOW_STATISTICS 2 4\n", true, true,
       block(flow.c_str(), "   2.00", "   4.00") + block(sed.c_str(), "   0.00", "  12.00") +
           block(sal.c_str(), "   0.00", "  12.00")},
      {"GLOBAL_STATISTICS 0 12\n", false, false, block(flow.c_str(), "   0.00", "  12.00")},
      {"FLOW_STATISTICS 2 4\n", true, true, block(flow.c_str(), "   2.00", "   4.00")},
      {"SALINITY_STATISTICS 1 2\nSEDIMENT_STATISTICS 1 2\n", false, false, ""},
      {"SALINITY_STATISTICS 1 2\n", false, true, block(sal.c_str(), "   1.00", "   2.00")},
      {"FLOW_STATISTICS 24 10000\n", false, false, block(flow.c_str(), "  24.00", "*******")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    // The time step card goes in front of each case because the sampling interval checked below is
    // taken from it.
    const std::string text = print_out(run, "HYDRO_TIMESTEP 30\n" + c.cards, STATS_SUMMARY, [&](Model& m) {
      // The transport switches are set on the model directly, not by cards, and before STATS_INIT,
      // which decides by them which kinds stay on. The grid too has to be there first, since the
      // arrays are sized by its cell count.
      m.sed.lsediment = c.sediment;
      m.sal.lsalinity = c.salinity;
      test::build_grid(m, test::cartesian_cells(3, 1, 1.0));
      m.flow.zb.fill(-2.0f);  // a flat bed
      STATS_INIT(m);
    });
    EXPECT_EQ(text, c.text);
    const OutputState& o = run.m.out;
    // With transport off, the kind must be off whatever the cards say. With transport on, the
    // switch and the allocated array must agree: both there, or neither.
    EXPECT_EQ(o.statsed.on, c.sediment && !o.stqtnet_x.empty());
    for (const StatsWindow* w : {&o.statflow, &o.statsed, &o.statsal})
      if (w->on) {
        EXPECT_FLOAT_EQ(w->tinc, 30.0f);  // every card time step
      }
    if (o.statflow.on) {
      // The arrays of the flow kind are allocated for ncellsD cells and start at zero. Without
      // flow statistics nothing is allocated, which the other branch checks on one of them.
      for (const Array1<float>* a : {&o.stcurmax_mag, &o.stwsemax, &o.stbedgrad, &o.stresv}) {
        EXPECT_EQ(a->size(), run.m.grid.ncellsD);
        for (float v : *a) EXPECT_EQ(v, 0.0f);
      }
    } else {
      EXPECT_TRUE(o.stcurmax_mag.empty());
    }
    EXPECT_EQ(o.stsalavg.size(), o.statsal.on ? run.m.grid.ncellsD : 0);
  }
}

// Cards give the window in hours and the model keeps it in seconds: 1 and 3 become 3600 and 10800.
// The flow kind takes the global window over along with its interval, the 60 s time step. No card
// here turns sediment or salinity transport on, so those two kinds stay off despite the global
// card.
TEST(StatisticsSetup, GlobalWindowSamplesEveryCardTimeStep) {
  CardRun run;
  print_out(run, "HYDRO_TIMESTEP 60\nGLOBAL_STATISTICS 1 3\n", STATS_SUMMARY, [](Model& m) { STATS_INIT(m); });
  const OutputState& o = run.m.out;
  EXPECT_FLOAT_EQ(o.statglobal.tinc, 60.0f);
  EXPECT_FLOAT_EQ(o.statflow.tstart, 3600.0f);
  EXPECT_FLOAT_EQ(o.statflow.tend, 10800.0f);
  EXPECT_FLOAT_EQ(o.statflow.tinc, 60.0f);
  EXPECT_FALSE(o.statsed.on);
  EXPECT_FALSE(o.statsal.on);
}

TEST(WindSummary, OffCurveAndFields) {
  struct Case {
    std::string cards;
    std::vector<std::string> files;  // created in the card file's folder
    // A function, not a plain text, because the folder is known only once the case's CardRun
    // exists. It is passed with its closing slash.
    std::function<std::string(const std::string& folder)> text;
  };
  // The options as printed when no card changes them.
  const std::string options = join({" Wind Options", "  Anemometer Height:     10.000 m",
                                    "  Drag Coefficient:      0.400", "  Reference frame:   Eulerian"});
  // The scale factor multiplies the default drag coefficient: 0.400 times 1.5 gives 0.600. A wind
  // curve takes precedence over a wind field file, so missing.win is never looked for and the run
  // goes on. The pressure curve's pres.txt is not created either, whereas c.txt, printed as a
  // pressure field, is.
  const Case cases[] = {
      {"",
       {},
       [](auto&) {
         return join({"", "Wind Forcing:           OFF"});
       }},
      {"WIND_INPUT_CURVE CURVE Wind/Curve\nANEMOMETER_HEIGHT 12\nWIND_REFERENCE_FRAME LAGRANGIAN\n"
       "WIND_DRAG_SCALE_FACTOR 1.5\nATM_PRESSURE_INPUT_CURVE FILE pres.txt\n",
       {},
       [](auto& f) {
         return join({"", "Wind Forcing:           ON", "Wind Curve:,  Wind/Curve", "  Length of Wind Data:       48",
                      " Wind Options", "  Anemometer Height:     12.000 m", "  Drag Coefficient:      0.600",
                      "  Reference frame:   Lagrangian", "", "Atm Pressure Forcing:   ON",
                      "Pressure Curve:          " + f + "pres.txt"});
       }},
      {"OCEANWEATHER_WIND_FILE storm.win\nOCEANWEATHER_PRES_FILE storm.pre\n",
       {"storm.win", "storm.pre"},
       [&](auto& f) {
         return join({"", "Wind Forcing:           ON", "Wind Field:             " + f + "storm.win"}) + options +
                join({"", "Atm Pressure Forcing:   ON", "Pressure Field:         " + f + "storm.pre", ""});
       }},
      {"WIND_PRESSURE_SINGLE_FILE met.dat\n",
       {"met.dat"},
       [&](auto& f) {
         return join({"", "Wind Forcing:           ON", "Wind Field:             " + f + "met.dat"}) + options;
       }},
      {"WIND_INPUT_CURVE CURVE W\nOCEANWEATHER_WIND_FILE missing.win\n",
       {},
       [&](auto&) {
         return join({"", "Wind Forcing:           ON", "Wind Curve:,  W", "  Length of Wind Data:       48"}) +
                options;
       }},
      {"OCEANWEATHER_PRES_FILE p.pre\nATM_PRESSURE_INPUT_CURVE FILE c.txt\n",  // the curve file replaces presfile
       {"c.txt"},
       [](auto& f) {
         return join({"", "Wind Forcing:           OFF", "", "Atm Pressure Forcing:   ON",
                      "Pressure Field:         " + f + "c.txt", ""});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    // Empty files will do, as the summary only has to find them. They must be there before it
    // runs, because a missing one stops the run.
    for (const auto& name : c.files) test::write_text(run.dir.file(name), "");
    // The curve's data are not loaded in this test, so the length that the curve cases print is
    // set by hand.
    const std::string text = print_out(run, c.cards, WIND_SUMMARY, [](Model& m) { m.wind.nwcurve = 48; });
    EXPECT_EQ(text, c.text(run.folder));
  }
}

TEST(WindSummary, AMissingFieldFileStopsTheRun) {
  struct Case {
    std::string cards, what, name;
  };
  const Case cases[] = {
      {"OCEANWEATHER_WIND_FILE storm.win\n", "wind", "storm.win"},
      {"WIND_PRESSURE_FLEET_FILE fleet.dat\n", "wind", "fleet.dat"},
      {"OCEANWEATHER_PRES_FILE storm.pre\n", "pressure", "storm.pre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    // The cards are read directly and not through print_out, whose checks after the summary would
    // not be reached when the summary stops the run.
    run.read(c.cards);
    const RunStop stop = test::expect_stop([&] { WIND_SUMMARY(run.m); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_EQ(stop.file(), run.folder + c.name);
    const std::string message = join({" ERROR: Could not find " + c.what + " file:", " " + run.folder + c.name});
    // The message is searched for instead of compared with the whole output, because the summary
    // may print other lines before it stops. It has to reach both the console and the diagnostics
    // file.
    EXPECT_NE(run.out.str().find(message), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(message), std::string::npos) << run.diag();
  }
}

TEST(SalinitySummary, OffAndEveryInitialCondition) {
  // Long enough to show that the scatterset's file name is printed whole and not cut to a fixed
  // width.
  const std::string long_name = "a_measurement_point_file_with_a_name_of_more_than_forty_characters.txt";
  struct Case {
    std::string cards;
    std::function<std::string(const std::string& folder)> text;
  };
  // An initial value alone does not turn the transport on. With it on and no other card the value
  // is 30, and in the case with both a dataset and a constant, the constant is the one printed.
  // The dataset's file is the grid file, which no card here names.
  const Case cases[] = {
      {"",
       [](auto&) {
         return join({"", "Salinity Transport:     OFF"});
       }},
      {"SALINITY_IC 25\n",
       [](auto&) {
         return join({"", "Salinity Transport:     OFF"});
       }},
      {"CALC_SALINITY ON\n",
       [](auto&) {
         return join({"", "Salinity Transport:     ON", "  Initial Salinity:             30.000"});
       }},
      {"CALC_SALINITY ON\nSALINITY_IC_DATASET Datasets/Sal\nSALINITY_IC 25\n",
       [](auto&) {
         return join({"", "Salinity Transport:     ON", "  Initial Salinity:             25.000"});
       }},
      {"CALC_SALINITY ON\nSALINITY_IC_DATASET Datasets/Sal\n",
       [](auto& f) {
         return join({"", "Salinity Transport:     ON", "  Initial Condition File:      " + f + "bay_grid.h5",
                      "  Initial Condition Dataset:   Datasets/Sal"});
       }},
      {"CALC_SALINITY ON\nSALINITY_IC_SCATTERSET " + long_name + "\n",
       [&](auto& f) {
         return join({"", "Salinity Transport:     ON", "  Initial Condition Scatterset:  " + f + long_name});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    EXPECT_EQ(print_out(run, c.cards, SAL_SUMMARY), c.text(run.folder));
  }
}

TEST(RollerPrint, OffAndOn) {
  struct Case {
    std::string cards, text;
  };
  // The value ON is case-sensitive: "on" leaves the model off. The coefficients not given print as
  // 0.10 and 1.00, and the scheme as first order upwind. The norm tolerance is accepted but has no
  // line in the print-out.
  const Case cases[] = {
      {"", join({"", "Roller Model:           OFF"})},
      {"CALC_ROLLER on\n", join({"", "Roller Model:           OFF"})},
      {"CALC_ROLLER ON\nROLLER_SCHEME LAX\n",
       join({"", "Roller Model:           ON", "  Dissipation Coefficient:    0.10",
             "  Wave Breaking Efficiency:   1.00", "  Scheme: Lax"})},
      {"CALC_ROLLER ON\nROLLER_DISSIPATION_COEFFICIENT 0.25\nROLLER_EFFICIENCY_COEFFICIENT 0.5\n",
       join({"", "Roller Model:           ON", "  Dissipation Coefficient:    0.25",
             "  Wave Breaking Efficiency:   0.50", "  Scheme: First Order Upwind"})},
      {"CALC_ROLLER ON\nROLLER_SCHEME UPWIND2\nROLLER_NORM_TOLERANCE 0.5\n",
       join({"", "Roller Model:           ON", "  Dissipation Coefficient:    0.10",
             "  Wave Breaking Efficiency:   1.00", "  Scheme: Second Order Upwind"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    CardRun run;
    EXPECT_EQ(print_out(run, c.cards, ROLLER_PRINT), c.text);
  }
}

TEST(RollerArrays, SpacingsOfTheWaveColumnsAndRows) {
  test::TestModel t;
  SteeringState& s = t.m.steer;
  // The wave grid's size and coordinates have to be in place before ROLLER_ALLOC, which sizes its
  // arrays and works out the spacings from them.
  s.niw = 4;
  s.njw = 2;
  s.xcolwav.assign(4);
  for (int i = 1; i <= 4; ++i) s.xcolwav(i) = 5.0f * static_cast<float>(i);  // uniform, 5 m
  s.yrowwav.assign(2);
  s.yrowwav(1) = 1.0f;
  s.yrowwav(2) = 3.5f;
  ROLLER_ALLOC(t.m);
  EXPECT_EQ(s.rollwav.extent(1), 4);
  EXPECT_EQ(s.rollwav.extent(2), 2);
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.rollwav(i, k), 0.0f);
  // The span of an inner column reaches from its left to its right neighbour, 15 - 5 = 10, while
  // an end column has one neighbour and gets 5. The next spacing is the distance to the following
  // column, and the last column repeats the one before it.
  EXPECT_EQ(s.dxspanwav.storage(), (std::vector<float>{5, 10, 10, 5}));
  EXPECT_EQ(s.dxnextwav.storage(), (std::vector<float>{5, 5, 5, 5}));
  // With two rows both are end rows, so each takes the single distance 3.5 - 1 = 2.5.
  EXPECT_EQ(s.dyspanwav.storage(), (std::vector<float>{2.5f, 2.5f}));
  EXPECT_EQ(s.dynextwav.storage(), (std::vector<float>{2.5f, 2.5f}));

  // Unequal spacing: 0, 1, 3, 7.
  Array1<float> x(4), span, next;
  // Unequal distances tell the rules apart, which equal ones cannot. The spans are 1 - 0, 3 - 0, 7
  // - 1 and 7 - 3; the next spacings are 1, 2 and 4, with the 4 repeated for the last column.
  x(1) = 0.0f, x(2) = 1.0f, x(3) = 3.0f, x(4) = 7.0f;
  roller_spacings(x, 4, span, next);
  EXPECT_EQ(span.storage(), (std::vector<float>{1, 3, 6, 4}));
  EXPECT_EQ(next.storage(), (std::vector<float>{1, 2, 4, 4}));
}

TEST(RollerArrays, ASingleWaveColumnStopsTheRun) {
  test::TestModel t;
  // One column has no neighbour to measure a spacing to. The five rows are enough by themselves,
  // so the column count alone causes the stop.
  t.m.steer.niw = 1;
  t.m.steer.njw = 5;
  t.m.steer.xcolwav.assign(1);
  t.m.steer.yrowwav.assign(5);
  const RunStop stop = test::expect_stop([&] { ROLLER_ALLOC(t.m); });
  EXPECT_NE(stop.status(), 0);
  EXPECT_NE(t.console().find("ERROR: The wave grid has 1 column(s) and 5 row(s)"), std::string::npos);
}

}  // namespace
}  // namespace hov
