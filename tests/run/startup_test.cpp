/*
 * Checks how STARTUP turns command-line arguments, or console answers when there are none, into
 * the run mode, the steering interval and the water level method. The small files of Project give
 * it real names to open, and their cards can add a sim file or wave datasets to the run. The
 * results are read back from the run state, and the console text shows which questions were asked.
 * The last test covers input that must end in a RunStop before a diagnostics file is written.
 */
#include "run/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"
#include "support/temp_dir.h"
#include "test_model.h"

namespace hov {
namespace {

using test::TempDir;
using test::TestModel;

// A project folder with a card file without steering cards (flow.hvcards), one
// whose steering cards name a ".sim" file (steered.hvcards), one with a wave
// dataset card (datasets.hvcards) and a ".sim" file (waves.sim).
struct Project {
  // Must stay ahead of folder, whose initial value is built from this directory's path; members
  // are initialised in the order of declaration.
  TempDir dir;
  std::string folder = dir.path() + "/";
  Project() {
    test::write_text(dir.file("flow.hvcards"), "GRID_ANGLE 0.0\nHYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
    test::write_text(dir.file("steered.hvcards"), "HOV-WAVE_SIM_FILE waves.sim\nHYDRO_TIMESTEP 60\n");
    test::write_text(dir.file("datasets.hvcards"), "WAVE_HEIGHT_DATASET inlet_grid.h5 Waves/Height\n");
    test::write_text(dir.file("waves.sim"), "wave simulation\n");
  }
  // Gives the full path of a name in the folder, whether or not such a file exists, so the refusal
  // cases can use it for missing files too.
  std::string operator()(const std::string& name) const { return folder + name; }
};

// What STARTUP should leave in the run state: the interval in seconds and the method 1 to 3, or -1
// for both when the run is not steered.
struct Expect {
  RunMode irunmode;
  float dtsteer;
  int iwsemeth;
};

TEST(Startup, ArgumentsFixRunModeIntervalAndMethod) {
  Project p;
  struct Case {
    std::vector<std::string> args;
    Expect e;
  };
  // The kinds of file named decide the mode, in either order. A sim file, named as an argument or
  // by a card, makes a flow run steered, and it outranks the wave dataset card. The third argument
  // is in hours, so 1.5 gives 5400 s; without it the interval is 10800 s and the method 3. With
  // five arguments the interval is still read, 2 h as 7200 s, but the method stays 3 although the
  // fourth argument says 1.
  const Case cases[] = {
      {{p("flow.hvcards")}, {RunMode::flow_alone, -1.0f, -1}},
      {{p("waves.sim")}, {RunMode::wave_alone, -1.0f, -1}},
      {{p("steered.hvcards")}, {RunMode::flow_with_waves, 10800.0f, 3}},
      {{p("datasets.hvcards")}, {RunMode::flow_with_wave_datasets, -1.0f, -1}},
      {{p("flow.hvcards"), p("waves.sim")}, {RunMode::flow_with_waves, 10800.0f, 3}},
      {{p("waves.sim"), p("flow.hvcards")}, {RunMode::flow_with_waves, 10800.0f, 3}},
      {{p("datasets.hvcards"), p("waves.sim")}, {RunMode::flow_with_waves, 10800.0f, 3}},
      {{p("flow.hvcards"), p("waves.sim"), "1.5"}, {RunMode::flow_with_waves, 5400.0f, 3}},
      {{p("flow.hvcards"), p("waves.sim"), "1.5", "2"}, {RunMode::flow_with_waves, 5400.0f, 2}},
      {{p("flow.hvcards"), p("waves.sim"), "1.5", "1"}, {RunMode::flow_with_waves, 5400.0f, 1}},
      {{p("flow.hvcards"), p("waves.sim"), "1.5", "3"}, {RunMode::flow_with_waves, 5400.0f, 3}},
      {{p("flow.hvcards"), p("waves.sim"), "2", "1", "junk"},
       {RunMode::flow_with_waves, 7200.0f, 3}},  // only four arguments give it
  };
  for (const auto& c : cases) {
    TestModel t;
    STARTUP(t.m, c.args);
    const RunState& r = t.m.run;
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    EXPECT_EQ(r.irunmode, c.e.irunmode) << what;
    EXPECT_EQ(r.dtsteer, c.e.dtsteer) << what;
    EXPECT_EQ(r.iwsemeth, c.e.iwsemeth) << what;
    EXPECT_EQ(t.console(), "") << what;  // no prompt
  }
}

// The card names the sim file without a folder, so both models end up in the card file's folder,
// where the diagnostics file goes as well. The project name is the card file's name without its
// extension.
TEST(Startup, CardFileArgumentSetsNamesAndDiagnosticsFile) {
  Project p;
  TestModel t;
  STARTUP(t.m, {p("steered.hvcards")});
  const RunState& r = t.m.run;
  EXPECT_TRUE(r.flowon);
  EXPECT_TRUE(r.lcardin);
  EXPECT_TRUE(r.waveon);
  EXPECT_EQ(r.cardfile, "steered.hvcards");
  EXPECT_EQ(r.projname, "steered");
  EXPECT_EQ(r.flowpath, p.folder);
  EXPECT_EQ(r.wavsimfile, "waves.sim");
  EXPECT_EQ(r.simdir, p.folder);  // the card gave no folder: the card file's
  EXPECT_EQ(r.diagfile, p("HOV_DIAG.txt"));
  EXPECT_EQ(t.m.io.diag.path(), p("HOV_DIAG.txt"));
  EXPECT_EQ(t.m.run.cards, nullptr);  // the card file is closed again
}

// With no card file to give a folder, the sim file's own folder takes its place for the
// diagnostics file.
TEST(Startup, SimFileAloneKeepsItsFolderForTheDiagnosticsFile) {
  Project p;
  TestModel t;
  STARTUP(t.m, {p("waves.sim")});
  EXPECT_EQ(t.m.run.simdir, p.folder);
  EXPECT_EQ(t.m.run.wavsimfile, "waves.sim");
  EXPECT_FALSE(t.m.run.flowon);
  EXPECT_EQ(t.m.run.diagfile, p("HOV_DIAG.txt"));
}

TEST(Startup, PreScanReadsTheWholeCardFile) {
  Project p;
  std::string cards = "HOV-WAVE_SIM_FILE waves.sim\n";
  for (int i = 0; i < 1500; ++i) cards += "! remark " + std::to_string(i) + "\n";
  cards += "STEERING_INTERVAL 0.5\n";
  test::write_text(p("long.hvcards"), cards);
  TestModel t;
  STARTUP(t.m, {p("long.hvcards")});
  EXPECT_EQ(t.m.run.dtsteer, 1800.0f);
  EXPECT_EQ(t.m.run.irunmode, RunMode::flow_with_waves);
  EXPECT_EQ(t.m.run.iwsemeth, 3);
}

// The questions come in a fixed order: a first file, the file of the other kind, then interval and
// method if the run is steered. A card file that names its sim file skips the second question, yet
// interval and method are still asked for, where the same file as an argument would take the
// defaults.
TEST(Startup, PromptsAskForWhatTheArgumentsWouldGive) {
  Project p;
  const std::string first = " Type name of HOV-Flow Card File or \n HOV-Wave Sim File and Press <RETURN>\n";
  const std::string for_sim = " Type name of HOV-Wave Sim File\n or type 0 for none and Press <RETURN>\n";
  const std::string for_card = " Type name of HOV-Flow Card File\n or type 0 for none and Press <RETURN>\n";
  const std::string interval = " Type the steering interval\n in hours and Press <RETURN>\n";
  const std::string method =
      " Select the method for estimating the wave \n water levels from below and Press <RETURN>\n"
      "   1 - wse2=wse1\n   2 - wse2=tide2\n   3 - wse2=tide2+wse1-tide1\n";
  struct Case {
    std::string input;
    Expect e;
    std::string prompts;
  };
  // An answer is the first word of its line, so a remark after the name is dropped and "3," reads
  // as 3 h, 10800 s. Both 0 and none decline the second file. A method beyond the menu moves to
  // the nearest choice: 9 becomes 3 and 0 becomes 1.
  const Case cases[] = {
      {p("flow.hvcards") + "\n0\n", {RunMode::flow_alone, -1.0f, -1}, first + for_sim},
      {p("flow.hvcards") + "\nnone\n", {RunMode::flow_alone, -1.0f, -1}, first + for_sim},
      {"\n  " + p("flow.hvcards") + "  remark\n0\n",
       {RunMode::flow_alone, -1.0f, -1},
       first + for_sim},  // blank line passed over
      {p("flow.hvcards") + "\n" + p("waves.sim") + "\n2\n9\n",
       {RunMode::flow_with_waves, 7200.0f, 3},
       first + for_sim + interval + method},
      {p("flow.hvcards") + "\n" + p("waves.sim") + "\n0.5\n0\n",
       {RunMode::flow_with_waves, 1800.0f, 1},
       first + for_sim + interval + method},
      {p("waves.sim") + "\n0\n", {RunMode::wave_alone, -1.0f, -1}, first + for_card},
      {p("waves.sim") + "\n" + p("flow.hvcards") + "\n3,\n2\n",
       {RunMode::flow_with_waves, 10800.0f, 2},
       first + for_card + interval + method},
      {p("steered.hvcards") + "\n1\n1\n", {RunMode::flow_with_waves, 3600.0f, 1}, first + interval + method},
  };
  for (const auto& c : cases) {
    TestModel t(c.input);
    STARTUP(t.m, {});
    const RunState& r = t.m.run;
    EXPECT_EQ(r.irunmode, c.e.irunmode) << c.input;
    EXPECT_EQ(r.dtsteer, c.e.dtsteer) << c.input;
    EXPECT_EQ(r.iwsemeth, c.e.iwsemeth) << c.input;
    // Comparing the whole console text also proves that no further question was asked and that the
    // answers are not echoed.
    EXPECT_EQ(t.console(), c.prompts) << c.input;
  }
}

TEST(Startup, RefusedNamesAndUnreadableAnswersStopTheRun) {
  Project p;
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string message;  // the console's last line
  };
  // The wording depends on the name: a missing file ending in .hvcards or .sim "does not exist",
  // while one with no extension, or with it in capitals, is "not found". Naming the same sim file
  // twice is refused like two different ones. The method must be a whole number, so 2.5 is
  // unreadable rather than rounded. Input that ends early stops the run at whichever question is
  // open.
  const Case cases[] = {
      {{p("missing.hvcards")}, "", "ERROR: " + p("missing.hvcards") + " does not exist"},
      {{p("missing.sim")}, "", "ERROR: " + p("missing.sim") + " does not exist"},
      {{p("FLOW.HVCARDS")}, "", "File not found: " + p("FLOW.HVCARDS")},
      {{p("project")}, "", "File not found: " + p("project")},
      {{p("old.flp")}, "", "Name a HOV-Flow Card File (.hvcards) instead"},
      {{p("flow.hvcards"), p("steered.hvcards")},
       "",
       "ERROR: Two HOV-Flow Card Files named; the second is " + p("steered.hvcards")},
      {{p("waves.sim"), p("waves.sim")}, "", "ERROR: Two HOV-Wave Sim Files named; the second is " + p("waves.sim")},
      {{p("flow.hvcards"), p("waves.sim"), "three"},
       "",
       "ERROR: Could not read the steering interval in hours from: three"},
      // A steering interval is positive, on the command line and at the console alike.
      {{p("flow.hvcards"), p("waves.sim"), "-5"},
       "",
       "ERROR: The steering interval must be a positive number of hours, not: -5"},
      {{}, p("flow.hvcards") + "\n" + p("waves.sim") + "\n0\n",
       "ERROR: The steering interval must be a positive number of hours, not: 0"},
      {{p("flow.hvcards"), p("waves.sim"), "3", "2.5"},
       "",
       "ERROR: Could not read the flow-to-wave water level method from: 2.5"},
      // The fourth argument's method is refused outside 1..3, as on the card (the console's menu holds its
      // answer within 1..3).
      {{p("flow.hvcards"), p("waves.sim"), "1.5", "7"},
       "",
       "ERROR: The flow-to-wave water level method of the fourth argument must be 1, 2 or 3 (it is 7)"},
      {{p("flow.hvcards"), p("waves.sim"), "1.5", "0"},
       "",
       "ERROR: The flow-to-wave water level method of the fourth argument must be 1, 2 or 3 (it is 0)"},
      {{p("flow.hvcards"), p("waves.sim"), "1.5", "-4"},
       "",
       "ERROR: The flow-to-wave water level method of the fourth argument must be 1, 2 or 3 (it is -4)"},
      {{}, "", "ERROR: No answer at the console (end of input)"},
      {{}, p("flow.hvcards") + "\n", "ERROR: No answer at the console (end of input)"},
      {{}, p("flow.hvcards") + "\n" + p("missing.sim") + "\n", "ERROR: " + p("missing.sim") + " does not exist"},
      {{},
       p("flow.hvcards") + "\n" + p("waves.sim") + "\nsoon\n",
       "ERROR: Could not read the steering interval in hours from: soon"},
  };
  for (const auto& c : cases) {
    TestModel t(c.input, /*interactive=*/true);
    try {
      STARTUP(t.m, c.args);
      // Reached when STARTUP returns normally, which would mean a bad name or answer was accepted.
      ADD_FAILURE() << "no stop: " << c.message;
    } catch (const RunStop& stop) {
      EXPECT_NE(stop.status(), 0);
      const std::string out = t.console();
      // Just the end of the output is compared, since prompts may stand before the message in the
      // console cases.
      EXPECT_TRUE(out.ends_with(" " + c.message + "\n")) << out;
    }
    // The cases share one project folder, so a diagnostics file left by one of them would fail the
    // later ones too.
    EXPECT_EQ(test::read_text(p("HOV_DIAG.txt")), "");  // no diagnostics file yet
  }
}

}  // namespace
}  // namespace hov
