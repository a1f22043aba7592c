#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "datafile/xmdf.h"
#include "roller_fixture.h"
#include "steering/roller.h"
#include "support/expect_stop.h"
#include "wave/wave_data_file.h"

namespace hov {
namespace {

using test::RollerGrid;

// One dataset group of a data file, read back through the data-file library.
struct Dataset {
  std::vector<double> times;
  std::vector<std::vector<float>> steps;  // n values (scalar) or n pairs (vector) per step
  std::string units, timeunits;
  int loc = -1, locx = -1, locy = -1;
  double reftime = 0.0;
  bool vector = false;
};

Dataset read_dataset(const std::string& file, const std::string& path, int n) {
  Dataset d;
  XfStatus st = 0;
  hid_t f = -1, g = -1;
  XF_OPEN_FILE(file, true, f, st);
  EXPECT_GE(st, 0) << file;
  if (st < 0) return d;
  XF_OPEN_GROUP(f, path, g, st);
  EXPECT_GE(st, 0) << path;
  if (st >= 0) {
    int ncomp = 0;
    d.vector = xfGetDatasetVecNumComponents(g, ncomp) >= 0 && ncomp == 2;
    int nt = 0;
    XF_GET_DATASET_NUM_TIMES(g, nt, st);
    d.times.assign(static_cast<std::size_t>(nt), 0.0);
    XF_READ_DATASET_TIMES(g, nt, d.times, st);
    for (int t = 1; t <= nt; ++t) {
      std::vector<float> v(static_cast<std::size_t>(d.vector ? 2 * n : n));
      if (d.vector)
        XF_READ_VECTOR_VALUES_TIMESTEP(g, t, n, 2, v, st);
      else
        XF_READ_SCALAR_VALUES_TIMESTEP(g, t, n, v, st);
      EXPECT_GE(st, 0) << path << " step " << t;
      d.steps.push_back(v);
    }
    EXPECT_GE(xfGetDatasetUnits(g, d.units), 0);
    XF_GET_DATASET_TIME_UNITS(g, d.timeunits, st);
    if (d.vector)
      XF_GET_VECTOR_2D_DATA_LOCS(g, d.locx, d.locy, st);
    else
      XF_GET_SCALAR_DATA_LOCATION(g, d.loc, st);
    XF_READ_REFTIME(g, d.reftime, st);
    XF_CLOSE_GROUP(g, st);
  }
  XF_CLOSE_FILE(f, st);
  return d;
}

// A 3 x 2 wave grid with a roller field e(i, j) = i + 10 j, a force (3, 4) at node (2, 1),
// (i, -j) elsewhere, and a dissipation 0.1 i.
struct Output : RollerGrid {
  Array2<float> e, rx, ry;
  Output() : RollerGrid(3, 2, 10.0f, 20.0f), e(3, 2), rx(3, 2), ry(3, 2) {
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) {
        e(i, j) = static_cast<float>(i + 10 * j);
        rx(i, j) = static_cast<float>(i);
        ry(i, j) = -static_cast<float>(j);
        m.steer.disswav(i, j) = 0.1f * static_cast<float>(i);
      }
    rx(2, 1) = 3.0f;
    ry(2, 1) = 4.0f;
    m.wave.call.steered = true;  // the roller writes after a steered call of the wave model
  }
  // The roller of wave run `cycle` of a run started at 0 h: its model time (cycle - 1)
  // steering intervals.
  void write(int cycle) {
    m.steer.ncycle = cycle;
    m.wave.call.time = (cycle - 1) * static_cast<double>(m.run.dtsteer) / 3600.0;
    ROLLER_XMDF_OUT(m, e, rx, ry);
  }
  std::string name() const { return m.wave.names.xmdfname; }
};

// Without a wave data file of the wave model (ixmdf 0) the roller's first step creates
// the file, "Dataset" and its four datasets, with their kinds, units, times, reference
// time, locations and values in node order (j - 1) niw + i.
TEST(RollerOutput, FirstStepCreatesTheFileAndTheFourDatasets) {
  Output o;
  o.m.wave.ixmdf = 0;
  o.write(1);
  o.write(3);  // two steering intervals of 1 h later
  const std::string created = " \n BINARY FILE CREATED: " + o.name() +
                              "\n CREATED DATASET - Roller_Energy\n CREATED DATASET - Roller_Stress_Mag\n"
                              " CREATED DATASET - Dissipation\n CREATED DATASET - Roller_Stress\n";
  EXPECT_EQ(o.console(), created);

  const Dataset energy = read_dataset(o.name(), "Dataset/Roller_Energy", 6);
  const Dataset mag = read_dataset(o.name(), "Dataset/Roller_Stress_Mag", 6);
  const Dataset diss = read_dataset(o.name(), "Dataset/Dissipation", 6);
  const Dataset stress = read_dataset(o.name(), "Dataset/Roller_Stress", 6);
  for (const Dataset* d : {&energy, &mag, &diss, &stress}) {
    EXPECT_EQ(d->times, (std::vector<double>{0.0, 2.0}));
    EXPECT_EQ(d->units, "none");
    EXPECT_EQ(d->timeunits, "Hours");
    EXPECT_EQ(d->reftime, 2460310.25);
    ASSERT_EQ(d->steps.size(), 2u);
  }
  EXPECT_FALSE(energy.vector || mag.vector || diss.vector);
  EXPECT_TRUE(stress.vector);
  EXPECT_EQ(energy.loc, 0);
  EXPECT_EQ(diss.loc, 0);
  EXPECT_EQ(stress.locx, 3);
  EXPECT_EQ(stress.locy, 4);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      const auto k = static_cast<std::size_t>((j - 1) * 3 + i - 1);
      EXPECT_EQ(energy.steps[1][k], 0.5f * static_cast<float>(i + 10 * j));
      EXPECT_FLOAT_EQ(diss.steps[1][k], 0.1f * static_cast<float>(i));
      EXPECT_EQ(stress.steps[1][2 * k], o.rx(i, j));
      EXPECT_EQ(stress.steps[1][2 * k + 1], o.ry(i, j));
    }
  EXPECT_EQ(mag.steps[0][1], 5.0f);  // node (2, 1): (3, 4)
  EXPECT_FLOAT_EQ(mag.steps[0][5], std::sqrt(9.0f + 4.0f));
}

// With the wave model's own data file the roller's datasets join its datasets, at the
// same step time, and nothing is removed.
TEST(RollerOutput, DatasetsJoinTheWaveModelsFile) {
  Output o;
  o.m.wave.ixmdf = 1;
  {
    WaveModel wave{o.m.wave, o.m.io};
    WaveDataFile f(wave, o.name(), {.reftime = WaveDatasetStyle::Reftime::if_missing, .julian = o.m.flow.reftime});
    f.open();
    f.open_dataset_group();
    const std::vector<float> h(6, 1.5f);
    f.append("Height", WaveDatasetKind::scalar, 1.0, h, 6);
    f.close();
  }
  const std::string before = o.console();
  o.write(2);
  EXPECT_EQ(o.console().substr(before.size()).find("BINARY FILE CREATED"), std::string::npos);
  const Dataset height = read_dataset(o.name(), "Dataset/Height", 6);
  const Dataset energy = read_dataset(o.name(), "Dataset/Roller_Energy", 6);
  EXPECT_EQ(height.times, (std::vector<double>{1.0}));
  EXPECT_EQ(energy.times, height.times);
}

// Without a wave data file of the wave model, a file of an earlier run is replaced at
// the roller's first write of the run, and appended to afterwards.
TEST(RollerOutput, OldFileOfAnEarlierRunIsReplaced) {
  test::TempDir dir;
  {
    Output earlier;
    earlier.m.wave.names.xmdfname = dir.file("old_out.h5");
    for (int cycle = 1; cycle <= 3; ++cycle) earlier.write(cycle);
  }
  ASSERT_EQ(read_dataset(dir.file("old_out.h5"), "Dataset/Roller_Energy", 6).times.size(), 3u);
  Output now;
  now.m.wave.names.xmdfname = dir.file("old_out.h5");
  now.write(1);
  now.write(2);
  EXPECT_EQ(read_dataset(now.name(), "Dataset/Roller_Energy", 6).times, (std::vector<double>{0.0, 1.0}));
}

// At a hot start that continues a run the roller keeps that run's data file (the wave
// model writing none): the steps from the time of its first wave run on, which it writes
// again, are hidden with a warning naming the datasets; its later steps follow them.
TEST(RollerOutput, AHotStartKeepsTheFileOfTheRunItContinues) {
  test::TempDir dir;
  {
    Output earlier;
    earlier.m.wave.names.xmdfname = dir.file("old_out.h5");
    for (int cycle = 1; cycle <= 4; ++cycle) earlier.write(cycle);  // 0, 1, 2 and 3 h
  }
  Output now;
  now.m.wave.names.xmdfname = dir.file("old_out.h5");
  now.m.wave.call.coldstart = false;
  now.write(3);  // the continued run's first wave run: 2 h
  now.write(4);
  EXPECT_EQ(read_dataset(now.name(), "Dataset/Roller_Energy", 6).times, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
  EXPECT_EQ(read_dataset(now.name(), "Dataset/Roller_Stress", 6).times, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
  const std::string warning = " WARNING: The wave data file " + now.name() +
                              " holds wave runs at or after 2.0000 hrs, the first wave run of this hot start;\n"
                              "   these datasets hide their steps from that time on, and this run writes its own "
                              "wave runs from there:\n"
                              "     Dataset/Dissipation: 2 steps from 2.0000 hrs\n"
                              "     Dataset/Roller_Energy: 2 steps from 2.0000 hrs\n"
                              "     Dataset/Roller_Stress: 2 steps from 2.0000 hrs\n"
                              "     Dataset/Roller_Stress_Mag: 2 steps from 2.0000 hrs\n";
  EXPECT_NE(now.console().find(warning), std::string::npos) << now.console();
  EXPECT_NE(now.diag().find(warning), std::string::npos) << now.diag();
  EXPECT_EQ(now.console().find("BINARY FILE CREATED"), std::string::npos);
}

// A file that cannot be created, a step that cannot be written and a file that cannot
// be opened each stop the run naming the file, on the console and in the diagnostics.
TEST(RollerOutput, FailuresStopTheRunNamingTheFile) {
  struct Case {
    const char* what;
    std::function<void(Output&)> prepare;
    const char* message;
  };
  const Case cases[] = {
      {"no folder", [](Output& o) { o.m.wave.names.xmdfname = o.dir.file("missing/beach_out.h5"); },
       " ERROR CREATING XMDF FILE "},
      {"another grid size",
       [](Output& o) {
         o.write(1);
         o.m.steer.niw = 2;
         o.m.steer.nijw = 4;
       },
       " ERROR: Could not write the time step of dataset Dataset/Roller_Energy"},
      {"not a data file",
       [](Output& o) {
         o.m.wave.ixmdf = 1;  // the wave model's own file: never removed
         test::write_text(o.name(), "not HDF5\n");
       },
       " ERROR: Could not open the wave data file "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Output o;
    c.prepare(o);
    const RunStop s = test::expect_stop([&] { o.write(2); });
    EXPECT_EQ(s.file(), o.name());
    EXPECT_NE(s.status(), 0);
    EXPECT_NE(o.console().find(c.message), std::string::npos) << o.console();
    EXPECT_NE(o.diag().find(c.message), std::string::npos) << o.diag();
    EXPECT_NE(o.diag().find("File: " + o.name()), std::string::npos);
  }
}

}  // namespace
}  // namespace hov
