// The wave datasets of run mode 4: height, period, direction, dissipation and the
// radiation-stress forcing, read step by step from the grid file at the paths of
// the wave dataset cards.
//
// They follow the wave data file that the wave model writes: the direction in
// degrees counter-clockwise from the world's x axis and the stress vector in world
// axes (unless its dataset is marked "LocalCoords", as the solution files mark their
// vectors: then along the flow grid's own axes); both are turned into the flow
// grid's axes when read. A record holding its dataset's null value means no waves
// at that cell (0, and no direction; a null height means no waves whatever the other
// datasets hold); a record that is not a number, a height below 0 or above
// kWaveHeightLimit, a period not above 0 where the height is, or a negative
// dissipation stops the run naming file, dataset, step and record.
#pragma once

#include <string>
#include <vector>

#include "core/wave_levels.h"
#include "platform/arrays.h"
#include "steering/state.h"

namespace hov {

struct Model;

// No sea has waves higher than this, m: a height above it is refused.
inline constexpr float kWaveHeightLimit = 100.0f;

class WaveDatasets {
 public:
  explicit WaveDatasets(Model& m) : m_(m) {}

  // The dataset's card was given.
  bool given(WaveDatasetSlot slot) const;

  // The times of the height dataset's steps, s (from its time units), read once into
  // m.steer.wvdsettimes. A height dataset that cannot be read stops the run as a
  // failed read of its first step does.
  const std::vector<double>& step_times();

  // Wave levels 1 and 2 from the two steps of the datasets around the clock t (s): j
  // the first step at or after t, at least the second (level 1 step j - 1 at tswave1,
  // level 2 step j at tswave2, ncycle := j); reads only those steps, and of those only
  // the one level 2 does not hold already (step ncycle, which then becomes level 1).
  // Before the first step the levels are steps 1 and 2 (the forcing holds step 1 until
  // its time); datasets of one step give it to both levels; after the last step both
  // levels hold the last at its time, the end is reported once (m.steer.wvdsetend)
  // and nothing is read again.
  void levels_around(double t);

  // Step `step` of every dataset whose card was given into the level's fields (not its
  // time, nor its breaking index, which no dataset feeds): height, period, direction
  // (into m.steer.wavedir, degrees; the unit vectors from it, (0, 0) where it is null),
  // dissipation and stress. Where the height is null the cell has no waves: height,
  // dissipation, stress and unit vectors 0, whatever the other datasets hold (a step
  // null everywhere warns, once in a run); a period that is not above 0 (or null) where
  // the height is stops the run naming the record. A dataset that cannot be read stops
  // the run naming the grid file, the dataset and the step.
  void read_level(int step, const WaveLevel& level);

  // Stops the run: step `step` of the dataset could not be read from the grid file.
  [[noreturn]] void stop(WaveDatasetSlot slot, int step);

 private:
  const std::string& path(WaveDatasetSlot slot) const;
  // Reads once what the dataset's group says beside its values: the seconds per time
  // unit (a unit it does not know is taken as hours, with a warning), the null value,
  // the stress's "LocalCoords" mark and the height's step times. False when the group
  // cannot be read.
  bool facts(WaveDatasetSlot slot);
  // Step `step` of a scalar dataset into values, its records checked (null values
  // made 0 unless keep_null); false when it cannot be read (values then unchanged;
  // the reader has said why, except for a step beyond the last).
  bool scalar(WaveDatasetSlot slot, int step, Array1<float>& values, bool keep_null = false);
  // Step `step` of the radiation-stress forcing, x and y components turned into the
  // flow grid's axes.
  bool vector(int step, Array1<float>& vx, Array1<float>& vy);
  // Checks the records of component `comp` (0 scalar, 1 x, 2 y) of a step just read
  // into values, every record that maps to a cell: a null value becomes 0 (unless
  // keep_null), a value that is no number, a height out of range or a negative
  // dissipation stops the run.
  void screen(WaveDatasetSlot slot, int step, int comp, Array1<float>& values, bool keep_null = false);
  // Where the height of a step just read into the level is null: no waves. Checks the
  // period where the height is above 0.
  void no_waves_where_height_null(int step, const WaveLevel& level);
  // What a record is, for messages: "record 7 of time step 2 of the wave height
  // dataset "Waves/Height" of <grid file>".
  std::string record_text(WaveDatasetSlot slot, int step, int record, int comp) const;
  [[noreturn]] void refuse_record(WaveDatasetSlot slot, int step, int record, int comp, const std::string& fault);
  Model& m_;
};

// The dataset's name in messages ("wave height", ...).
const char* wave_dataset_name(WaveDatasetSlot slot);

// The dataset's card ("WAVE_HEIGHT_DATASET", ...).
const char* wave_dataset_card_word(WaveDatasetSlot slot);

// Unit vectors of the wave direction in the flow grid's frame, every cell 1..ncellsD:
// (ux, uy) = (cos, sin)((dir - anglefl) deg2rad), dir in degrees from the world's x axis.
void wave_unit_vectors(const Model& m, const Array1<float>& dir, Array1<float>& ux, Array1<float>& uy);

// Run mode 4, at start-up once the grid is read, before anything is written: the
// set of wave dataset cards (the height, period and direction are needed, the run
// stops naming the missing card; without the stress or the dissipation card a
// warning names the card and the 0 taken instead) and each given dataset in the grid
// file: its kind (a scalar dataset, the stress a vector dataset of two components)
// and the layout of its values (rank and extents), at least one time step, its
// values per time step (exactly the grid's cells), its times (numbers, never going
// backwards) and, for every dataset but the height, the height dataset's steps at
// the same times (within a second; later steps are not read). Each refusal names the
// grid file and the dataset (both datasets and the first step that differs for
// times). A dataset that cannot be opened is left to the first reads, which report
// it. Reads m.run (cardfile, gridfile), m.grid.ncellsfull, m.steer.wvdsetpath;
// writes only messages.
void check_wave_datasets(Model& m);

}  // namespace hov
