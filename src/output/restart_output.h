// The run's own output at a hot start: what its solution files already hold,
// and the steps that a run stopped while writing its output left behind.
#pragma once

#include <string>
#include <vector>

namespace hov {

struct Model;

// One dataset of the run's own output: its file, its path in the file and its
// stored (visible) times, h.
struct StoredDataset {
  std::string file, path;
  std::vector<double> times;
};

// What the run's own output files hold.
struct StoredOutput {
  bool any_file = false;  // one of the output files exists
  std::vector<StoredDataset> datasets;

  // The last time that every dataset holds: the least of their last times
  // (datasets without a step do not count); -1 when no dataset holds a step.
  double last_common_time() const;
};

// Reads the datasets <simlabel>/<name> of the run's output files: the solution
// file and the files of the active output groups. The statistics below
// <simlabel>/Stats/ and the debug datasets (names ending in "_Debug") follow no
// output list and are left out; a dataset group without a step yet (a write
// cut short after its creation) counts as holding none. A hot start adds its
// output to these files, so one that exists but cannot be read as a data file
// (empty, truncated, another kind of file), or that holds a dataset with
// another number of values per step than the grid has cells, stops the run
// naming the file and the cause. Reads m.run.solfile, m.out.outgroup,
// m.flow.simlabel, m.grid.ncellsfull.
StoredOutput read_stored_output(Model& m);

// A run stopped while writing its output leaves a time that some datasets hold
// and others do not. Every step after `hottime` (the last time every dataset
// holds, h) that this run writes again, that is at or after its start time
// `clock` (h), is hidden with the data-file library's trailing-step operation
// ("NumTimes"), so that the run's next write of that dataset takes its place.
// A warning on the console and in the diagnostics file names the time and each
// dataset with the steps it hides; nothing is said when nothing is hidden. A
// file that cannot be changed stops the run naming it.
void hide_unfinished_output(Model& m, const StoredOutput& output, double hottime, double clock);

}  // namespace hov
