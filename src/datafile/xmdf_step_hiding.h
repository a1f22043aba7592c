// The later steps of a data file that a restart continues.
//
// A run that continues another (a hot start) adds its steps to the data files
// the other run wrote. The steps such a file holds past the point from which
// the continuing run writes are hidden with the trailing-step operation
// (xfSetDatasetNumTimes, the group's "NumTimes"): readers see only the steps
// before them, the next step written takes the row of the first hidden one,
// and the values stay in the file. The flow model's output and the wave
// model's data file are continued this way: each lists its datasets with their
// visible times, decides the cut, warns naming what it hides (text()), and
// hides it (hide_steps).
#pragma once

#include <hdf5.h>

#include <limits>
#include <span>
#include <string>
#include <vector>

namespace hov {

// Times closer than this (h) are one time.
inline constexpr double kSameStepTime = 1e-6;

// A restart's cut through a dataset's steps: a step at time t (h) is hidden
// when it lies after `after` and not before `from` (each within
// kSameStepTime). A dataset's steps are in ascending time, so it hides them
// from the first such step on.
struct StepCut {
  double after = -std::numeric_limits<double>::infinity();  // the last time kept
  double from = -std::numeric_limits<double>::infinity();   // the earliest time hidden

  [[nodiscard]] bool hides(double t) const { return t > after + kSameStepTime && t >= from - kSameStepTime; }
};

// The steps a cut hides in one dataset group (its path below the location
// that hide_steps is given): every visible step after the first `keep`.
struct HiddenSteps {
  std::string path;
  int keep = 0;       // the steps that stay visible
  int count = 0;      // the visible steps before the cut
  double from = 0.0;  // the time of the first hidden step, h

  // "<count - keep> step(s) from <from> hrs", the time with 4 decimals.
  [[nodiscard]] std::string text() const;
};

// The steps of the dataset group `path` (visible times `times`, ascending, h)
// that `cut` hides; false when it hides none.
[[nodiscard]] bool cut_steps(const StepCut& cut, const std::string& path, std::span<const double> times,
                             HiddenSteps& hidden);

// The names of the scalar and vector dataset groups directly in `group` (not
// those of its subgroups), sorted. The status of the listing: negative when
// the group's dataset groups cannot be counted or listed.
[[nodiscard]] int dataset_group_names(hid_t group, std::vector<std::string>& names);

// The visible times (h) of the open dataset group `datasetId`: its
// "NumTimes" first times, or all when it has none; empty for a group without a
// step (also one created without "Times", by a write cut short). Negative when
// they cannot be read (times is then empty).
[[nodiscard]] int visible_step_times(hid_t datasetId, std::vector<double>& times);

// Hides the steps of each entry of `hidden` in the dataset group at its path
// below `where` (an open data file or group, writable): its visible steps
// become `keep`. Stops at the first failure with its status and `failed` set to
// its index; otherwise 0 with `failed` = hidden.size().
[[nodiscard]] int hide_steps(hid_t where, std::span<const HiddenSteps> hidden, std::size_t& failed);

}  // namespace hov
