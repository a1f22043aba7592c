// The hot-start file writer: the state of the running model in one data file
// from which a later run can start.
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/data_file_access.h"
#include "core/wave_levels.h"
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

// A run with the wave model in line whose wave forcing is set up.
bool steered_waves(Model& m) {
  return m.run.irunmode == RunMode::flow_with_waves && m.run.waveon &&
         wave_level(m, 1).waveh.size() == m.grid.ncellsD && wave_level(m, 2).waveh.size() == m.grid.ncellsD;
}

[[noreturn]] void hot_start_write_failure(Model& m, const std::string& what, const std::string& file) {
  fatal(m.io, "ERROR: Could not write " + what + " to the hot start file " + file, file);
}

// One step (time in hours) of a field of the wave grid, niw x njw values in storage
// order (node (i, j) at (j - 1) niw + i), as the scalar dataset dpath of the file.
void write_wave_grid_dataset(Model& m, const std::string& file, const std::string& dpath, const Array2<float>& values,
                             double time) {
  hid_t fid = -1, dset = -1;
  XfStatus st = 0;
  XF_OPEN_FILE(native_path(file), false, fid, st);
  if (st < 0) hot_start_write_failure(m, "dataset " + dpath, file);
  OPEN_DSET(m, fid, dpath, dset, 1, "none", st);
  if (st >= 0) {
    const auto n = static_cast<std::size_t>(values.size());
    XF_WRITE_SCALAR_TIMESTEP(dset, time, static_cast<int>(n), std::span<const float>(values.data(), n), st);
    XfStatus closed = 0;
    XF_CLOSE_GROUP(dset, closed);
    if (st >= 0) st = closed;
  }
  XfStatus closed = 0;
  XF_CLOSE_FILE(fid, closed);
  if (st < 0 || closed < 0) hot_start_write_failure(m, "dataset " + dpath, file);
}

// The name of `target` from the folder of the file `from`, "/" between folders: relative
// when one leads there, else absolute. So the name still holds when the folder that holds
// both files is moved or copied.
std::string name_from_folder_of(const std::string& from, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec1, ec2;
  const fs::path t = fs::absolute(native_path(target), ec1).lexically_normal();
  const fs::path folder = fs::absolute(native_path(from), ec2).lexically_normal().parent_path();
  if (ec1 || ec2) return std::string(target);
  const fs::path rel = t.lexically_relative(folder);
  return (rel.empty() ? t : rel).generic_string();
}

// The exact times of the write, 64-bit seconds, as the property "Time_Seconds" of the
// datasets they time (the datasets' own times are hours, which do not always give the
// seconds back exactly): the model clock on "Water_Pressure"; in a run with the wave
// model in line the times of wave levels 1 and 2 on "Wave_Height (1)" and "Wave_Height
// (2)", the latter also with "Wave_Runs", the count of wave runs made so far, and, when
// the run writes a wave data file, "Wave_Data_File", its name from the hot-start file's
// folder (a continuation that does not continue the waves hides its later wave runs).
// `file` is written now, `name` the hot-start file it becomes.
void write_hotstart_clock(Model& m, const std::string& file, const std::string& name) {
  const std::string path = std::string(fw::rtrim(m.out.hspath)) + "/";
  hid_t fid = -1;
  XfStatus st = 0;
  XF_OPEN_FILE(native_path(file), false, fid, st);
  if (st < 0) hot_start_write_failure(m, "the exact times of its datasets", file);
  const auto properties = [&](const std::string& dataset, double seconds, const int* runs,
                              const std::string* wave_file) {
    hid_t d = -1, props = -1;
    XfStatus err = 0;
    XF_OPEN_GROUP(fid, path + dataset, d, err);
    if (err >= 0) XF_CREATE_PROPERTY_GROUP(d, props, err);
    if (err >= 0) XF_WRITE_PROPERTY_DOUBLE(props, "Time_Seconds", 1, std::span(&seconds, 1), -1, err);
    if (err >= 0 && runs) XF_WRITE_PROPERTY_INT(props, "Wave_Runs", 1, std::span(runs, 1), -1, err);
    if (err >= 0 && wave_file) XF_WRITE_PROPERTY_STRING(props, "Wave_Data_File", *wave_file, err);
    XfStatus closed = 0;
    if (props >= 0) XF_CLOSE_GROUP(props, closed);
    if (d >= 0) XF_CLOSE_GROUP(d, closed);
    if (err < 0 || closed < 0) {
      XF_CLOSE_FILE(fid, closed);
      hot_start_write_failure(m, "the exact time of dataset " + path + dataset, file);
    }
  };
  properties("Water_Pressure", m.run.timesec, nullptr, nullptr);
  if (steered_waves(m)) {
    // The wave data file, when the run writes one: the wave model's own output, or the roller's.
    const bool writes = m.wave.ixmdf >= 1 || m.steer.rollxmdf;
    const std::string wave_file = name_from_folder_of(name, m.wave.names.xmdfname);
    properties("Wave_Height (1)", wave_level(m, 1).time, nullptr, nullptr);
    properties("Wave_Height (2)", wave_level(m, 2).time, &m.steer.ncycle, writes ? &wave_file : nullptr);
  }
  XfStatus closed = 0;
  XF_CLOSE_FILE(fid, closed);
  if (closed < 0) hot_start_write_failure(m, "the exact times of its datasets", file);
}

// Every dataset of one hot-start write, in file order, into the data file `file`, which
// becomes the hot-start file `name`.
void write_hotstart_datasets(Model& m, const std::string& file, const std::string& name) {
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
    // With a concentration profile, the total-load correction factors of the step:
    // the next step's storage term divides the concentrations by them.
    const auto correction = [&](int k, const std::string& name) {
      if (s.ibtk <= 0) return;
      for (int i = 1; i <= nd; ++i) col(i) = s.btk(i, k);
      scalar(name, col, "none");
    };
    if (s.nsed == 1) {
      class_column(1);
      scalar("Concentration", col, "kg/m^3");
      correction(1, "Total_Load_Correction");
    } else {
      for (int k = 1; k <= s.nsed; ++k) {
        class_column(k);
        scalar("Concentration_" + num(k), col, "kg/m^3");
      }
      for (int k = 1; k <= s.nsed; ++k) correction(k, "Total_Load_Correction_" + num(k));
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

  // The wave state of a steered run, so that a hot start continues its wave forcing.
  if (steered_waves(m)) {
    const SteeringState& st = m.steer;
    for (int k = 1; k <= 2; ++k) {
      const WaveLevel level = wave_level(m, k);
      const double tk = level.time / 3600.0;
      const std::string lv = " (" + num(k) + ")";
      const auto level_scalar = [&](const std::string& name, const Array1<float>& values, const char* units) {
        WRITE_SCALAR_DSET(m, file, path, name + lv, values, units, tk, kAllCells);
        written(name + lv);
      };
      const auto level_vector = [&](const std::string& name, const Array1<float>& x, const Array1<float>& y) {
        WRITE_VECTOR_DSET(m, file, path, name + lv, x, y, "none", tk, kAllCells);
        written(name + lv);
      };
      level_scalar("Wave_Height", level.waveh, "m");
      level_scalar("Wave_Period", level.wavet, "s");
      level_vector("Wave_Rad_Str", level.wavestrx, level.wavestry);
      level_vector("Wave_Direction", level.wunitx, level.wunity);
      level_scalar("Wave_Breaking", level.wbrk, "none");
      level_scalar("Wave_Dissipation", level.wavediss, "none");
    }
    if (m.sed.lsediment && st.wetwav.size() == m.grid.ncellsD) scalar("Wet_Since_Wave_Run", st.wetwav, "none");
    // Fields of the wave grid that carry from one wave run to the next: the roller
    // energy, and with a moving bed the depths the wave model holds.
    if (st.calcroller && st.rollwav.size() > 0) {
      write_wave_grid_dataset(m, file, path + "Roller_Energy (wave grid)", st.rollwav, wave_level(m, 2).time / 3600.0);
      written("Roller_Energy (wave grid)");
    }
    if (m.sed.lsediment && m.wave.depin.size() > 0) {
      write_wave_grid_dataset(m, file, path + "Depth (wave grid)", m.wave.depin, wave_level(m, 2).time / 3600.0);
      written("Depth (wave grid)");
    }
  }
  write_hotstart_clock(m, file, name);
}

// The hot-start file must be a data file of this layout before it may be
// replaced; anything else there stops the run naming it.
void refuse_foreign_file(Model& m, const std::string& name) {
  refuse_hot_start_folder(m, name);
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

void refuse_hot_start_folder(Model& m, const std::string& name) {
  if (is_folder(name))
    fatal(m.io,
          "ERROR: The hot start file " + name + " is a folder, not a file: the run cannot write its hot start there",
          name);
}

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

  const std::string name(fw::rtrim(o.hsfile));
  m.io.line_both("");
  m.io.say_both("Writing Hotstart File at: " + fw::F(now, 0, 4) + " hrs to " + absolute_name(name));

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
    write_hotstart_datasets(m, temp, name);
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
