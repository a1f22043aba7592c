// The wave model's per-step outputs on a hand-made 3 x 2 grid: field files, the pass
// exchange file "setup.dat", spectra, summaries, nest and point records, the set-up
// water level, the data file, and the auxiliary routines. Golden texts are written
// from the record layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "datafile/xmdf.h"
#include "platform/format.h"
#include "support/h5_inspect.h"
#include "support/solution_files.h"
#include "wave/cell_spectra_output.h"
#include "wave/grid_orientation.h"
#include "wave/point_values.h"
#include "wave/setup_level.h"
#include "wave/wave_auxiliary.h"
#include "wave/wave_data_file.h"
#include "wave/wave_outputs.h"
#include "wave/wave_step_output.h"
#include "wave_fixture.h"

namespace hov {
namespace {

using test::read_text;
using test::WaveFixture;
using test::write_text;

constexpr int kStamp = 2024061512;

// A step on a depth file of NI x NJ cells of 10 m, turned by imod: the march grid has
// nim x njm cells (exchanged for imod 1 and 3); no reflection, a single pass.
struct OutputFixture : WaveFixture {
  void step(int imod, int fni = 3, int fnj = 2) {
    grid(fni, fnj);
    WaveState& w = m.wave;
    w.imod = imod;
    w.nim = (imod % 2 == 0) ? fni : fnj;
    w.njm = (imod % 2 == 0) ? fnj : fni;
    w.nip1 = w.nim + 1;
    w.njp1 = w.njm + 1;
    wave_step_views(w, w.nim, w.njm);
    w.wsetup.reshape(w.nim, w.njm);
    w.dxm.fill(10.0f);
    w.dym.fill(10.0f);
    w.istamp = kStamp;
    w.iview = 0;
    w.dmax = 10.0f;
    w.wperiod.fill(8.0f);
    w.names.depfile = dir.file("case.dep");
    write_text(w.names.depfile, test::wave_depth_text(fni, fnj, 10.0, {}, 5.0, 0.0));
  }
  std::string open(std::ofstream& out, const std::string& name) {
    const std::string path = dir.file(name);
    out.open(path);
    return path;
  }
  std::string close_and_read(std::ofstream& out, const std::string& path) {
    out.close();
    return read_text(path);
  }
};

// The wave field file of one step for each orientation: label, NJ height records from
// the top row, NJ period and NJ direction records; the march value of step cell (i, j)
// is 10 i + j, directions are turned into the depth file's frame.
TEST(WaveStepOutput, FieldFileInEachOrientation) {
  struct Case {
    int imod;
    float dir;  // every march direction, degrees
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, -150.0f,  // floored to -99.9 in the file only
       " 2024061512\n"
       " 12.000 22.000 32.000\n"
       " 11.000 21.000 31.000\n"
       "  8.0  8.0  8.0\n"
       "  8.0  8.0  8.0\n"
       " -99.9 -99.9 -99.9\n"
       " -99.9 -99.9 -99.9\n"},
      // imod 1: file (I, J) is step (J, 4 - I); the top row from step column 2 going down.
      {1, 0.0f,
       " 2024061512\n"
       " 23.000 22.000 21.000\n"
       " 13.000 12.000 11.000\n"
       "  8.0  8.0  8.0\n"
       "  8.0  8.0  8.0\n"
       "  90.0  90.0  90.0\n"
       "  90.0  90.0  90.0\n"},
      // imod 2: file (I, J) is step (4 - I, 3 - J); -170 + 180 = 10.
      {2, -170.0f,
       " 2024061512\n"
       " 31.000 21.000 11.000\n"
       " 32.000 22.000 12.000\n"
       "  8.0  8.0  8.0\n"
       "  8.0  8.0  8.0\n"
       "  10.0  10.0  10.0\n"
       "  10.0  10.0  10.0\n"},
      // imod 3: file (I, J) is step (3 - J, I).
      {3, 10.0f,
       " 2024061512\n"
       " 11.000 12.000 13.000\n"
       " 21.000 22.000 23.000\n"
       "  8.0  8.0  8.0\n"
       "  8.0  8.0  8.0\n"
       " 280.0 280.0 280.0\n"
       " 280.0 280.0 280.0\n"},
  };
  for (const Case& c : cases) {
    OutputFixture f;
    f.step(c.imod);
    WaveState& w = f.m.wave;
    w.icur = 1;  // no lateral fill
    for (int j = 1; j <= w.njm; ++j)
      for (int i = 1; i <= w.nim; ++i) {
        w.qwork(i, j) = static_cast<float>(10 * i + j);
        w.wdirec(i, j) = c.dir;
      }
    const std::string path = f.open(w.wavfldout, "wavfld");
    WAVE_STEP_OUTPUT(f.m);
    EXPECT_EQ(f.close_and_read(w.wavfldout, path), c.expected) << "imod " << c.imod;
    // The state keeps the turned, unfloored direction.
    EXPECT_FLOAT_EQ(w.wdirec(1, 1), c.dir + 90.0f * static_cast<float>(c.imod)) << "imod " << c.imod;
    EXPECT_FLOAT_EQ(w.wheight(1, 1), w.qwork(1, 1));  // one pass, no reflection
  }
}

// Pass 1 writes "setup.dat" (columns nim..1, rows njm..1); pass 2 keeps the larger of
// the two passes at the 180-degree-turned cell and takes pass 1's label.
TEST(WaveStepOutput, SetupExchangeBetweenPasses) {
  OutputFixture f;
  f.step(0);
  WaveState& w = f.m.wave;
  w.irs = 2;
  w.iview = 1;
  w.ipass = 1;
  w.hsin = 1.0f;
  w.icur = 1;
  w.dwt.fill(5.0f);
  w.wsetup(1, 1) = 0.4f;
  w.ibr(2, 1) = 1;
  WAVE_STEP_OUTPUT(f.m);
  EXPECT_EQ(read_text(f.dir.file("setup.dat")),
            " 2024061512\n"
            "  0.000  0.000\n"
            "  0.000  0.000\n"
            "  0.000  0.400\n"
            "   0.0000   0.0000\n"
            "   0.0000   0.0000\n"
            "   0.0000   0.4000\n"
            "    0.    0.\n"
            "    0.    1.\n"
            "    0.    0.\n");

  // Pass 2 on the turned grid: 0.1 everywhere, another stamp.
  w.ipass = 2;
  w.istamp = 7;
  w.imod = 2;
  w.ibr.fill(0);
  w.qwork.fill(0.0f);
  w.wsetup.fill(0.1f);
  WAVE_STEP_OUTPUT(f.m);
  EXPECT_FLOAT_EQ(w.wsetup(w.nim, w.njm), 0.4f);
  EXPECT_FLOAT_EQ(w.wlevel(w.nim, w.njm), 0.4f);
  EXPECT_FLOAT_EQ(w.wsetup(1, 1), 0.1f);
  EXPECT_EQ(w.ibr(2, 2), 1);  // pass-1 (2, 1)
  EXPECT_EQ(w.ibr(2, 1), 0);
  EXPECT_EQ(w.istamp, kStamp);
}

// The set-up water level L (known answers of the set-up rules).
TEST(WaveSetupLevel, KnownAnswers) {
  {  // irs 1: L = set-up + H/2 + wlev
    OutputFixture f;
    f.step(0);
    WaveState& w = f.m.wave;
    w.irs = 1;
    w.wlev = 0.3f;
    w.wsetup(2, 1) = 0.05f;
    w.wheight(2, 1) = 1.0f;
    w.wlevel.assign(3, 2, 0.0f);
    wave_setup_level(f.m);
    EXPECT_FLOAT_EQ(w.wlevel(2, 1), 0.85f);
  }
  {  // irs 2: the shallow start in column 1, the run-up limiter in the interior
    OutputFixture f;
    f.step(0, 3, 3);
    WaveState& w = f.m.wave;
    w.irs = 2;
    w.hsin = 2.0f;
    w.dwt.fill(0.5f);
    w.wheight.fill(0.2f);
    w.wlevel.assign(3, 3, 0.0f);
    wave_setup_level(f.m);
    EXPECT_FLOAT_EQ(w.wsetup(1, 2), 0.1f);
    EXPECT_FLOAT_EQ(w.dwt(1, 2), 0.1f);
    EXPECT_FLOAT_EQ(w.wlevel(1, 2), 0.2f);
    EXPECT_FLOAT_EQ(w.wlevel(2, 2), 0.3f);  // T = max(3 s, T)
    EXPECT_FLOAT_EQ(w.wsetup(2, 2), 0.1f);
  }
}

// The dry test of the set-up reads the depth file's still-water depths, or, in a
// steered run whose bed moves, the present depths the steering hands in depin.
TEST(WaveSetupLevel, TheDryTestReadsTheMovingBedOfASteeredRun) {
  for (const bool moving : {false, true}) {
    OutputFixture f;
    f.step(0, 3, 3);
    WaveState& w = f.m.wave;
    f.m.wave.call.steered = true;
    w.depin_moving = moving;
    w.depin(2, 2) = -1.0f;  // the bed has risen 1 m above the still-water level (the file says 5 m deep)
    w.irs = 2;
    w.hsin = 0.1f;
    w.dwt.fill(0.5f);
    w.wheight.fill(0.0f);
    w.wlevel.assign(3, 3, 0.0f);
    wave_setup_level(f.m);
    // Dry when wlev + s + depth < 0: then s = dwt - wlev - depth = 0.5 + 1.
    EXPECT_FLOAT_EQ(w.wsetup(2, 2), moving ? 1.5f : 0.0f);
    EXPECT_FLOAT_EQ(w.wsetup(1, 2), 0.0f);
  }
}

// Spectra at an output cell ("spec.out", ndir 20: 17 + 3 values a line), the 102-column
// summary ("selhts.out") and the nest records, with the whole stamp in every label.
TEST(WaveStepOutput, SpectraSummaryAndNestRecords) {
  OutputFixture f;
  f.step(0);
  WaveState& w = f.m.wave;
  w.icur = 1;
  w.wlev = 0.3f;
  w.nfreq = 2;
  w.ndir = 20;
  w.freq(1) = 0.1f;
  w.freq(2) = 0.2f;
  w.nfw = 2;
  w.freqw(1) = 0.1f;
  w.freqw(2) = 0.2f;
  w.jd2 = 20;
  w.kout = 1;
  w.ijout(1, 1) = 2;
  w.ijout(2, 1) = 1;
  w.knest = 1;
  w.inest(1) = 3;
  w.jnest(1) = 2;
  w.xorig = 100.0f;
  w.yorig = 200.0f;
  w.azcos = 1.0f;
  w.azsin = 0.0f;
  w.wspd = 5.0f;
  w.wdir = 30.0f * w.deg2radw;
  w.wdir_rad = true;
  w.specsave.assign(2, kMaxWaveBins, kMaxWaveBins, 0.0f);
  for (int d = 1; d <= 20; ++d) {
    w.specsave(1, 1, d) = static_cast<float>(d);
    w.specsave(1, 2, d) = 0.5f;
    w.specsave(2, 1, d) = d == 3 ? 2.0f : 0.0f;
    w.specsave(2, 2, d) = 0.0f;
  }
  w.qwork(2, 1) = 1.234f;
  w.wdirec(2, 1) = -150.0f;
  w.hswell(2, 1) = 0.5f;
  w.tswell(2, 1) = 9.0f;
  w.dswell(2, 1) = 45.0f;
  w.hsea(2, 1) = 0.3f;
  w.tsea(2, 1) = 4.0f;
  w.dsea(2, 1) = -20.0f;
  w.ibr(2, 1) = 1;
  w.qwork(3, 2) = 0.75f;
  const std::string spec = f.open(w.obsout, "spec.out");
  const std::string sel = f.open(w.selhtsout, "selhts.out");
  const std::string nest = f.open(w.nestout, "nest.out");
  WAVE_STEP_OUTPUT(f.m);
  EXPECT_EQ(f.close_and_read(w.obsout, spec),
            "  2024061512    2    1    0   1.234\n"
            "    1.000    2.000    3.000    4.000    5.000    6.000    7.000    8.000    9.000"
            "   10.000   11.000   12.000   13.000   14.000   15.000   16.000   17.000\n"
            "   18.000   19.000   20.000\n"
            "    0.500    0.500    0.500    0.500    0.500    0.500    0.500    0.500    0.500"
            "    0.500    0.500    0.500    0.500    0.500    0.500    0.500    0.500\n"
            "    0.500    0.500    0.500\n");
  const std::string summary = f.close_and_read(w.selhtsout, sel);
  EXPECT_EQ(summary,
            "2024061512    2    1  1.234  8.00  -99.9    0.50  9.00   45.0    0.30  4.00  -20.0     1  0.917   0.00\n");
  EXPECT_EQ(summary.size(), 103u);  // 102 columns and the line end
  EXPECT_EQ(f.close_and_read(w.nestout, nest),
            "  2024061512    5.00   30.00  0.1250    0.30         125.00         215.00   0.750\n"
            "    0.000    0.000    2.000    0.000    0.000    0.000    0.000    0.000    0.000"
            "    0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000\n"
            "    0.000    0.000    0.000\n"
            "    0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000"
            "    0.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000\n"
            "    0.000    0.000    0.000\n");
}

// An input frequency below, at and above the computed range; a stamp too long for I8.
TEST(WaveStepOutput, SpectrumRowsAcrossTheComputedRange) {
  OutputFixture f;
  f.step(0);
  WaveState& w = f.m.wave;
  w.ndir = 2;
  w.nfreq = 4;
  w.freq(1) = 0.05f;
  w.freq(2) = 0.1f;
  w.freq(3) = 0.3f;
  w.freq(4) = 0.4f;
  w.nfw = 2;
  w.freqw(1) = 0.1f;
  w.freqw(2) = 0.2f;
  w.specsave.assign(1, kMaxWaveBins, kMaxWaveBins, 0.0f);
  w.specsave(1, 1, 1) = 4.0f;
  w.specsave(1, 1, 2) = 2.0f;
  w.specsave(1, 2, 1) = 8.0f;
  w.specsave(1, 2, 2) = 6.0f;
  Array1<float> row(kMaxWaveBins);
  struct Case {
    float f, r1, r2;
  };
  for (const Case& c : {Case{0.05f, 0.0f, 0.0f}, Case{0.1f, 4.0f, 2.0f}, Case{0.15f, 6.0f, 4.0f},
                        Case{0.3f, 4.0f, 3.0f}, Case{0.4f, 0.0f, 0.0f}}) {
    wave_cell_spectrum_row(w, 1, c.f, row);
    EXPECT_NEAR(row(1), c.r1, 1e-5) << c.f;
    EXPECT_NEAR(row(2), c.r2, 1e-5) << c.f;
  }
  // Regrouped bins: ndir 3 from idir2 5, w = 0.5, s = 4/6; bin 2 reads bin 3 only.
  w.ndir = 3;
  w.jd2 = 5;
  w.ifast = 2;
  w.specsave(1, 1, 3) = 3.0f;
  w.specsave(1, 1, 4) = 100.0f;
  wave_cell_spectrum_row(w, 1, 0.1f, row);
  EXPECT_NEAR(row(2), 2.0f, 1e-5);
}

// "wave.pts": the point (15, 15) on 10 m cells takes cell (2, 2); a point whose only
// weighted corner is dry, four dry corners and a point outside the centres give 0, 1.0, 0.
TEST(WaveStepOutput, PointValues) {
  OutputFixture f;
  f.step(0, 3, 3);
  WaveState& w = f.m.wave;
  w.icur = 1;
  w.qwork.fill(0.0f);
  w.wperiod.fill(1.0f);
  w.qwork(2, 2) = 1.5f;
  w.wperiod(2, 2) = 7.0f;
  w.wdirec(2, 2) = 20.0f;
  w.qwork(3, 3) = 0.0f;
  write_text(f.dir.file("simgrid.dat"), "10.0 10.0 0.0\n3 1\n10.0\n");
  WAVE_STEP_OUTPUT(f.m);
  w.ptsout.close();
  EXPECT_EQ(read_text(f.dir.file("wave.pts")),
            "2024061512\n"
            "      15.000      15.000   1.50    7.0   20.0\n"
            "      25.000      15.000   0.00    1.0    0.0\n"  // at the dry cell (3, 2)
            "      35.000      15.000   0.00    1.0    0.0\n");
  // Four dry corners.
  w.xcen(1) = 5.0f;
  w.wheight.fill(0.0f);
  w.wperiod.fill(1.0f);
  const WavePointValue v = wave_point_value(w, 15.0f, 15.0f);
  EXPECT_EQ(v.h, 0.0f);
  EXPECT_EQ(v.t, 1.0f);
  EXPECT_EQ(v.d, 0.0f);
}

TEST(WaveDataFile, DirectionWrapAndTime) {
  EXPECT_FLOAT_EQ(wave_wrap_direction(-10.0f), 350.0f);
  EXPECT_FLOAT_EQ(wave_wrap_direction(370.0f), 10.0f);
  EXPECT_FLOAT_EQ(wave_wrap_direction(360.0f), 360.0f);
  EXPECT_FLOAT_EQ(wave_wrap_direction(-730.0f), 350.0f);
  WaveFixture f;
  f.m.wave.istamp = 2024061513;  // not a 32-bit real: widened straight to 64 bits
  EXPECT_EQ(wave_data_file_time(f.m), 2024061513.0);
}

// Three steps of a turned grid (imod 2): the datasets, their times and the first value
// from march cell (3, 2), read with plain HDF5 calls.
TEST(WaveDataFile, ThreeStepsReadWithPlainHdf5) {
  OutputFixture f;
  f.step(2);
  WaveState& w = f.m.wave;
  w.names.xmdfname = f.dir.file("case_out.h5");
  write_text(w.names.xmdfname, "an old file of an earlier run\n");
  w.irs = 1;
  w.ibk = 2;
  w.azimuth = 30.0f;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      w.wheight(i, j) = static_cast<float>(10 * i + j);
      w.wdirec(i, j) = -40.0f;  // + azimuth: -10, written as 350
      w.wdiss(i, j) = 0.5f;
    }
  w.rsgx(3, 2) = 1.0f;
  for (int step = 1; step <= 3; ++step) {
    w.itms = step;
    w.istamp = kStamp + step;
    WAVE_XMDF_OUT(f.m, false);
  }
  test::RawH5File h5(w.names.xmdfname);
  ASSERT_TRUE(h5.ok());
  for (const char* d : {"Wave", "RadStress", "Height", "Period", "Direction", "Breaking-Dissipation"}) {
    const auto times = test::h5_read_doubles(h5.id(), std::string("Dataset/") + d + "/Times");
    ASSERT_EQ(times.size(), 3u) << d;
    EXPECT_EQ(times[0], kStamp + 1.0) << d;
    EXPECT_EQ(times[2], kStamp + 3.0) << d;
  }
  EXPECT_FALSE(test::h5_exists(h5.id(), "Dataset/Surge"));
  const auto h = test::h5_read_doubles(h5.id(), "Dataset/Height/Values");
  ASSERT_EQ(h.size(), 18u);
  EXPECT_EQ(h[0], 32.0);  // world (1, 1) from march (3, 2)
  EXPECT_EQ(h[5], 11.0);  // world (3, 2) from march (1, 1)
  const auto d = test::h5_read_doubles(h5.id(), "Dataset/Direction/Values");
  EXPECT_FLOAT_EQ(static_cast<float>(d[0]), 350.0f);
  // RadStress turned by azimuth + 180: (1, 0) -> (-cos 30, -sin 30).
  const auto rs = test::h5_read_doubles(h5.id(), "Dataset/RadStress/Values");
  EXPECT_NEAR(rs[0], -std::cos(M_PI / 6.0), 1e-6);
  EXPECT_NEAR(rs[1], -0.5, 1e-6);
  EXPECT_EQ(test::h5_read_doubles(h5.id(), "Dataset/Breaking-Dissipation/Values")[0], 0.5);
  EXPECT_EQ(f.count(" CREATED DATASET - Height\n"), 1);
  EXPECT_EQ(f.count(" BINARY FILE CREATED: " + w.names.xmdfname + "\n"), 1);
}

// Run mode 3: each step at the model time of its wave run (here 0 and dtsteer/3600),
// "Reftime" on every dataset, "Depth" only with sediment transport.
TEST(WaveDataFile, SteeredRunsCarryReftimeAndDepthWithSediment) {
  for (const bool sediment : {false, true}) {
    OutputFixture f;
    f.m.wave.call.steered = true;
    f.m.wave.call.dtsteer = 1800.0f;
    f.m.wave.call.reftime = 2460000.5;
    f.step(0);
    WaveState& w = f.m.wave;
    w.names.xmdfname = f.dir.file("s_out.h5");
    for (int cycle = 1; cycle <= 2; ++cycle) {
      f.m.wave.call.ncycle = cycle;
      f.m.wave.call.time = 0.5 * (cycle - 1);
      w.itms = cycle;
      WAVE_XMDF_OUT(f.m, sediment);
    }
    test::RawH5File h5(w.names.xmdfname);
    ASSERT_TRUE(h5.ok());
    const auto t = test::h5_read_doubles(h5.id(), "Dataset/Surge/Times");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[1], 0.5);
    EXPECT_EQ(test::h5_exists(h5.id(), "Dataset/Depth"), sediment);
    for (const char* d : {"Wave", "Height", "Period", "Direction", "Surge", "Currents"})
      EXPECT_TRUE(test::h5_attr_exists(h5.id(), std::string("Dataset/") + d, "Reftime")) << d;
  }
}

// A steered run that started hot keeps the data file of the run it continues: its
// first write hides the steps from its own stamp on (a run stopped after them had written
// steps this run makes again; a wave model run afresh at the hot start time makes its own
// at other times), with a warning naming each dataset, and appends after the steps it
// keeps. A hot start whose first wave run falls after every step hides nothing. The
// stamps are the wave runs' model times, so the continued run's follow the first's. A
// dataset that a stopped write created without its first step takes this run's steps.
TEST(WaveDataFile, ASteeredHotStartKeepsTheFileOfTheRunItContinues) {
  struct Case {
    const char* what;
    double first;                 // the hot start's first wave run, h
    std::vector<double> written;  // the times of the file afterwards
    std::string hidden;           // the time of the first hidden step; empty: nothing hidden, no warning
    bool stepless = false;        // the file holds a dataset created without a step
  };
  const Case cases[] = {
      {"a run stopped after its wave run of 3 h", 3.0, {0.0, 1.0, 2.0, 3.0, 4.0}, "1 step from 3.0000 hrs"},
      {"a run that ended at its last wave run", 4.0, {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}, ""},
      {"the wave model run afresh at 1.5 h", 1.5, {0.0, 1.0, 1.5, 2.5}, "2 steps from 2.0000 hrs"},
      {"a dataset without a step", 4.0, {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFixture f;
    f.m.wave.call.steered = true;
    f.m.wave.call.dtsteer = 3600.0f;
    f.step(0);
    WaveState& w = f.m.wave;
    w.names.xmdfname = f.dir.file("s_out.h5");
    const auto call = [&w](int ncycle, bool coldstart, double time) {
      WaveCall c = w.call;
      c.ncycle = ncycle;
      c.coldstart = coldstart;
      c.time = time;
      return c;
    };
    for (int cycle = 1; cycle <= 4; ++cycle) {  // the first run: 0, 1, 2 and 3 h
      w.call = call(cycle, true, cycle - 1.0);
      w.itms = cycle;
      WAVE_XMDF_OUT(f.m, false);
    }
    if (c.stepless) {  // a write stopped after creating "Dataset/Surge"
      {
        const test::RawH5File h5(w.names.xmdfname, test::RawH5File::read_write);
        ASSERT_TRUE(h5.ok());
        ASSERT_GE(H5Ldelete(h5.id(), "Dataset/Surge", H5P_DEFAULT), 0);
      }
      hid_t fid = -1, gid = -1, did = -1;
      XfStatus err = -1;
      XF_OPEN_FILE(w.names.xmdfname, false, fid, err);
      ASSERT_GE(err, 0);
      XF_OPEN_GROUP(fid, "Dataset", gid, err);
      ASSERT_GE(err, 0);
      XF_CREATE_SCALAR_DATASET(gid, "Surge", "none", "Hours", 0, did, err);
      ASSERT_GT(err, 0);
      EXPECT_GE(xfCloseGroup(did), 0);
      EXPECT_GE(xfCloseGroup(gid), 0);
      EXPECT_GE(xfCloseFile(fid), 0);
    }
    f.out.str("");
    // The hot start: set up without a step, then its wave runs.
    w.itms0 = 3;
    for (int k = 0; k < 2; ++k) {
      w.call = call(4 + k, false, c.first + k);
      w.itms = 4 + k;
      WAVE_XMDF_OUT(f.m, false);
    }
    for (const char* d : {"Dataset/Height", "Dataset/Wave", "Dataset/Currents"})
      EXPECT_EQ(test::visible_times(w.names.xmdfname, d), c.written) << d;
    const std::vector<double> surge = c.stepless ? std::vector<double>{c.first, c.first + 1.0} : c.written;
    EXPECT_EQ(test::visible_times(w.names.xmdfname, "Dataset/Surge"), surge);
    EXPECT_EQ(f.console().find("BINARY FILE CREATED"), std::string::npos) << f.console();
    const std::string warned = f.console();
    if (!c.hidden.empty()) {
      EXPECT_NE(warned.find(" WARNING: The wave data file " + w.names.xmdfname + " holds wave runs at or after " +
                            fw::F(c.first, 0, 4) + " hrs, the first wave run of this hot start;\n" +
                            "   these datasets hide their steps from that time on, and this run writes its own "
                            "wave runs from there:\n"),
                std::string::npos)
          << warned;
      for (const char* d : {"Height", "Wave", "Surge", "Currents"})
        EXPECT_NE(warned.find(std::string("     Dataset/") + d + ": " + c.hidden + "\n"), std::string::npos)
            << d << "\n" << warned;
    } else {
      EXPECT_EQ(warned.find("WARNING"), std::string::npos) << warned;
    }
  }
}

// The old data file is an input of the run: the run stops naming it.
TEST(WaveDataFile, OldFileThatIsAnInputStops) {
  OutputFixture f;
  f.step(0);
  WaveState& w = f.m.wave;
  w.names.xmdfname = w.names.depfile;
  w.itms = 1;
  const std::string before = read_text(w.names.depfile);
  const RunStop s = test::expect_stop([&] { WAVE_XMDF_OUT(f.m, false); });
  EXPECT_EQ(s.file(), w.names.depfile);
  EXPECT_EQ(read_text(w.names.depfile), before);
}

TEST(WaveAuxiliary, DispersionSolversWithCurrent) {
  const float g = 9.806f, h = 5.0f, omega = 2.0f * static_cast<float>(M_PI) / 8.0f;
  // No current: the explicit estimate, sigma close to omega.
  float c = 0, cg = 0, sigma = 0, k = 0;
  DISPERSION_CURRENT2(0.0f, h, 0.0f, 0.0f, omega, c, cg, sigma, k);
  EXPECT_NEAR(sigma, std::sqrt(g * k * std::tanh(k * h)), 1e-5);
  EXPECT_NEAR(sigma / omega, 1.0, 0.01);
  // A following current of 1 m/s: (omega - k U)^2 = g k tanh(kh), solved in double.
  const double U = 1.0;
  double kd = omega * omega / g;
  for (int it = 0; it < 100; ++it) {
    const double f = (omega - kd * U) * (omega - kd * U) - g * kd * std::tanh(kd * h);
    const double df = -2.0 * (omega - kd * U) * U - g * std::tanh(kd * h) - g * kd * h / std::pow(std::cosh(kd * h), 2);
    kd -= f / df;
  }
  DISPERSION_CURRENT2(0.0f, h, 1.0f, 0.0f, omega, c, cg, sigma, k);
  EXPECT_NEAR(k, kd, 1e-4);
  DISPERSION_CURRENT3(0.0f, h, 1.0f, 0.0f, omega, c, cg, sigma, k);
  EXPECT_NEAR(k, kd, 1e-4);
  // Blocked by a strong opposing current: the no-current answer, sigma = omega.
  for (auto* solver : {&DISPERSION_CURRENT2, &DISPERSION_CURRENT3}) {
    solver(0.0f, 20.0f, -5.0f, 0.0f, 2.0f, c, cg, sigma, k);
    EXPECT_EQ(sigma, 2.0f);
  }
}

TEST(WaveAuxiliary, CpuTimeLine) {
  EXPECT_EQ(cpu_time_line(0.0f, 3725.5f), " CPU-TIME=    1h 2m 5.5000000s");
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

// The set-up of the output files: which channels a case opens, and the headers.
TEST(WaveOutputSetup, ChannelsByOptionAndCycle) {
  struct Case {
    std::string label;
    std::string sim;  // the ".sim" name (its folder is the test's)
    int iwet, ixmdf, kout, irs;
    std::vector<std::string> old;  // files left by an earlier cycle
    std::vector<std::pair<std::string, std::string>> expected;  // file and its text after the set-up
    std::vector<std::string> absent;
  };
  const std::string head = " 3 2 10\n";
  const std::vector<Case> cases = {
      {"iwet -1: swell and sea only", "case.sim", -1, 0, 0, 0, {},
       {{"swell.wav", head}, {"sea.wav", head}, {"wavfld", head}}, {"total.wav"}},
      {"iwet -2: total only", "case.sim", -2, 0, 0, 0, {}, {{"total.wav", head}}, {"swell.wav", "sea.wav"}},
      {"a later cycle appends without headers and writes text even with ixmdf 1", "3swsteer.sim", -3, 1, 0, 0,
       {"total.wav", "swell.wav", "sea.wav"},
       {{"total.wav", "old\n"}, {"swell.wav", "old\n"}, {"sea.wav", "old\n"}, {"wavfld", head}},
       {}},
      {"the first cycle starts the files anew", "1swsteer.sim", -3, 1, 0, 0, {"swell.wav"},
       {{"total.wav", head}, {"swell.wav", head}, {"sea.wav", head}}, {}},
      {"ixmdf 2 with output cells opens neither spec.out nor selhts.out", "case.sim", 0, 2, 3, 0, {}, {},
       {"spec.out", "selhts.out", "wavfld", "radstress"}},
      {"irs 2: stresses and the set-up field file", "case.sim", 0, 0, 0, 2, {},
       {{"radstress", head}, {"setup.wav", head}}, {}},
  };
  for (const Case& c : cases) {
    OutputFixture f;
    f.grid(3, 2);
    WaveState& w = f.m.wave;
    w.simname = f.dir.file(c.sim);
    w.names.obsfile = f.dir.file("spec.out");
    w.names.wavfldfile = f.dir.file("wavfld");
    w.names.brkfile = f.dir.file("break");
    w.names.radsfile = f.dir.file("radstress");
    w.iwet = c.iwet;
    w.ixmdf = c.ixmdf;
    w.kout = c.kout;
    w.irs = c.irs;
    for (const std::string& o : c.old) write_text(f.dir.file(o), "old\n");
    wave_open_cell_outputs(f.m);
    wave_open_field_outputs(f.m);
    for (std::ofstream* out : {&w.wavfldout, &w.totalout, &w.swellout, &w.seaout, &w.radsout, &w.setupout,
                               &w.obsout, &w.selhtsout, &w.brkout})
      if (out->is_open()) out->close();
    for (const auto& [file, text] : c.expected) EXPECT_EQ(read_text(f.dir.file(file)), text) << c.label << ": " << file;
    for (const std::string& file : c.absent)
      EXPECT_FALSE(std::filesystem::exists(f.dir.file(file))) << c.label << ": " << file;
  }
}

TEST(WaveOutputSetup, SwsteerNames) {
  EXPECT_TRUE(sim_name_ends_in("1swsteer.sim", "1swsteer", true));
  EXPECT_TRUE(sim_name_ends_in("a\\1swsteer.sim", "1swsteer", true));
  EXPECT_TRUE(sim_name_ends_in("a/1swsteer.sim", "1swsteer", true));
  EXPECT_FALSE(sim_name_ends_in("a/11swsteer.sim", "1swsteer", true));
  EXPECT_TRUE(sim_name_ends_in("a/11swsteer.sim", "swsteer", false));
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

// The other field files of one step: total, swell and sea ("iwet" -3), the set-up field
// file (irs 2), the breaking file's dissipation and the radiation-stress file. A steering
// cycle 5 with a stamp below 10000 labels the total, swell, sea and set-up files 5.
TEST(WaveStepOutput, TotalSwellSeaSetupBreakingAndStressFiles) {
  OutputFixture f;
  f.step(0);
  WaveState& w = f.m.wave;
  w.icur = 1;
  w.iwet = -3;
  w.irs = 2;
  w.ibk = 2;
  w.isteer = 1;
  w.ncycsw = 5;
  w.istamp = 7;
  w.hsin = 1.0f;
  w.dwt.fill(5.0f);
  w.qwork.fill(1.0f);
  w.wdirec.fill(10.0f);
  w.wdirec(1, 1) = -150.0f;
  w.hswell.fill(0.5f);
  w.tswell.fill(12.0f);
  w.dswell.fill(20.0f);
  w.hsea.fill(0.2f);
  w.tsea.fill(4.0f);
  w.dsea.fill(-30.0f);
  w.wdiss.fill(0.5f);
  w.rsgx.fill(1.0f);
  w.rsgy.fill(2.0f);
  w.wsetup(3, 2) = -0.02f;
  const std::string total = f.open(w.totalout, "total.wav"), swell = f.open(w.swellout, "swell.wav"),
                    sea = f.open(w.seaout, "sea.wav"), setup = f.open(w.setupout, "setup.wav"),
                    brk = f.open(w.brkout, "break"), rads = f.open(w.radsout, "radstress");
  WAVE_STEP_OUTPUT(f.m);
  EXPECT_EQ(f.close_and_read(w.totalout, total),
            " 5\n"
            "  1.000  1.000  1.000\n"
            "  1.000  1.000  1.000\n"
            "  8.0  8.0  8.0\n"
            "  8.0  8.0  8.0\n"
            "  10.0  10.0  10.0\n"
            " -99.9  10.0  10.0\n");
  EXPECT_EQ(f.close_and_read(w.swellout, swell),
            " 5\n"
            "  0.500  0.500  0.500\n"
            "  0.500  0.500  0.500\n"
            " 12.0 12.0 12.0\n"
            " 12.0 12.0 12.0\n"
            "  20.0  20.0  20.0\n"
            "  20.0  20.0  20.0\n");
  EXPECT_EQ(f.close_and_read(w.seaout, sea),
            " 5\n"
            "  0.200  0.200  0.200\n"
            "  0.200  0.200  0.200\n"
            "  4.0  4.0  4.0\n"
            "  4.0  4.0  4.0\n"
            " -30.0 -30.0 -30.0\n"
            " -30.0 -30.0 -30.0\n");
  // Set-up, water level L = H/2 + set-up, direction (minus 180 where the set-up is negative).
  EXPECT_EQ(f.close_and_read(w.setupout, setup),
            " 5\n"
            "  0.000  0.000 -0.020\n"
            "  0.000  0.000  0.000\n"
            "   0.5000   0.5000   0.4800\n"
            "   0.5000   0.5000   0.5000\n"
            "   10.   10. -170.\n"
            " -100.   10.   10.\n");
  EXPECT_EQ(f.close_and_read(w.brkout, brk),
            "         7\n"
            " 0.5 0.5 0.5\n"
            " 0.5 0.5 0.5\n");
  EXPECT_EQ(f.close_and_read(w.radsout, rads),
            "         7\n"
            " 1 2 1 2 1 2\n"
            " 1 2 1 2 1 2\n");
}

}  // namespace
}  // namespace hov

namespace hov {
namespace {

// The wind cycle counter: a later cycle reads and advances it; the first cycle
// ("1swsteer.sim") starts it again.
TEST(WaveOutputSetup, WindCycleCounter) {
  for (const bool first : {false, true}) {
    OutputFixture f;
    WaveState& w = f.m.wave;
    w.iwindf = 1;
    w.simname = f.dir.file(first ? "1swsteer.sim" : "case.sim");
    write_text(f.dir.file("wind1.dat"), " 5\n");
    wave_open_cell_outputs(f.m);
    EXPECT_EQ(w.ncycwind, first ? 0 : 5);
    EXPECT_EQ(read_text(f.dir.file("wind1.dat")), first ? " 1\n" : " 6\n");
    EXPECT_EQ(f.count(" *** Wind Steering No.1 Cycle ***\n"), first ? 1 : 0);
    EXPECT_EQ(f.count("     You are in Cycle " + std::string(first ? "1" : "6") + "\n"), 1) << f.console();
  }
}

}  // namespace
}  // namespace hov
