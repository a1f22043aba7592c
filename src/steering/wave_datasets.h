// The wave datasets of run mode 4: height, period, direction, dissipation and the
// radiation-stress forcing, read step by step from the grid file at the paths of
// the wave dataset cards.
//
// They follow the wave data file that the wave model writes: the direction in
// degrees counter-clockwise from the world's x axis and the stress vector in world
// axes (unless its dataset is marked "LocalCoords", as the solution files mark their
// vectors: then along the flow grid's own axes); both are turned into the flow
// grid's axes when read. A record holding its dataset's null value means no waves
// at that cell (0, and no direction); a record that is not a number, or a height
// below 0 or above kWaveHeightLimit, stops the run naming file, dataset, step and
// record.
#pragma once

#include "core/wave_forcing.h"
#include "platform/arrays.h"
#include "steering/state.h"

namespace hov {

struct Model;

// No sea has waves higher than this, m: a height above it is refused.
inline constexpr float kWaveHeightLimit = 100.0f;

// One wave forcing level of m.flow.waves (1 or 2), as the dataset reads fill it.
struct WaveLevel {
  Array1<float>& waveh;
  Array1<float>& wavet;
  Array1<float>& wavediss;
  Array1<float>& wavestrx;
  Array1<float>& wavestry;
  Array1<float>& wunitx;
  Array1<float>& wunity;
};
WaveLevel wave_level(WaveForcing& wf, int level);

class WaveDatasets {
 public:
  explicit WaveDatasets(Model& m) : m_(m) {}

  // The dataset's card was given.
  bool given(WaveDatasetSlot slot) const;

  // Step `step` of a scalar dataset into values and its time into time (s, from
  // the dataset's time units), its records checked (null values made 0); false when
  // it cannot be read (values and time then unchanged; the reader has said why,
  // except for a step beyond the last).
  bool scalar(WaveDatasetSlot slot, int step, Array1<float>& values, double& time);
  // Step `step` of the radiation-stress forcing, x and y components turned into the
  // flow grid's axes, and its time (s).
  bool vector(int step, Array1<float>& vx, Array1<float>& vy, double& time);

  // The datasets of a step other than the height, each whose card was given, into
  // the level: period, direction (into m.steer.wavedir, degrees), dissipation and
  // stress; then the level's unit vectors from wavedir ((0, 0) where the direction
  // is null). A dataset that cannot be read stops the run naming the grid file, the
  // dataset and the step.
  void rest_of_step(int step, const WaveLevel& level);

  // Stops the run: step `step` of the dataset could not be read from the grid file.
  [[noreturn]] void stop(WaveDatasetSlot slot, int step);

 private:
  const std::string& path(WaveDatasetSlot slot) const;
  // Reads once what the dataset's group says beside its values: the seconds per
  // time unit, the null value and (stress) the "LocalCoords" mark. Returns the
  // seconds per time unit.
  double facts(WaveDatasetSlot slot);
  // Checks the records of component `comp` (0 scalar, 1 x, 2 y) of a step just read
  // into values, every record that maps to a cell: a null value becomes 0 (unless
  // keep_null), a value that is no number (or a height out of range) stops the run.
  void screen(WaveDatasetSlot slot, int step, int comp, Array1<float>& values, bool keep_null = false);
  // What a record is, for messages: "record 7 of time step 2 of the wave height
  // dataset "Waves/Height" of <grid file>".
  std::string record_text(WaveDatasetSlot slot, int step, int record, int comp) const;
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
// file: its values per time step (exactly the grid's cells) and its times (never
// going backwards). A dataset that cannot be opened is left to the first reads,
// which report it. Reads m.run (cardfile, gridfile), m.grid.ncellsfull,
// m.steer.wvdsetpath; writes only messages.
void check_wave_datasets(Model& m);

}  // namespace hov
