#include "run/wave_start.h"

#include <algorithm>
#include <cmath>

#include "core/data_file_access.h"
#include "core/dataset_readers.h"
#include "model.h"
#include "steering/roller.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/steering_setup.h"
#include "steering/wave_to_flow.h"
#include "steering/wave_to_flow_coefficients.h"
#include "wave/wave_model.h"

namespace hov {

namespace {

// The ramp factor at the clock: the elapsed fraction of the ramp duration, at most 1.
float start_ramp(const RunState& r) {
  return r.rampdur > 0.0f ? static_cast<float>(std::min(r.timehrs / r.rampdur, 1.0)) : 1.0f;
}

// The wave datasets of run mode 4, for messages.
const char* dataset_name(WaveDatasetSlot slot) {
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

// Reading the wave datasets of the grid file, step by step, with their times in seconds.
class WaveDatasets {
 public:
  explicit WaveDatasets(Model& m) : m_(m) {}

  bool given(WaveDatasetSlot slot) const { return !path(slot).empty(); }

  // Step `step` of a scalar dataset into values and its time (s) into time; false
  // when it cannot be read (values and time then unchanged).
  bool scalar(WaveDatasetSlot slot, int step, Array1<float>& values, double& time) {
    float t = 0.0f;
    int ierr = 0;
    READ_SCALAR_DSET_STEP(m_, m_.run.gridfile, path(slot), step, values, t, ierr);
    return ierr >= 0 && set_time(slot, t, time);
  }

  // Step `step` of the radiation-stress forcing (x and y) and its time (s).
  bool vector(int step, Array1<float>& vx, Array1<float>& vy, double& time) {
    float t = 0.0f;
    int ierr = 0;
    READ_VECTOR_DSET_STEP(m_, m_.run.gridfile, path(kWaveRstressDset), step, vx, vy, t, ierr);
    return ierr >= 0 && set_time(kWaveRstressDset, t, time);
  }

  [[noreturn]] void stop(WaveDatasetSlot slot, int step) {
    const std::string item =
        "time step " + std::to_string(step) + " of the " + dataset_name(slot) + " dataset \"" + path(slot) + "\"";
    fatal(m_.io, read_failure_message("Grid", m_.run.gridfile, item), m_.run.gridfile);
  }

 private:
  const std::string& path(WaveDatasetSlot slot) const { return m_.steer.wvdsetpath[static_cast<std::size_t>(slot)]; }

  // The time of a step in seconds, from the dataset's time units; a unit this
  // system does not know is taken as hours (the unit of its own files), with a warning.
  bool set_time(WaveDatasetSlot slot, float t, double& time) {
    std::string units;
    double factor = 0.0;
    if (read_dataset_time_units(m_.run.gridfile, path(slot), units) >= 0) factor = seconds_per_time_unit(units);
    if (factor == 0.0) {
      m_.io.say_both("WARNING: Time units \"" + units + "\" of the " + dataset_name(slot) + " dataset \"" + path(slot) +
                     "\" are not known; its times are taken as hours");
      factor = 3600.0;
    }
    time = static_cast<double>(t) * factor;
    return true;
  }

  Model& m_;
};

// Unit direction vectors in the flow grid's frame from the wave direction (degrees).
void unit_vectors(const Model& m, Array1<float>& ux, Array1<float>& uy) {
  const SteeringState& s = m.steer;
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    const float a = (s.waveangle(i) - m.grid.anglefl) * m.flow.deg2rad;
    ux(i) = std::cos(a);
    uy(i) = std::sin(a);
  }
}

}  // namespace

void steering_start(Model& m) {
  m.steer.ncycle += 1;
  HOV_WAVE(m);
  STEER_SETUP(m);
  ROLLER_ALLOC(m);
  INTPCOEF_FLWAV(m);
  INTPCOEF_WAVFL(m);
  GETWAVE(m);
  m.io.con.line("*** Finished HOV-Wave Run ***");
  m.io.con.line("");
  m.io.con.line("*** Starting HOV-Flow Run ***");
  wave_levels_after_first_run(m);
}

void wave_levels_after_first_run(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  r.timehrs = r.timesec / 3600.0;
  r.ramp = start_ramp(r);
  s.tswave1 = s.tswave2 = r.timesec;
  TIDE_LEVEL(m, s.tswave2, s.tide2);
  s.tide1 = s.tide2;
  const float ramp = r.ramp;
  const float sqrtramp = std::sqrt(ramp);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    s.waveh1(i) = s.waveh2(i);
    s.wavet1(i) = s.wavet2(i);
    s.wavestrx1(i) = s.wavestrx2(i);
    s.wavestry1(i) = s.wavestry2(i);
    s.wunitx1(i) = s.wunitx2(i);
    s.wunity1(i) = s.wunity2(i);
    s.wbrk1(i) = s.wbrk2(i);
    s.wavediss1(i) = s.wavediss2(i);
    s.waveh(i) = s.waveh2(i) * sqrtramp;
    s.wavet(i) = s.wavet2(i);
    s.wavestrx(i) = s.wavestrx2(i) * ramp;
    s.wavestry(i) = s.wavestry2(i) * ramp;
    s.wavediss(i) = s.wavediss2(i) * ramp;
    s.wunitx(i) = s.wunitx2(i);
    s.wunity(i) = s.wunity2(i);
    s.wbrk(i) = s.wbrk2(i);
  }
}

void wave_dataset_start(Model& m) {
  RunState& r = m.run;
  SteeringState& s = m.steer;
  r.timehrs = r.timesec / 3600.0;
  s.ncycle += 1;
  r.ramp = start_ramp(r);
  ALLOC_WAVE_FORCING(m);
  WaveDatasets wave(m);

  // Level 1: step ncycle.
  const int step1 = s.ncycle;
  const auto level1 = [&](WaveDatasetSlot slot, Array1<float>& values) {
    if (wave.given(slot) && !wave.scalar(slot, step1, values, s.tswave1)) wave.stop(slot, step1);
  };
  level1(kWaveHeightDset, s.waveh1);
  level1(kWavePeriodDset, s.wavet1);
  level1(kWaveDirectionDset, s.waveangle);
  level1(kWaveDissDset, s.wavediss1);
  if (wave.given(kWaveRstressDset) && !wave.vector(step1, s.wavestrx1, s.wavestry1, s.tswave1))
    wave.stop(kWaveRstressDset, step1);

  const float ramp = r.ramp;
  const float sqrtramp = std::sqrt(ramp);
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    s.waveh(i) = s.waveh1(i) * sqrtramp;
    s.wavet(i) = s.wavet1(i);
    s.wbrk(i) = s.wbrk1(i);
    s.wavediss(i) = s.wavediss1(i) * ramp;
    s.wavestrx(i) = s.wavestrx1(i) * ramp;
    s.wavestry(i) = s.wavestry1(i) * ramp;
  }
  unit_vectors(m, s.wunitx1, s.wunity1);
  s.wunitx = s.wunitx1;
  s.wunity = s.wunity1;

  s.tswave2 = std::max(s.tswave1, r.timesec);
  s.tswave1 = std::min(s.tswave1, r.timesec);
  s.ncycle += 1;

  // Level 2: step ncycle; a height dataset without it keeps the forcing constant.
  const int step2 = s.ncycle;
  if (!wave.given(kWaveHeightDset) || !wave.scalar(kWaveHeightDset, step2, s.waveh2, s.tswave2)) {
    s.waveh2 = s.waveh1;
    s.wavet2 = s.wavet1;
    s.wavestrx2 = s.wavestrx1;
    s.wavestry2 = s.wavestry1;
    s.wavediss2 = s.wavediss1;
    s.wunitx2 = s.wunitx1;
    s.wunity2 = s.wunity1;
    return;
  }
  const auto level2 = [&](WaveDatasetSlot slot, Array1<float>& values) {
    if (wave.given(slot) && !wave.scalar(slot, step2, values, s.tswave2)) wave.stop(slot, step2);
  };
  level2(kWavePeriodDset, s.wavet2);
  level2(kWaveDirectionDset, s.waveangle);
  level2(kWaveDissDset, s.wavediss2);
  if (wave.given(kWaveRstressDset) && !wave.vector(step2, s.wavestrx2, s.wavestry2, s.tswave2))
    wave.stop(kWaveRstressDset, step2);
  unit_vectors(m, s.wunitx2, s.wunity2);
}

}  // namespace hov
