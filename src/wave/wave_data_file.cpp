/*
 * Writes the wave model's results to one XMDF file and prepares that file before a run's first
 * write. At each call WAVE_XMDF_OUT builds a WaveDataFile, opens the file and its "Dataset" group,
 * fills a shared work array with one field at a time, appends it as a time step and closes the
 * file again. On the first step of a run wave_data_file_start goes first, while the file is still
 * closed: it either deletes the old file or hides the steps that the run will write anew. Failures
 * end in wave_stop, and the owning objects then release the handles they still hold.
 */
#include "wave/wave_data_file.h"

#include <cmath>
#include <span>
#include <utility>

#include "datafile/xmdf.h"
#include "datafile/xmdf_step_hiding.h"
#include "platform/format.h"
#include "platform/io.h"
#include "platform/paths.h"
#include "wave/grid_orientation.h"
#include "wave/state.h"
#include "wave/wave_messages.h"
#include "wave/wave_outputs.h"
#include "wave/wave_step_output.h"

namespace hov {

WaveDataFile::WaveDataFile(WaveModel& m, std::string name, WaveDatasetStyle style)
    : m_(m), name_(std::move(name)), style_(style) {}

// Closes the group before the file that contains it and ignores the status, since a destructor has
// no way to report it. After close() both handles are -1, so nothing is closed twice.
WaveDataFile::~WaveDataFile() {
  XfStatus st = 0;
  if (group_ >= 0) XF_CLOSE_GROUP(group_, st);
  if (file_ >= 0) XF_CLOSE_FILE(file_, st);
}

// Tries to open first and creates only when no file of that name exists. The order matters because
// earlier steps of the run, or the run being continued, have their data in the file.
void WaveDataFile::open() {
  XfStatus st = 0;
  XF_OPEN_FILE(native_path(name_), false, file_, st);
  if (st >= 0) return;
  // A failed open may leave any value in the handle; -1 keeps the destructor from closing it.
  file_ = -1;
  if (file_exists(native_path(name_)))
    stop({" ERROR: Could not open the wave data file " + name_ + " for writing; it is not replaced"});
  XF_CREATE_FILE(native_path(name_), false, file_, st);
  m_.io.con.line(" ");
  if (st < 0) {
    file_ = -1;
    if (is_folder(name_)) stop({" ERROR CREATING XMDF FILE " + name_, " It is a folder, not a file"});
    stop({" ERROR CREATING XMDF FILE " + name_});
  }
  m_.io.con.say("BINARY FILE CREATED: " + name_);
}

// Needs a successful open() before it, because the group is looked up and created under file_.
void WaveDataFile::open_dataset_group() {
  XfStatus st = 0;
  XF_OPEN_GROUP(file_, "Dataset", group_, st);
  if (st >= 0) return;
  XF_CREATE_GENERIC_GROUP(file_, "Dataset", group_, st);
  if (st < 0) {
    group_ = -1;
    stop({" COULD NOT CREATE DATASET - Dataset"});
  }
}

// An XMDF dataset is itself an HDF5 group, so the dataset is opened and closed with the group
// calls, and a failed open is taken to mean that it does not exist yet. For a vector dataset,
// values holds 2n floats with x and y interleaved; for a scalar one, n floats. open() and
// open_dataset_group() must have run before.
void WaveDataFile::append(const std::string& dataset, WaveDatasetKind kind, double time, std::span<const float> values,
                          int n) {
  using Reftime = WaveDatasetStyle::Reftime;
  XfStatus st = 0;
  hid_t d = -1;
  bool created = false;
  XF_OPEN_GROUP(group_, dataset, d, st);
  if (st < 0) {
    d = -1;
    if (kind == WaveDatasetKind::scalar)
      XF_CREATE_SCALAR_DATASET(group_, dataset, "none", "Hours", 0, d, st);
    else
      XF_CREATE_VECTOR_DATASET(group_, dataset, "none", "Hours", 0, d, st);
    // A zero status also counts as failure here, while the other calls in this method fail only
    // below zero.
    if (st <= 0) stop({" COULD NOT CREATE DATASET - " + dataset});
    created = true;
    m_.io.con.say("CREATED DATASET - " + dataset);
    // The data location belongs to the dataset, not to a time step, so it is set only on creation.
    if (kind == WaveDatasetKind::scalar)
      XF_SCALAR_DATA_LOCATION(d, 0, st);
    else
      XF_VECTOR_2D_DATA_LOCS(d, style_.vecloc_x, style_.vecloc_y, st);
    if (st < 0) fail(d, " ERROR: Could not write the data location of dataset Dataset/" + dataset);
  }
  // The library keeps the first reference time a dataset gets (the run's, the same on
  // every step): with if_missing it is written when the dataset has none yet.
  bool write = style_.reftime == Reftime::on_create && created;
  if (style_.reftime == Reftime::if_missing) {
    // Asks the file rather than relying on created, so a dataset left without a reference time by
    // an earlier writer gets one too.
    bool have = false;
    XF_DATASET_REFTIME_EXISTS(d, have, st);
    if (st < 0) fail(d, " ERROR: Could not write the reference time of dataset Dataset/" + dataset);
    write = !have;
  }
  if (write) {
    XF_WRITE_REFTIME(d, style_.julian, st);
    if (st < 0) fail(d, " ERROR: Could not write the reference time of dataset Dataset/" + dataset);
  }
  if (kind == WaveDatasetKind::scalar)
    XF_WRITE_SCALAR_TIMESTEP(d, time, n, values, st);
  else
    XF_WRITE_VECTOR_TIMESTEP(d, time, n, 2, values, st);
  if (st < 0) fail(d, " ERROR: Could not write the time step of dataset Dataset/" + dataset);
  XF_CLOSE_GROUP(d, st);
  if (st < 0) stop({" ERROR: Could not close dataset Dataset/" + dataset});
}

// The handles are copied and cleared first, so that when stop() unwinds, the destructor does not
// close them again. Both closes are tried before either status is judged, so a failing group close
// does not leave the file open.
void WaveDataFile::close() {
  XfStatus st = 0;
  const hid_t g = group_, f = file_;
  group_ = file_ = -1;
  XF_CLOSE_GROUP(g, st);
  XfStatus st2 = 0;
  XF_CLOSE_FILE(f, st2);
  if (st < 0 || st2 < 0) stop({" ERROR: Could not close the wave data file " + name_});
}

// Closes the dataset before stopping, because no object owns d and the destructor knows only the
// group and the file.
void WaveDataFile::fail(hid_t d, const std::string& message) {
  XfStatus st = 0;
  XF_CLOSE_GROUP(d, st);
  stop({message});
}

void WaveDataFile::stop(const std::vector<std::string>& lines) {
  std::vector<std::string> all = lines;
  all.push_back("       File: " + name_);
  wave_stop(m_, all, name_);
}

namespace {

// The run's input files: the old data file must not be one of them.
bool is_run_input(const WaveModel& m, const std::string& name) {
  // Compares with same_file on native paths, covering both the configured input names and the
  // fixed work names, so that neither removal nor hiding touches a file the run reads.
  const WaveState& w = m.wave;
  const WaveFileNames& n = w.names;
  for (const std::string* in : {&n.optsfile, &n.depfile, &n.curfile, &n.specfile, &n.strucfile, &n.etafile, &n.mudfile,
                                &n.fricfile, &n.freffile, &n.breffile, &n.wavwndfile, &w.simname})
    if (same_file(native_path(name), native_path(*in))) return true;
  for (const char* fixed : {"std.dat", "nest.dat", "wave.spc", "block.dat", "simgrid.dat"})
    if (same_file(native_path(name), native_path(wave_work_name(m, fixed)))) return true;
  return false;
}

}  // namespace

// Step 1: an old file of the name is removed, unless it is one of the run's inputs.
void wave_data_file_remove_old(WaveModel& m, const std::string& name) {
  if (!file_exists(native_path(name))) return;
  if (is_run_input(m, name))
    wave_stop(m,
              {" ERROR: The wave data file " + name + " is an input file of this run; it is not replaced",
               "       File: " + name},
              name);
  // Receives the reason for the failed removal, which goes into the stop message.
  std::string why;
  if (!remove_file(native_path(name), &why))
    wave_stop(m,
              {"ERROR: Could not access: " + name, " ERROR: Could not remove the old wave data file: " + why,
               "       File: " + name},
              name);
}

namespace {

// The data file and its "Dataset" group, closed when the owner goes (also when a stop
// passes through).
struct OpenWaveFile {
  hid_t file = -1, group = -1;
  ~OpenWaveFile() {
    XfStatus st = 0;
    if (group >= 0) XF_CLOSE_GROUP(group, st);
    if (file >= 0) XF_CLOSE_FILE(file, st);
  }
};

}  // namespace

// The steps at or after `time` of every dataset of "Dataset" are hidden (the number of
// steps cut back); a warning names each dataset and its hidden steps.
void wave_data_file_continue(WaveModel& m, const std::string& name, double time) {
  if (!file_exists(native_path(name))) return;
  const std::string file_line = "       File: " + name;
  if (is_run_input(m, name))
    wave_stop(m, {" ERROR: The wave data file " + name + " is an input file of this run; it is not written to", file_line},
              name);
  OpenWaveFile f;
  XfStatus st = 0;
  XF_OPEN_FILE(native_path(name), false, f.file, st);
  if (st < 0) {
    f.file = -1;
    wave_stop(m, {" ERROR: Could not open the wave data file " + name + " for writing; it is not replaced", file_line},
              name);
  }
  XF_OPEN_GROUP(f.file, "Dataset", f.group, st);
  if (st < 0) {
    // Cleared so that the destructor closes only the file on this early return.
    f.group = -1;
    return;  // no dataset yet
  }
  std::vector<std::string> names;
  if (dataset_group_names(f.group, names) < 0)
    wave_stop(m, {" ERROR: The datasets of the wave data file " + name + " cannot be listed", file_line}, name);

  const StepCut cut{.from = time};
  std::vector<HiddenSteps> hidden;
  for (const std::string& d : names) {
    hid_t id = -1;
    XF_OPEN_GROUP(f.group, d, id, st);
    if (st < 0)
      wave_stop(m, {" ERROR: Dataset Dataset/" + d + " of the wave data file " + name + " cannot be opened", file_line},
                name);
    std::vector<double> times;
    // The result is kept and tested after the dataset is closed, so a failed read does not leave
    // its handle open when the run stops.
    const int read = visible_step_times(id, times);
    XfStatus closed = 0;
    XF_CLOSE_GROUP(id, closed);
    if (read < 0)
      wave_stop(m, {" ERROR: The times of dataset Dataset/" + d + " of the wave data file " + name + " cannot be read",
                    file_line},
                name);
    // Only datasets with something to cut are collected; an empty list means the file is left
    // unchanged.
    if (HiddenSteps h; cut_steps(cut, d, times, h)) hidden.push_back(std::move(h));
  }
  if (hidden.empty()) return;

  std::vector<std::string> lines{
      "WARNING: The wave data file " + name + " holds wave runs at or after " + fw::F(time, 0, 4) +
          " hrs, the first wave run of this hot start;",
      "  these datasets hide their steps from that time on, and this run writes its own wave runs from there:"};
  for (const HiddenSteps& h : hidden) lines.push_back("    Dataset/" + h.path + ": " + h.text());
  for (const std::string& l : lines) wave_say(m, l);
  // Set by hide_steps to the index in hidden of the dataset that failed, which the message then
  // names.
  std::size_t failed = 0;
  if (hide_steps(f.group, hidden, failed) < 0)
    wave_stop(m,
              {" ERROR: Could not hide the later time steps of dataset Dataset/" + hidden[failed].path + " in " + name,
               file_line},
              name);
  // The hiding is written when the file closes: a close that fails has lost it.
  XF_CLOSE_GROUP(f.group, st);
  // Cleared after the explicit close, so the destructor does not close it a second time; the same
  // holds for the file below.
  f.group = -1;
  XfStatus closed = 0;
  XF_CLOSE_FILE(f.file, closed);
  f.file = -1;
  if (st < 0 || closed < 0)
    wave_stop(m,
              {" ERROR: Could not close the wave data file " + name + " after hiding its later time steps", file_line},
              name);
}

void wave_data_file_start(WaveModel& m, const std::string& name, double time) {
  if (steered(m) && !m.wave.call.coldstart) {
    wave_data_file_continue(m, name, time);
  } else {
    wave_data_file_remove_old(m, name);
  }
}

// For example -30 becomes 330 and 725 becomes 5.
float wave_wrap_direction(float t) {
  while (t < 0.0f) t += 360.0f;
  while (t > 360.0f) t -= 360.0f;
  return t;
}

double wave_data_file_time(const WaveModel& m) {
  if (steered(m)) return m.wave.call.time;
  return static_cast<double>(m.wave.istamp);
}

// World cell (i, j), value number (j - 1) ni + i, takes the march cell of imod's turn.
// Wave = H (cos t, sin t), t = wrap(wdirec + azimuth) degrees;
// RadStress = (c Fx - s Fy, s Fx + c Fy) with the angle azimuth + 90 imod.
void WAVE_XMDF_OUT(WaveModel& m, bool lsediment) {
  WaveState& w = m.wave;
  const int ni = wave_file_ni(w), nj = wave_file_nj(w);
  const int n = ni * nj;
  if (n < 1) return;
  // The array only grows and has room for two values per cell, enough for vector fields. The spans
  // below are taken after this line, because a new assign may move the storage.
  if (w.xfwork.size() < 2 * static_cast<std::ptrdiff_t>(n)) w.xfwork.assign(2 * static_cast<std::ptrdiff_t>(n));
  Array1<float>& buf = w.xfwork;
  // This span and the next view the same buffer, so a filled field must be appended before the
  // next one is filled.
  const std::span<const float> one(buf.data(), static_cast<std::size_t>(n));
  const std::span<const float> two(buf.data(), 2 * static_cast<std::size_t>(n));
  const double time = wave_data_file_time(m);
  const float rad = static_cast<float>(M_PI / 180.0);
  const float az = w.azimuth * rad;
  const float s = std::sin(az), c = std::cos(az);

  XfStatus st = 0;
  XF_INITIALIZE(st);
  const std::string& name = w.names.xmdfname;
  // True only on the first step after itms0. It must come before f.open(), as the old file may be
  // deleted or have its steps hidden here.
  if (w.itms == w.itms0 + 1) wave_data_file_start(m, name, time);
  using Reftime = WaveDatasetStyle::Reftime;
  WaveDataFile f(m, name,
                 {.vecloc_x = 0,
                  .vecloc_y = 4,
                  .reftime = steered(m) ? Reftime::if_missing : Reftime::none,
                  .julian = m.wave.call.reftime});
  f.open();
  f.open_dataset_group();

  auto march = [&](int i, int j) { return wave_turned_cell(w.imod, w.nim, w.njm, i, j); };
  auto scalar = [&](auto value) {
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) buf((j - 1) * ni + i) = value(i, j);
  };
  auto vector = [&](auto value) {
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) {
        const auto [x, y] = value(i, j);
        // With ni = 3, cell (2, 2) gives k = 5, so x goes to slot 9 and y to slot 10.
        const int k = (j - 1) * ni + i;
        buf(2 * k - 1) = x;
        buf(2 * k) = y;
      }
  };
  auto direction = [&](int i, int j) {
    const WaveCellIndex q = march(i, j);
    return wave_wrap_direction(w.wdirec(q.i, q.j) + w.azimuth);
  };

  vector([&](int i, int j) {
    const WaveCellIndex q = march(i, j);
    const float h = w.wheight(q.i, q.j), t = direction(i, j) * rad;
    return std::pair{h * std::cos(t), h * std::sin(t)};
  });
  f.append("Wave", WaveDatasetKind::vector, time, two, n);
  if (w.irs > 0) {
    // The stresses are components along the march axes, so the quarter turns of imod are added to
    // the azimuth. With azimuth 30 and imod 1 the angle is 120 degrees, and (Fx, Fy) = (1, 0)
    // becomes about (-0.5, 0.866).
    const float a = (w.azimuth + 90.0f * static_cast<float>(w.imod)) * rad;
    const float sa = std::sin(a), ca = std::cos(a);
    vector([&](int i, int j) {
      const WaveCellIndex q = march(i, j);
      const float fx = w.rsgx(q.i, q.j), fy = w.rsgy(q.i, q.j);
      return std::pair{ca * fx - sa * fy, sa * fx + ca * fy};
    });
    f.append("RadStress", WaveDatasetKind::vector, time, two, n);
  }
  scalar([&](int i, int j) { return w.wheight(march(i, j).i, march(i, j).j); });
  f.append("Height", WaveDatasetKind::scalar, time, one, n);
  scalar([&](int i, int j) { return w.wperiod(march(i, j).i, march(i, j).j); });
  f.append("Period", WaveDatasetKind::scalar, time, one, n);
  scalar(direction);
  f.append("Direction", WaveDatasetKind::scalar, time, one, n);
  if (w.ibk > 0) {
    scalar([&](int i, int j) {
      const WaveCellIndex q = march(i, j);
      // With ibk 1 the dataset holds the integer cell flag ibr as a float; with larger values it
      // holds wdiss.
      return w.ibk == 1 ? static_cast<float>(w.ibr(q.i, q.j)) : w.wdiss(q.i, q.j);
    });
    f.append("Breaking-Dissipation", WaveDatasetKind::scalar, time, one, n);
  }
  if (steered(m)) {
    if (lsediment) {
      scalar([&](int i, int j) { return w.depin(i, j); });
      f.append("Depth", WaveDatasetKind::scalar, time, one, n);
    }
    // etain, like depin, uin and vin, is indexed by the world cell directly, without march(). The
    // currents below are therefore rotated by the azimuth alone, with no imod term.
    scalar([&](int i, int j) { return w.etain(i, j); });
    f.append("Surge", WaveDatasetKind::scalar, time, one, n);
    vector([&](int i, int j) {
      const float u = w.uin(i, j), v = w.vin(i, j);
      return std::pair{c * u - s * v, s * u + c * v};
    });
    f.append("Currents", WaveDatasetKind::vector, time, two, n);
  }
  // Closed explicitly, because a failed close stops the run here, whereas the destructor would
  // ignore it.
  f.close();
}

}  // namespace hov
