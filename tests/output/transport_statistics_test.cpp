// Sediment transport and salinity statistics over a window of model time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "output/hot_start_fixture.h"
#include "output/output_steps.h"
#include "output/statistics.h"

namespace hov {
namespace {

using test::HotStartModel;

// In name order, which the comparison with the group's members relies on; a new name has to go in
// at its sorted place.
const std::vector<std::string> kSedStats{"Ones",
                                         "Sed_Transp_Avg",
                                         "Sed_Transp_Avg_Mag",
                                         "Sed_Transp_Gross",
                                         "Sed_Transp_Gross_Mag",
                                         "Sed_Transp_Negative",
                                         "Sed_Transp_Net",
                                         "Sed_Transp_Net_Mag",
                                         "Sed_Transp_Positive"};

// Sediment (and salinity) statistics of the window start..end hours sampled
// every dtcard seconds; with `flow` the flow statistics too.
void windows(HotStartModel& t, float start, float end, float dtcard, bool flow) {
  t.sediment(1, 1);
  // Zero transport in all cells, ghosts included, so a test sets just the values it looks at.
  t.m.sed.qtx.assign(t.m.grid.ncellsD, 0.0f);
  t.m.sed.qty.assign(t.m.grid.ncellsD, 0.0f);
  t.m.sal.lsalinity = true;
  t.m.run.dtcard = dtcard;
  // The bounds are given in seconds here, although the window holds hours once sampling has run
  // (tend is 1.0 after a window of 3600 s). The windows and dtcard have to be set before
  // STATS_INIT.
  t.m.out.statsed = StatsWindow{start * 3600.0f, end * 3600.0f, 0.0f, true};
  t.m.out.statsal = StatsWindow{start * 3600.0f, end * 3600.0f, 0.0f, true};
  if (flow) t.m.out.statflow = StatsWindow{start * 3600.0f, end * 3600.0f, 0.0f, true};
  STATS_INIT(t.m);
}

// Moves both clocks to s seconds and offers that moment to the two statistics. Whether it becomes
// a sample is decided inside the calls, so a test may offer a time twice or one beyond the window.
void offer(HotStartModel& t, double s) {
  t.m.run.timesec = s;
  t.m.run.timehrs = s / 3600.0;
  SED_STAT(t.m);
  SAL_STAT(t.m);
}

std::string units(const std::string& file, const std::string& dataset) {
  test::RawH5File raw(file);
  return test::h5_attr_info(raw.id(), dataset, "DatasetUnits").text;
}

// Three samples half an hour apart fill the one-hour window. The x sums are 4 positive and -1
// negative; times 0.5 h they give 2 and -0.5, hence net 2 - 0.5 = 1.5 and gross 2 + 0.5 = 2.5. The
// mean is the plain one over the samples, (2 - 1 + 2) / 3 = 1.
TEST(SedimentStatistics, NetGrossPositiveNegativeAndMeanOfAWindowOfTwoIntervals) {
  HotStartModel t;
  windows(t, 0.0f, 1.0f, 1800.0f, false);
  const float qx[] = {2.0f, -1.0f, 2.0f};
  const float qy[] = {0.0f, 3.0f, 0.0f};  // 0 counts as negative: adds nothing to either
  for (int k = 0; k < 3; ++k) {
    t.m.sed.qtx(1) = qx[k];
    t.m.sed.qty(1) = qy[k];
    t.m.sal.sal.fill(10.0f * static_cast<float>(k + 1));
    offer(t, 1800.0 * k);
    if (k == 1) offer(t, 1800.0);  // a second call at the same time (the hot-start writer) is no sample
  }
  const OutputState& o = t.m.out;
  // Four offers gave three samples; a counted repeat would shift the means and the sums.
  EXPECT_EQ(o.nstatsed, 3);
  EXPECT_FALSE(o.statsed.on);
  EXPECT_FLOAT_EQ(o.stqtnet_x(1), 1.5f);
  EXPECT_FLOAT_EQ(o.stqtpos_x(1), 2.0f);
  EXPECT_FLOAT_EQ(o.stqtneg_x(1), -0.5f);
  EXPECT_FLOAT_EQ(o.stqtgross_x(1), 2.5f);
  EXPECT_FLOAT_EQ(o.stqtavg_x(1), 1.0f);
  EXPECT_FLOAT_EQ(o.stqtpos_y(1), 1.5f);
  EXPECT_FLOAT_EQ(o.stqtneg_y(1), 0.0f);
  // The magnitude of the mean vector (1, 1), not the mean of the samples' magnitudes, which would
  // be about 2.39.
  EXPECT_FLOAT_EQ(o.stqtavg_mag(1), std::sqrt(1.0f + 1.0f));
  EXPECT_FLOAT_EQ(o.stqtnet_mag(1), std::sqrt(1.5f * 1.5f + 1.5f * 1.5f));
  EXPECT_FLOAT_EQ(o.stqtgross_mag(1), std::sqrt(2.5f * 2.5f + 1.5f * 1.5f));
  EXPECT_FLOAT_EQ(o.stsalavg(1), 20.0f);  // the mean of 10, 20, 30
  EXPECT_FLOAT_EQ(o.statsed.tend, 1.0f);  // hours from now on

  const std::string& sol = t.m.run.solfile;
  std::vector<std::string> all = kSedStats;
  // Salinity_Avg sorts between Ones and the Sed_ names.
  all.insert(all.begin() + 1, "Salinity_Avg");
  EXPECT_EQ(test::group_members(sol, "Simulation/Stats"), all);
  for (const std::string& name : all)
    EXPECT_EQ(test::dataset_times(sol, "Simulation/Stats/" + name), (std::vector<double>{0.0, 1.0})) << name;
  for (const char* name : {"Sed_Transp_Avg", "Sed_Transp_Avg_Mag"})
    EXPECT_EQ(units(sol, std::string("Simulation/Stats/") + name), "m^2/s") << name;
  for (const char* name : {"Sed_Transp_Net", "Sed_Transp_Net_Mag", "Sed_Transp_Gross", "Sed_Transp_Gross_Mag",
                           "Sed_Transp_Positive", "Sed_Transp_Negative"})
    EXPECT_EQ(units(sol, std::string("Simulation/Stats/") + name), "m^3/m") << name;
  EXPECT_EQ(units(sol, "Simulation/Stats/Ones"), "none");
  EXPECT_EQ(units(sol, "Simulation/Stats/Salinity_Avg"), "none");
  {
    test::RawH5File raw(sol);
    const auto ones = test::h5_read_doubles(raw.id(), "Simulation/Stats/Ones/Values");
    EXPECT_EQ(ones, std::vector<double>(ones.size(), 1.0));
    const auto net = test::h5_read_doubles(raw.id(), "Simulation/Stats/Sed_Transp_Net/Values");
    // Two steps, 12 cells, two components: the second step begins at index 24. A scalar such as
    // the salinity begins its second step at 12.
    ASSERT_EQ(net.size(), 2u * 12u * 2u);
    EXPECT_EQ(net[0], 0.0);                 // first step: zeros
    EXPECT_FLOAT_EQ(float(net[24]), 1.5f);  // second step, cell 1, x
    const auto sal = test::h5_read_doubles(raw.id(), "Simulation/Stats/Salinity_Avg/Values");
    EXPECT_FLOAT_EQ(float(sal[12]), 20.0f);
  }
  EXPECT_NE(t.console().find("\nWriting Sediment Statistics at:    1.00 hrs\n\n"), std::string::npos) << t.console();
  EXPECT_NE(t.console().find("\nWriting Salinity Statistics at:    1.00 hrs\n\n"), std::string::npos);
}

TEST(SedimentStatistics, SamplesRaiseTheBedSlopeMaximumOnlyWithFlowStatistics) {
  for (const bool flow : {true, false}) {
    HotStartModel t;
    // windows() has already run STATS_INIT when the bed is raised below, so the slope found
    // afterwards must come from the offered sample.
    windows(t, 0.0f, 1.0f, 1800.0f, flow);
    // A bed rising 0.3 m per 10 m cell toward the east after the start.
    for (int i = 1; i <= t.m.grid.ncellsD; ++i) t.m.flow.zb(i) = 0.03f * t.m.grid.x(i);
    offer(t, 0.0);
    if (flow) {
      EXPECT_NEAR(t.m.out.stbedgrad(6), 0.03f, 1e-6f);  // an inner cell
    } else {
      // Without flow statistics the array has no elements, so the sampling must not touch it.
      EXPECT_TRUE(t.m.out.stbedgrad.empty());
    }
  }
}

TEST(SedimentStatistics, AWindowOfZeroLengthScalesByZeroAndWarns) {
  HotStartModel t;
  // Start and end fall on the same 1800 s, so one offer both opens and closes the window.
  windows(t, 0.5f, 0.5f, 1800.0f, false);
  t.m.sed.qtx.fill(3.0f);
  offer(t, 1800.0);
  const OutputState& o = t.m.out;
  EXPECT_FALSE(o.statsed.on);
  // The time-scaled totals become 0 for want of a duration, while the mean of the single sample,
  // 3, is kept.
  EXPECT_EQ(o.stqtnet_x(1), 0.0f);
  EXPECT_EQ(o.stqtgross_x(1), 0.0f);
  EXPECT_FLOAT_EQ(o.stqtavg_x(1), 3.0f);
  EXPECT_NE(t.diag().find(" WARNING: The sediment statistics window has zero length; its time-scaled statistics "
                          "are written as 0\n"),
            std::string::npos)
      << t.diag();
}

TEST(SedimentStatistics, AWindowStillOpenAtTheRunsEndIsWrittenAtItsLastSample) {
  HotStartModel t;
  windows(t, 0.0f, 2.0f, 1800.0f, false);
  t.m.sed.qtx.fill(1.0f);
  for (double s = 0.0; s <= 3600.0; s += 1800.0) offer(t, s);
  // The last offer is at 1 h and the window ends at 2 h, so nothing has closed it yet.
  EXPECT_TRUE(t.m.out.statsed.on);
  finish_statistics_at_end(t.m);
  EXPECT_FALSE(t.m.out.statsed.on);
  EXPECT_FALSE(t.m.out.statsal.on);
  // The closing step bears the last sample's time, 1 h, not the planned end at 2 h.
  EXPECT_EQ(test::dataset_times(t.m.run.solfile, "Simulation/Stats/Sed_Transp_Net"), (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(test::dataset_times(t.m.run.solfile, "Simulation/Stats/Salinity_Avg"), (std::vector<double>{0.0, 1.0}));
  EXPECT_NE(t.diag().find(" WARNING: The sediment statistics window ends at 2.00 hrs, after the run's last sample;\n"
                          "   the sediment statistics are written at their last sample time 1.00 hrs\n"),
            std::string::npos)
      << t.diag();
}

TEST(SedimentStatistics, AnEndMetWithin1em4ButNot1em5IsNotTheEnd) {
  HotStartModel t;
  windows(t, 0.0f, 1.0f, 1800.0f, false);
  offer(t, 0.0);
  offer(t, 1800.0);
  offer(t, 3600.0 + 5e-5);  // on the sampling grid within 1e-4 s, past the end by more than 1e-5 s
  // The first sample past the end ends the window, stamped with its end.
  EXPECT_FALSE(t.m.out.statsed.on);
  // The late sample closes the window but is not added: the samples at 0 and 1800 s remain.
  EXPECT_EQ(t.m.out.nstatsed, 2);
  EXPECT_EQ(test::dataset_times(t.m.run.solfile, "Simulation/Stats/Sed_Transp_Net"), (std::vector<double>{0.0, 1.0}));
}

}  // namespace
}  // namespace hov
