// The wave data file: one XMDF file (xmdfname) to which every step appends its fields
// (WAVE_XMDF_OUT is declared in wave_outputs.h); the surface roller appends its own
// datasets to the same file through WaveDataFile.
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <vector>

namespace hov {

struct WaveModel;

// A direction sum wrapped into 0..360 by whole turns (360 itself stays 360).
float wave_wrap_direction(float t);

// The time of the step in hours: in run mode 3 the model time the wave run belongs to
// (m.wave.call.time, hours from the start of the simulation, so that a continued run's
// stamps follow those of the run it continues); otherwise the stamp istamp widened to
// 64 bits.
double wave_data_file_time(const WaveModel& m);

// Removes an old data file of the name before the run's first write to it; a file
// that is one of the run's inputs, or that cannot be removed, stops the run naming it.
void wave_data_file_remove_old(WaveModel& m, const std::string& name);
// Keeps the data file of the run a hot start continues: the steps of every dataset at
// or after `time` (h, the first wave run this run writes, within 1e-6 h) are hidden,
// since this run writes its own wave runs from then on (at the same times when it
// continues the wave state of that run, at its own when the wave model runs afresh),
// with a warning naming each dataset; the rest stays.
// A missing file is left to the first write; a file that is one of the run's inputs or
// that cannot be opened as a data file stops the run naming it.
void wave_data_file_continue(WaveModel& m, const std::string& name, double time);
// Before a run's first write to its data file: a steered run that started hot keeps
// the file (wave_data_file_continue), any other replaces it (wave_data_file_remove_old).
void wave_data_file_start(WaveModel& m, const std::string& name, double time);

enum class WaveDatasetKind { scalar, vector };

// How a writer's datasets are made: the data locations of a vector dataset's x and
// y components, and when the run's reference time is written, and its value.
struct WaveDatasetStyle {
  enum class Reftime {
    none,        // never
    if_missing,  // on every step to a dataset that has none yet
    on_create    // when the writer creates the dataset
  };
  int vecloc_x = 0, vecloc_y = 4;
  Reftime reftime = Reftime::none;
  double julian = 0.0;  // the reference time written: the run's start as a Julian date
};

// The open data file and its "Dataset" group. Every failure (a file that can be
// neither opened nor created, a group or dataset that cannot be created, a write or a
// close that fails) writes its message with the file's name to the console and the
// diagnostics file and stops the run. The owner closes what is still open when an
// error passes through; close() closes it and stops the run when a close fails.
class WaveDataFile {
 public:
  WaveDataFile(WaveModel& m, std::string name, WaveDatasetStyle style);
  ~WaveDataFile();
  WaveDataFile(const WaveDataFile&) = delete;
  WaveDataFile& operator=(const WaveDataFile&) = delete;

  // Opens the file for writing, or creates it (never replacing a file): a line
  // holding one blank and " BINARY FILE CREATED: " with the name on the console.
  void open();
  // Opens the group "Dataset", or creates it as a generic group.
  void open_dataset_group();
  // Appends one time step of n values (n pairs for a vector dataset) to the dataset
  // Dataset/<dataset>, created when absent (units "none", time units "Hours",
  // compression 0; " CREATED DATASET - " with its name on the console).
  void append(const std::string& dataset, WaveDatasetKind kind, double time, std::span<const float> values, int n);
  void close();

 private:
  [[noreturn]] void fail(hid_t d, const std::string& message);
  [[noreturn]] void stop(const std::vector<std::string>& lines);
  WaveModel& m_;
  std::string name_;
  WaveDatasetStyle style_;
  hid_t file_ = -1, group_ = -1;
};

}  // namespace hov
