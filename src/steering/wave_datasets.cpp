#include "steering/wave_datasets.h"

#include <cctype>
#include <cmath>

#include "core/data_file_access.h"
#include "core/dataset_readers.h"
#include "model.h"
#include "platform/format.h"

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

const char* wave_dataset_card_word(WaveDatasetSlot slot) {
  switch (slot) {
    case kWaveRstressDset:
      return "WAVE_RSTRESS_DATASET";
    case kWaveHeightDset:
      return "WAVE_HEIGHT_DATASET";
    case kWavePeriodDset:
      return "WAVE_PERIOD_DATASET";
    case kWaveDirectionDset:
      return "WAVE_DIRECTION_DATASET";
    default:
      return "WAVE_DISS_DATASET";
  }
}

namespace {

// "the wave height dataset "Waves/Height" of <file>"
std::string dataset_text(WaveDatasetSlot slot, const std::string& path, const std::string& file) {
  return std::string("the ") + wave_dataset_name(slot) + " dataset \"" + path + "\" of " + file;
}

}  // namespace

const std::string& WaveDatasets::path(WaveDatasetSlot slot) const {
  return m_.steer.wvdsetpath[static_cast<std::size_t>(slot)];
}

bool WaveDatasets::given(WaveDatasetSlot slot) const { return !path(slot).empty(); }

// The dataset's seconds per time unit: "Hours" 3600 (the unit of the wave data files
// this system writes), "Seconds" 1, "Minutes" 60, "Days" 86400; a unit it does not
// know is taken as hours, with a warning. With it the null value and the stress's
// "LocalCoords" mark.
double WaveDatasets::facts(WaveDatasetSlot slot) {
  SteeringState& s = m_.steer;
  double& factor = s.wvdsetsec[static_cast<std::size_t>(slot)];
  if (factor > 0.0) return factor;
  DatasetFacts f;
  if (read_dataset_facts(m_.run.gridfile, path(slot), f) >= 0) {
    factor = seconds_per_time_unit(f.timeunits);
    s.wvdsetnull[static_cast<std::size_t>(slot)] = f.nullvalue;
    if (slot == kWaveRstressDset) s.wvdsetlocal = f.local;
  }
  if (!(factor > 0.0)) {
    m_.io.say_both("WARNING: Time units \"" + f.timeunits + "\" of the " + wave_dataset_name(slot) + " dataset \"" +
                   path(slot) + "\" are not known; its times are taken as hours");
    factor = 3600.0;
  }
  return factor;
}

std::string WaveDatasets::record_text(WaveDatasetSlot slot, int step, int record, int comp) const {
  const std::string part = comp == 1   ? "the x component of record "
                           : comp == 2 ? "the y component of record "
                                       : "record ";
  return part + std::to_string(record) + " of time step " + std::to_string(step) + " of " +
         dataset_text(slot, path(slot), m_.run.gridfile);
}

void WaveDatasets::screen(WaveDatasetSlot slot, int step, int comp, Array1<float>& values, bool keep_null) {
  const std::optional<float> null = m_.steer.wvdsetnull[static_cast<std::size_t>(slot)];
  const GridState& g = m_.grid;
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int n = g.grid2cell(k);
    if (n == 0) continue;
    const float v = values(n);
    if (null && v == *null) {
      if (!keep_null) values(n) = 0.0f;
      continue;
    }
    std::string fault;
    if (!std::isfinite(v)) {
      fault = "is not a number (" + fw::G(v) + ")";
    } else if (slot == kWaveHeightDset && v < 0.0f) {
      fault = "is a negative wave height (" + fw::G(v) + " m)";
    } else if (slot == kWaveHeightDset && v > kWaveHeightLimit) {
      fault = "is a wave height of " + fw::G(v) + " m; no sea has waves higher than " + fw::G(kWaveHeightLimit) + " m";
    }
    if (fault.empty()) continue;
    std::string text = record_text(slot, step, k, comp);
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    fatal(m_.io, "ERROR: " + text + " " + fault, m_.run.gridfile, k);
  }
}

bool WaveDatasets::scalar(WaveDatasetSlot slot, int step, Array1<float>& values, double& time) {
  float t = 0.0f;
  int ierr = 0;
  READ_SCALAR_DSET_STEP(m_, m_.run.gridfile, path(slot), step, values, t, ierr);
  if (ierr < 0) return false;
  time = static_cast<double>(t) * facts(slot);
  screen(slot, step, 0, values, slot == kWaveDirectionDset);
  return true;
}

// The stress vector (x, y) of each record's cell turned from world axes into the flow
// grid's, which lie at anglefl counter-clockwise from them:
//   x' = x cos a + y sin a,  y' = -x sin a + y cos a,  a = anglefl deg2rad.
bool WaveDatasets::vector(int step, Array1<float>& vx, Array1<float>& vy, double& time) {
  float t = 0.0f;
  int ierr = 0;
  READ_VECTOR_DSET_STEP(m_, m_.run.gridfile, path(kWaveRstressDset), step, vx, vy, t, ierr);
  if (ierr < 0) return false;
  time = static_cast<double>(t) * facts(kWaveRstressDset);
  screen(kWaveRstressDset, step, 1, vx);
  screen(kWaveRstressDset, step, 2, vy);
  if (m_.steer.wvdsetlocal) return true;
  const float a = m_.grid.anglefl * m_.flow.deg2rad;
  const float sa = std::sin(a), ca = std::cos(a);
  const GridState& g = m_.grid;
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int n = g.grid2cell(k);
    if (n == 0) continue;
    const float x = vx(n), y = vy(n);
    vx(n) = x * ca + y * sa;
    vy(n) = -x * sa + y * ca;
  }
  return true;
}

void WaveDatasets::rest_of_step(int step, const WaveLevel& level) {
  double time = 0.0;
  const auto read = [&](WaveDatasetSlot slot, Array1<float>& values) {
    if (given(slot) && !scalar(slot, step, values, time)) stop(slot, step);
  };
  read(kWavePeriodDset, level.wavet);
  read(kWaveDirectionDset, m_.steer.wavedir);
  read(kWaveDissDset, level.wavediss);
  if (given(kWaveRstressDset) && !vector(step, level.wavestrx, level.wavestry, time)) stop(kWaveRstressDset, step);
  wave_unit_vectors(m_, m_.steer.wavedir, level.wunitx, level.wunity);
  // A direction record holding the null value: no waves, no direction.
  if (const std::optional<float> null = m_.steer.wvdsetnull[kWaveDirectionDset]; null && given(kWaveDirectionDset)) {
    const GridState& g = m_.grid;
    for (int k = 1; k <= g.ncellsfull; ++k) {
      const int n = g.grid2cell(k);
      if (n != 0 && m_.steer.wavedir(n) == *null) level.wunitx(n) = level.wunity(n) = 0.0f;
    }
  }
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

void check_wave_datasets(Model& m) {
  const SteeringState& s = m.steer;
  const auto given = [&](WaveDatasetSlot slot) { return !s.wvdsetpath[static_cast<std::size_t>(slot)].empty(); };

  // The card set: the forcing needs heights, periods and directions; without the
  // stress or the dissipation it takes 0.
  for (const WaveDatasetSlot slot : {kWaveHeightDset, kWavePeriodDset, kWaveDirectionDset}) {
    if (given(slot)) continue;
    fatal(m.io,
          std::string("ERROR: The card file ") + m.run.cardfile + " gives wave datasets but no " +
              wave_dataset_card_word(slot) + " card: the wave forcing needs the " + wave_dataset_name(slot),
          m.run.cardfile);
  }
  if (!given(kWaveRstressDset))
    m.io.say_both("WARNING: No WAVE_RSTRESS_DATASET card: the wave forcing of the flow (radiation stress) is 0");
  if (!given(kWaveDissDset))
    m.io.say_both("WARNING: No WAVE_DISS_DATASET card: the wave-breaking dissipation is 0");

  // Each dataset: its values per step and the order of its times.
  for (const WaveDatasetSlot slot :
       {kWaveHeightDset, kWavePeriodDset, kWaveDirectionDset, kWaveDissDset, kWaveRstressDset}) {
    if (!given(slot)) continue;
    const std::string& path = s.wvdsetpath[static_cast<std::size_t>(slot)];
    DatasetFacts f;
    if (read_dataset_facts(m.run.gridfile, path, f) < 0) continue;
    std::string what = dataset_text(slot, path, m.run.gridfile);
    what[0] = 'T';
    if (f.nvalues != m.grid.ncellsfull)
      fatal(m.io,
            "ERROR: " + what + " holds " + std::to_string(f.nvalues) + " values per time step; the grid has " +
                std::to_string(m.grid.ncellsfull) + " cells",
            m.run.gridfile);
    for (std::size_t t = 0; t < f.times.size(); ++t) {
      const std::string step = "time step " + std::to_string(t + 1);
      if (!std::isfinite(f.times[t]))
        fatal(m.io, "ERROR: " + what + ": the time of " + step + " is not a number (" + fw::G(f.times[t]) + ")",
              m.run.gridfile);
      if (t > 0 && f.times[t] < f.times[t - 1])
        fatal(m.io,
              "ERROR: " + what + ": the times go backwards at " + step + " (" + fw::G(f.times[t]) + " after " +
                  fw::G(f.times[t - 1]) + (f.timeunits.empty() ? std::string() : " " + f.timeunits) + ")",
              m.run.gridfile);
    }
  }
}

}  // namespace hov
