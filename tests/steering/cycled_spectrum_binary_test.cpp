// A coupled run (run mode 3) whose spectrum file holds fewer records than the run makes
// wave runs: each wave run takes the next record, and after the last the file starts
// again from its first. The coupled beach (tests/support/coupled_beach.h: 40 x 5 flow
// cells, an oblique swell, the roller on) makes a wave run every 0.05 h on a file of one
// record, for 0.2 h at once and in two legs (a hot-start file at 0.1 h, after three wave
// runs, then a hot start to 0.2 h). The continuation ends as the uninterrupted run: at
// every output from the restart on, every dataset of the solution file and of the wave
// data file within the tolerances of the coupled example's restart (water level 1e-6 m,
// velocity 1e-5 m/s, every other field 1e-5 of the step's largest magnitude), the same
// cells wet, the same output times. A spectrum file that ends inside a record, or holds
// a value that is not a number, stops the run at the wave run that needs that record,
// and a hot start whose pass over the records of the runs it continues meets such a
// record stops there: a non-zero exit, a message naming the file and the record, and
// no wave run reported made without a spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "support/coupled_beach.h"
#include "support/h5_inspect.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

namespace fs = std::filesystem;

constexpr double kNull = -999.0;
constexpr double kRestart = 0.1;  // h

// The beach with a wave run every 0.05 h on a spectrum file of `records` records, to
// `duration` h, with further cards.
test::CoupledBeach cycled_beach(int records, std::vector<std::string> cards, double duration = 0.2) {
  test::CoupledBeach b;
  b.spectrum.hs = 1.2;
  b.wave_dir = b.wind_dir = 35.0;
  b.interval = 0.05;
  b.duration = duration;
  b.output = 0.05;
  b.ramp = 0.0;
  b.records = records;
  b.cards = {"CALC_ROLLER ON"};
  b.cards.insert(b.cards.end(), cards.begin(), cards.end());
  return b;
}

// The file `name` of the beach b, written into `dir` (where the beach already lies).
void rewrite(const std::string& dir, const test::CoupledBeach& b, const std::string& name) {
  test::TempDir scratch;
  test::write_coupled_beach(scratch.path(), b);
  fs::copy_file(scratch.file(name), dir + "/" + name, fs::copy_options::overwrite_existing);
}

std::string tail(const test::RunResult& r) {
  return r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) + r.err;
}

// The datasets below a group of an HDF5 file ("Beach" of the solution file, "Dataset"
// of the wave data file), by path.
std::vector<std::string> datasets_of(const std::string& file, const std::string& group) {
  std::vector<std::string> paths;
  for (const std::string& name : test::group_members(file, group)) paths.push_back(group + "/" + name);
  return paths;
}

// Components of a record of the dataset: 2 when its values have a third extent.
int components(const std::string& file, const std::string& dataset) {
  test::RawH5File h5(file);
  const test::H5DsetInfo info = test::h5_dset_info(h5.id(), dataset + "/Values");
  return info.dims.size() == 3 ? static_cast<int>(info.dims[2]) : 1;
}

// Every dataset of the group in the continuation's file equals the uninterrupted run's
// at every visible time from the restart on, with the same times and cells wet.
void expect_same_outputs(const std::string& full, const std::string& cont, const std::string& group) {
  const std::vector<std::string> names = datasets_of(full, group);
  ASSERT_FALSE(names.empty()) << full;
  EXPECT_EQ(datasets_of(cont, group), names);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const int ncomp = components(full, name);
    const test::VisibleSteps a = test::read_visible_steps(full, name, ncomp);
    const test::VisibleSteps b = test::read_visible_steps(cont, name, ncomp);
    ASSERT_TRUE(a.ok && b.ok);
    ASSERT_EQ(b.times, a.times);
    ASSERT_FALSE(a.times.empty());
    EXPECT_GE(a.times.back(), 0.2 - 1e-6);
    for (std::size_t t = 0; t < a.times.size(); ++t) {
      if (a.times[t] < kRestart - 1e-6) continue;
      const test::StepDifference d = test::compare_steps(a.values[t], b.values[t], kNull);
      const double tol = name.ends_with("Water_Elevation")    ? 1e-6
                         : name.ends_with("Current_Velocity") ? 1e-5
                                                              : 1e-5 * d.size;
      EXPECT_EQ(d.wetness, 0) << "cells wet in one run and dry in the other at " << a.times[t] << " h";
      EXPECT_LE(d.largest, tol) << "at " << a.times[t] << " h (largest magnitude " << d.size << ")";
    }
  }
}

TEST(CycledSpectrum, AHotStartContinuesTheCycleOfTheUninterruptedRun) {
  test::TempDir full_dir, legs_dir;
  test::write_coupled_beach(full_dir.path(), cycled_beach(1, {}));
  test::write_coupled_beach(legs_dir.path(), cycled_beach(1, {"HOT_START_TIME 0.1"}, kRestart));
  auto a = std::async(std::launch::async, [&] { return test::run_hov({"beach.hvcards"}, full_dir.path()); });
  auto b = std::async(std::launch::async, [&] { return test::run_hov({"beach.hvcards"}, legs_dir.path()); });
  const test::RunResult ra = a.get(), rb = b.get();
  ASSERT_EQ(ra.exit_status, 0) << tail(ra);
  ASSERT_EQ(rb.exit_status, 0) << tail(rb);
  ASSERT_TRUE(fs::exists(legs_dir.file("Hot_Start.h5")));
  // Every wave run after the first took the one record again (and those of a stamp
  // raised by itms - 1 the continuation shows below).
  const auto count = [](const std::string& out, const std::string& line) {
    const std::vector<std::string> lines = test::text_lines(out);
    return std::count(lines.begin(), lines.end(), line);
  };
  const long runs = count(ra.out, "*** Starting HOV-Wave run ***");  // after the start-up's
  EXPECT_GE(runs, 4);
  EXPECT_EQ(count(ra.out, " *** Reset Input Spectrum ***"), runs) << tail(ra);

  // The second leg from the hot-start file, in the first leg's folder: it passes over the
  // record of the first three wave runs (one record, read three times) and takes it
  // again at each of its own, as wave runs 4, 5, ...
  rewrite(legs_dir.path(), cycled_beach(1, {"INITIAL_STARTUP_FILE Hot_Start.h5"}), "beach.hvcards");
  const test::RunResult rc = test::run_hov({"beach.hvcards"}, legs_dir.path());
  ASSERT_EQ(rc.exit_status, 0) << tail(rc);
  EXPECT_NE(rc.out.find("Skipping 3 spectra\n"), std::string::npos) << tail(rc);
  EXPECT_EQ(rc.out.find("end of file encountered"), std::string::npos) << tail(rc);
  EXPECT_EQ(count(rc.out, "*** Starting HOV-Wave run ***"), runs - 2) << tail(rc);
  EXPECT_EQ(count(rc.out, " *** Reset Input Spectrum ***"), runs - 2) << tail(rc);
  for (long k = 4; k <= runs + 1; ++k)
    EXPECT_EQ(count(rc.out, " Wave Input Index = " + std::to_string(k)), 1) << k << tail(rc);
  {
    SCOPED_TRACE("solution file");
    expect_same_outputs(full_dir.file("beach_sol.h5"), legs_dir.file("beach_sol.h5"), "/Beach");
  }
  {
    SCOPED_TRACE("wave data file");
    expect_same_outputs(full_dir.file("waves_out.h5"), legs_dir.file("waves_out.h5"), "/Dataset");
  }
}

// The stops, each in a run of wave runs every 0.01 h to 0.03 h: the spectrum file of
// two records has its second cut short inside its energy densities, or holds a value
// that is not a number there; or a hot start continues (from 0.015 h, after three wave
// runs) a run made on one record with that file cut short.
TEST(CycledSpectrum, ASpectrumFileThatEndsOrCannotBeReadStopsTheRunNamingTheRecord) {
  const auto beach = [](std::vector<std::string> cards) {
    test::CoupledBeach b = cycled_beach(2, std::move(cards));
    b.interval = 0.01;
    b.duration = 0.03;
    b.output = 0.01;
    return b;
  };
  // The file of one record, its length, and the file of two (record 2's header follows
  // line n1).
  test::TempDir one;
  test::write_coupled_beach(one.path(), [&] {
    test::CoupledBeach b = beach({});
    b.records = 1;
    return b;
  }());
  const std::size_t n1 = test::text_lines(test::read_text(one.file("waves.eng"))).size();
  const std::string header2 = "spectrum record 2 (stamp 2, header on line " + std::to_string(n1 + 1) + ")";

  struct Case {
    std::string name;
    std::vector<std::string> cards;
    bool bad_value = false;  // a value that is not a number in place of a cut
    bool continued = false;  // the run continues a hot-start file of a run on one record
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"a record cut short",
       {},
       false,
       false,
       {"ERROR: The wave spectrum file waves.eng ends inside " + header2 + ", at line ",
        " energy densities: wave run 2 has no spectrum to run\n"}},
      {"a value that is not a number", {}, true, false, {"ERROR: Could not read the spectrum matrix on record "}},
      {"the hot start's pass over the records",
       {"INITIAL_STARTUP_FILE Hot_Start.h5"},
       false,
       true,
       {"Skipping 3 spectra\n", "ERROR: The wave spectrum file waves.eng ends inside " + header2 + ", at line ",
        " energy densities: wave run 2 has no spectrum to run (the hot start passes over the spectra of the 3 "
        "wave runs made before it, as those runs read them)\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    if (c.continued) {
      // A run on one record to its hot-start file at 0.015 h, after three wave runs.
      test::CoupledBeach b = beach({"HOT_START_TIME 0.015"});
      b.records = 1;
      test::write_coupled_beach(dir.path(), b);
      const test::RunResult first = test::run_hov({"beach.hvcards"}, dir.path());
      ASSERT_EQ(first.exit_status, 0) << tail(first);
      ASSERT_TRUE(fs::exists(dir.file("Hot_Start.h5")));
      for (const char* name : {"beach.hvcards", "waves.eng"}) rewrite(dir.path(), beach(c.cards), name);
    } else {
      test::write_coupled_beach(dir.path(), beach(c.cards));
    }
    // Record 2 cut ten lines before its end, or a value of its second line not a number.
    std::vector<std::string> lines = test::text_lines(test::read_text(dir.file("waves.eng")));
    if (c.bad_value) {
      lines[n1 + 1].replace(0, lines[n1 + 1].find(' '), "x");
    } else {
      lines.resize(lines.size() - 10);
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    test::write_text(dir.file("waves.eng"), text);

    const test::RunResult r = test::run_hov({"beach.hvcards"}, dir.path());
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.exit_status, 0) << tail(r);
    const std::string diag = test::read_text(dir.file("HOV_DIAG.txt"));
    for (const std::string& m : c.messages) {
      EXPECT_NE(r.out.find(m), std::string::npos) << m << "\n" << tail(r);
      EXPECT_NE(diag.find(m), std::string::npos) << m;
    }
    if (!c.bad_value) {
      EXPECT_NE(r.out.find("at line " + std::to_string(lines.size()) + " after "), std::string::npos) << tail(r);
    } else {
      EXPECT_NE(r.out.find("on record " + std::to_string(n1 + 2) + " of waves.eng"), std::string::npos) << tail(r);
    }
    // No wave run is reported made: the first is the start-up's (or, continued, none).
    EXPECT_EQ(r.out.find("HOV-Wave run succesful"), std::string::npos) << tail(r);
    EXPECT_EQ(r.out.find("end of file encountered"), std::string::npos) << tail(r);
    EXPECT_EQ(r.out.find("END OF SIMULATION"), std::string::npos) << tail(r);
  }
}

}  // namespace
}  // namespace hov
