// The hot-start file writer: the state of the running model in one data file
// from which a later run can start.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_file_access.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "output/dataset_writers.h"
#include "output/hot_start.h"
#include "output/output_steps.h"
#include "output/run_inputs.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

// Tolerance of the due test, h.
constexpr double kDueTol = 1e-6;

// Class and layer numbers in dataset names: no leading zeros or blanks.
std::string num(int k) { return std::to_string(k); }

// Every dataset of one hot-start write, in file order, into the data file `file`.
void write_hotstart_datasets(Model& m, const std::string& file) {
  const OutputState& o = m.out;
  FlowState& f = m.flow;
  const std::string path = std::string(fw::rtrim(o.hspath)) + "/";
  const double t = m.run.timehrs;
  const auto written = [&](const std::string& name) {
    if (o.hotstart_dataset_written) o.hotstart_dataset_written(name);
  };
  const auto scalar = [&](const std::string& name, const Array1<float>& values, const char* units) {
    WRITE_SCALAR_DSET(m, file, path, name, values, units, t, kAllCells);
    written(name);
  };

  scalar("Water_Pressure", f.p, "m^2/s^2");
  WRITE_VECTOR_DSET(m, file, path, "Current_Velocity", f.u, f.v, "m/s", t, kAllCells);
  written("Current_Velocity");

  if (m.sed.lsediment) {
    SedimentState& s = m.sed;
    const int nd = m.grid.ncellsD;
    // Depth below the datum, positive down: -zb.
    Array1<float>& depth = m.out.work1;
    if (depth.size() != nd) depth.assign(nd);
    for (int i = 1; i <= nd; ++i) depth(i) = -f.zb(i);
    scalar("Depth", depth, "m");

    // One class column of a (cell, class) or (cell, class, layer) array.
    Array1<float>& col = m.out.work2;
    if (col.size() != nd) col.assign(nd);
    const auto class_column = [&](int k) {
      for (int i = 1; i <= nd; ++i) col(i) = s.Ctk(i, k);
    };
    if (s.nsed == 1) {
      class_column(1);
      scalar("Concentration", col, "kg/m^3");
    } else {
      for (int k = 1; k <= s.nsed; ++k) {
        class_column(k);
        scalar("Concentration_" + num(k), col, "kg/m^3");
      }
      for (int l = 1; l <= s.nlayer; ++l) {
        const std::string layer = " (" + num(l) + ")";
        for (int i = 1; i <= nd; ++i) col(i) = s.db(i, l);
        scalar("Thickness" + layer, col, "m");
        for (int k = 1; k <= s.nsed; ++k) {
          for (int i = 1; i <= nd; ++i) col(i) = s.pbk(i, k, l);
          scalar("Fraction_" + num(k) + layer, col, "none");
        }
      }
    }
  }
  // Salinity once its set-up has created the field.
  if (m.sal.lsalinity && m.sal.sal.size() == m.grid.ncellsD) scalar("Salinity", m.sal.sal, "ppt");
}

// The hot-start file must be a data file of this layout before it may be
// replaced; anything else there stops the run naming it.
void refuse_foreign_file(Model& m, const std::string& name) {
  if (!file_exists(name)) return;
  XfStatus status = 0;
  {
    ReadOnlyDataFile data(name);
    status = data.ok() ? 0 : (data.status() < 0 ? data.status() : -1);
  }
  if (status < 0)
    fatal(m.io,
          "ERROR: The hot start file " + name + " " + open_failure_cause(name, status) +
              "; it is not a data file of this model and is not replaced",
          name);
}

}  // namespace

// The temporary file of a hot-start write: "<hsfile>.tmp", beside the file.
std::string hot_start_temporary(const OutputState& o) { return std::string(fw::rtrim(o.hsfile)) + ".tmp"; }

// Reads: hsfile, coldstart, icfile, the run's inputs. Writes: removes the
// leftover temporary files; the console and the diagnostics file.
void remove_hot_start_leftover(Model& m) {
  // This run's own, and at a hot start that of the initial-condition file,
  // which is most often the hot-start file of the run that was cut short.
  std::vector<std::string> temps{hot_start_temporary(m.out)};
  if (!m.out.coldstart) {
    const std::string ictemp = std::string(fw::rtrim(m.out.icfile)) + ".tmp";
    if (ictemp != temps.front()) temps.push_back(ictemp);
  }
  for (const std::string& temp : temps) {
    if (!file_exists(temp)) continue;
    if (is_run_input(m, temp)) {
      m.io.say_both("WARNING: The temporary hot start file " + temp + " is an input of this run; it is not removed");
      continue;
    }
    std::string why;
    if (!remove_file(temp, &why))
      fatal(m.io, "ERROR: Could not remove the temporary hot start file " + temp + " left by an earlier run: " + why,
            temp);
    m.io.say_both("WARNING: Removed the temporary hot start file " + temp +
                  " left by a hot-start write that was cut short");
  }
}

bool hot_start_due(const OutputState& o, double prev, double now) {
  bool due = false;
  // HOT_START_TIME: once, at the step that reaches it.
  if (o.lhstime) {
    const double ts = o.hstime;
    if (prev + kDueTol < ts && ts <= now + kDueTol) due = true;
  }
  // AUTO_HOT_START_INTERVAL: at each step that reaches its next multiple.
  if (o.lhsinterval && o.hsinterval > 0.0f) {
    const double dt = o.hsinterval;
    const double k = std::floor((now + kDueTol) / dt);
    if (k >= 1.0 && k * dt > prev + kDueTol) due = true;
  }
  return due;
}

// Reads: the hot-start settings, the clock, p, u, v, zb, the sediment state
// (lsediment: nsed, nlayer, Ctk, db, pbk), sal (lsalinity), the statistics
// windows. Writes: the hot-start file (through a temporary file in its folder,
// renamed over it when complete), hsclock, the output work arrays, and through
// FLOW_STAT the flow statistics.
void WRITE_HOTSTART(Model& m) {
  OutputState& o = m.out;
  const double now = m.run.timehrs;
  const double prev = std::isnan(o.hsclock) ? static_cast<double>(m.flow.stime) / 3600.0 : o.hsclock;
  o.hsclock = now;
  if (!hot_start_due(o, prev, now)) return;

  m.io.line_both("");
  m.io.say_both("Writing Hotstart File at: " + fw::F(now, 0, 4) + " hrs");

  const std::string name(fw::rtrim(o.hsfile));
  refuse_foreign_file(m, name);
  // The temporary file lies beside the hot-start file, so the rename replaces
  // the old file in one step: a reader never finds it half written.
  const std::string temp = hot_start_temporary(o);
  if (is_run_input(m, temp))
    fatal(m.io, "ERROR: The temporary hot start file " + temp + " is an input of this run; it is not overwritten",
          temp);
  std::string why;
  if (!remove_file(temp, &why)) fatal(m.io, "ERROR: Could not remove the old temporary file " + temp + ": " + why, temp);
  try {
    write_hotstart_datasets(m, temp);
  } catch (...) {
    remove_file(temp);
    m.io.line_both("ERROR: The hot start file " + name + " was not written; it keeps its previous state");
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(native_path(temp), native_path(name), ec);
  if (ec) {
    remove_file(temp);
    fatal(m.io, "ERROR: Could not replace the hot start file " + name + ": " + ec.message(), name);
  }

  // A sample of the statistics at this time (at most one per time), under the
  // gate of the step's other output.
  if (now > o.hottime) {
    if (o.statflow.on) FLOW_STAT(m);
    if (o.statsed.on) SED_STAT(m);
  }
}

}  // namespace hov
