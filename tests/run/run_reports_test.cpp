/*
 * Checks the text that marks a run's start, end and settings, on the console and in the
 * diagnostics file alike. A scripted clock replaces the model's clock, so dates, elapsed times and
 * processor times are fixed numbers. START_STAMP stores its clock readings in the run state, and
 * RUN_END takes its differences from them, so the end tests call both on the same model in that
 * order. The header tests need no clock: they set a run mode with its paths and compare the whole
 * output.
 */
#include "run/run_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"
#include "support/temp_dir.h"
#include "test_model.h"

namespace hov {
namespace {

using test::a50;
using test::join;
using test::kBanner;
using test::TempDir;
using test::TestModel;

// A clock that gives the listed date-times and processor times in turn.
void script_clock(Model& m, std::vector<DateTime> times, std::vector<double> cpu) {
  // The positions sit behind shared pointers, so copies of the two functions advance together
  // through one list. Reading a clock more often than listed makes at() throw, which fails a test
  // whose report takes an extra reading.
  auto ti = std::make_shared<std::size_t>(0);
  auto ci = std::make_shared<std::size_t>(0);
  m.clock.now = [times, ti] { return times.at((*ti)++); };
  m.clock.cpu_seconds = [cpu, ci] { return cpu.at((*ci)++); };
}

const std::string kEndStars(33, '*');
const std::string kStartStars(25, '*');

// The clock start is held in hours: 40882 whole days times 24, plus 9 h, 7 min and 3 s as
// fractions of an hour. Month and day come before the year, without leading zeros.
TEST(StartStamp, WritesTheDateAtMinimalWidthAndStartsTheClocks) {
  TestModel t;
  Model& m = t.m;
  script_clock(m, {{2011, 12, 5, 9, 7, 3}}, {12.5});
  START_STAMP(m);
  const std::string expected = join({"", kStartStars, "  START OF SIMULATION ", "  12/5/2011 9:7:3", kStartStars});
  EXPECT_EQ(t.console(), expected);
  EXPECT_EQ(t.diag(), expected);
  EXPECT_EQ(m.run.cpustart, 12.5);
  EXPECT_DOUBLE_EQ(m.run.clockstart, 24.0 * 40882 + 9 + 7 / 60.0 + 3 / 3600.0);
}

TEST(RunEnd, ReportsClockTimeSpeedAndProcessorTime) {
  struct Case {
    const char* what;
    DateTime start, end;
    double cpu_start, cpu_end;
    bool flowon;
    // Simulated hours at the end; divided by the elapsed clock hours they give the reported speed.
    double timehrs;
    std::vector<std::string> report;  // the lines after the date line, before the closing asterisks
  };
  // Speed is simulated over elapsed hours: 24 h in 30 min gives 48.00. The number has seven
  // places, so 1000 h in one second, 3600000.00, turns into asterisks, as does a run with no
  // elapsed time to divide by. Processor seconds lose their fraction: 135.5 - 10.0 = 125.5 s reads
  // 2 min, 5 s, and 3725.9 s ends in 5 s, not 6. Hours appear from one hour on.
  const Case cases[] = {
      {"under one hour",
       {2011, 12, 5, 9, 7, 3},
       {2011, 12, 5, 9, 37, 3},
       10.0,
       135.5,
       true,
       24.0,
       {"  - Clock time: 30 min, 0 s", "  - Computational Speed:   48.00", "  - CPU time: 2 min, 5 s"}},
      {"one hour two minutes five seconds, across midnight",
       {2011, 12, 5, 23, 59, 0},
       {2011, 12, 6, 1, 1, 5},
       0.0,
       3725.9,
       true,
       0.0,
       {"  - Clock time: 1 hrs, 2 min, 5 s", "  - Computational Speed:    0.00", "  - CPU time: 1 hrs, 2 min, 5 s"}},
      {"ends within the second it started",
       {2011, 12, 5, 9, 7, 3},
       {2011, 12, 5, 9, 7, 3},
       1.0,
       1.2,
       true,
       0.5,
       {"  - Clock time: 0 min, 0 s", "  - Computational Speed: *******", "  - CPU time: 0 min, 0 s"}},
      {"wave model alone: no speed",
       {2011, 12, 5, 9, 7, 3},
       {2011, 12, 5, 9, 8, 4},
       0.0,
       61.0,
       false,
       0.0,
       {"  - Clock time: 1 min, 1 s", "  - CPU time: 1 min, 1 s"}},
      {"speed too large for its field",
       {2011, 12, 5, 9, 7, 3},
       {2011, 12, 5, 9, 7, 4},
       0.0,
       0.0,
       true,
       1000.0,
       {"  - Clock time: 0 min, 1 s", "  - Computational Speed: *******", "  - CPU time: 0 min, 0 s"}},
  };
  for (const auto& c : cases) {
    TestModel t;
    Model& m = t.m;
    m.run.flowon = c.flowon;
    script_clock(m, {c.start, c.end}, {c.cpu_start, c.cpu_end});
    START_STAMP(m);
    const std::string stamp = t.console();
    // Set after the start stamp, as a run's clock would have moved on by the time it ends.
    m.run.timehrs = c.timehrs;
    RUN_END(m);
    std::vector<std::string> lines{"", kEndStars, "  END OF SIMULATION "};
    lines.push_back("  " + std::to_string(c.end.month) + "/" + std::to_string(c.end.day) + "/" +
                    std::to_string(c.end.year) + " " + std::to_string(c.end.hour) + ":" + std::to_string(c.end.minute) +
                    ":" + std::to_string(c.end.second));
    lines.insert(lines.end(), c.report.begin(), c.report.end());
    lines.push_back(kEndStars);
    // The console still holds the start stamp, so its length is cut off before the end report is
    // compared.
    EXPECT_EQ(t.console().substr(stamp.size()), join(lines)) << c.what;
    EXPECT_EQ(t.diag(), stamp + join(lines)) << c.what;
  }
}

TEST(RunHeader, CreatesTheDiagnosticsFileWithBannerAndSettingsOfEachRunMode) {
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas below can't capture, so each case writes its own
    // literals into the model.
    void (*set)(Model&);
    std::vector<std::string> settings;
  };
  // The labels are compared to the last blank, and the wave path and sim file labels have one
  // blank less in the wave-alone mode than under steering. The interval is held in seconds and
  // printed in hours, 1800 s as 0.500. The extrapolation distances get a line where their switches
  // are 1. Dataset paths are stored with stress first but printed with stress last, so a change to
  // either order shows up here.
  const Case cases[] = {
      {"flow alone",
       [](Model& m) {
         m.run.irunmode = RunMode::flow_alone;
         m.run.flowpath = "/data/jobs/inlet/";
         m.run.cardfile = "inlet.hvcards";
       },
       {" HOV-Flow Path:       " + a50("/data/jobs/inlet/"), " HOV-Flow Card File:  " + a50("inlet.hvcards")}},
      {"flow alone, a folder longer than 50 characters is cut",
       [](Model& m) {
         m.run.irunmode = RunMode::flow_alone;
         m.run.flowpath = "/" + std::string(60, 'f') + "/";
         m.run.cardfile = "x.hvcards";
       },
       {" HOV-Flow Path:       /" + std::string(49, 'f'), " HOV-Flow Card File:  " + a50("x.hvcards")}},
      {"wave alone",
       [](Model& m) {
         m.run.irunmode = RunMode::wave_alone;
         m.run.simdir = "waves/";
         m.run.wavsimfile = "bay.sim";
       },
       {" HOV-Wave Path:      " + a50("waves/"), " HOV-Wave Sim File:  " + a50("bay.sim")}},
      {"steering, automatic extrapolation, method 3",
       [](Model& m) {
         m.run.irunmode = RunMode::flow_with_waves;
         m.run.dtsteer = 10800.0f;
         m.run.iwsemeth = 3;
         m.run.flowpath = "flow/";
         m.run.cardfile = "inlet.hvcards";
         m.run.simdir = "wave/";
         m.run.wavsimfile = "bay.sim";
       },
       {" Steering Mode:       ON", " Steering Interval:    3.000 hrs", "", " HOV-Flow Path:       " + a50("flow/"),
        " HOV-Flow Card File:  " + a50("inlet.hvcards"), "", " HOV-Wave Path:       " + a50("wave/"),
        " HOV-Wave Sim File:   " + a50("bay.sim"), "", " Wave-to-Flow variables interpolated in time", "",
        " Flow-to-Wave Water Level:   wse2=tide2+wse1-tide1", " Flow-to-Wave Currents:      u2=u1,v2=v1",
        " Flow-to-Wave Bed Elevation: z2=z1"}},
      {"steering, given extrapolation distances, method 1",
       [](Model& m) {
         m.run.irunmode = RunMode::flow_with_waves;
         m.run.dtsteer = 1800.0f;
         m.run.iwsemeth = 1;
         m.steer.iextrapwv = 1;
         m.steer.extrapwv = 250.0f;
         m.steer.iextrapfl = 1;
         m.steer.extrapfl = 1234.5f;
       },
       {" Steering Mode:       ON", " Steering Interval:    0.500 hrs", "", " HOV-Flow Path:       " + a50(""),
        " HOV-Flow Card File:  " + a50(""), "", " HOV-Wave Path:       " + a50(""), " HOV-Wave Sim File:   " + a50(""),
        "", " Wave-to-Flow variables interpolated in time", " Wave Extrapolation Distance:  250.000 m", "",
        " Flow-to-Wave Water Level:   wse2=wse1", " Flow-to-Wave Currents:      u2=u1,v2=v1",
        " Flow-to-Wave Bed Elevation: z2=z1", " Flow Extrapolation Distance: 1234.500 m"}},
      {"wave datasets",
       [](Model& m) {
         m.run.irunmode = RunMode::flow_with_wave_datasets;
         m.steer.wvdsetpath = {"Waves/Stress", "Waves/Height", "Waves/Period", "Waves/Dir", "Waves/Diss"};
       },
       {" Wave Height Dataset:      " + a50("Waves/Height"), " Wave Period Dataset:      " + a50("Waves/Period"),
        " Wave Direction Dataset:   " + a50("Waves/Dir"), " Wave Dissipation Dataset: " + a50("Waves/Diss"),
        " Radiation Stress Dataset: " + a50("Waves/Stress")}},
  };
  for (const auto& c : cases) {
    TestModel t;
    const std::string diag = t.m.io.diag.path();
    // Old text is put in the file first, so the comparison below fails if the header is appended
    // instead of replacing it.
    test::write_text(diag, "a previous run's diagnostics\n");
    Model& m = t.m;
    c.set(m);
    RUN_HEADER(m);
    std::vector<std::string> settings = c.settings;
    // A blank line closes the settings in each mode.
    settings.push_back("");
    const std::string expected = kBanner + join(settings);
    EXPECT_EQ(t.console(), expected) << c.what;
    EXPECT_EQ(test::read_text(diag), expected) << c.what;
  }
}

}  // namespace
}  // namespace hov
