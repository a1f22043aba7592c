// The record of a pass: windless records with iprp 1 and the second pass of a
// two-pass step (with "wave.spc", as calm input, or with nothing to march).
#include <gtest/gtest.h>

#include <sstream>

#include "wave/spectrum_bins.h"
#include "wave/spectrum_input.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::WaveFixture;
using test::WaveProject;
using test::write_wave_project;

TEST(SpectrumRecords, IprpOneMakesEveryRecordWindless) {
  for (const auto& [options, wspd] : {std::pair{"1 0 0 0 0\n", 0.0f}, {"0 0 0 0 0\n", 5.0f}}) {
    WaveFixture f;
    write_wave_project(f.dir.path(), WaveProject().options_file(std::string(options)).spectrum_file(std::string(
                                                       "2 3\n0.05 0.1\n1 5.0 10.0 0.0 0.0\n1 2 3\n4 5 6\n")));
    f.take_sim();
    HOV_WAVE(f.m, f.wave_call());
    EXPECT_FLOAT_EQ(f.m.wave.wspd, wspd) << options;
  }
}

// A spectrum file that ends before its first record is complete gives the wave model
// nothing to run: the set-up stops naming the file; one complete record is enough.
TEST(SpectrumRecords, AFileWithoutACompleteRecordStopsAtSetUp) {
  const std::string head = "2 3\n0.05 0.1\n";
  for (const std::string records : {"", "\n\n", "1 0 0 0 0\n", "1 0 0 0 0\n1 2 3\n4 5\n"}) {
    SCOPED_TRACE(records);
    WaveFixture f;
    write_wave_project(f.dir.path(), WaveProject().spectrum_file(head + records));
    f.take_sim();
    const RunStop s = test::expect_stop([&] { HOV_WAVE(f.m, f.wave_call()); });
    EXPECT_EQ(s.file(), f.dir.file("case.eng"));
    EXPECT_NE(f.console().find(" ERROR: The wave spectrum file " + f.dir.file("case.eng") +
                               " holds no complete spectrum record after its frequencies (a header line, then 2 x 3 "
                               "energy densities): the wave model has no waves to run\n"),
              std::string::npos)
        << f.console();
    EXPECT_EQ(f.count("Wave Input Index"), 0);
  }
  WaveFixture f;
  write_wave_project(f.dir.path(), WaveProject().spectrum_file(head + "1 0 0 0 0\n1 2 3\n4 5 6\n1 0 0 0 0\n1 2\n"));
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  EXPECT_EQ(f.count("Wave Input Index"), 2);
}

// Records whose energy densities are all 0 run as calm input (the behaviour stays: a
// windless step on this grid, 5 m deep at most, is calm, with waves of 0.01 m in every
// cell); a warning says so once per file, naming it and the records by number, stamp and
// header line (the first five, then how many more).
TEST(SpectrumRecords, RecordsWithoutEnergyAreWarnedOfOnce) {
  const std::string head = "2 3\n0.05 0.1\n";
  const auto record = [](int stamp, bool energy) {
    return std::to_string(stamp) + " 0 0 0 0\n" + (energy ? "1 2 3\n4 5 6\n" : "0 0 0\n0.0 0 0e0\n");
  };
  struct Case {
    std::string records;
    std::string listed;  // "" when no record lacks energy
  };
  std::string seven;
  for (int r = 1; r <= 7; ++r) seven += record(10 + r, false);
  const Case cases[] = {
      {record(1, false) + record(2, true) + record(3, false),
       "in 2 of its 3 spectrum records: record 1 (stamp 1, line 3), record 3 (stamp 3, line 9)"},
      {seven,
       "in 7 of its 7 spectrum records: record 1 (stamp 11, line 3), record 2 (stamp 12, line 6), record 3 (stamp "
       "13, line 9), record 4 (stamp 14, line 12), record 5 (stamp 15, line 15) and 2 more"},
      {record(1, true) + record(2, true), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    WaveFixture f;
    write_wave_project(f.dir.path(), WaveProject().spectrum_file(head + c.records));
    f.take_sim();
    HOV_WAVE(f.m, f.wave_call());
    if (c.listed.empty()) {
      EXPECT_EQ(f.count("no wave energy"), 0) << f.console();
      continue;
    }
    const std::string warning = " WARNING: The wave spectrum file " + f.dir.file("case.eng") +
                                " holds no wave energy (every density 0) " + c.listed + "\n";
    const std::string calm =
        "   The wave model runs such a spectrum record as calm input from a seed of 1e-4 "
        "m2/(Hz rad) in one bin: without wind, on a grid deeper than 3 m, its step is calm, "
        "with waves of 0.01 m in every cell (docs/inputs.md)\n";
    for (const std::string& line : {warning, calm}) {
      EXPECT_EQ(f.count(line), 1) << line << f.console();
      EXPECT_NE(f.diag().find(line), std::string::npos) << line << f.diag();
    }
    EXPECT_EQ(f.count("no wave energy"), 1) << f.console();
    EXPECT_FLOAT_EQ(f.m.wave.qwork(2, 2), 0.01f);  // the last record's calm step
  }
}

// The second pass of a two-pass step on a 4 x 3 grid, after a first pass that left
// wdir in radians.
struct SecondPass : WaveFixture {
  explicit SecondPass(float wdir_degrees) {
    grid(4, 3);
    m.wave.iprp = 0;
    bins({0.1f, 0.2f}, 3);
    WaveState& w = m.wave;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) w.depw(i, j) = static_cast<float>(10 * i + j);
    for (int i = 1; i <= 4; ++i) w.dxa(i) = static_cast<float>(i);
    w.iview = 1;
    w.ipass = 2;
    w.wdir = wdir_degrees * w.deg2radw;
    w.wdir_rad = true;
    w.wlev = 0.5f;
    w.qwork.fill(7.0f);
    w.wperiod.fill(7.0f);
    w.wdirec.fill(7.0f);
  }
};

TEST(SpectrumRecords, SecondPassWithoutSecondFile) {
  // Wind 0 degrees: the reversed axis is 180 degrees off; nothing to march.
  SecondPass p(0.0f);
  WaveState& w = p.m.wave;
  EXPECT_EQ(WAVE_READ_SPECTRUM(p.m), SpectrumRead::no_sea);
  EXPECT_FLOAT_EQ(w.wdir, -180.0f);
  EXPECT_EQ(w.imod, 2);
  EXPECT_EQ(w.hsin, 0.0f);
  for (Array2<float>* a : {&w.qwork, &w.wperiod, &w.wdirec})
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) EXPECT_EQ((*a)(i, j), 0.0f);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(w.dwt(i, j), w.depw(5 - i, 4 - j) + 0.5f) << i << " " << j;
  EXPECT_FLOAT_EQ(w.dxm(1), 4.0f);

  // Wind from -90 degrees (270 - 180 = 90 off the reversed axis), or a wind file: calm input.
  SecondPass q(-90.0f);
  EXPECT_EQ(WAVE_READ_SPECTRUM(q.m), SpectrumRead::calm_input);
  EXPECT_FLOAT_EQ(q.m.wave.wdir, 90.0f);
  EXPECT_FLOAT_EQ(q.m.wave.qwork(1, 1), 7.0f);
  SecondPass r(0.0f);
  r.m.wave.iwindf = 1;
  EXPECT_EQ(WAVE_READ_SPECTRUM(r.m), SpectrumRead::calm_input);
}

TEST(SpectrumRecords, SecondPassReadsTheSecondFile) {
  struct Case {
    const char* header;
    float wspd, wdir, fpk;
  };
  const Case cases[] = {
      {"5 0.0005 30.0 0.12\n", 0.0005f, 0.0f, 0.12f},  // a wind below 0.001 has direction 0
      {"6 3.0 30.0 0.0005\n", 4.0f, 30.0f, 0.08f},     // a peak frequency of 0.0005 is not taken
      {"x 3.0 30.0 0.2\n", 0.0f, -180.0f, 0.08f},      // an unreadable header keeps the values
  };
  for (const Case& c : cases) {
    SecondPass p(0.0f);
    WaveState& w = p.m.wave;
    std::istringstream spc(std::string(c.header) + "1 2 3\n4 5 6\n");
    w.spc2in = std::make_unique<RecordReader>(spc, "wave.spc");
    w.lwavspc = 1;
    w.fpk = 0.08f;
    w.wspd = 0.0f;
    EXPECT_EQ(WAVE_READ_SPECTRUM(p.m), SpectrumRead::record) << c.header;
    EXPECT_FLOAT_EQ(w.spec(2, 3), 6.0f) << c.header;
    EXPECT_FLOAT_EQ(w.wdir, c.wdir) << c.header;
    EXPECT_FLOAT_EQ(w.fpk, c.fpk) << c.header;
    if (c.header[0] != 'x') {
      EXPECT_NE(p.console().find(std::string(" Wave Spc Input Index = ") + c.header[0] + "\n"), std::string::npos);
      // The bins of the pass: the wind floor lifts 3 m/s to 4 with two passes.
      wave_spectrum_bins(p.m);
      EXPECT_FLOAT_EQ(w.wspd, c.wspd) << c.header;
    } else {
      EXPECT_EQ(p.console().find("Wave Spc Input Index"), std::string::npos);
    }
  }
  // The end of the second file inside its matrix ends the input with the message.
  SecondPass p(0.0f);
  std::istringstream spc("5 1.0 30.0 0.12\n1 2 3\n4 5\n");
  p.m.wave.spc2in = std::make_unique<RecordReader>(spc, "wave.spc");
  p.m.wave.lwavspc = 1;
  EXPECT_EQ(WAVE_READ_SPECTRUM(p.m), SpectrumRead::end_message);
}

TEST(SpectrumRecords, TwoPassStepWithoutSecondFileRunsNoSecondMarch) {
  // iview 1, iprp 0, no "wave.spc", wind 0 degrees: pass 2 clears the fields the first
  // pass's march filled and leaves the depth turned by 180 degrees; its outputs then
  // combine nothing (q = 0) with the first pass, so the step's final fields are the
  // first pass's, turned: H = H1, T = T1 (0 where H1 is 0).
  WaveFixture f;
  write_wave_project(f.dir.path(),
                     WaveProject()
                         .options_file(std::string("0 0 0 0 0 0 0 0 0 0 1.0 0 0.5 0.3 0 0 0 0 0 0 0 0 1 1\n"))
                         .spectrum_file(test::wave_spectrum_text(2, 3, 1)));
  f.take_sim();
  HOV_WAVE(f.m, f.wave_call());
  WaveState& w = f.m.wave;
  EXPECT_EQ(w.iview, 1);
  EXPECT_EQ(f.count("Set Local Upper-Right Corner"), 0) << f.console();
  EXPECT_EQ(f.count("Wave Spc Input Index"), 0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(w.qwork(i, j), 0.0f);
      const float h1 = w.hsave(5 - i, 4 - j), t1 = w.tsave(5 - i, 4 - j);
      EXPECT_FLOAT_EQ(w.wheight(i, j), h1);
      EXPECT_NEAR(w.wperiod(i, j), h1 > 0.0f ? t1 : 0.0f, 1e-5f * t1);
      EXPECT_FLOAT_EQ(w.dwt(i, j), w.depw(5 - i, 4 - j));
    }
}

}  // namespace
}  // namespace hov
