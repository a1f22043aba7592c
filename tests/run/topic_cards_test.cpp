// The cards of the hot-start, statistics, wind, salinity and roller topics,
// read through the real dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "card_run.h"
#include "model.h"
#include "support/expect_stop.h"
#include "wind/wind_cards.h"

namespace hov {
namespace {

using test::CardRun;

using Check = std::function<void(const Model&, const std::string& folder)>;
// A single-valued card given again: the later card and line, the earlier card and line.
struct Repeat {
  // The name as the later line spells it. It may differ from `earlier` where two names set one
  // value, as when FLOW_STATISTICS follows HYDRO_STATISTICS.
  std::string card;
  int line;
  std::string earlier;
  int earlier_line;
};
// One small card file, the state it must leave in the model, and the repeat warnings it must
// print. `cards` carries neither a final newline nor END_PARAMETERS; run_cases adds both.
struct CardCase {
  std::string cards;
  Check check;
  // Left out, it asserts that the file prints nothing at all, because run_cases compares the whole
  // output. A new case with a deliberate repeat must therefore list it here.
  std::vector<Repeat> repeats = {};  // the warnings the card file draws, in order
};

// Compares the whole string, so a bare file name has to be passed with the card folder in front,
// as the model registers it: `f + "pres.txt"`, but "met/single.dat" as it stands.
bool is_input(const Model& m, const std::string& name) {
  const auto& v = m.run.inputfiles;
  return std::find(v.begin(), v.end(), name) != v.end();
}

// Each case gets a fresh CardRun, so nothing set by one case reaches the next and every check
// starts from the defaults. The check of the model runs before the check of the output; both use
// non-fatal expectations, so one failing case does not hide the later ones.
void run_cases(std::initializer_list<CardCase> cases) {
  for (const auto& c : cases) {
    // The checks are lambdas in long tables, so the card text is added to a failure message to
    // tell which case it came from.
    SCOPED_TRACE(c.cards);
    CardRun run;
    // The leading newline ends the last card of the case; without it END_PARAMETERS would run on
    // into that card's values.
    run.read(c.cards + "\nEND_PARAMETERS\n");
    c.check(run.m, run.folder);
    std::string warnings;  // no " not found", no other warning
    for (const Repeat& r : c.repeats)
      warnings += " WARNING: Card " + r.card + " on line " + std::to_string(r.line) + " of " + run.folder +
                  "bay.hvcards repeats card " + r.earlier + " on line " + std::to_string(r.earlier_line) +
                  "; the later value is used\n";
    // Equality, not a search: an unknown card, an unexpected warning or a warning out of order
    // fails here even when the values in the model are right.
    EXPECT_EQ(run.out.str(), warnings);
    // The diagnostic text must hold the same warnings as the console, word for word.
    EXPECT_EQ(run.diag(), warnings);
  }
}

// Two cards set the initial file, and a cold start is asked for by a reserved word in place of a
// file name. The combined cases check that the later card decides the start, and that using both
// cards draws no repeat warning, since they list no `repeats`.
TEST(HotStartCards, EveryCardAndTheStartRule) {
  run_cases({
      {"INITIAL_STARTUP_FILE ic.h5",
       [](const Model& m, auto& f) {
         EXPECT_FALSE(m.out.coldstart);
         // A bare name is taken to lie in the card folder. The next two cases show that a name
         // with a directory part, written with either slash, is kept as given.
         EXPECT_EQ(m.out.icfile, f + "ic.h5");
         // The card gives no path, so the default path stays.
         EXPECT_EQ(m.out.icpath, "Datasets");
       }},
      {"INITIAL_STARTUP_FILE runs\\ic.h5", [](const Model& m, auto&) { EXPECT_EQ(m.out.icfile, "runs\\ic.h5"); }},
      {"INITIAL_STARTUP_FILE ../runs/ic.h5", [](const Model& m, auto&) { EXPECT_EQ(m.out.icfile, "../runs/ic.h5"); }},
      {"INITIAL_CONDITION_FILE 'old run.h5' Run1/Datasets",
       [](const Model& m, auto& f) {
         // The quotes keep the blank inside the file name; the word after them is the path within
         // the file.
         EXPECT_FALSE(m.out.coldstart);
         EXPECT_EQ(m.out.icfile, f + "old run.h5");
         EXPECT_EQ(m.out.icpath, "Run1/Datasets");
       }},
      {"INITIAL_CONDITION_FILE default",
       [](const Model& m, auto&) {
         // The reserved words are accepted in lower and mixed case, here and in the next case,
         // unlike ON of the switch cards, which must be in capitals.
         EXPECT_TRUE(m.out.coldstart);
         // The stored name is "NONE" whichever reserved word was used, so the word on the card
         // cannot be read back from it.
         EXPECT_EQ(m.out.icfile, "NONE");
       }},
      {"INITIAL_STARTUP_FILE None",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.out.coldstart);
         EXPECT_EQ(m.out.icfile, "NONE");
       }},
      {"INITIAL_CONDITION_FILE ic.h5 G\nINITIAL_STARTUP_FILE NONE",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.out.coldstart);
         EXPECT_EQ(m.out.icfile, "NONE");
         // The second card carries no path and leaves the one of the first card alone, although it
         // replaces the file name and turns the start cold.
         EXPECT_EQ(m.out.icpath, "G");
       }},
      {"INITIAL_STARTUP_FILE NONE\nINITIAL_CONDITION_FILE ic.h5 G",
       [](const Model& m, auto& f) {
         // The same two cards in the other order: a named file after NONE makes it a hot start
         // again.
         EXPECT_FALSE(m.out.coldstart);
         EXPECT_EQ(m.out.icfile, f + "ic.h5");
       }},
      {"INITIAL_CONDITION_FILE DEFAULT Other",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.out.coldstart);
         EXPECT_EQ(m.out.icpath, "Other");  // kept with the cold start
       }},
      {"INITIAL_CONDITION_TIME 12.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.out.ictime, 12.5f); }},
      {"HOT_START_OUTPUT_FILE hs.h5",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.out.hsfile, f + "hs.h5");
         // Naming the output file does not switch the output on; that takes HOT_START_TIME or
         // AUTO_HOT_START_INTERVAL.
         EXPECT_FALSE(m.out.lhotstart);
       }},
      {"HOT_START_TIME 12",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.out.hstime, 12.0f);
         // The time and the interval each have a flag of their own, and either card also sets the
         // common lhotstart. A card must not raise the flag of the other, which the last check of
         // this case and of the next one guards.
         EXPECT_TRUE(m.out.lhstime);
         EXPECT_TRUE(m.out.lhotstart);
         EXPECT_FALSE(m.out.lhsinterval);
       }},
      {"AUTO_HOT_START_INTERVAL 6",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.out.hsinterval, 6.0f);
         EXPECT_TRUE(m.out.lhsinterval);
         EXPECT_TRUE(m.out.lhotstart);
         EXPECT_FALSE(m.out.lhstime);
       }},
      {"HOT_START_TIME 12\nHOT_START_TIME 24", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.out.hstime, 24.0f); },
       {{"HOT_START_TIME", 2, "HOT_START_TIME", 1}}},
  });
}

TEST(HotStartCards, AnOutputFileThatIsAnInputStopsTheRun) {
  // The output name is in turn the grid file, the card file itself, and the initial file named
  // before and after the output card. The last two give the same result, so the comparison has to
  // wait until all cards are read.
  for (const char* cards : {"HOT_START_OUTPUT_FILE bay_grid.h5\n", "HOT_START_OUTPUT_FILE bay.hvcards\n",
                            "INITIAL_STARTUP_FILE Hot_Start.h5\nHOT_START_OUTPUT_FILE Hot_Start.h5\n",
                            "HOT_START_OUTPUT_FILE Hot_Start.h5\nINITIAL_STARTUP_FILE Hot_Start.h5\n"}) {
    SCOPED_TRACE(cards);
    CardRun run;
    test::write_text(run.dir.file("bay_grid.h5"), "");
    // The file is written only while hot-start output is on.
    test::write_text(run.dir.file("bay.hvcards"), std::string(cards) + "AUTO_HOT_START_INTERVAL 1\n");
    const RunStop stop = test::expect_stop([&] { READ_CARDS(run.m); });
    EXPECT_NE(stop.status(), 0);
    // The model is still readable after the stop and holds the output name with the card folder in
    // front, which is the form the message prints.
    const std::string message = " ERROR: The hot-start output file " + run.m.out.hsfile + " is an input of this run";
    EXPECT_NE(run.out.str().find(message), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(message), std::string::npos);
  }
  // Without hot-start output nothing is written: a hot start from the file of the output name is allowed.
  {
    // The same pair of names as in the refused cases above, but without AUTO_HOT_START_INTERVAL,
    // so the only difference is that no output is switched on.
    CardRun run;
    run.read("INITIAL_STARTUP_FILE Hot_Start.h5\nHOT_START_OUTPUT_FILE Hot_Start.h5\n");
    EXPECT_FALSE(run.m.out.lhotstart);
    EXPECT_FALSE(run.m.out.coldstart);
  }
  // Writing the file a cold start does not read is allowed.
  CardRun run;
  run.read("INITIAL_CONDITION_FILE NONE\nHOT_START_OUTPUT_FILE Initial_Cond_File.h5\n");
  EXPECT_TRUE(run.m.out.coldstart);
}

// A hot-start time or interval with which no file is ever written: a negative
// one is refused, 0 draws a warning; each names card, line and file.
TEST(HotStartCards, TimesWithWhichNoFileIsWrittenAreRefusedOrWarned) {
  struct Case {
    const char* card;
    // True for an error that ends the reading, false for a warning after which the reading goes on
    // to its end.
    bool stops;
    std::string text;  // after "The value of card <card> on line 2 of <file> "
  };
  const Case cases[] = {
      {"HOT_START_TIME -1", true, "must not be negative (it is -1)"},
      {"AUTO_HOT_START_INTERVAL -0.5", true, "must not be negative (it is -0.5)"},
      {"HOT_START_TIME 0", false, "is 0: a hot start file is never written at the start of a run"},
      {"AUTO_HOT_START_INTERVAL 0", false, "is 0: no hot start file is written at intervals"},
      // After the end of the run (DURATION_RUN 1 on line 3, whichever line comes first).
      {"HOT_START_TIME 5", false,
       "lies beyond the end of the run (5 h; the run ends at 1 h): no hot start file is written at that time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    CardRun run;
    const std::string cards = std::string("GRID_ANGLE 3\n") + c.card + "\nDURATION_RUN 1\n";
    // Everything before the first blank: "HOT_START_TIME -1" gives "HOT_START_TIME".
    const std::string word = std::string(c.card).substr(0, std::string(c.card).find(' '));
    const std::string message = std::string(c.stops ? " ERROR" : " WARNING") + ": The value of card " + word +
                                " on line 2 of " + run.folder + "bay.hvcards " + c.text + "\n";
    if (c.stops) {
      test::write_text(run.dir.file("bay.hvcards"), cards);
      const RunStop stop = test::expect_stop([&] { READ_CARDS(run.m); });
      EXPECT_NE(stop.status(), 0);
      // The stop carries the number of the offending line as its record, besides naming it in the
      // message.
      EXPECT_EQ(stop.record(), 2);
    } else {
      run.read(cards);
      // Even a time or interval of 0 leaves hot-start output switched on; the warning is what
      // tells the user that it yields no file.
      EXPECT_TRUE(run.m.out.lhotstart);
    }
    EXPECT_NE(run.out.str().find(message), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(message), std::string::npos) << run.diag();
  }
}

// A hot-start time at the end of the run is written (at its last step); without
// DURATION_RUN nothing is said.
TEST(HotStartCards, ATimeAtTheEndOfTheRunIsNoWarning) {
  // A time equal to the end, one before it, and one without any end to compare with. Only a time
  // strictly beyond the end may draw the warning, so 1 h in a run of 1 h stays silent.
  for (const char* cards : {"HOT_START_TIME 1\nDURATION_RUN 1\n", "HOT_START_TIME 0.5\nDURATION_RUN 1\n",
                            "HOT_START_TIME 5\n"}) {
    SCOPED_TRACE(cards);
    CardRun run;
    run.read(cards);
    // Nothing at all may be printed, so a warning of any other kind fails too.
    EXPECT_EQ(run.out.str(), "");
  }
}

// The cards give the window in hours and the model keeps it in seconds: GLOBAL_STATISTICS 0 12 is
// stored as 0 to 12 x 3600 = 43200. FLOW_STATISTICS and HYDRO_STATISTICS are two names for one
// window, so giving both is a repeat and the later one is used.
TEST(StatisticsCards, EveryCardSetsItsWindowInSeconds) {
  // Shared check of a window that a card has set. The increment has no place on these cards and
  // must stay 0.
  auto window = [](const StatsWindow& w, float t0, float t1) {
    EXPECT_TRUE(w.on);
    EXPECT_FLOAT_EQ(w.tstart, t0);
    EXPECT_FLOAT_EQ(w.tend, t1);
    EXPECT_FLOAT_EQ(w.tinc, 0.0f);
  };
  // The checks capture `window` by reference, which is sound because run_cases calls each of them
  // before it returns.
  run_cases({
      {"GLOBAL_STATISTICS 0 12",
       [&](const Model& m, auto&) {
         window(m.out.statglobal, 0.0f, 43200.0f);
         // The global window is kept apart from the flow window and must not switch it on.
         EXPECT_FALSE(m.out.statflow.on);
       }},
      {"FLOW_STATISTICS 24.0 48.0", [&](const Model& m, auto&) { window(m.out.statflow, 86400.0f, 172800.0f); }},
      {"HYDRO_STATISTICS 1 2", [&](const Model& m, auto&) { window(m.out.statflow, 3600.0f, 7200.0f); }},
      {"HYDRO_STATISTICS 1 2\nFLOW_STATISTICS 3 4",
       [&](const Model& m, auto&) { window(m.out.statflow, 10800.0f, 14400.0f); },
       {{"FLOW_STATISTICS", 2, "HYDRO_STATISTICS", 1}}},
      {"SEDIMENT_STATISTICS 0.5 1", [&](const Model& m, auto&) { window(m.out.statsed, 1800.0f, 3600.0f); }},
      {"SALINITY_STATISTICS 2,3", [&](const Model& m, auto&) { window(m.out.statsal, 7200.0f, 10800.0f); }},
  });
}

TEST(WindCards, EveryCardAndSynonym) {
  run_cases({
      {"WIND_OUT_TIMES_LIST 3", [](const Model& m, auto&) { EXPECT_EQ(m.out.outgroup(kWindGroup).listno, 3); }},
      {"WIND_REFERENCE_FRAME LAGRANGIAN", [](const Model& m, auto&) { EXPECT_TRUE(m.wind.llagwind); }},
      {"WIND_REFERENCE_FRAME lagrangian", [](const Model& m, auto&) { EXPECT_FALSE(m.wind.llagwind); }},
      {"WIND_REFERENCE_FRAME LAGRANGIAN\nWIND_REFERENCE_FRAME EULERIAN",
       [](const Model& m, auto&) { EXPECT_FALSE(m.wind.llagwind); },
       {{"WIND_REFERENCE_FRAME", 2, "WIND_REFERENCE_FRAME", 1}}},
      {"WIND_RELATIVE_VELOCITY LAG\nWIND_REFERENCE_FRAME EULERIAN\nWIND_RELATIVE_VELOCITY LAG",
       [](const Model& m, auto&) { EXPECT_TRUE(m.wind.llagwind); },
       {{"WIND_REFERENCE_FRAME", 2, "WIND_RELATIVE_VELOCITY", 1},
        {"WIND_RELATIVE_VELOCITY", 3, "WIND_REFERENCE_FRAME", 2}}},
      {"WIND_RELATIVE_VELOCITY LAG", [](const Model& m, auto&) { EXPECT_TRUE(m.wind.llagwind); }},
      {"WIND_DRAG_COEFFICIENT 0.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.wind.cdwind, 0.5f); }},
      {"WIND_DRAG_SCALE_FACTOR 1.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.wind.cdwind, 0.6f); }},
      {"WIND_DRAG_COEFFICIENT 0.5\nWIND_DRAG_SCALE_FACTOR 2",
       [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.wind.cdwind, 0.8f); }},
      {"ANEMOMETER_HEIGHT 12", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.wind.zanemo, 12.0f); }},
      {"AMBIENT_ATM_PRESSURE 1013.25", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.wind.patmamb, 1013.25f); }},
      {"WIND_INPUT_CURVE CURVE \"Wind/Curve 1\"",
       [](const Model& m, auto&) {
         // The keyword CURVE is followed by a path, which is quoted because it holds a blank.
         EXPECT_EQ(m.wind.wcurvepath, "Wind/Curve 1");
         EXPECT_TRUE(m.wind.lwindcurve);
         // A curve and a field are separate sources with separate flags; choosing the curve leaves
         // the field flag off.
         EXPECT_FALSE(m.wind.lwindfld);
       }},
      {"ATM_PRESSURE_INPUT_CURVE FILE pres.txt",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.wind.presfile, f + "pres.txt");
         EXPECT_TRUE(m.wind.lprescurve);
         EXPECT_FALSE(m.wind.lpresfld);
         // The file is registered with the same folder-prefixed name that is stored in presfile.
         // The check of output files against inputs can only work on names of one form.
         EXPECT_TRUE(is_input(m, f + "pres.txt"));
       }},
      {"OCEANWEATHER_WIND_FILE C:\\met\\storm.win",
       [](const Model& m, auto&) {
         // A name with a drive and backslashes is kept as written; no folder is put in front.
         EXPECT_EQ(m.wind.wndfile, "C:\\met\\storm.win");
         EXPECT_TRUE(m.wind.lwindfld);
         // The Oceanweather files come one per quantity, so the wind card leaves pressure off, and
         // the pressure card in the next case leaves wind off.
         EXPECT_FALSE(m.wind.lpresfld);
         EXPECT_EQ(m.wind.iwndfmt, kWindOceanweather);
       }},
      {"OCEANWEATHER_PRES_FILE storm.pre",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.wind.presfile, f + "storm.pre");
         EXPECT_TRUE(m.wind.lpresfld);
         EXPECT_FALSE(m.wind.lwindfld);
       }},
      {"OCEANWEATHER_XY_FILE xy.dat",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.wind.wndxyfile, f + "xy.dat");
         EXPECT_TRUE(m.wind.lwndxy);
         EXPECT_EQ(m.wind.iwndfmt, kWindOceanweather);
       }},
      {"WIND_PRESSURE_SINGLE_FILE met/single.dat",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.wind.wndfile, "met/single.dat");
         // One file serves both wind and pressure here, so a single card has to raise both flags.
         EXPECT_TRUE(m.wind.lwindfld && m.wind.lpresfld);
         EXPECT_EQ(m.wind.iwndfmt, kWindPressureSingle);
         EXPECT_TRUE(is_input(m, "met/single.dat"));
       }},
      {"WIND_PRESSURE_FLEET_FILE fleet.dat",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.wind.wndfile, f + "fleet.dat");
         EXPECT_EQ(m.wind.iwndfmt, kWindPressureSingle);
       }},
      {"STRESS_PRESSURE_SINGLE_FILE s.dat",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.wind.lwindfld && m.wind.lpresfld);
         // The STRESS_ cards take the same values as their WIND_ counterparts and differ in the
         // format they select.
         EXPECT_EQ(m.wind.iwndfmt, kStressPressureSingle);
       }},
      {"WIND_PRESSURE_COORDINATES_FILE a.xy", [](const Model& m, auto& f) { EXPECT_EQ(m.wind.wndxyfile, f + "a.xy"); }},
      {"WIND_PRESSURE_XY_FILE b.xy", [](const Model& m, auto& f) { EXPECT_EQ(m.wind.wndxyfile, f + "b.xy"); }},
      {"WIND_PRES_XY_FILE c.xy",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.wind.wndxyfile, f + "c.xy");
         EXPECT_TRUE(m.wind.lwndxy);
         EXPECT_EQ(m.wind.iwndfmt, kWindOceanweather);  // the format is not set
       }},
      {"WIND_PRESSURE_GRID_PARAM 10 20 100.5 200.5 5 6",
       [](const Model& m, auto&) {
         // The card lists rows before columns and y before x, in the origin as well as in the
         // spacing. All six numbers differ, so two swapped values cannot pass unnoticed.
         const WindState& w = m.wind;
         EXPECT_EQ(w.nrowwnd, 10);
         EXPECT_EQ(w.ncolwnd, 20);
         EXPECT_FLOAT_EQ(w.ywnd0, 100.5f);
         EXPECT_FLOAT_EQ(w.xwnd0, 200.5f);
         EXPECT_FLOAT_EQ(w.dywnd, 5.0f);
         EXPECT_FLOAT_EQ(w.dxwnd, 6.0f);
         // The grid card alone switches both fields on and selects the single-file format,
         // although no file has been named.
         EXPECT_TRUE(w.lwindfld && w.lpresfld);
         EXPECT_EQ(w.iwndfmt, kWindPressureSingle);
       }},
      {"STRESS_PRESSURE_GRID_PARAM 2 3 0 0 1 1",
       [](const Model& m, auto&) { EXPECT_EQ(m.wind.iwndfmt, kStressPressureSingle); }},
      {"WIND_PRESSURE_TIME_INCREMENT 1800",
       [](const Model& m, auto&) {
         // The card is in seconds and the model in hours: 1800 / 3600 = 0.5.
         EXPECT_FLOAT_EQ(m.wind.dtwnd, 0.5f);
         EXPECT_TRUE(m.wind.lwindfld && m.wind.lpresfld);
         EXPECT_EQ(m.wind.iwndfmt, kWindPressureSingle);
       }},
      {"STRESS_PRESSURE_TIME_INCREMENT 3600",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.wind.dtwnd, 1.0f);
         EXPECT_EQ(m.wind.iwndfmt, kStressPressureSingle);
       }},
      // The last card that sets the format decides it.
      {"OCEANWEATHER_WIND_FILE w.win\nWIND_PRESSURE_GRID_PARAM 10 20 0 0 1 1",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.wind.iwndfmt, kWindPressureSingle);
         EXPECT_TRUE(m.wind.lpresfld);
       }},
      {"WIND_PRESSURE_GRID_PARAM 10 20 0 0 1 1\nOCEANWEATHER_WIND_FILE w.win",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.wind.iwndfmt, kWindOceanweather);
         // The pressure flag was raised by the first card. The Oceanweather wind card changes the
         // format but does not lower that flag, so it stays on here, whereas it is off when the
         // wind card stands alone.
         EXPECT_TRUE(m.wind.lpresfld);
       }},
  });
}

// The tidal-model input card has a reader of its own that knows only that card and
// reads nothing of its line; a run does not offer cards to it, so there the card is
// not found.
TEST(WindCards, TidalModelInputCardReaderKnowsOnlyItsCard) {
  CardRun run;
  // Trailing blanks do not count, so the name padded to 34 characters is still known, while a
  // shortened name is not accepted as a prefix.
  const std::pair<std::string, bool> words[] = {{"TPXO_INPUT_FILE", true},
                                                {"TPXO_INPUT_FILE" + std::string(19, ' '), true},
                                                {"TPXO_INPUT", false},
                                                {"WIND_DRAG_COEFFICIENT", false}};
  for (const auto& [word, known] : words) {
    std::string w = word;
    // Starts as the opposite of the expected answer, so the reader has to write it in both
    // directions. Had it simply started false, a reader that never touches it would pass for the
    // unknown words.
    bool found = !known;
    READ_TPXO_CARD(run.m, w, found);
    EXPECT_EQ(found, known) << word;
  }
  // Checked before the dispatcher runs, so that it covers the direct calls alone: the reader
  // prints nothing, not even for a word it does not know.
  EXPECT_EQ(run.out.str(), "");
  run.read("TPXO_INPUT_FILE tides.nc\nEND_PARAMETERS\n");
  EXPECT_EQ(run.out.str(), test::not_found("TPXO_INPUT_FILE"));
}

// The switch is on for a word that begins with ON in capitals, so ONE and ON_ count while "on"
// does not, and a later OFF switches it off again. The iteration limit has two names for one value
// and so warns when both are given.
TEST(SalinityCards, EveryCardAndSynonym) {
  run_cases({
      {"SALT_OUT_TIMES_LIST 2", [](const Model& m, auto&) { EXPECT_EQ(m.out.outgroup(kSaltGroup).listno, 2); }},
      {"CALC_SALINITY ON", [](const Model& m, auto&) { EXPECT_TRUE(m.sal.lsalinity); }},
      {"CALC_SALINITY ONE", [](const Model& m, auto&) { EXPECT_TRUE(m.sal.lsalinity); }},
      {"CALC_SALINITY ON_", [](const Model& m, auto&) { EXPECT_TRUE(m.sal.lsalinity); }},
      {"CALC_SALINITY on", [](const Model& m, auto&) { EXPECT_FALSE(m.sal.lsalinity); }},
      {"CALC_SALINITY ON\nCALC_SALINITY OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.sal.lsalinity); },
       {{"CALC_SALINITY", 2, "CALC_SALINITY", 1}}},
      {"SALINITY_MAX_ITER 40", [](const Model& m, auto&) { EXPECT_EQ(m.sal.salmaxiter, 40); }},
      {"SALINITY_MAX_ITERATIONS 50", [](const Model& m, auto&) { EXPECT_EQ(m.sal.salmaxiter, 50); }},
      {"SALINITY_IC 25",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.sal.salic, 25.0f);
         // Each initial-condition card also records which kind of source it gives, so the last of
         // them decides the source. A constant after a dataset takes over without a repeat
         // warning, as a later case shows.
         EXPECT_EQ(m.sal.salictype, kSalicConstant);
       }},
      {"SALINITY_IC_CONSTANT 20", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.sal.salic, 20.0f); }},
      {"SALINITY_IC_DATASET Datasets/Salinity",  // no such file: a dataset of the grid file
       [](const Model& m, auto& f) {
         // With a single word that names no file, the word becomes the path and the grid file
         // "bay_grid.h5" of the card folder becomes the file.
         EXPECT_EQ(m.sal.salicfile, f + "bay_grid.h5");
         EXPECT_EQ(m.sal.salicpath, "Datasets/Salinity");
         EXPECT_EQ(m.sal.salictype, kSalicDataset);
       }},
      {"SALINITY_IC_DATASET Datasets/Salinity\nSALINITY_IC 25",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sal.salictype, kSalicConstant);
         EXPECT_FLOAT_EQ(m.sal.salic, 25.0f);
       }},
      {"SALINITY_IC_ASCII points.txt",
       [](const Model& m, auto& f) {
         EXPECT_EQ(m.sal.salscatfile, f + "points.txt");
         EXPECT_EQ(m.sal.salictype, kSalicPoints);
         // The points file is registered as an input of the run, with the folder in front, like
         // the wind files.
         EXPECT_TRUE(is_input(m, f + "points.txt"));
       }},
      {"SALINITY_IC_SCATTERSET data\\points.txt",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sal.salscatfile, "data\\points.txt");
         EXPECT_EQ(m.sal.salictype, kSalicPoints);
       }},
      {"SALINITY_CELLSTRING Ocean\nSALINITY_CELLSTRING 'River 2'",
       [](const Model& m, auto&) { EXPECT_EQ(m.sal.salstrname, (std::vector<std::string>{"Ocean", "River 2"})); }},
      // A list card repeats without a warning; a single-valued card between its lines still warns.
      {"SALINITY_CELLSTRING A\nSALINITY_MAX_ITER 4\nSALINITY_CELLSTRING B\nSALINITY_MAX_ITERATIONS 5",
       [](const Model& m, auto&) {
         EXPECT_EQ(m.sal.salstrname.size(), 2u);
         EXPECT_EQ(m.sal.salmaxiter, 5);
       },
       {{"SALINITY_MAX_ITERATIONS", 4, "SALINITY_MAX_ITER", 2}}},
  });
}

// INCLUDE_VEGETATION can only switch vegetation on: a later OFF leaves it on and, unlike a
// repeated CALC_SALINITY, draws no warning. The first case also pins the default coefficients,
// which hold until a card of their own replaces them.
TEST(VegetationCards, EveryCardAndTheDefaults) {
  run_cases({
      {"INCLUDE_VEGETATION ON",
       [](const Model& m, auto&) {
         EXPECT_TRUE(m.hydro.lveg);
         EXPECT_FLOAT_EQ(m.hydro.cdveg, 0.75f);
         EXPECT_FLOAT_EQ(m.hydro.vegfactor, 1.0f);
         EXPECT_FLOAT_EQ(m.hydro.stemdiam, 0.0064f);
         EXPECT_FLOAT_EQ(m.hydro.vegheight, 1.0f);
         EXPECT_TRUE(m.hydro.stemdensfile.empty());
       }},
      {"INCLUDE_VEGETATION on", [](const Model& m, auto&) { EXPECT_FALSE(m.hydro.lveg); }},
      {"INCLUDE_VEGETATION ON\nINCLUDE_VEGETATION OFF", [](const Model& m, auto&) { EXPECT_TRUE(m.hydro.lveg); }},
      {"VEGETATION_STEM_DENSITY veg.h5 Datasets/Stems",
       [](const Model& m, auto& f) {
         // Naming the stem density file does not include vegetation by itself; INCLUDE_VEGETATION
         // ON is still needed.
         EXPECT_FALSE(m.hydro.lveg);
         EXPECT_EQ(m.hydro.stemdensfile, f + "veg.h5");
         EXPECT_EQ(m.hydro.stemdenspath, "Datasets/Stems");
         EXPECT_TRUE(is_input(m, f + "veg.h5"));
       }},
      {"VEGETATION_STEM_DENSITY 'marsh\\a veg.h5' 'Datasets/Stem density'",
       [](const Model& m, auto&) {
         // Both words are quoted and hold blanks, and the file name with a backslash is kept
         // without the folder.
         EXPECT_EQ(m.hydro.stemdensfile, "marsh\\a veg.h5");
         EXPECT_EQ(m.hydro.stemdenspath, "Datasets/Stem density");
       }},
      {"VEGETATION_DIAMETER 0.01\nVEGETATION_HEIGHT 0.4",
       [](const Model& m, auto&) {
         EXPECT_FLOAT_EQ(m.hydro.stemdiam, 0.01f);
         EXPECT_FLOAT_EQ(m.hydro.vegheight, 0.4f);
       }},
  });
}

TEST(SalinityCards, DatasetCardWithAnExistingFileTakesFileAndPath) {
  CardRun run;
  // The file has to be there before the cards are read, because its existence decides whether the
  // first word is a file or a dataset path. An empty file is enough.
  test::write_text(run.dir.file("sal.h5"), "");
  // There is no END_PARAMETERS here; the cards are also read when the file simply ends.
  run.read("SALINITY_IC_DATASET sal.h5 Datasets/Sal\n");
  EXPECT_EQ(run.m.sal.salicfile, run.folder + "sal.h5");
  EXPECT_EQ(run.m.sal.salicpath, "Datasets/Sal");
  EXPECT_EQ(run.m.sal.salictype, kSalicDataset);
}

// UPWIND is the first-order scheme, the same as UPWIND1, and LAX is short for LAX-WENDROFF. The
// range ends differ between the coefficients: an efficiency of 0 is accepted, whereas a
// dissipation coefficient of 0 is refused in a test below.
TEST(RollerCards, EveryCard) {
  run_cases({
      {"CALC_ROLLER ON", [](const Model& m, auto&) { EXPECT_TRUE(m.steer.calcroller); }},
      {"CALC_ROLLER on", [](const Model& m, auto&) { EXPECT_FALSE(m.steer.calcroller); }},
      {"CALC_ROLLER ON\nCALC_ROLLER OFF", [](const Model& m, auto&) { EXPECT_FALSE(m.steer.calcroller); },
       {{"CALC_ROLLER", 2, "CALC_ROLLER", 1}}},
      {"ROLLER_DISSIPATION_COEFFICIENT 0.2", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.steer.rolldiss, 0.2f); }},
      {"ROLLER_EFFICIENCY_COEFFICIENT 0.5", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.steer.rolleff, 0.5f); }},
      {"ROLLER_NORM_TOLERANCE 1e-4", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.steer.rolltol, 1e-4f); }},
      {"ROLLER_SCHEME LAX", [](const Model& m, auto&) { EXPECT_EQ(m.steer.rollscheme, kRollerLax); }},
      {"ROLLER_SCHEME LAX-WENDROFF", [](const Model& m, auto&) { EXPECT_EQ(m.steer.rollscheme, kRollerLax); }},
      {"ROLLER_SCHEME UPWIND2", [](const Model& m, auto&) { EXPECT_EQ(m.steer.rollscheme, kRollerUpwind2); }},
      {"ROLLER_SCHEME UPWIND", [](const Model& m, auto&) { EXPECT_EQ(m.steer.rollscheme, kRollerUpwind1); }},
      {"ROLLER_SCHEME LAX\nROLLER_SCHEME UPWIND1",
       [](const Model& m, auto&) { EXPECT_EQ(m.steer.rollscheme, kRollerUpwind1); },
       {{"ROLLER_SCHEME", 2, "ROLLER_SCHEME", 1}}},
      // The ends of the coefficients' ranges.
      {"ROLLER_DISSIPATION_COEFFICIENT 1", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.steer.rolldiss, 1.0f); }},
      {"ROLLER_EFFICIENCY_COEFFICIENT 0", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.steer.rolleff, 0.0f); }},
      {"ROLLER_EFFICIENCY_COEFFICIENT 1", [](const Model& m, auto&) { EXPECT_FLOAT_EQ(m.steer.rolleff, 1.0f); }},
  });
}

// A word that names no scheme warns, naming card, line and word, and the first-order
// upwind scheme is used; a lower-case word names none.
TEST(RollerCards, AWordThatNamesNoSchemeWarns) {
  for (const char* word : {"FOO", "upwind2"}) {
    CardRun run;
    // LAX comes first so that the result can be told apart from an ignored card: if the unknown
    // word merely left the value alone, the scheme would still be LAX.
    run.read(std::string("ROLLER_SCHEME LAX\nROLLER_SCHEME ") + word + "\nEND_PARAMETERS\n");
    EXPECT_EQ(run.m.steer.rollscheme, kRollerUpwind1);
    const std::string warning = " WARNING: Unknown word " + std::string(word) +
                                " ignored, first-order upwind is used: card ROLLER_SCHEME on line 2 of " + run.folder +
                                "bay.hvcards\n";
    // Searched for rather than compared with the whole output, since the second ROLLER_SCHEME is
    // also a repeated card.
    EXPECT_NE(run.out.str().find(warning), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(warning), std::string::npos) << run.diag();
  }
}

// Coefficients outside their physical range stop the run naming card, line and value.
TEST(RollerCards, CoefficientsOutsideTheirRangeAreRefused) {
  struct Case {
    std::string card;
    // The text after the file name, up to the end of the line. It includes the offending value as
    // the program prints it, so 1e30 on the card appears as 1e+30.
    std::string rule;
  };
  // The two openings differ at the lower end: the slope excludes 0, the share includes it. Each
  // case closes the bracket after its own value.
  const std::string slope = "must lie above 0 and at most 1 (it is ";
  const std::string share = "must lie within 0 to 1 (it is ";
  const Case cases[] = {
      {"ROLLER_DISSIPATION_COEFFICIENT -0.1", slope + "-0.1): the slope of the roller's front"},
      {"ROLLER_DISSIPATION_COEFFICIENT 0", slope + "0): the slope of the roller's front"},
      {"ROLLER_DISSIPATION_COEFFICIENT 1e30", slope + "1e+30): the slope of the roller's front"},
      {"ROLLER_EFFICIENCY_COEFFICIENT 2", share + "2): the share of the breaking waves' energy that feeds the roller"},
      {"ROLLER_EFFICIENCY_COEFFICIENT -1", share + "-1): the share of the breaking waves' energy that feeds the roller"},
      {"ROLLER_NORM_TOLERANCE -1", "must be positive (it is -1): the change at which the roller iteration stops"},
      {"ROLLER_NORM_TOLERANCE 0", "must be positive (it is 0): the change at which the roller iteration stops"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    CardRun run;
    test::write_text(run.dir.file("bay.hvcards"), "CALC_ROLLER ON\n" + c.card + "\nEND_PARAMETERS\n");
    const RunStop stop = test::expect_stop([&] { READ_CARDS(run.m); });
    EXPECT_EQ(stop.record(), 2);
    const std::string word = c.card.substr(0, c.card.find(' '));
    const std::string message =
        " ERROR: The value of card " + word + " on line 2 of " + run.folder + "bay.hvcards " + c.rule + "\n";
    EXPECT_NE(run.out.str().find(message), std::string::npos) << run.out.str();
    EXPECT_NE(run.diag().find(message), std::string::npos) << run.diag();
  }
}

TEST(TopicCards, UnreadableValuesStopTheRunNamingCardAndLine) {
  for (const char* cards : {"GRID_ANGLE 3\nHOT_START_TIME soon\n", "GRID_ANGLE 3\nFLOW_STATISTICS 1\n",
                            "GRID_ANGLE 3\nWIND_PRESSURE_GRID_PARAM 10 20 0 0 1\n",
                            "GRID_ANGLE 3\nSALINITY_MAX_ITER many\n", "GRID_ANGLE 3\nROLLER_NORM_TOLERANCE\n"}) {
    SCOPED_TRACE(cards);
    CardRun run;
    test::write_text(run.dir.file("bay.hvcards"), cards);
    const RunStop stop = test::expect_stop([&] { READ_CARDS(run.m); });
    EXPECT_EQ(stop.record(), 2);
    // Searched in two parts because the name of the card, which differs from case to case, stands
    // between them.
    EXPECT_NE(run.out.str().find("ERROR: Could not read the value(s) of card "), std::string::npos);
    EXPECT_NE(run.out.str().find(" on line 2 of " + run.folder + "bay.hvcards"), std::string::npos);
  }
}

// GRID_ANGLE belongs to none of these topics, so all that is checked below is the state the model
// starts with. Other tests here lean on these values: the drag coefficient of 0.4 is the base of
// the scale factor, and "Datasets" is the path used when a card names none.
TEST(TopicCards, DefaultsWithoutAnyCardOfTheTopics) {
  CardRun run;
  run.read("GRID_ANGLE 10\nEND_PARAMETERS\n");
  const Model& m = run.m;
  // Hot start.
  const OutputState& o = m.out;
  EXPECT_TRUE(o.coldstart);
  EXPECT_EQ(o.icfile, "Initial_Cond_File.h5");
  EXPECT_EQ(o.icpath, "Datasets");
  EXPECT_FLOAT_EQ(o.ictime, -999.0f);
  EXPECT_EQ(o.hsfile, "Hot_Start.h5");
  EXPECT_EQ(o.hspath, "Datasets");
  EXPECT_FLOAT_EQ(o.hstime, 0.0f);
  EXPECT_FLOAT_EQ(o.hsinterval, 0.0f);
  // Flags that must all be off are joined with "or", here and for the wind, so a failure does not
  // say which one was on.
  EXPECT_FALSE(o.lhstime || o.lhsinterval || o.lhotstart || o.lceqstart);
  EXPECT_FLOAT_EQ(o.hottime, -1.0f);
  // Statistics.
  for (const StatsWindow* w : {&o.statglobal, &o.statflow, &o.statsed, &o.statsal}) {
    EXPECT_FALSE(w->on);
    EXPECT_FLOAT_EQ(w->tstart, -1.0f);
    EXPECT_FLOAT_EQ(w->tend, -1.0f);
    EXPECT_FLOAT_EQ(w->tinc, 0.0f);
  }
  EXPECT_EQ(o.nstatflow + o.nstatsed + o.nstatsal, 0);
  // Wind and pressure.
  const WindState& w = m.wind;
  EXPECT_FALSE(w.lwindcurve || w.lprescurve || w.lwindfld || w.lpresfld || w.lwndxy || w.llagwind || w.mwindefct);
  // The joined text is empty only if each of the four names is empty.
  EXPECT_EQ(w.wcurvepath + w.presfile + w.wndfile + w.wndxyfile, "");
  EXPECT_EQ(w.iwndfmt, 0);
  EXPECT_EQ(w.nrowwnd + w.ncolwnd, 0);
  EXPECT_FLOAT_EQ(w.cdwind, 0.4f);
  EXPECT_FLOAT_EQ(w.rhoratio, 0.0012f);
  EXPECT_FLOAT_EQ(w.zanemo, 10.0f);
  EXPECT_FLOAT_EQ(w.patmamb, 1010.0f);
  EXPECT_EQ(w.nwcurve, 0);
  // The position in the curve starts at 1 while the number of points is still 0, here and for the
  // pressure curve.
  EXPECT_EQ(w.iwcurve, 1);
  EXPECT_EQ(w.npcurve, 0);
  EXPECT_EQ(w.ipcurve, 1);
  EXPECT_EQ(o.outgroup(kWindGroup).listno, 0);
  // Salinity.
  const SalinityState& s = m.sal;
  EXPECT_FALSE(s.lsalinity);
  EXPECT_EQ(s.salmaxiter, 30);
  EXPECT_FLOAT_EQ(s.saltol, 1e-6f);
  EXPECT_FLOAT_EQ(s.salic, 30.0f);
  EXPECT_EQ(s.salictype, kSalicConstant);
  EXPECT_TRUE(s.salstrname.empty());
  EXPECT_EQ(o.outgroup(kSaltGroup).listno, 0);
  // Roller.
  EXPECT_FALSE(m.steer.calcroller);
  EXPECT_FLOAT_EQ(m.steer.rolldiss, 0.1f);
  EXPECT_FLOAT_EQ(m.steer.rolleff, 1.0f);
  EXPECT_FLOAT_EQ(m.steer.rolltol, 0.001f);
  EXPECT_EQ(m.steer.rollscheme, kRollerUpwind1);
  // The default file names above are not registered; a file enters this list only through a card.
  EXPECT_TRUE(m.run.inputfiles.empty());
  EXPECT_EQ(run.out.str(), "");
}

// One card of every topic the dispatcher reads so far, and a steering card.
TEST(TopicCards, ACardOfEveryTopicIsFound) {
  CardRun run;
  run.read(
      "GRID_ANGLE 10\n"
      "INITIAL_CONDITION_TIME 2\n"
      "CALC_SALINITY ON\n"
      "WIND_DRAG_COEFFICIENT 0.3\n"
      "CALC_ROLLER ON\n"
      "TIME_LIST_1 1 0 2 1\n"
      "FLOW_STATISTICS 0 1\n"
      "STEERING_INTERVAL 1\n"
      "END_PARAMETERS\n");
  // Only the "not found" message is ruled out here, so this check tells whether each card reached
  // a reader, and the values below tell whether it was the right one.
  EXPECT_EQ(run.out.str().find(" not found"), std::string::npos) << run.out.str();
  // The angle is not stored as given: 10 on the card becomes 360 - 10 = 350.
  EXPECT_FLOAT_EQ(run.m.flow.gridangle, 350.0f);
  EXPECT_FLOAT_EQ(run.m.out.ictime, 2.0f);
  EXPECT_TRUE(run.m.sal.lsalinity);
  EXPECT_FLOAT_EQ(run.m.wind.cdwind, 0.3f);
  EXPECT_TRUE(run.m.steer.calcroller);
  EXPECT_EQ(run.m.out.timelist(1).count, 3);
  EXPECT_TRUE(run.m.out.statflow.on);
}

}  // namespace
}  // namespace hov
