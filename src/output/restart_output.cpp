#include "output/restart_output.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file_access.h"
#include "datafile/xmdf.h"
#include "datafile/xmdf_step_hiding.h"
#include "model.h"
#include "output/global_output.h"
#include "output/run_inputs.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace hov {

namespace {

// "solution file" for the run's solution file, "output file" for the file of
// an output group.
std::string kind_of(const Model& m, const std::string& file) {
  return file == std::string(fw::rtrim(m.run.solfile)) ? "solution file" : "output file";
}

[[noreturn]] void cannot_add(Model& m, const std::string& file, const std::string& cause) {
  fatal(m.io, "ERROR: The " + kind_of(m, file) + " " + file + " " + cause + "; a hot start adds its output to it",
        file);
}

// The run's output files: the solution file, then the file of each active
// output group, each once.
std::vector<std::string> output_files(const Model& m) {
  std::vector<std::string> files{std::string(fw::rtrim(m.run.solfile))};
  for (int k = 1; k <= m.out.outgroup.size(); ++k) {
    const OutputGroup& g = m.out.outgroup(k);
    const std::string file(fw::rtrim(g.file));
    if (g.active && !file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

// The names of the scalar and vector dataset groups directly in the group
// (the statistics of its subgroup "Stats" and the debug datasets left out).
std::vector<std::string> output_dataset_names(Model& m, const std::string& file, hid_t group) {
  std::vector<std::string> names;
  if (dataset_group_names(group, names) < 0) cannot_add(m, file, "cannot be read: its datasets cannot be listed");
  std::erase_if(names, [](const std::string& n) { return n.ends_with("_Debug"); });
  return names;
}

// How this run writes the dataset `name` of the output file `file`: on the
// list of the active group that writes a dataset of that name into this file.
void set_schedule(const Model& m, const std::string& file, const std::string& name, StoredDataset& d) {
  const OutputDatasetHome home = output_dataset_home(name);
  if (home.group == 0) return;  // a name no group writes: unknown
  const OutputGroup& g = m.out.outgroup(home.group);
  const std::string target(fw::rtrim(home.solfile ? m.run.solfile : g.file));
  d.schedule = StoredDataset::Schedule::none;
  if (!g.active || target != file) return;
  d.schedule = StoredDataset::Schedule::list;
  for (int k = 1; k <= g.ntimes; ++k) d.list.push_back(g.times(k));
}

}  // namespace

double StoredOutput::latest_time() const {
  double t = -1.0;
  for (const StoredDataset& d : datasets)
    if (!d.wave_run && !d.times.empty()) t = std::max(t, d.times.back());
  return t;
}

double StoredOutput::last_output_time() const {
  const double latest = latest_time();
  // The earliest time a dataset is due at after its last step, up to latest.
  std::optional<double> cut;
  const auto due = [&](const StoredDataset& d, double at) {
    if (at > d.times.back() + kSameStepTime && at <= latest + kSameStepTime && (!cut || at < *cut)) cut = at;
  };
  for (const StoredDataset& d : datasets) {
    if (d.wave_run || d.times.empty()) continue;
    if (d.schedule == StoredDataset::Schedule::list) {
      for (double at : d.list) due(d, at);
    } else if (d.schedule == StoredDataset::Schedule::unknown) {
      for (const StoredDataset& other : datasets)
        if (!other.wave_run)
          for (double at : other.times) due(d, at);
    }
  }
  if (!cut) return latest;
  // The latest time any dataset holds before the cut.
  double last = -1.0;
  for (const StoredDataset& d : datasets)
    if (!d.wave_run)
      for (double at : d.times)
        if (at < *cut - kSameStepTime) last = std::max(last, at);
  return last;
}

// Reads: solfile, outgroup, simlabel, ncellsfull, the output files.
StoredOutput read_stored_output(Model& m) {
  StoredOutput out;
  const std::string label(fw::rtrim(m.flow.simlabel));
  const int nrec = m.grid.ncellsfull;
  for (const std::string& file : output_files(m)) {
    if (is_folder(file)) cannot_add(m, file, "is a folder, not a file");
    if (!file_exists(file)) continue;
    out.any_file = true;
    ReadOnlyDataFile data(file);
    if (!data.ok()) cannot_add(m, file, open_failure_cause(file, data.status()));
    hid_t group = -1;
    if (data.open_group(label, group) < 0) continue;  // no output of this simulation yet
    for (const std::string& name : output_dataset_names(m, file, group)) {
      StoredDataset d;
      d.file = file;
      d.path = label + "/" + name;
      set_schedule(m, file, name, d);
      hid_t id = -1;
      if (data.open_group(d.path, id) < 0)
        cannot_add(m, file, "cannot be read: dataset " + d.path + " cannot be opened");
      XfStatus err = 0;
      int n = 0, nvalues = 0;
      XF_GET_DATASET_NUM_TIMES(id, n, err);
      if (err < 0 || n < 1) {  // created, but its first step was never written
        out.datasets.push_back(std::move(d));
        continue;
      }
      XF_GET_DATASET_NUM_VALUES(id, nvalues, err);
      if (err < 0) cannot_add(m, file, "cannot be read: the values of dataset " + d.path + " cannot be read");
      if (nvalues != nrec)
        fatal(m.io,
              "ERROR: Dataset " + d.path + " of the " + kind_of(m, file) + " " + file + " holds " +
                  std::to_string(nvalues) + " values per time step, but the grid has " + std::to_string(nrec) +
                  " cells: the file belongs to another grid, and a hot start cannot add its output to it",
              file);
      d.times.assign(static_cast<std::size_t>(n), 0.0);
      XF_READ_DATASET_TIMES(id, n, d.times, err);
      if (err < 0) cannot_add(m, file, "cannot be read: the times of dataset " + d.path + " cannot be read");
      out.datasets.push_back(std::move(d));
    }
  }
  return out;
}

// Reads: the wave data file. Writes: the console and the diagnostics file.
void read_stored_wave_runs(Model& m, const std::string& file, StoredOutput& output) {
  if (!file_exists(file)) return;
  const auto left = [&](const std::string& why) {
    m.io.say_both("WARNING: The wave data file " + file + " of the run this hot start continues " + why + ";");
    m.io.say_both("  its wave runs after the hot start time are left as they are");
  };
  if (is_run_input(m, file)) return left("is an input of this run");
  ReadOnlyDataFile data(file);
  if (!data.ok()) return left(open_failure_cause(file, data.status()));
  hid_t group = -1;
  if (data.open_group("Dataset", group) < 0) return;  // no wave run yet
  std::vector<std::string> names;
  if (dataset_group_names(group, names) < 0) return left("cannot be read: its datasets cannot be listed");
  std::vector<StoredDataset> runs;
  for (const std::string& name : names) {
    StoredDataset d;
    d.file = file;
    d.path = "Dataset/" + name;
    d.schedule = StoredDataset::Schedule::none;
    d.wave_run = true;
    hid_t id = -1;
    if (data.open_group(d.path, id) < 0 || visible_step_times(id, d.times) < 0)
      return left("cannot be read: the times of dataset " + d.path + " cannot be read");
    runs.push_back(std::move(d));
  }
  for (StoredDataset& d : runs) output.datasets.push_back(std::move(d));
}

// Reads: the output files. Writes: "NumTimes" of the datasets whose later steps
// are hidden; the console and the diagnostics file.
void hide_later_output(Model& m, const StoredOutput& output, double hottime, double clock, bool own_from_start) {
  const StepCut cut{.after = hottime, .from = clock};
  const StepCut later_waves{.after = clock};  // the wave runs made after the restart
  struct Hidden {
    const StoredDataset* dataset;
    HiddenSteps steps;
  };
  // Under the warning that the output does not end at one time, and under the one
  // that this run does not continue the waves.
  std::vector<Hidden> cut_short, not_own;
  const bool own = own_from_start && hottime >= clock - kSameStepTime;
  for (const StoredDataset& d : output.datasets)
    if (HiddenSteps h; cut_steps(d.wave_run ? later_waves : cut, d.path, d.times, h))
      (own || d.wave_run ? not_own : cut_short).push_back({&d, std::move(h)});
  if (cut_short.empty() && not_own.empty()) return;

  const auto name_each = [&](const std::vector<Hidden>& hidden) {
    for (const Hidden& h : hidden) {
      const StoredDataset& d = *h.dataset;
      const bool written = d.schedule != StoredDataset::Schedule::none;
      m.io.say_both("    " + d.path + " in " + d.file + ": " + h.steps.text() +
                    (written ? "" : ", not written by this run"));
    }
  };
  if (!cut_short.empty()) {
    m.io.say_both("WARNING: The output datasets do not end at one time (a run stopped while writing its output?).");
    m.io.say_both("  Every dataset holds each of its output times up to " + fw::F(hottime, 0, 4) +
                  " hrs; these datasets hide their later steps, and this run writes its own output from there:");
    name_each(cut_short);
  }
  if (!not_own.empty()) {
    m.io.say_both(
        "WARNING: This run does not continue the waves of the run it restarts from, so the output steps after");
    m.io.say_both("  the hot start time " + fw::F(clock, 0, 4) +
                  " hrs are not its own; these datasets hide them, and this run writes its own output from there:");
    name_each(not_own);
  }
  std::vector<Hidden> hidden = std::move(cut_short);
  for (Hidden& h : not_own) hidden.push_back(std::move(h));
  for (const Hidden& h : hidden) {
    const std::string& file = h.dataset->file;
    hid_t fileId = -1;
    XfStatus status = 0;
    XF_OPEN_FILE(native_path(file), false, fileId, status);
    std::size_t failed = 0;
    int err = status < 0 ? -1 : hide_steps(fileId, std::span(&h.steps, 1), failed);
    if (status >= 0) {
      XfStatus closed = 0;
      XF_CLOSE_FILE(fileId, closed);
      if (err >= 0 && closed < 0) err = -1;
    }
    if (err < 0)
      fatal(m.io, "ERROR: Could not hide the later time steps of dataset " + h.dataset->path + " in " + file, file);
  }
}

}  // namespace hov
