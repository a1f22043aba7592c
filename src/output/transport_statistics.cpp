// Sediment transport and salinity statistics over a window of model time.
#include <algorithm>
#include <cmath>
#include <string>

#include "hydro/face_gradients.h"
#include "model.h"
#include "output/dataset_writers.h"
#include "output/output_steps.h"
#include "output/statistics.h"
#include "platform/format.h"

namespace hov {

namespace {

// Tolerance of the window's start and sampling tests, s.
constexpr double kStatTol = 1e-4;
// Tolerance of the end test, s.
constexpr double kEndTol = 1e-5;

// Whether time t is a sampling time of window w not sampled before (last):
// inside the window's start and on its interval.
bool sampling_time(const StatsWindow& w, double t, double last) {
  if (!w.on || w.tinc <= 0.0f) return false;
  if (w.tstart > t + kStatTol) return false;
  if (std::fmod(t, static_cast<double>(w.tinc)) > kStatTol) return false;
  return t != last;
}

// One sediment sample, every active cell in cell order:
//   stbedgrad = max(stbedgrad, |grad zb|)   (when the flow statistics made it)
//   x = qtx: x > 0 adds to stqtpos_x, else to stqtneg_x; the same for y = qty
//   stqtnet += (x, y),  stqtgross += (|x|, |y|)
void sample_sediment(Model& m) {
  OutputState& o = m.out;
  const auto& s = m.sed;
  const bool bedgrad = !o.stbedgrad.empty();
  for (int i = 1; i <= m.grid.ncells; ++i) {
    if (bedgrad) {
      float gx = 0.0f, gy = 0.0f;
      CELL_GRADIENT(m, i, m.flow.zb, gx, gy);
      o.stbedgrad(i) = std::max(o.stbedgrad(i), std::sqrt(gx * gx + gy * gy));
    }
    const float x = s.qtx(i), y = s.qty(i);
    if (x > 0.0f)
      o.stqtpos_x(i) += x;
    else
      o.stqtneg_x(i) += x;
    if (y > 0.0f)
      o.stqtpos_y(i) += y;
    else
      o.stqtneg_y(i) += y;
    o.stqtnet_x(i) += x;
    o.stqtnet_y(i) += y;
    o.stqtgross_x(i) += std::fabs(x);
    o.stqtgross_y(i) += std::fabs(y);
  }
}

// The window's scale factor tinc/(tend - tstart); a window of zero length
// scales by 0, with a warning naming the kind.
float window_factor(Model& m, const StatsWindow& w, const char* kind) {
  if (w.tend - w.tstart > 0.0f) return w.tinc / (w.tend - w.tstart);
  m.io.say_both(std::string("WARNING: The ") + kind +
                " statistics window has zero length; its time-scaled statistics are written as 0");
  return 0.0f;
}

// Ends the sediment window: means over max(nstatsed, 1) samples, the sums scaled
// by tinc/(tend - tstart), the magnitudes, the window in hours, and the nine
// datasets of two steps (zeros or ones at the start, the statistics at
// end_hours).
void finish_sediment(Model& m, double end_hours) {
  OutputState& o = m.out;
  StatsWindow& w = o.statsed;
  close_statistics_window(m, w, "Sediment");
  const float ns = static_cast<float>(std::max(o.nstatsed, 1));
  const float fac = window_factor(m, w, "sediment");
  const auto mag = [](float x, float y) { return std::sqrt(x * x + y * y); };
  for (int i = 1; i <= m.grid.ncells; ++i) {
    o.stqtavg_x(i) = o.stqtnet_x(i) / ns;
    o.stqtavg_y(i) = o.stqtnet_y(i) / ns;
    for (Array1<float>* a : {&o.stqtnet_x, &o.stqtnet_y, &o.stqtpos_x, &o.stqtpos_y, &o.stqtneg_x, &o.stqtneg_y,
                             &o.stqtgross_x, &o.stqtgross_y})
      (*a)(i) *= fac;
    o.stqtavg_mag(i) = mag(o.stqtavg_x(i), o.stqtavg_y(i));
    o.stqtnet_mag(i) = mag(o.stqtnet_x(i), o.stqtnet_y(i));
    o.stqtgross_mag(i) = mag(o.stqtgross_x(i), o.stqtgross_y(i));
  }
  statistics_window_in_hours(w);

  const Array1<float> zero(m.grid.ncellsD, 0.0f), one(m.grid.ncellsD, 1.0f);
  const std::string& sol = m.run.solfile;
  const std::string group = statistics_group(m);
  const double t0 = w.tstart;
  const auto scalar = [&](const char* name, const Array1<float>& first, const Array1<float>& end, const char* units) {
    WRITE_SCALAR_DSET(m, sol, group, name, first, units, t0, kAllCells);
    WRITE_SCALAR_DSET(m, sol, group, name, end, units, end_hours, kAllCells);
  };
  const auto vector = [&](const char* name, const Array1<float>& x, const Array1<float>& y, const char* units) {
    WRITE_VECTOR_DSET(m, sol, group, name, zero, zero, units, t0, kAllCells);
    WRITE_VECTOR_DSET(m, sol, group, name, x, y, units, end_hours, kAllCells);
  };
  scalar("Ones", one, one, "none");
  vector("Sed_Transp_Avg", o.stqtavg_x, o.stqtavg_y, "m^2/s");
  scalar("Sed_Transp_Avg_Mag", zero, o.stqtavg_mag, "m^2/s");
  vector("Sed_Transp_Net", o.stqtnet_x, o.stqtnet_y, "m^3/m");
  scalar("Sed_Transp_Net_Mag", zero, o.stqtnet_mag, "m^3/m");
  vector("Sed_Transp_Gross", o.stqtgross_x, o.stqtgross_y, "m^3/m");
  scalar("Sed_Transp_Gross_Mag", zero, o.stqtgross_mag, "m^3/m");
  vector("Sed_Transp_Positive", o.stqtpos_x, o.stqtpos_y, "m^3/m");
  vector("Sed_Transp_Negative", o.stqtneg_x, o.stqtneg_y, "m^3/m");
}

// Ends the salinity window: the mean salinity over max(nstatsal, 1) samples,
// the window in hours, "Salinity_Avg" of two steps (zeros, the mean at end_hours).
void finish_salinity(Model& m, double end_hours) {
  OutputState& o = m.out;
  StatsWindow& w = o.statsal;
  close_statistics_window(m, w, "Salinity");
  const float ns = static_cast<float>(std::max(o.nstatsal, 1));
  for (int i = 1; i <= m.grid.ncells; ++i) o.stsalavg(i) /= ns;
  statistics_window_in_hours(w);
  const Array1<float> zero(m.grid.ncellsD, 0.0f);
  const std::string group = statistics_group(m);
  WRITE_SCALAR_DSET(m, m.run.solfile, group, "Salinity_Avg", zero, "none", w.tstart, kAllCells);
  WRITE_SCALAR_DSET(m, m.run.solfile, group, "Salinity_Avg", o.stsalavg, "none", end_hours, kAllCells);
}

// The at-end finish of one kind: a window still open after sampling is
// written at its last sample time, with a warning.
void finish_at_end(Model& m, const StatsWindow& w, int nsamples, double last, const char* kind,
                   void (*finish)(Model&, double)) {
  if (!w.on || nsamples == 0) return;
  const double hours = last / 3600.0;
  m.io.say_both(std::string("WARNING: The ") + kind + " statistics window ends at " + fw::F(w.tend / 3600.0f, 0, 2) +
                " hrs, after the run's last sample;");
  m.io.say_both(std::string("  the ") + kind + " statistics are written at their last sample time " +
                fw::F(hours, 0, 2) + " hrs");
  const double now = m.run.timehrs;
  m.run.timehrs = hours;
  finish(m, hours);
  m.run.timehrs = now;
}

}  // namespace

namespace {

// One offer of the model time to a window: a sample (sample()) at a sampling
// time not sampled before, the end (finish(m, hours)) when the time meets the
// window's end within 1e-5 s or is the first sample past it (stamped with the end).
template <class Sample>
void window_step(Model& m, const StatsWindow& w, double& last, int& nsamples, Sample sample,
                 void (*finish)(Model&, double)) {
  const double t = m.run.timesec;
  if (!sampling_time(w, t, last)) return;
  if (t > w.tend + kEndTol) {
    finish(m, w.tend / 3600.0);
    return;
  }
  last = t;
  nsamples += 1;
  sample();
  if (std::fabs(t - w.tend) > kEndTol) return;
  finish(m, w.tend / 3600.0);
}

}  // namespace

// Reads: timesec, timehrs, statsed, qtx, qty, zb (with stbedgrad), simlabel,
// solfile. Writes: nstatsed, statsedlast, the sediment accumulators and
// stbedgrad; at the window's end statsed (off, in hours) and the datasets.
void SED_STAT(Model& m) {
  OutputState& o = m.out;
  window_step(
      m, o.statsed, o.statsedlast, o.nstatsed, [&] { sample_sediment(m); }, finish_sediment);
}

// Reads: timesec, timehrs, statsal, sal, simlabel, solfile. Writes: nstatsal,
// statsallast, stsalavg; at the window's end statsal (off, in hours) and
// "Salinity_Avg".
void SAL_STAT(Model& m) {
  OutputState& o = m.out;
  const auto sample = [&] {
    for (int i = 1; i <= m.grid.ncells; ++i) o.stsalavg(i) += m.sal.sal(i);
  };
  window_step(m, o.statsal, o.statsallast, o.nstatsal, sample, finish_salinity);
}

void finish_transport_statistics_at_end(Model& m) {
  OutputState& o = m.out;
  finish_at_end(m, o.statsed, o.nstatsed, o.statsedlast, "sediment", finish_sediment);
  finish_at_end(m, o.statsal, o.nstatsal, o.statsallast, "salinity", finish_salinity);
}

}  // namespace hov
