// The wave datasets of run mode 4: height, period, direction, dissipation and the
// radiation-stress forcing, read step by step from the grid file at the paths of
// the wave dataset cards.
#pragma once

#include "core/wave_forcing.h"
#include "platform/arrays.h"
#include "steering/state.h"

namespace hov {

struct Model;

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
  // the dataset's time units); false when it cannot be read (values and time then
  // unchanged; the reader has said why, except for a step beyond the last).
  bool scalar(WaveDatasetSlot slot, int step, Array1<float>& values, double& time);
  // Step `step` of the radiation-stress forcing, x and y components, and its time (s).
  bool vector(int step, Array1<float>& vx, Array1<float>& vy, double& time);

  // The datasets of a step other than the height, each whose card was given, into
  // the level: period, direction (into m.steer.wavedir, degrees), dissipation and
  // stress; then the level's unit vectors from wavedir. Each read sets time. A
  // dataset that cannot be read stops the run naming the grid file, the dataset
  // and the step.
  void rest_of_step(int step, const WaveLevel& level, double& time);

  // Stops the run: step `step` of the dataset could not be read from the grid file.
  [[noreturn]] void stop(WaveDatasetSlot slot, int step);

 private:
  const std::string& path(WaveDatasetSlot slot) const;
  double seconds_per_unit(WaveDatasetSlot slot);
  Model& m_;
};

// The dataset's name in messages ("wave height", ...).
const char* wave_dataset_name(WaveDatasetSlot slot);

// Unit vectors of the wave direction in the flow grid's frame, every cell 1..ncellsD:
// (ux, uy) = (cos, sin)((dir - anglefl) deg2rad), dir in degrees.
void wave_unit_vectors(const Model& m, const Array1<float>& dir, Array1<float>& ux, Array1<float>& uy);

}  // namespace hov
