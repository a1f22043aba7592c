// Flow statistics over a window of model time, and their read-back at a hot start.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/data_file_access.h"
#include "core/dataset_readers.h"
#include "model.h"
#include "output/dataset_writers.h"
#include "output/output_steps.h"
#include "output/statistics.h"
#include "platform/format.h"

namespace hov {

namespace {

// Tolerance of the window tests, s.
constexpr double kStatTol = 1e-4;

// One sample of the flow state into the accumulators, every active cell, wet or dry:
//   curmax_mag = max(curmax_mag, uv); curgrad = max(curgrad, |grad u|, |grad v|);
//   wsemax = max(wsemax, eta); curmax_x|y = u|v of the larger magnitude (earlier on ties);
//   curres_x|y += u|v; cursum += uv; hydroper += idry;
//   wsegrad = max(wsegrad, |grad p|/grav); resu|v|p += resnu|v|p.
void sample_flow(Model& m) {
  OutputState& o = m.out;
  const FlowState& f = m.flow;
  const int n = m.grid.ncells;
  const float g = f.grav;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    o.stcurmax_mag(i) = std::max(o.stcurmax_mag(i), f.uv(i));
    const float gu = std::sqrt(f.dux(i) * f.dux(i) + f.duy(i) * f.duy(i));
    const float gv = std::sqrt(f.dvx(i) * f.dvx(i) + f.dvy(i) * f.dvy(i));
    o.stcurgrad(i) = std::max(std::max(o.stcurgrad(i), gu), gv);
    o.stwsemax(i) = std::max(o.stwsemax(i), f.eta(i));
    if (std::fabs(f.u(i)) > std::fabs(o.stcurmax_x(i))) o.stcurmax_x(i) = f.u(i);
    if (std::fabs(f.v(i)) > std::fabs(o.stcurmax_y(i))) o.stcurmax_y(i) = f.v(i);
    o.stcurres_x(i) += f.u(i);
    o.stcurres_y(i) += f.v(i);
    o.stcuravg(i) += f.uv(i);
    o.sthydroper(i) += static_cast<float>(f.idry(i));
    o.stwsegrad(i) = std::max(o.stwsegrad(i), std::sqrt(f.dpx(i) * f.dpx(i) + f.dpy(i) * f.dpy(i)) / g);
    o.stresu(i) += f.resnu(i);
    o.stresv(i) += f.resnv(i);
    o.stresp(i) += f.resnp(i);
  }
}

// Ends the window: means of the sums over max(nstatflow, 1) samples, the
// magnitude of the mean current, the window in hours, and the thirteen
// datasets of two steps each (zeros at the start, the statistics at the end)
// in the solution file. `end_hours` stamps the second step.
void finish_flow(Model& m, double end_hours) {
  OutputState& o = m.out;
  StatsWindow& w = o.statflow;
  close_statistics_window(m, w, "Flow");

  const int n = m.grid.ncells;
  const float ns = static_cast<float>(std::max(o.nstatflow, 1));
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= n; ++i) {
    o.stcurres_x(i) /= ns;
    o.stcurres_y(i) /= ns;
    o.stcuravg(i) /= ns;
    o.sthydroper(i) /= ns;
    o.stresu(i) /= ns;
    o.stresv(i) /= ns;
    o.stresp(i) /= ns;
    o.stcurres_mag(i) = std::sqrt(o.stcurres_x(i) * o.stcurres_x(i) + o.stcurres_y(i) * o.stcurres_y(i));
  }
  statistics_window_in_hours(w);

  const Array1<float> zero(m.grid.ncellsD, 0.0f);
  const std::string& sol = m.run.solfile;
  const std::string group = statistics_group(m);
  const double t0 = w.tstart;
  const auto scalar = [&](const char* name, const Array1<float>& end, const char* units) {
    WRITE_SCALAR_DSET(m, sol, group, name, zero, units, t0, kAllCells);
    WRITE_SCALAR_DSET(m, sol, group, name, end, units, end_hours, kAllCells);
  };
  const auto vector = [&](const char* name, const Array1<float>& x, const Array1<float>& y, const char* units) {
    WRITE_VECTOR_DSET(m, sol, group, name, zero, zero, units, t0, kAllCells);
    WRITE_VECTOR_DSET(m, sol, group, name, x, y, units, end_hours, kAllCells);
  };
  vector("Current_Max", o.stcurmax_x, o.stcurmax_y, "m/s");
  scalar("Current_Max_Mag", o.stcurmax_mag, "m/s");
  scalar("Water_Level_Max", o.stwsemax, "m");
  vector("Current_Residual", o.stcurres_x, o.stcurres_y, "m/s");
  scalar("Current_Residual_Mag", o.stcurres_mag, "m/s");
  scalar("Current_Average_Mag", o.stcuravg, "m/s");
  scalar("Hydroperiod", o.sthydroper, "none");
  scalar("WSE_Grad_Max_Mag", o.stwsegrad, "none");
  scalar("Cur_Grad_Max_Mag", o.stcurgrad, "1/s");
  scalar("Bed_Grad_Max_Mag", o.stbedgrad, "none");
  scalar("Vx_Norm_Res", o.stresu, "none");
  scalar("Vy_Norm_Res", o.stresv, "none");
  scalar("Pres_Norm_Res", o.stresp, "none");
}

}  // namespace

void close_statistics_window(Model& m, StatsWindow& w, const char* title) {
  w.on = false;
  m.io.con.line("");
  m.io.con.line(std::string("Writing ") + title + " Statistics at: " + fw::F(m.run.timehrs, 7, 2) + " hrs");
  m.io.con.line("");
}

void statistics_window_in_hours(StatsWindow& w) {
  w.tstart /= 3600.0f;
  w.tend /= 3600.0f;
  w.tinc /= 3600.0f;
}

std::string statistics_group(const Model& m) { return std::string(fw::rtrim(m.flow.simlabel)) + "/Stats/"; }

// Reads: timesec, timehrs, statflow, u, v, uv, eta, idry, grav, the gradients
// of p, u, v, the normalised residuals, simlabel, solfile. Writes: nstatflow,
// statflowlast, the flow accumulators; at the window's end statflow (off, in
// hours) and the statistics datasets of the solution file.
void FLOW_STAT(Model& m) {
  OutputState& o = m.out;
  const StatsWindow& w = o.statflow;
  if (!w.on) return;
  const double t = m.run.timesec;
  const double tinc = w.tinc, tstart = w.tstart, tend = w.tend;
  if (tinc <= 0.0) return;  // no sampling interval: the window never samples
  if (tstart > t + kStatTol) return;
  if (std::fmod(t, tinc) > kStatTol) return;
  if (t == o.statflowlast) return;  // at most one sample per model time
  // A window whose end no sample met ends at the first sample past it.
  if (t > tend + kStatTol) {
    finish_flow(m, tend / 3600.0);
    return;
  }
  o.statflowlast = t;
  o.nstatflow += 1;
  sample_flow(m);
  if (std::fabs(t - tend) > kStatTol) return;
  finish_flow(m, tend / 3600.0);
}

void finish_statistics_at_end(Model& m) {
  finish_flow_statistics_at_end(m);
  finish_transport_statistics_at_end(m);
}

void finish_flow_statistics_at_end(Model& m) {
  OutputState& o = m.out;
  if (!o.statflow.on || o.nstatflow == 0) return;
  const double last = o.statflowlast / 3600.0;
  m.io.say_both("WARNING: The flow statistics window ends at " + fw::F(o.statflow.tend / 3600.0f, 0, 2) +
                " hrs, after the run's last sample;");
  m.io.say_both("  the flow statistics are written at their last sample time " + fw::F(last, 0, 2) + " hrs");
  const double now = m.run.timehrs;
  m.run.timehrs = last;
  finish_flow(m, last);
  m.run.timehrs = now;
}

namespace {

// A dataset of the first step into scratch arrays that start from the current
// accumulators (cells without a grid record keep them).
struct StatsRead {
  Model& m;
  std::string file, group;
  Array1<float> sx, sy;

  void scalar(const char* name, Array1<float>& acc, bool keep_max) {
    sx = acc;
    int ierr = 0;
    READ_SCALAR_DSET(m, file, group + name, sx, ierr);
    if (ierr < 0) return;
    for (int i = 1; i <= acc.size(); ++i) acc(i) = keep_max ? std::max(acc(i), sx(i)) : sx(i);
  }
  // keep_max: each component keeps the value of the larger magnitude.
  void vector(const char* name, Array1<float>& ax, Array1<float>& ay, bool keep_max) {
    sx = ax;
    sy = ay;
    int ierr = 0;
    READ_VECTOR_DSET(m, file, group + name, sx, sy, ierr);
    if (ierr < 0) return;
    for (int i = 1; i <= ax.size(); ++i) {
      if (!keep_max || std::fabs(sx(i)) > std::fabs(ax(i))) ax(i) = sx(i);
      if (!keep_max || std::fabs(sy(i)) > std::fabs(ay(i))) ay(i) = sy(i);
    }
  }
};

}  // namespace

// Reads: solfile, simlabel, lsediment, the statistics datasets. Writes: the
// flow accumulators and, with sediment, the sediment accumulators; warnings on
// the console and in the diagnostics file.
void READ_STATS(Model& m) {
  OutputState& o = m.out;
  const std::string file(fw::rtrim(m.run.solfile));
  const std::string group = statistics_group(m);
  {
    ReadOnlyDataFile data(file);
    if (!data.ok()) {
      m.io.line_both(" WARNING: Could not open file " + file);
      return;
    }
    hid_t id = -1;
    if (data.open_group(group.substr(0, group.size() - 1), id) < 0) {
      m.io.line_both(" WARNING: Could not open sim stats " + group);
      return;
    }
  }
  StatsRead rd{m, file, group, {}, {}};
  if (!o.stcurmax_x.empty()) {
    rd.vector("Current_Max", o.stcurmax_x, o.stcurmax_y, true);
    rd.scalar("Current_Max_Mag", o.stcurmax_mag, true);
    rd.scalar("Water_Level_Max", o.stwsemax, true);
    rd.vector("Current_Residual", o.stcurres_x, o.stcurres_y, false);
    rd.scalar("Current_Residual_Mag", o.stcurres_mag, false);
    rd.scalar("Hydroperiod", o.sthydroper, false);
    rd.scalar("WSE_Grad_Max_Mag", o.stwsegrad, true);
    rd.scalar("Cur_Grad_Max_Mag", o.stcurgrad, true);
    rd.scalar("Bed_Grad_Max_Mag", o.stbedgrad, true);
  }
  if (m.sed.lsediment && !o.stqtavg_x.empty()) {
    rd.vector("Sed_Transp_Avg", o.stqtavg_x, o.stqtavg_y, false);
    rd.scalar("Sed_Transp_Avg_Mag", o.stqtavg_mag, false);
    rd.vector("Sed_Transp_Net", o.stqtnet_x, o.stqtnet_y, false);
    rd.scalar("Sed_Transp_Net_Mag", o.stqtnet_mag, false);
    rd.vector("Sed_Transp_Gross", o.stqtgross_x, o.stqtgross_y, false);
    rd.scalar("Sed_Transp_Gross_Mag", o.stqtgross_mag, false);
    rd.vector("Sed_Transp_Positive", o.stqtpos_x, o.stqtpos_y, false);
    rd.vector("Sed_Transp_Negative", o.stqtneg_x, o.stqtneg_y, false);
  }
}

}  // namespace hov
