// A coupled run (run mode 3) continued by a hot start. The coupled example of
// examples/coupled (a wave run every hour, the roller on) is run for 3 h at once; in
// two legs in one folder (1.5 h writing a hot-start file at its end, then a hot start
// to 3 h); and killed by a signal after its hot-start write at 1.5 h and after the
// wave run it makes past 2 h, then restarted from that file to 3 h, and, without the
// wave model (run mode 2), to 2.5 h. With the wave mass flux on, under which the flow
// cells carry the roller's energy between wave runs, it is run for 2 h at once and in
// two legs. A continuation ends as the uninterrupted run: at every output from the
// restart on, its water levels within 1e-6 m, its velocities within 1e-5 m/s and its
// roller energy within 1e-5 of the step's largest (a restart measures 6e-8 m, 2.4e-7
// m/s and 4.5e-7 of the largest: rounding in 32-bit fields), the same cells wet, and
// its wave data file holding the same wave runs at the same model times. A lost roller
// restore (the roller energy on the wave grid taken from the hot-start file) leaves the
// flow cells without roller energy until the next wave run, which the mass-flux legs
// see. The run-mode-2 continuation warns that the file's wave state is not used and
// hides every step after the restart time, the waves' too, writing its own output, and
// the wave runs of the wave data file stamped after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "datafile/xmdf.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;

// A copy of the example in a folder of its own; its card file with the run's
// duration and further cards of a case.
struct Example {
  test::TempDir tmp;
  std::string dir = tmp.path() + "/coupled";
  std::string original;
  Example() {
    std::filesystem::copy(std::string(HOV_EXAMPLES_DIR) + "/coupled", dir);
    original = test::read_text(dir + "/beach.hvcards");
  }
  // The cards of the example without those beginning with a word of `drop`.
  void cards(const std::vector<std::string>& lines, const std::vector<std::string>& drop = {}) const {
    std::string text;
    for (const std::string& line : test::text_lines(original)) {
      if (line.starts_with("DURATION_RUN")) continue;
      if (std::any_of(drop.begin(), drop.end(), [&](const std::string& w) { return line.starts_with(w); })) continue;
      if (line.starts_with("END_PARAMETERS"))
        for (const std::string& l : lines) text += l + "\n";
      text += line + "\n";
    }
    test::write_text(dir + "/beach.hvcards", text);
  }
  test::RunResult run() const { return test::run_hov({"beach.hvcards"}, dir, std::nullopt, 900); }
  std::string sol() const { return dir + "/beach_sol.h5"; }
  std::string waves() const { return dir + "/waves_out.h5"; }
};

std::string tail(const test::RunResult& r) {
  return r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0) + r.err;
}

// A dataset of the solution files compared, with its tolerance.
struct Field {
  const char* name;
  int ncomp;
  double tol;             // in the field's units
  bool relative = false;  // tol is a share of the step's largest magnitude
};
constexpr Field kWaterLevel{"Beach/Water_Elevation", 1, 1e-6};
constexpr Field kVelocity{"Beach/Current_Velocity", 2, 1e-5};
constexpr Field kRollerEnergy{"Beach/Roller_Energy", 1, 1e-5, true};

// The continuation's fields at every output time from the restart (1.5 h) on equal the
// uninterrupted run's at the same times, with the same cells wet (dry cells hold the
// null value); `times` are the output times of both.
void expect_same_fields(const Example& full, const Example& cont, const std::vector<Field>& fields,
                        const std::vector<double>& times) {
  for (const Field& field : fields) {
    SCOPED_TRACE(field.name);
    const test::VisibleSteps a = test::read_visible_steps(full.sol(), field.name, field.ncomp);
    const test::VisibleSteps b = test::read_visible_steps(cont.sol(), field.name, field.ncomp);
    ASSERT_EQ(a.times, times);
    ASSERT_EQ(b.times, a.times);
    for (std::size_t t = 0; t < a.times.size(); ++t) {
      if (a.times[t] < 1.5) continue;
      const test::StepDifference d = test::compare_steps(a.values[t], b.values[t], kNull);
      EXPECT_EQ(d.wetness, 0) << "cells wet in one run and dry in the other at " << a.times[t] << " h";
      EXPECT_LE(d.largest, field.relative ? field.tol * d.size : field.tol) << "at " << a.times[t] << " h";
    }
  }
}

// The continuation's wave data file holds the wave runs of the uninterrupted run at
// the same model times (0, 1, 2 and 3 h): the wave model's datasets and the roller's,
// the heights of each run alike.
void expect_same_wave_runs(const Example& full, const Example& cont) {
  for (const char* name : {"Dataset/Height", "Dataset/Direction", "Dataset/Surge", "Dataset/Roller_Energy",
                           "Dataset/Dissipation"}) {
    const test::VisibleSteps a = test::read_visible_steps(full.waves(), name, 1);
    const test::VisibleSteps b = test::read_visible_steps(cont.waves(), name, 1);
    EXPECT_EQ(a.times, (std::vector<double>{0.0, 1.0, 2.0, 3.0})) << name;
    EXPECT_EQ(b.times, a.times) << name;
  }
  const test::VisibleSteps a = test::read_visible_steps(full.waves(), "Dataset/Height", 1);
  const test::VisibleSteps b = test::read_visible_steps(cont.waves(), "Dataset/Height", 1);
  ASSERT_EQ(b.values.size(), a.values.size());
  for (std::size_t t = 0; t < a.values.size(); ++t) {
    double largest = 0.0;
    for (std::size_t k = 0; k < a.values[t].size(); ++k)
      largest = std::max(largest, std::abs(static_cast<double>(a.values[t][k]) - b.values[t][k]));
    EXPECT_LE(largest, 1e-3) << "wave heights of the run at " << a.times[t] << " h";
  }
}

TEST(CoupledRestart, TheExampleContinuedByAHotStartEndsAsTheUninterruptedRun) {
  Example full, legs, killed, flux_full, flux_legs;
  full.cards({"DURATION_RUN 3"});
  legs.cards({"DURATION_RUN 1.5", "HOT_START_TIME 1.5"});
  killed.cards({"DURATION_RUN 3", "HOT_START_TIME 1.5"});
  flux_full.cards({"DURATION_RUN 2", "WAVE_MASS_FLUX ON"});
  flux_legs.cards({"DURATION_RUN 1.5", "HOT_START_TIME 1.5", "WAVE_MASS_FLUX ON"});

  // The runs side by side: the uninterrupted ones, the first legs, and the run killed
  // once it has written its hot-start file and made (and written) the wave run of 3 h,
  // at the first step past 2 h.
  auto a = std::async(std::launch::async, [&] { return full.run(); });
  auto b = std::async(std::launch::async, [&] { return legs.run(); });
  auto d = std::async(std::launch::async, [&] { return flux_full.run(); });
  auto e = std::async(std::launch::async, [&] { return flux_legs.run(); });
  const std::string diag = killed.dir + "/HOV_DIAG.txt";
  auto c = std::async(std::launch::async, [&] {
    return test::run_hov_killed_when(
        {"beach.hvcards"}, killed.dir,
        [&] {
          if (!std::filesystem::exists(diag)) return false;
          const std::string text = test::read_text(diag);
          const std::size_t hs = text.find("Writing Hotstart File at");
          return hs != std::string::npos && text.find("*** Starting HOV-Flow Run ***", hs) != std::string::npos;
        },
        900);
  });
  const test::RunResult ra = a.get(), rb = b.get(), rc = c.get(), rd = d.get(), re = e.get();
  ASSERT_EQ(ra.exit_status, 0) << tail(ra);
  ASSERT_EQ(rb.exit_status, 0) << tail(rb);
  ASSERT_EQ(rc.signal, 9) << tail(rc);
  ASSERT_EQ(rd.exit_status, 0) << tail(rd);
  ASSERT_EQ(re.exit_status, 0) << tail(re);
  ASSERT_TRUE(std::filesystem::exists(killed.dir + "/Hot_Start.h5"));

  // Each continues from the hot-start file written at 1.5 h, to 3 h (2 h with the mass
  // flux); the killed run also without the wave model (run mode 2), to 2.5 h.
  Example flow_only;
  std::filesystem::copy(killed.dir, flow_only.dir,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  for (const Example* e : {&legs, &killed}) e->cards({"DURATION_RUN 3", "INITIAL_STARTUP_FILE Hot_Start.h5"});
  flux_legs.cards({"DURATION_RUN 2", "INITIAL_STARTUP_FILE Hot_Start.h5", "WAVE_MASS_FLUX ON"});
  flow_only.cards({"DURATION_RUN 2.5", "INITIAL_STARTUP_FILE Hot_Start.h5"},
                  {"HOV-WAVE_SIM_FILE", "STEERING_INTERVAL", "WAVE_WATER_LEVEL", "CALC_ROLLER"});
  auto b2 = std::async(std::launch::async, [&] { return legs.run(); });
  auto c2 = std::async(std::launch::async, [&] { return killed.run(); });
  auto e2 = std::async(std::launch::async, [&] { return flux_legs.run(); });
  auto f2 = std::async(std::launch::async, [&] { return flow_only.run(); });
  const test::RunResult rb2 = b2.get(), rc2 = c2.get(), re2 = e2.get(), rf2 = f2.get();
  ASSERT_EQ(rb2.exit_status, 0) << tail(rb2);
  ASSERT_EQ(rc2.exit_status, 0) << tail(rc2);
  ASSERT_EQ(re2.exit_status, 0) << tail(re2);
  ASSERT_EQ(rf2.exit_status, 0) << tail(rf2);

  const std::vector<double> three_hours{0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0};
  {
    SCOPED_TRACE("two legs");
    // The first leg ended cleanly: the second keeps its wave data file as it is.
    EXPECT_EQ(rb2.out.find("BINARY FILE CREATED"), std::string::npos) << tail(rb2);
    EXPECT_EQ(rb2.out.find("WARNING: The wave data file"), std::string::npos) << tail(rb2);
    expect_same_fields(full, legs, {kWaterLevel, kVelocity}, three_hours);
    expect_same_wave_runs(full, legs);
  }
  {
    SCOPED_TRACE("killed and restarted");
    // The killed run had written the wave run of 3 h, which the restart makes again.
    for (const char* text : {" holds wave runs at or after 3.0000 hrs, the first wave run of this hot start;\n"
                             "   these datasets hide their steps from that time on, and this run writes its own "
                             "wave runs from there:\n",
                             "     Dataset/Height: 1 step from 3.0000 hrs\n",
                             "     Dataset/Roller_Energy: 1 step from 3.0000 hrs\n"})
      EXPECT_NE(rc2.out.find(text), std::string::npos) << text << "\n" << tail(rc2);
    expect_same_fields(full, killed, {kWaterLevel, kVelocity}, three_hours);
    expect_same_wave_runs(full, killed);
  }
  {
    SCOPED_TRACE("killed and restarted without the wave model");
    // The file's wave state is not used, and the solution file's steps after the
    // restart (those of 2 h) are not this run's: every dataset hides them, the waves'
    // too, which this run does not write.
    const std::string head = rf2.out.substr(0, rf2.out.find("Hot Start Initialization Complete"));
    const std::string unused =
        " WARNING: The hot start file Hot_Start.h5 holds the wave state of a run with the wave model in line;\n"
        "   run mode 2 does not use it.\n";
    ASSERT_NE(head.find(unused), std::string::npos) << head;
    EXPECT_EQ(head.find(unused), head.rfind(unused)) << "warned twice\n" << head;
    for (const char* text :
         {"the hot start time 1.5000 hrs are not its own; these datasets hide them, and this run writes its own "
          "output from there:\n",
          "     Beach/Water_Elevation in beach_sol.h5: 1 step from 2.0000 hrs\n",
          "     Beach/Wave_Height in beach_sol.h5: 1 step from 2.0000 hrs, not written by this run\n",
          "     Beach/Wave_Rad_Str in beach_sol.h5: 1 step from 2.0000 hrs, not written by this run\n",
          "     Dataset/Height in waves_out.h5: 2 steps from 2.0000 hrs, not written by this run\n",
          "     Dataset/Roller_Energy in waves_out.h5: 2 steps from 2.0000 hrs, not written by this run\n"})
      EXPECT_NE(head.find(text), std::string::npos) << text << "\n" << head;
    for (const char* name : {"Beach/Wave_Height", "Beach/Wave_Rad_Str"})
      EXPECT_EQ(test::visible_times(flow_only.sol(), name), (std::vector<double>{0.0, 0.5, 1.0, 1.5})) << name;
    // Nor are the wave runs of the killed run stamped after the restart time (2 and 3 h).
    for (const char* name : {"Dataset/Height", "Dataset/Roller_Energy"})
      EXPECT_EQ(test::visible_times(flow_only.waves(), name), (std::vector<double>{0.0, 1.0})) << name;
    EXPECT_EQ(test::visible_times(flow_only.sol(), kWaterLevel.name),
              (std::vector<double>{0.0, 0.5, 1.0, 1.5, 2.0, 2.5}));
    // Its water level at 2 h is its own, without waves: not the killed run's.
    const test::VisibleSteps own = test::read_visible_steps(flow_only.sol(), kWaterLevel.name, 1);
    const test::VisibleSteps waves = test::read_visible_steps(full.sol(), kWaterLevel.name, 1);
    ASSERT_EQ(own.values.size(), 6u);
    double apart = 0.0;
    for (std::size_t k = 0; k < own.values[4].size(); ++k)
      if (own.values[4][k] != kNull && waves.values[4][k] != kNull)
        apart = std::max(apart, std::abs(static_cast<double>(own.values[4][k]) - waves.values[4][k]));
    EXPECT_GT(apart, 1e-3) << "the water level at 2 h";
  }
  {
    SCOPED_TRACE("two legs with the wave mass flux");
    EXPECT_EQ(re2.out.find("WARNING"), std::string::npos) << tail(re2);
    expect_same_fields(flux_full, flux_legs, {kWaterLevel, kVelocity, kRollerEnergy},
                       {0.0, 0.5, 1.0, 1.5, 2.0});
    // The roller energy the flow cells carry after the restart, before the next wave run.
    const test::VisibleSteps roller = test::read_visible_steps(flux_legs.sol(), kRollerEnergy.name, 1);
    ASSERT_EQ(roller.values.size(), 5u);
    EXPECT_GT(*std::max_element(roller.values[4].begin(), roller.values[4].end()), 1.0f) << "at 2.0 h";
  }
}

}  // namespace
}  // namespace hov
