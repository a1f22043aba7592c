#include "steering/wave_datasets.h"

#include <cmath>

#include "core/data_file_access.h"
#include "core/dataset_readers.h"
#include "model.h"

namespace hov {

WaveLevel wave_level(WaveForcing& wf, int level) {
  if (level == 1) return {wf.waveh1, wf.wavet1, wf.wavediss1, wf.wavestrx1, wf.wavestry1, wf.wunitx1, wf.wunity1};
  return {wf.waveh2, wf.wavet2, wf.wavediss2, wf.wavestrx2, wf.wavestry2, wf.wunitx2, wf.wunity2};
}

const char* wave_dataset_name(WaveDatasetSlot slot) {
  switch (slot) {
    case kWaveRstressDset:
      return "wave radiation stress";
    case kWaveHeightDset:
      return "wave height";
    case kWavePeriodDset:
      return "wave period";
    case kWaveDirectionDset:
      return "wave direction";
    default:
      return "wave dissipation";
  }
}

const std::string& WaveDatasets::path(WaveDatasetSlot slot) const {
  return m_.steer.wvdsetpath[static_cast<std::size_t>(slot)];
}

bool WaveDatasets::given(WaveDatasetSlot slot) const { return !path(slot).empty(); }

// The dataset's seconds per time unit, read once: "Hours" 3600 (the unit of the
// wave data files this system writes), "Seconds" 1, "Minutes" 60, "Days" 86400; a
// unit it does not know is taken as hours, with a warning.
double WaveDatasets::seconds_per_unit(WaveDatasetSlot slot) {
  double& factor = m_.steer.wvdsetsec[static_cast<std::size_t>(slot)];
  if (factor > 0.0) return factor;
  std::string units;
  if (read_dataset_time_units(m_.run.gridfile, path(slot), units) >= 0) factor = seconds_per_time_unit(units);
  if (!(factor > 0.0)) {
    m_.io.say_both("WARNING: Time units \"" + units + "\" of the " + wave_dataset_name(slot) + " dataset \"" +
                   path(slot) + "\" are not known; its times are taken as hours");
    factor = 3600.0;
  }
  return factor;
}

bool WaveDatasets::scalar(WaveDatasetSlot slot, int step, Array1<float>& values, double& time) {
  float t = 0.0f;
  int ierr = 0;
  READ_SCALAR_DSET_STEP(m_, m_.run.gridfile, path(slot), step, values, t, ierr);
  if (ierr < 0) return false;
  time = static_cast<double>(t) * seconds_per_unit(slot);
  return true;
}

bool WaveDatasets::vector(int step, Array1<float>& vx, Array1<float>& vy, double& time) {
  float t = 0.0f;
  int ierr = 0;
  READ_VECTOR_DSET_STEP(m_, m_.run.gridfile, path(kWaveRstressDset), step, vx, vy, t, ierr);
  if (ierr < 0) return false;
  time = static_cast<double>(t) * seconds_per_unit(kWaveRstressDset);
  return true;
}

void WaveDatasets::rest_of_step(int step, const WaveLevel& level, double& time) {
  const auto read = [&](WaveDatasetSlot slot, Array1<float>& values) {
    if (given(slot) && !scalar(slot, step, values, time)) stop(slot, step);
  };
  read(kWavePeriodDset, level.wavet);
  read(kWaveDirectionDset, m_.steer.wavedir);
  read(kWaveDissDset, level.wavediss);
  if (given(kWaveRstressDset) && !vector(step, level.wavestrx, level.wavestry, time)) stop(kWaveRstressDset, step);
  wave_unit_vectors(m_, m_.steer.wavedir, level.wunitx, level.wunity);
}

void WaveDatasets::stop(WaveDatasetSlot slot, int step) {
  const std::string item =
      "time step " + std::to_string(step) + " of the " + wave_dataset_name(slot) + " dataset \"" + path(slot) + "\"";
  fatal(m_.io, read_failure_message("Grid", m_.run.gridfile, item), m_.run.gridfile);
}

void wave_unit_vectors(const Model& m, const Array1<float>& dir, Array1<float>& ux, Array1<float>& uy) {
  const float anglefl = m.grid.anglefl;
  const float deg2rad = m.flow.deg2rad;
  const int nd = m.grid.ncellsD;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    const float a = (dir(i) - anglefl) * deg2rad;
    ux(i) = std::cos(a);
    uy(i) = std::sin(a);
  }
}

}  // namespace hov
