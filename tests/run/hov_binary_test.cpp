// End-to-end runs of the hov binary with standard input closed (or fed a script).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/projects.h"
#include "support/run_hov.h"
#include "support/temp_dir.h"
#include "support/wave_projects.h"
#include "test_model.h"

namespace hov {
namespace {

using test::a50;
using test::join;
using test::kBanner;
using test::read_text;
using test::run_hov;
using test::TempDir;
using test::write_text;

// A project in the folder "proj" below the run folder.
struct Project {
  // Must stay above proj: members are initialised in declaration order, and proj is built from
  // dir.path().
  TempDir dir;
  std::string proj = dir.path() + "/proj";
  Project() {
    std::filesystem::create_directory(proj);
    // These cards name no sim file, so this project runs the flow model alone unless a test passes
    // a sim file as an argument.
    write_text(proj + "/inlet.hvcards", "HYDRO_TIMESTEP 60\nDURATION_RUN 1\nEND_PARAMETERS\n");
    // The sim file name has no folder although the runs start one level up, so it has to be found
    // beside the card file, where write_wave_project puts it. No interval is given, which leaves
    // the steering interval at its default.
    write_text(proj + "/steered.hvcards", "HOV-WAVE_SIM_FILE waves.sim\nHYDRO_TIMESTEP 60\nDURATION_RUN 0.05\n");
    // Both projects on a small telescoping grid.
    for (const char* name : {"inlet", "steered"})
      test::write_tel_file(proj + "/" + name + ".tel", test::tel_from_cartesian(test::channel(4, 3, 10.0)));
    test::write_wave_project(proj, test::WaveProject().sim_name("waves.sim"));
  }
};

void expect_normal_end(const test::RunResult& r) {
  // A process ended by a signal has no useful exit status, so the signal is checked first. The
  // closing line is needed as well, because status 0 alone would not show that the simulation
  // reached its end.
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("  END OF SIMULATION \n"), std::string::npos) << r.out;
}

TEST(HovBinary, CardFileAloneRunsTheFlowModelWithoutPrompts) {
  Project p;
  const auto r = run_hov({"proj/inlet.hvcards"}, p.dir.path());
  expect_normal_end(r);
  // Both prompts begin with the word Type, so its absence shows that nothing was asked.
  EXPECT_EQ(r.out.find("Type"), std::string::npos);
  // The argument proj/inlet.hvcards is expected split in two: the folder with its trailing slash,
  // then the bare file name.
  const std::string header =
      kBanner + join({" HOV-Flow Path:       " + a50("proj/"), " HOV-Flow Card File:  " + a50("inlet.hvcards"), ""});
  EXPECT_TRUE(r.out.starts_with(header)) << r.out;

  // The diagnostics file lies in the card file's folder and begins with the same header.
  EXPECT_FALSE(std::filesystem::exists(p.dir.file("HOV_DIAG.txt")));
  const std::string diag = read_text(p.proj + "/HOV_DIAG.txt");
  EXPECT_TRUE(diag.starts_with(header)) << diag;
  EXPECT_NE(diag.find("  START OF SIMULATION \n"), std::string::npos);
  EXPECT_NE(diag.find("  END OF SIMULATION \n"), std::string::npos);
}

// The steering settings of the header, with the interval as F8.3 hours.
std::string steering_header(const std::string& interval) {
  // The interval arrives already padded to eight characters: 3.000 takes five, so three blanks go
  // before it. The text stops at the path line, which lets tests with different card files share
  // it as a prefix.
  return join({" Steering Mode:       ON", " Steering Interval: " + interval + " hrs", "",
               " HOV-Flow Path:       " + a50("proj/")});
}

TEST(HovBinary, CardFileNamingASimFileRunsSteeredEveryThreeHoursWithMethodThree) {
  Project p;
  const auto r = run_hov({"proj/steered.hvcards"}, p.dir.path());
  expect_normal_end(r);
  EXPECT_TRUE(r.out.starts_with(kBanner + steering_header("   3.000"))) << r.out;
  // The newlines at both ends make this match a whole line, so extra text after the padded name
  // would fail.
  EXPECT_NE(r.out.find("\n HOV-Wave Sim File:   " + a50("waves.sim") + "\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n Flow-to-Wave Water Level:   wse2=tide2+wse1-tide1\n"), std::string::npos);
}

TEST(HovBinary, ThirdArgumentGivesTheSteeringIntervalInHours) {
  Project p;
  // The inlet cards name no sim file, so here the second argument alone turns steering on. The 1.5
  // must then replace the three-hour default and print as 1.500.
  const auto r = run_hov({"proj/inlet.hvcards", "proj/waves.sim", "1.5"}, p.dir.path());
  expect_normal_end(r);
  EXPECT_TRUE(r.out.starts_with(kBanner + steering_header("   1.500"))) << r.out;
}

TEST(HovBinary, PromptsAnsweredFromAScript) {
  Project p;
  // The first line answers the card file prompt, and the 0 declines a sim file, so the run goes on
  // as flow only. The prompts must come out before the banner.
  const auto r = run_hov({}, p.dir.path(), std::string("proj/inlet.hvcards\n0\n"));
  expect_normal_end(r);
  const std::string prompts = join({" Type name of HOV-Flow Card File or ", " HOV-Wave Sim File and Press <RETURN>",
                                    " Type name of HOV-Wave Sim File", " or type 0 for none and Press <RETURN>"});
  EXPECT_TRUE(r.out.starts_with(
      prompts + kBanner +
      join({" HOV-Flow Path:       " + a50("proj/"), " HOV-Flow Card File:  " + a50("inlet.hvcards")})))
      << r.out;
}

TEST(HovBinary, WaveSimFileAloneRunsTheWaveModel) {
  Project p;
  const auto r = run_hov({"proj/waves.sim"}, p.dir.path());
  expect_normal_end(r);
  // Two blanks follow the colon here but three in the steered run's header, so the two expected
  // strings cannot be shared.
  EXPECT_NE(r.out.find(" HOV-Wave Sim File:  " + a50("waves.sim")), std::string::npos);
  EXPECT_EQ(r.out.find("Computational Speed"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(p.proj + "/HOV_DIAG.txt"));
}

TEST(HovBinary, FailedStartsEndWithAMessageAndNonZeroStatusWithoutWaiting) {
  Project p;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // None of these files exists, yet the messages differ by extension: a missing .hvcards is
  // reported as such, .txt as not found, and .flp as a legacy format. The empty argument list
  // leads to the prompt, which meets the end of input.
  const Case cases[] = {
      {{"proj/missing.hvcards"}, " ERROR: proj/missing.hvcards does not exist\n"},
      {{"proj/inlet.txt"}, " File not found: proj/inlet.txt\n"},
      {{"proj/old.flp"}, " ERROR: Legacy .flp parameter files are not read: proj/old.flp\n"},
      {{}, " ERROR: No answer at the console (end of input)\n"},
  };
  for (const auto& c : cases) {
    // The nullopt means no script is fed, and it has to be written out to reach the fourth
    // parameter.
    const auto r = run_hov(c.args, p.dir.path(), std::nullopt, 60);
    EXPECT_EQ(r.signal, 0) << c.message;  // not killed: nothing waited
    EXPECT_NE(r.exit_status, 0) << c.message;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(HovBinary, UnreadableSteeringCardStopsNamingCardAndFile) {
  Project p;
  write_text(p.proj + "/bad.hvcards", "HYDRO_TIMESTEP 60\nSTEERING_INTERVAL three\n");
  const auto r = run_hov({"proj/bad.hvcards"}, p.dir.path(), std::nullopt, 60);
  EXPECT_EQ(r.signal, 0);
  EXPECT_NE(r.exit_status, 0);
  EXPECT_NE(r.out.find(" ERROR: Could not read the value(s) of card STEERING_INTERVAL on line 2 of proj/bad.hvcards\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace hov
