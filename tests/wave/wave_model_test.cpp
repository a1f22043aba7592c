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

TEST(WaveModel, ShortLastMatrixEndsWithTheMessage) {
  WaveFixture f;
  write_wave_project(f.dir.path(), test::WaveProject().spectrum_file(test::wave_spectrum_text(2, 3, 2, true)));
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  EXPECT_EQ(f.count("Wave Input Index"), 2);
  EXPECT_EQ(f.count(" end of file encountered reading boundary spectrum\n"), 1) << f.console();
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

TEST(WaveModel, NestedRunInSteeringRunsOneStepOnly) {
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
  for (int c = 2; c <= 3; ++c) {
    s.out.str("");
    s.call(c);
    EXPECT_EQ(s.count("Wave Input Index"), 0) << s.console();
    EXPECT_EQ(s.console(), " \n inside time loop, itms = 2\n \n") << s.console();
  }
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
