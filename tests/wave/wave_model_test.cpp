// The wave model's entry: set-up, the step loop over the spectrum records, and the
// calls of run mode 3 from a stand-in steering.
#include "wave/wave_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/h5_inspect.h"
#include "wave/pass_setup.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;
using test::WaveProject;
using test::write_text;
using test::write_wave_project;

TEST(WaveModel, RunModeOneRunsEveryRecord) {
  WaveFixture f;
  write_wave_project(f.dir.path());
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  const std::string out = f.console();
  EXPECT_EQ(f.count("HOV-Wave V-3.2, last update 5 Dec 2010"), 1);
  EXPECT_NE(out.find("iprp    icur    ibk     irs    kout"), std::string::npos);
  for (const char* l : {"Wave Input Index = 1\n \n", "Wave Input Index = 2\n", "Wave Input Index = 3\n"})
    EXPECT_EQ(f.count(l), 1) << l << out;
  EXPECT_EQ(f.count("Wave Input Index"), 3);
  EXPECT_EQ(f.count("inside time loop, itms = "), 4);  // the fourth step meets the end of the input
  EXPECT_EQ(out.find("end of file encountered"), std::string::npos);
  EXPECT_EQ(f.m.wave.ni, 4);
  EXPECT_EQ(f.m.wave.nj, 3);
  EXPECT_EQ(f.m.wave.iwvbk, 2);
  EXPECT_EQ(f.m.wave.nfreq, 2);
  EXPECT_FLOAT_EQ(f.m.wave.freq(2), 0.1f);
}

// The run ends normally (the end of the input is the end of a stand-alone run), saying
// which record it did not run: record 2, header on line 6, its matrix on lines 7 and 8.
TEST(WaveModel, ShortLastMatrixEndsWithTheMessage) {
  WaveFixture f;
  write_wave_project(f.dir.path(), test::WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 2, true)));
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  EXPECT_EQ(f.count("Wave Input Index"), 2);
  EXPECT_EQ(f.count(" end of file encountered reading boundary spectrum\n"), 1) << f.console();
  const std::string unrun =
      " WARNING: The wave spectrum file " + f.dir.file("case.eng") +
      " ends inside spectrum record 2 (stamp 2, header on line 6), at line 8 after 5 of its 2 x 3 "
      "energy densities: that record is not run\n";
  EXPECT_EQ(f.count(unrun), 1) << f.console();
  EXPECT_NE(f.diag().find(unrun), std::string::npos) << f.diag();
}

TEST(WaveModel, UnreadableMatrixValueStopsNamingFileAndRecord) {
  WaveFixture f;
  write_wave_project(f.dir.path(), test::WaveProject().spectrum_file(std::string("1 2\n0.1\n1 0 0 0 0\n0.5 x\n")));
  f.take_sim();
  const RunStop s = test::expect_stop([&] { HOV_WAVE(f.m, f.wave_call()); });
  EXPECT_EQ(s.file(), f.dir.file("case.eng"));
  EXPECT_EQ(s.record(), 4);
}

TEST(WaveModel, SpectrumCountsBeyondFiftyStop) {
  for (const std::string head : {"51 3\n", "3 51\n", "0 3\n"}) {
    WaveFixture f;
    write_wave_project(f.dir.path(), test::WaveProject().spectrum_file(head + "0.1 0.2 0.3\n"));
    f.take_sim();
    const RunStop s = test::expect_stop([&] { HOV_WAVE(f.m, f.wave_call()); });
    EXPECT_EQ(s.file(), f.dir.file("case.eng")) << head;
    EXPECT_EQ(s.record(), 1) << head;
    EXPECT_NE(f.console().find("the wave model holds 1 to 50"), std::string::npos) << head;
  }
}

// Run mode 3: a stand-in steering sets the cycle counter and the clock, fills
// depin, etain, uin, vin and calls the wave model once per steering interval.
struct SteeredWave : WaveFixture {
  SteeredWave() : WaveFixture(/*steered=*/true) {
    m.wave.call.dtsteer = 3600.0f;
  }
  void call(int ncycle) {
    m.wave.call.timesec = (ncycle - 1) * m.wave.call.dtsteer;
    WaveCall c = wave_call(ncycle);
    c.time = m.wave.call.timesec / 3600.0;
    HOV_WAVE(m, c);
  }
};

TEST(WaveModel, SteeringSetsUpOnceAndRunsOneStepPerCall) {
  SteeredWave s;
  write_wave_project(s.dir.path());
  s.take_sim();
  s.call(1);
  EXPECT_EQ(s.m.wave.itms, 1);
  EXPECT_EQ(s.m.wave.irs, 1);  // options gave 0
  // The record's spec(f, d) = 0.01 f + 0.001 d, handed to the march as bin energies
  // dth spec dfreq (dth = 180/4 degrees, dfreq 0.05 Hz).
  const double bin = M_PI / 4.0 * 0.05;
  EXPECT_NEAR(s.m.wave.spec(2, 3), 0.023 * bin, 1e-6 * 0.023 * bin);
  EXPECT_NEAR(s.m.wave.spec(1, 1), 0.011 * bin, 1e-6 * 0.011 * bin);
  EXPECT_EQ(s.count("Wave Input Index"), 1);
  EXPECT_EQ(s.count("HOV-Wave V-3.2"), 0);
  EXPECT_NE(s.diag().find(" inside time loop, itms = 1\n"), std::string::npos) << s.diag();

  // The options file is replaced; the second call keeps the first options.
  write_text(s.dir.file("case.std"), "1 1 1 2 0 0 0 0 0 0 3.0\n");
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      s.m.wave.depin(i, j) = 7.0f;
      s.m.wave.etain(i, j) = 0.5f;
    }
  s.m.wave.etain(2, 2) = -999.0f;
  s.out.str("");
  s.call(2);
  EXPECT_EQ(s.m.wave.itms, 2);
  EXPECT_EQ(s.m.wave.irs, 1);
  EXPECT_EQ(s.m.wave.iprp, 0);
  EXPECT_EQ(s.m.wave.icur, 0);
  EXPECT_FLOAT_EQ(s.m.wave.akap, 1.0f);
  EXPECT_EQ(s.count("iprp    icur"), 0);
  EXPECT_EQ(s.count("HOV-Wave V-3.2"), 0);
  EXPECT_EQ(s.count("Wave Input Index = 2\n"), 1) << s.console();
  EXPECT_FLOAT_EQ(s.m.wave.depw(1, 1), 7.5f);
  EXPECT_FLOAT_EQ(s.m.wave.depw(2, 2), 7.0f);  // a level below -900 counts as 0
  EXPECT_FLOAT_EQ(s.m.wave.wsetup(1, 1), 0.0f);  // the march set-up clears the level field
}

// Run mode 3 with the data file: each call appends its step at (ncycle - 1) dtsteer / 3600
// hours, with the flow run's reference time and the flow-derived level and currents.
TEST(WaveModel, SteeringWritesTheDataFileOnEveryCall) {
  SteeredWave s;
  write_wave_project(s.dir.path(),
                     WaveProject().options_file(std::string("0 0 0 0 0 0 0 0 0 0 1.0 0 0.5 0.3 0 0 0 0 0 0 0 1 1 0\n")));
  s.take_sim();
  s.m.wave.call.reftime = 2460000.5;
  s.call(1);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) s.m.wave.etain(i, j) = 0.25f;
  s.call(2);
  EXPECT_EQ(s.m.wave.names.xmdfname, s.dir.file("case_out.h5"));
  test::RawH5File h5(s.m.wave.names.xmdfname);
  ASSERT_TRUE(h5.ok());
  for (const char* d : {"Wave", "RadStress", "Height", "Period", "Direction", "Surge", "Currents"}) {
    EXPECT_EQ(test::h5_read_doubles(h5.id(), std::string("Dataset/") + d + "/Times"), (std::vector<double>{0.0, 1.0}))
        << d;
    EXPECT_EQ(test::h5_attr_info(h5.id(), std::string("Dataset/") + d, "Reftime").numbers,
              std::vector<double>{2460000.5})
        << d;
  }
  EXPECT_FALSE(test::h5_exists(h5.id(), "Dataset/Depth"));  // sediment transport off
  const auto surge = test::h5_read_doubles(h5.id(), "Dataset/Surge/Values");
  ASSERT_EQ(surge.size(), 24u);
  EXPECT_EQ(surge[12], 0.25);
}

// A steering run hot-started at 21600 s with a 10800 s interval skips the two records of
// the wave times already passed before its first wave run.
TEST(WaveModel, HotStartedSteeringSkipsThePassedRecords) {
  SteeredWave s;
  write_wave_project(s.dir.path(), WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 3)));
  s.take_sim();
  s.m.wave.call.dtsteer = 10800.0f;
  s.m.wave.call.timesec = 21600.0;
  HOV_WAVE(s.m, s.wave_call(1, false));
  EXPECT_EQ(s.count("Skipping 2 spectra\n"), 1) << s.console();
  EXPECT_NE(s.diag().find("Skipping 2 spectra\n"), std::string::npos) << s.diag();
  EXPECT_EQ(s.count("Wave Input Index = 3\n"), 1) << s.console();
}

// A hot start that continues the wave runs of an earlier run (three of them, on records
// 1 to 3): the first call only sets the model up, passing over their records, and runs
// no step; the next call runs the fourth record, as the fourth step.
TEST(WaveModel, AContinuedSteeringSetsUpAndStepsOnAfterTheRunsItContinues) {
  SteeredWave s;
  write_wave_project(s.dir.path(), WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 5)));
  s.take_sim();
  s.m.wave.call.timesec = 9000.0;  // 2.5 h: between the third run's time (2 h) and the next
  WaveCall first = s.wave_call(3, false);
  first.time = 2.0;
  first.continued = 3;
  HOV_WAVE(s.m, first);
  EXPECT_EQ(s.count("Skipping 3 spectra\n"), 1) << s.console();
  EXPECT_EQ(s.count("Wave Input Index"), 0) << s.console();
  EXPECT_EQ(s.m.wave.itms, 3);
  EXPECT_TRUE(s.m.wave.setup_done);
  s.out.str("");
  WaveCall next = s.wave_call(4, false);
  next.time = 3.0;
  next.continued = 0;
  HOV_WAVE(s.m, next);
  EXPECT_EQ(s.count("Wave Input Index = 4\n"), 1) << s.console();
  EXPECT_EQ(s.count("HOV-Wave V-3.2"), 0);
  EXPECT_EQ(s.count("Skipping"), 0);
  EXPECT_EQ(s.m.wave.itms, 4);
}

TEST(WaveModel, SteeringRewindsTheSpectrumFile) {
  SteeredWave s;
  write_wave_project(s.dir.path(), test::WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 2)));
  s.take_sim();
  s.call(1);
  s.call(2);
  s.out.str("");
  s.call(3);
  EXPECT_EQ(s.count(" *** Reset Input Spectrum ***\n"), 1) << s.console();
  EXPECT_EQ(s.count("Wave Input Index = 3\n"), 1) << s.console();  // record 1 served again, stamp 1 + 3 - 1
  EXPECT_EQ(s.m.wave.itms, 3);
  // Calls 4 and 5: record 2 as stamped, then record 1 again after a second reset (1 + 5 - 1).
  s.out.str("");
  s.call(4);
  EXPECT_EQ(s.count("Wave Input Index = 2\n"), 1) << s.console();
  EXPECT_EQ(s.count("Reset Input Spectrum"), 0);
  s.out.str("");
  s.call(5);
  EXPECT_EQ(s.count(" *** Reset Input Spectrum ***\n"), 1) << s.console();
  EXPECT_EQ(s.count("Wave Input Index = 5\n"), 1) << s.console();
}

// The "Input Index" lines the console shows since it was last cleared (the stamps of the
// records a call took), which it then clears.
std::string taken_indexes(WaveFixture& f) {
  std::string t;
  for (const std::string& l : f.lines())
    if (l.find("Input Index =") != std::string::npos) t += l + "\n";
  f.out.str("");
  return t;
}

// A second-pass file "wave.spc" of 2 frequencies and 3 directions whose records carry
// the index 101, 102, ...
std::string wave_spc_text(int records) {
  std::string s = "2 3\n0.05 0.1\n";
  for (int r = 1; r <= records; ++r) s += std::to_string(100 + r) + " 1.0 30.0 0.0\n1 2 3\n4 5 6\n";
  return s;
}

constexpr const char* kTwoPassOptions = "0 0 0 0 0 0 0 0 0 0 1.0 0 0.5 0.3 0 0 0 0 0 0 0 0 1 1\n";

// A hot start that continues the first `made` wave runs of a run takes, from wave run
// made + 1 on, the records the uninterrupted run takes, whatever the length of the file:
// its reset after the last record (the first record again, its stamp raised by itms - 1)
// included, and with two passes per step the records of "wave.spc" too.
TEST(WaveModel, AContinuedSteeringTakesTheRecordsOfTheUninterruptedRun) {
  constexpr int kRuns = 6;
  for (const bool two_pass : {false, true})
    for (const int records : {1, 2, 3}) {
      SCOPED_TRACE(std::string(two_pass ? "two passes, " : "") + std::to_string(records) + " records");
      const auto project = [&](SteeredWave& s) {
        WaveProject p = WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, records));
        if (two_pass) {
          p.options_file(std::string(kTwoPassOptions));
          write_text(s.dir.file("wave.spc"), wave_spc_text(kRuns));
        }
        write_wave_project(s.dir.path(), p);
        s.take_sim();
      };
      SteeredWave straight;
      project(straight);
      std::vector<std::string> taken;
      for (int c = 1; c <= kRuns; ++c) {
        straight.call(c);
        taken.push_back(taken_indexes(straight));
      }
      if (records == 2 && !two_pass) {
        EXPECT_EQ(taken, (std::vector<std::string>{" Wave Input Index = 1\n", " Wave Input Index = 2\n",
                                                   " Wave Input Index = 3\n", " Wave Input Index = 2\n",
                                                   " Wave Input Index = 5\n", " Wave Input Index = 2\n"}));
      }
      for (int made = 1; made < kRuns; ++made) {
        SCOPED_TRACE("continuing " + std::to_string(made) + " wave runs");
        SteeredWave cont;
        project(cont);
        WaveCall first = cont.wave_call(made, false);
        first.time = made - 1;
        first.continued = made;
        HOV_WAVE(cont.m, first);
        EXPECT_EQ(cont.count("Skipping " + std::to_string(made) + " spectra\n"), 1) << cont.console();
        EXPECT_EQ(cont.count("Reset Input Spectrum"), 0) << cont.console();
        EXPECT_EQ(taken_indexes(cont), "");
        for (int c = made + 1; c <= kRuns; ++c) {
          WaveCall next = cont.wave_call(c, false);
          next.time = c - 1;
          next.continued = 0;
          HOV_WAVE(cont.m, next);
          EXPECT_EQ(taken_indexes(cont), taken[static_cast<std::size_t>(c - 1)]) << "wave run " << c;
        }
      }
    }
}

// In run mode 3 every wave run needs a spectrum: where the input ends, the run stops,
// naming the file, where it ends and the wave run (no wave run is made without one).
// Files of 2 frequencies and 3 directions: line 1 the counts, line 2 the frequencies,
// then each record's header line and its two lines of densities.
TEST(WaveModel, SteeringStopsWhereTheSpectrumInputEnds) {
  const std::string plain_head = "2 3\n0.05 0.1\n";
  const std::string record1 = "1 0 0 0 0\n1 2 3\n4 5 6\n";
  struct Case {
    std::string name{};
    std::string options = "0 0 0 0 0\n";
    std::string spectrum{};
    std::string spc{};  // "wave.spc" when not empty
    int continued = 0;  // a hot start that continues that many wave runs
    int stop = 0;       // the wave run that stops
    std::string kind = "wave spectrum file ";
    std::string file{};     // the file it names (in the run's folder)
    long record = 0;        // the line where the input ended
    std::string message{};  // after "ERROR: The " and the file's path
  };
  const std::vector<Case> cases = {
      {.name = "a matrix cut short",
       .spectrum = test::wave_spectrum_text(2, 3, 3, true),
       .stop = 3,
       .file = "case.eng",
       .record = 11,
       .message = " ends inside spectrum record 3 (stamp 3, header on line 9), at line 11 after 5 of its 2 x 3 "
                  "energy densities: wave run 3 has no spectrum to run"},
      {.name = "a header line cut short",
       .spectrum = plain_head + record1 + "2 0.0\n",
       .stop = 2,
       .file = "case.eng",
       .record = 6,
       .message = " ends inside the header line of spectrum record 2 (line 6): wave run 2 has no spectrum to run"},
      {.name = "the hot start's pass over the records of the runs it continues",
       .spectrum = test::wave_spectrum_text(2, 3, 2, true),
       .continued = 2,
       .stop = 2,
       .file = "case.eng",
       .record = 8,
       .message = " ends inside spectrum record 2 (stamp 2, header on line 6), at line 8 after 5 of its 2 x 3 "
                  "energy densities: wave run 2 has no spectrum to run (the hot start passes over the spectra of "
                  "the 2 wave runs made before it, as those runs read them)"},
      {.name = "\"wave.spc\" run out",
       .options = kTwoPassOptions,
       .spectrum = test::wave_spectrum_text(2, 3, 3),
       .spc = wave_spc_text(1),
       .stop = 2,
       .kind = "second-pass spectrum file ",
       .file = "wave.spc",
       .record = 5,
       .message = " ends inside its record 2, at line 5 after 0 of its 2 x 3 energy densities: wave run 2 has no "
                  "spectrum to run"},
      {.name = "nested input run out",
       .options = "0 0 0 0 0 1\n",
       .spectrum = "2 3 1 0.0\n0.05 0.1\n7 0 0 0 0\n1 2 3\n4 5 6\n",
       .stop = 2,
       .kind = "nested spectrum file ",
       .file = "case.eng",
       .record = 5,
       .message = " ends after nested cycle 1 (nested input is read once, without a reset): wave run 2 has no "
                  "spectrum to run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SteeredWave s;
    write_wave_project(s.dir.path(), WaveProject().options_file(c.options).spectrum_file(c.spectrum));
    if (!c.spc.empty()) write_text(s.dir.file("wave.spc"), c.spc);
    s.take_sim();
    const auto run = [&](int n) {
      WaveCall call = s.wave_call(n, c.continued == 0);
      call.time = n - 1;
      call.continued = n == c.continued ? c.continued : 0;
      HOV_WAVE(s.m, call);
    };
    for (int n = c.continued + 1; n < c.stop; ++n) ASSERT_NO_THROW(run(n)) << "wave run " << n;
    const RunStop stop = test::expect_stop([&] { run(c.stop); });
    EXPECT_NE(stop.status(), 0);
    EXPECT_EQ(stop.file(), s.dir.file(c.file));
    EXPECT_EQ(stop.record(), c.record);
    const std::string message = " ERROR: The " + c.kind + s.dir.file(c.file) + c.message + "\n";
    EXPECT_EQ(s.count(message), 1) << message << s.console();
    EXPECT_NE(s.diag().find(message), std::string::npos) << s.diag();
    EXPECT_EQ(s.count("end of file encountered"), 0) << s.console();
  }
}

// A nested project: ibnd 1 and "nest.dat" in the working folder (two nest points per cycle,
// the parent grid at this grid's azimuth).
void write_nested_project(WaveFixture& f) {
  write_wave_project(f.dir.path(), test::WaveProject().options_file(std::string("1 0 0 0 0 1\n")));
  write_text(f.dir.file("nest.dat"),
             "2 2 2 0.0\n0.1 0.2\n"
             "7 1.0 45.0 0.0 0.25 100.0 200.0 4.0\n1 2\n3 4\n"
             "7 1.0 45.0 0.0 0.25 100.0 300.0\n5 6 7 8\n"
             "8 1.0 45.0 0.0 0.25 100.0 200.0 4.0\n1 2 3 4\n"
             "8 1.0 45.0 0.0 0.25 100.0 300.0 4.0\n1 2 3 4\n");
}

TEST(WaveModel, NestedRunInSteeringRunsOneStepAndStopsAtTheSecond) {
  SteeredWave s;
  write_nested_project(s);
  s.take_sim();
  s.call(1);
  EXPECT_TRUE(s.m.wave.lnest);
  EXPECT_EQ(s.count(" *** nest.dat FILE FOUND ***\n"), 1);
  EXPECT_EQ(s.count("Wave Input Index = 7\n"), 1) << s.console();
  // The mean of the two points' matrices (1 2 / 3 4 and 5 6 / 7 8) as bin energies of
  // equal widths, capped at hbmax = the mean of the points' caps 4 and 0.
  EXPECT_FLOAT_EQ(s.m.wave.spec(2, 1) / s.m.wave.spec(1, 1), 5.0f / 3.0f);
  EXPECT_FLOAT_EQ(s.m.wave.spec(2, 2) / s.m.wave.spec(1, 1), 2.0f);
  EXPECT_EQ(s.count(" Original 4*sqrt(E) : 2 m\n"), 1) << s.console();
  EXPECT_FLOAT_EQ(s.m.wave.xnest(2), 100.0f);
  EXPECT_FLOAT_EQ(s.m.wave.ynest(2), 300.0f);
  EXPECT_FLOAT_EQ(s.m.wave.hnest(2), 0.0f);  // missing on its line: preset 0
  EXPECT_FLOAT_EQ(s.m.wave.hnest(1), 4.0f);
  EXPECT_EQ(test::read_text(s.dir.file("nest1.dat")), " 1\n");
  // The second wave run has no spectrum: the steered run stops (a run of the wave model
  // alone ends there normally).
  s.out.str("");
  const RunStop stop = test::expect_stop([&] { s.call(2); });
  EXPECT_EQ(stop.file(), s.dir.file("nest.dat"));
  EXPECT_EQ(s.count("Wave Input Index"), 0) << s.console();
  const std::string message = " ERROR: The nested spectra of " + s.dir.file("nest.dat") +
                              " serve one wave run, and the steering asks for wave run 2: without nest.dat each wave "
                              "run reads the next cycle of the spectrum file " +
                              s.dir.file("case.eng") + "\n";
  EXPECT_EQ(s.console(), " \n inside time loop, itms = 2\n \n" + message) << s.console();
  EXPECT_NE(s.diag().find(message), std::string::npos) << s.diag();
}

TEST(WaveModel, NestedRunAloneEndsNormallyAfterStepOne) {
  WaveFixture f;
  write_nested_project(f);
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  EXPECT_EQ(f.count("Wave Input Index"), 1);
  EXPECT_EQ(f.count("inside time loop, itms = 2\n"), 1);
  EXPECT_EQ(f.console().find("end of file"), std::string::npos);
}

TEST(WaveModel, MissingInputFilesStopNamingThem) {
  struct Case {
    WaveProject p;
    std::string file;
  };
  const Case cases[] = {
      {test::WaveProject().options_file(std::nullopt), "case.std"},
      {test::WaveProject().depth_file(std::nullopt), "case.dep"},
      {test::WaveProject().spectrum_file(std::nullopt), "case.eng"},
  };
  for (const auto& c : cases) {
    WaveFixture f;
    write_wave_project(f.dir.path(), c.p);
    f.take_sim();
    const RunStop s = test::expect_stop([&] { HOV_WAVE(f.m, f.wave_call()); });
    EXPECT_EQ(s.file(), f.dir.file(c.file));
    EXPECT_NE(f.console().find(f.dir.file(c.file)), std::string::npos) << f.console();
  }
}

// After pass 1 of a two-pass step with iwet -1 or -3 the combined-pass fields are
// turned by 180 degrees over the pass's grid.
TEST(WaveModel, CombinedPassFieldsTurnAfterPassOne) {
  WaveFixture f;
  WaveState& w = f.m.wave;
  w.ni = 4;
  w.nj = 3;
  w.nim = 4;
  w.njm = 3;
  w.nip1 = 5;
  w.njp1 = 4;
  Array2<float>* fields[] = {&w.hswell, &w.tswell, &w.dswell, &w.hsea, &w.tsea, &w.dsea};
  float base = 0.0f;
  for (Array2<float>* a : fields) {
    a->assign(5, 4, -1.0f);  // one more each way than the pass's grid: the extra values stay
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) (*a)(i, j) = base + 10.0f * static_cast<float>(i) + static_cast<float>(j);
    base += 100.0f;
  }
  w.turnwork.assign(5, 4);
  wave_turn_combined_fields(f.m);
  base = 0.0f;
  for (Array2<float>* a : fields) {
    EXPECT_EQ((*a)(w.nim, w.njm), base + 11.0f);  // the former (1, 1)
    EXPECT_EQ((*a)(1, 1), base + 43.0f);
    EXPECT_EQ((*a)(2, 3), base + 31.0f);
    EXPECT_EQ((*a)(5, 4), -1.0f);
    base += 100.0f;
  }
}

TEST(WaveModel, TwoPassStepsRunBothPasses) {
  WaveFixture f;
  write_wave_project(f.dir.path(), test::WaveProject().options_file(std::string("0 0 0 0 0 0 -1 0 0 0 1 0 0.5 0.3 0 0 0 0 0 0 0 0 1 1\n")));
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  EXPECT_EQ(f.m.wave.iview, 1);
  EXPECT_EQ(f.count("inside time loop, itms = 1\n"), 2);
  EXPECT_EQ(f.count("Wave Input Index"), 3);
}

}  // namespace
}  // namespace hov
