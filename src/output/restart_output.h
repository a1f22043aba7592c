// The run's own output at a hot start: what its solution files already hold,
// and the steps that a run stopped while writing its output left behind.
#pragma once

#include <string>
#include <vector>

namespace hov {

struct Model;

// One dataset of the run's own output: its file, its path in the file, its
// stored (visible) times, h, and how this run writes it.
struct StoredDataset {
  // `list`: on the output times of the group that writes it into this file;
  // `none`: not at all (its group is off in this run or writes to another
  // file); `unknown`: a name no output group writes, taken to be due at every
  // time another dataset holds.
  enum class Schedule { list, none, unknown };
  std::string file, path;
  std::vector<double> times;
  Schedule schedule = Schedule::unknown;
  std::vector<double> list;  // the group's output times, h (schedule list)
  // A wave run of the wave data file of the run restarted from (path "Dataset/<name>"),
  // which this run does not write; never part of the last output time.
  bool wave_run = false;
};

// What the run's own output files hold.
struct StoredOutput {
  bool any_file = false;  // one of the output files exists
  std::vector<StoredDataset> datasets;

  // The latest time any dataset holds (the time of the run's last output call,
  // which a stop may have cut short); -1 when no dataset holds a step.
  double latest_time() const;
  // The last output time: the latest time up to which every dataset holds each
  // time it is due at. A dataset is behind when it is due at a time after its
  // last step and at or before latest_time() (on its list; for an unknown
  // name, at a time another dataset holds); the last output time is then the
  // latest time any dataset holds before the earliest such time, else
  // latest_time(). With one list for every group this is the least of the
  // datasets' last times. A dataset without a step, or that this run does not
  // write, is never behind. -1 when no dataset holds a step.
  double last_output_time() const;
};

// Reads the datasets <simlabel>/<name> of the run's output files: the solution
// file and the files of the active output groups. The statistics below
// <simlabel>/Stats/ and the debug datasets (names ending in "_Debug") follow no
// output list and are left out; a dataset group without a step yet (a write
// cut short after its creation) counts as holding none. A hot start adds its
// output to these files, so one that exists but cannot be read as a data file
// (empty, truncated, another kind of file), or that holds a dataset with
// another number of values per step than the grid has cells, stops the run
// naming the file and the cause. Each dataset's schedule comes from the group
// that writes a dataset of its name (output_dataset_home) when that group is
// active and writes it into this file. Reads m.run.solfile, m.out.outgroup,
// m.flow.simlabel, m.grid.ncellsfull.
StoredOutput read_stored_output(Model& m);

// Adds the datasets of the "Dataset" group of `file`, the wave data file of the run
// with the wave model in line that a run without it restarts from, with their
// visible times (as wave runs, schedule none), so that hide_later_output hides the
// wave runs made after the restart. A file that does not exist adds nothing; one
// that is an input of this run, or cannot be read, is left as it is, with a warning
// naming it. Call after the last output time is taken from `output`.
void read_stored_wave_runs(Model& m, const std::string& file, StoredOutput& output);

// Hides the steps of the run's own output that are not this run's, with the
// data-file library's trailing-step operation ("NumTimes"), so that the run's
// next write of a dataset takes their place: every step after `hottime` (h)
// and not before the run's start time `clock` (h), of every dataset, those
// this run does not write too. `hottime` is the last output time: a run
// stopped while writing its output leaves a time that some datasets hold and
// others lack, and the steps after it are written again. A run that does not
// continue the run it restarts from as it was (`own_from_start`: it does not
// continue its waves) starts its own output at `clock`: its caller passes a
// `hottime` no later than `clock`.
// The wave runs of the wave data file of the run restarted from (wave_run) hide
// every step after `clock`: this run makes none, and those up to the restart are
// the history it continues.
// A warning on the console and in the diagnostics file says why, and names
// each dataset with the steps it hides (and whether this run writes it);
// nothing is said when nothing is hidden. A file that cannot be changed stops
// the run naming it.
void hide_later_output(Model& m, const StoredOutput& output, double hottime, double clock, bool own_from_start);

}  // namespace hov
