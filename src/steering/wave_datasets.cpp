/*
 * Feeds the flow's wave forcing from datasets in the grid file, holding two time steps that
 * bracket the flow time. check_wave_datasets compares the cards, shapes and times without storing
 * anything; levels_around then chooses the steps and has read_level read, screen and convert each
 * one. Units, null values and step times are read once per dataset and shared through m.steer,
 * where ncycle records the step held in level 2. Steps and records count from 1, and unusable
 * input goes to fatal with the dataset and, where known, the record named.
 */
#include "steering/wave_datasets.h"

#include <cctype>
#include <cmath>

#include "core/data_file_access.h"
#include "core/dataset_readers.h"
#include "core/wave_levels.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

// The words are set into the middle of messages, hence the lower case. A slot without its own case
// is called dissipation, so a new slot needs a case here and in wave_dataset_card_word.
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

// An empty path is the only sign that a card was not given; every optional read and null test
// depends on it.
bool WaveDatasets::given(WaveDatasetSlot slot) const { return !path(slot).empty(); }

// The dataset's seconds per time unit: "Hours" 3600 (the unit of the wave data files
// this system writes), "Seconds" 1, "Minutes" 60, "Days" 86400; a unit it does not
// know is taken as hours, with a warning. With it the null value, the stress's
// "LocalCoords" mark and the height's step times.
bool WaveDatasets::facts(WaveDatasetSlot slot) {
  SteeringState& s = m_.steer;
  double& factor = s.wvdsetsec[static_cast<std::size_t>(slot)];
  // A positive factor marks the dataset's facts as already read, so later calls cost nothing. A
  // failed read leaves it at 0 and the next call tries again.
  if (factor > 0.0) return true;
  DatasetFacts f;
  if (read_dataset_facts(m_.run.gridfile, path(slot), f) < 0) return false;
  factor = seconds_per_time_unit(f.timeunits);
  if (!(factor > 0.0)) {
    m_.io.say_both("WARNING: Time units \"" + f.timeunits + "\" of the " + wave_dataset_name(slot) + " dataset \"" +
                   path(slot) + "\" are not known; its times are taken as hours");
    factor = 3600.0;
  }
  s.wvdsetnull[static_cast<std::size_t>(slot)] = f.nullvalue;
  if (slot == kWaveRstressDset) s.wvdsetlocal = f.local;
  if (slot == kWaveHeightDset) {
    // The times are stored in seconds to be comparable with the flow time: 1.5 in a dataset in
    // hours becomes 5400.
    s.wvdsettimes = f.times;
    for (double& t : s.wvdsettimes) t *= factor;
  }
  return true;
}

const std::vector<double>& WaveDatasets::step_times() {
  if (!facts(kWaveHeightDset)) {
    // The reader says what is wrong with the file or the path (read into the work array).
    float t = 0.0f;
    int ierr = 0;
    READ_SCALAR_DSET_STEP(m_, m_.run.gridfile, path(kWaveHeightDset), 1, m_.steer.wavedir, t, ierr);
    stop(kWaveHeightDset, 1);
  }
  return m_.steer.wvdsettimes;
}

// A comp of 1 or 2 names a vector component; any other value, such as the 0 passed for scalar
// datasets, gives plain "record".
std::string WaveDatasets::record_text(WaveDatasetSlot slot, int step, int record, int comp) const {
  const std::string part = comp == 1   ? "the x component of record "
                           : comp == 2 ? "the y component of record "
                                       : "record ";
  return part + std::to_string(record) + " of time step " + std::to_string(step) + " of " +
         dataset_text(slot, path(slot), m_.run.gridfile);
}

void WaveDatasets::refuse_record(WaveDatasetSlot slot, int step, int record, int comp, const std::string& fault) {
  std::string text = record_text(slot, step, record, comp);
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  fatal(m_.io, "ERROR: " + text + " " + fault, m_.run.gridfile, record);
}

// Checks one step's values cell by cell before anything uses them. With keep_null the null value
// stays in the array for a later comparison; otherwise it becomes 0.
void WaveDatasets::screen(WaveDatasetSlot slot, int step, int comp, Array1<float>& values, bool keep_null) {
  const std::optional<float> null = m_.steer.wvdsetnull[static_cast<std::size_t>(slot)];
  const GridState& g = m_.grid;
  for (int k = 1; k <= g.ncellsfull; ++k) {
    // Records follow the full grid, while values are stored by cell number. A record mapped to 0
    // has no cell and is not checked, and a refusal reports the record k, which is what the user
    // can find in the file.
    const int n = g.grid2cell(k);
    if (n == 0) continue;
    const float v = values(n);
    // The null value is tested first because it may itself be negative or huge, and would
    // otherwise be refused as a bad height or dissipation.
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
    } else if (slot == kWaveDissDset && v < 0.0f) {
      fault = "is a negative dissipation (" + fw::G(v) +
              "): run mode 4 takes the breaking dissipation in W/m^2, positive; run mode 1 writes it negative, in "
              "m^3/s^3 (its \"Breaking-Dissipation\"): multiply such values by minus the water density (-1025)";
    }
    if (!fault.empty()) refuse_record(slot, step, k, comp, fault);
  }
}

bool WaveDatasets::scalar(WaveDatasetSlot slot, int step, Array1<float>& values, bool keep_null) {
  float t = 0.0f;
  int ierr = 0;
  READ_SCALAR_DSET_STEP(m_, m_.run.gridfile, path(slot), step, values, t, ierr);
  if (ierr < 0) return false;
  // The null value must be known before screening. After the first step this call returns at once.
  facts(slot);
  screen(slot, step, 0, values, keep_null);
  return true;
}

// The stress vector (x, y) of each record's cell turned from world axes into the flow
// grid's, which lie at anglefl counter-clockwise from them:
//   x' = x cos a + y sin a,  y' = -x sin a + y cos a,  a = anglefl deg2rad.
bool WaveDatasets::vector(int step, Array1<float>& vx, Array1<float>& vy) {
  float t = 0.0f;
  int ierr = 0;
  READ_VECTOR_DSET_STEP(m_, m_.run.gridfile, path(kWaveRstressDset), step, vx, vy, t, ierr);
  if (ierr < 0) return false;
  facts(kWaveRstressDset);
  // Both components are screened before the turn: a turned null value would no longer equal the
  // stored one and would pass as a real stress.
  screen(kWaveRstressDset, step, 1, vx);
  screen(kWaveRstressDset, step, 2, vy);
  if (m_.steer.wvdsetlocal) return true;
  const float a = m_.grid.anglefl * m_.flow.deg2rad;
  const float sa = std::sin(a), ca = std::cos(a);
  const GridState& g = m_.grid;
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int n = g.grid2cell(k);
    if (n == 0) continue;
    // Both components are copied first, since the second formula still needs the unturned x. With
    // anglefl at 90 degrees, the world vector (1, 0) becomes (0, -1).
    const float x = vx(n), y = vy(n);
    vx(n) = x * ca + y * sa;
    vy(n) = -x * sa + y * ca;
  }
  return true;
}

// Fills one level with one time step. The order matters: nulls in height, period and direction
// survive the reads, directions become unit vectors, and only then are the cells without waves
// cleared.
void WaveDatasets::read_level(int step, const WaveLevel& level) {
  const auto read = [&](WaveDatasetSlot slot, Array1<float>& values, bool keep_null) {
    // A dataset without a card is skipped, which leaves the level's array as it was.
    if (given(slot) && !scalar(slot, step, values, keep_null)) stop(slot, step);
  };
  read(kWaveHeightDset, level.waveh, true);
  read(kWavePeriodDset, level.wavet, true);
  read(kWaveDirectionDset, m_.steer.wavedir, true);
  read(kWaveDissDset, level.wavediss, false);
  if (given(kWaveRstressDset) && !vector(step, level.wavestrx, level.wavestry)) stop(kWaveRstressDset, step);
  wave_unit_vectors(m_, m_.steer.wavedir, level.wunitx, level.wunity);
  // A direction record holding the null value: no waves, no direction.
  if (const std::optional<float> null = m_.steer.wvdsetnull[kWaveDirectionDset]; null && given(kWaveDirectionDset)) {
    const GridState& g = m_.grid;
    for (int k = 1; k <= g.ncellsfull; ++k) {
      const int n = g.grid2cell(k);
      // The unit vectors were formed from the null value as if it were an angle, so they are
      // replaced by a zero vector here.
      if (n != 0 && m_.steer.wavedir(n) == *null) level.wunitx(n) = level.wunity(n) = 0.0f;
    }
  }
  // This comes last because it clears the unit vectors, stress and dissipation written above, and
  // replaces the remaining null heights and periods with 0.
  no_waves_where_height_null(step, level);
}

// Decides cell by cell whether there are waves: a null height clears the cell, while a positive
// height must come with a usable period.
void WaveDatasets::no_waves_where_height_null(int step, const WaveLevel& level) {
  SteeringState& s = m_.steer;
  // Both null values are left empty when the dataset has no card, so leftover array contents are
  // never compared with them.
  const std::optional<float> hnull = given(kWaveHeightDset) ? s.wvdsetnull[kWaveHeightDset] : std::nullopt;
  const std::optional<float> tnull = given(kWavePeriodDset) ? s.wvdsetnull[kWavePeriodDset] : std::nullopt;
  const GridState& g = m_.grid;
  int records = 0, none = 0;
  for (int k = 1; k <= g.ncellsfull; ++k) {
    const int n = g.grid2cell(k);
    if (n == 0) continue;
    ++records;
    const bool period_null = tnull && level.wavet(n) == *tnull;
    if (hnull && level.waveh(n) == *hnull) {
      ++none;
      level.waveh(n) = 0.0f;
      // A cell may hold real stress or dissipation although its height is null; these are dropped
      // so that no forcing acts where there are no waves.
      level.wavediss(n) = level.wavestrx(n) = level.wavestry(n) = 0.0f;
      level.wunitx(n) = level.wunity(n) = 0.0f;
    } else if (given(kWavePeriodDset) && level.waveh(n) > 0.0f && (period_null || !(level.wavet(n) > 0.0f))) {
      // The period is refused only under a positive height: a height of 0 with a null or zero
      // period is accepted as calm water. The negated comparison also catches a period that is not
      // a number.
      const std::string height = fw::G(level.waveh(n)) + " m";
      refuse_record(kWavePeriodDset, step, k, 0,
                    period_null ? "holds the null value (no period) where the wave height is " + height
                                : "is a wave period of " + fw::G(level.wavet(n)) + " s where the wave height is " +
                                      height + ": waves with a height have a period above 0");
    }
    if (period_null) level.wavet(n) = 0.0f;
  }
  // Only records with a cell are counted, and the flag limits the warning to once however many
  // such steps follow.
  if (none > 0 && none == records && !s.wvnullwarned) {
    s.wvnullwarned = true;
    std::string text = "time step " + std::to_string(step) + " of " +
                       dataset_text(kWaveHeightDset, path(kWaveHeightDset), m_.run.gridfile);
    m_.io.say_both("WARNING: Every record of " + text + " holds the null value (" + fw::G(*hnull) +
                   "): no waves anywhere at that step");
  }
}

// Sets levels 1 and 2 to the steps around time t (s), reusing level 2 where it already holds a
// needed step.
void WaveDatasets::levels_around(double t) {
  SteeringState& s = m_.steer;
  const std::vector<double>& times = step_times();
  const int n = static_cast<int>(times.size());
  const auto time_of = [&](int step) { return times[static_cast<std::size_t>(step - 1)]; };
  if (n == 0) {
    fatal(m_.io,
          "ERROR: " + dataset_text(kWaveHeightDset, path(kWaveHeightDset), m_.run.gridfile) + " holds no time step",
          m_.run.gridfile);
  }
  // Both objects are const yet their time is assigned below: they refer to the stored levels, so
  // writing through them changes the forcing itself.
  const WaveLevel one = wave_level(m_, 1), two = wave_level(m_, 2);
  // A single step has no interval to search, and past the last step there is no later one to read.
  // The step is read only if level 2 does not hold it yet.
  if (n == 1 || t > time_of(n)) {
    // One step, or past the last: both levels hold it.
    if (s.ncycle != n) read_level(n, two);
    two.time = time_of(n);
    // With equal levels, any blend between them gives the same constant forcing.
    copy_wave_level(m_, 2, 1);
    s.ncycle = n;
    // A single-step dataset also arrives here at or before its own time, when the end has not been
    // passed and nothing should be reported.
    if (t > time_of(n)) {
      s.wvdsetend = true;
      m_.io.say_both("The wave datasets end at time step " + std::to_string(n) + " (" + fw::G(time_of(n) / 3600.0) +
                     " h): the wave forcing holds that step from here on");
    }
    return;
  }
  // Finds the first step at or after t, starting from 2 so that a step j - 1 exists. With steps at
  // 0, 3600 and 7200 s, t = 3600 gives j = 2 and t = 3601 gives j = 3; a t before the first step
  // also uses steps 1 and 2.
  int j = 2;
  while (j < n && time_of(j) < t) ++j;
  // When time has moved on by one interval, level 2 already holds step j - 1 and a copy saves the
  // read. This must happen before level 2 is overwritten with step j below.
  if (j - 1 == s.ncycle) {
    copy_wave_level(m_, 2, 1);
  } else {
    read_level(j - 1, one);
  }
  one.time = time_of(j - 1);
  read_level(j, two);
  two.time = time_of(j);
  // This records what level 2 now holds; the comparisons with ncycle above go wrong if it is not
  // kept in step.
  s.ncycle = j;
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
    // Directions are measured from the world's x axis, so the grid's angle is taken off: 120
    // degrees on a grid turned by 30 gives 90, the unit vector (0, 1) along the grid's y axis.
    const float a = (dir(i) - anglefl) * deg2rad;
    ux(i) = std::cos(a);
    uy(i) = std::sin(a);
  }
}

// Tests the whole set of datasets against the grid and against each other, so that a mismatch
// shows here instead of at a later time step. It changes nothing in m.steer.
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

  // Each dataset: its kind and layout, its steps, its values per step, its times, and
  // the height's steps at the same times.
  std::vector<double> height;    // the height dataset's times, s (empty: not read)
  // The tolerance absorbs rounding between units: 0.3333 h is 1199.88 s and still matches 20
  // minutes, 1200 s.
  const double kSameTime = 1.0;  // s
  const auto hours = [](double seconds) { return fw::G(seconds / 3600.0) + " h"; };
  // The height comes first because its times are the reference for all the others.
  for (const WaveDatasetSlot slot :
       {kWaveHeightDset, kWavePeriodDset, kWaveDirectionDset, kWaveDissDset, kWaveRstressDset}) {
    if (!given(slot)) continue;
    const std::string& path = s.wvdsetpath[static_cast<std::size_t>(slot)];
    DatasetFacts f;
    // A dataset whose facts cannot be read is passed over here; reading its first step later fails
    // and reports it through stop.
    if (read_dataset_facts(m.run.gridfile, path, f) < 0) continue;
    std::string what = dataset_text(slot, path, m.run.gridfile);
    what[0] = 'T';
    const auto refuse = [&](const std::string& fault) { fatal(m.io, "ERROR: " + what + fault, m.run.gridfile); };

    // Kind and layout: a scalar dataset holds its values as (time steps, records), a
    // vector dataset as (time steps, records, components).
    std::string shape;
    for (const long long d : f.shape) shape += (shape.empty() ? "" : " x ") + std::to_string(d);
    const bool vector = slot == kWaveRstressDset;
    const std::string needed = std::string("the ") + wave_dataset_name(slot) +
                               (vector ? " is a vector dataset of two components (x, y) per record"
                                       : " is a scalar dataset, one value per record");
    // No values but some times is refused here; with neither, the test for an empty list of times
    // below gives the message.
    if (f.rank == 0) {
      if (!f.times.empty()) refuse(" holds no values (no \"Values\" in its group): " + needed);
    } else if (vector && f.rank == 2) {
      refuse(" is a scalar dataset (its values " + shape + ": time steps x records): " + needed);
    } else if (!vector && f.rank == 3) {
      refuse(" is a vector dataset (its values " + shape + ": time steps x records x components): " + needed);
    } else if (f.rank != (vector ? 3 : 2)) {
      refuse(" holds its values with rank " + std::to_string(f.rank) + " (" + shape + "), not " +
             (vector ? "3 (time steps x records x components)" : "2 (time steps x records)") + ": " + needed);
    } else if (vector && f.shape[2] != 2) {
      refuse(" holds " + std::to_string(f.shape[2]) + " components per record: " + needed);
    }
    if (f.times.empty()) refuse(" holds no time step: the wave forcing needs at least one");
    // Only too few stored steps are refused. Extra ones are accepted, as the list of times decides
    // how many steps are used.
    if (f.shape[0] < static_cast<long long>(f.times.size()))
      refuse(" holds the values of " + std::to_string(f.shape[0]) + " time steps but " +
             std::to_string(f.times.size()) + " times");
    // A negative nvalues cannot be shown as a count, so the message falls back to the second
    // extent of the values.
    if (f.nvalues != m.grid.ncellsfull)
      refuse(" holds " + std::to_string(f.nvalues < 0 ? f.shape[1] : f.nvalues) +
             " values per time step; the grid has " + std::to_string(m.grid.ncellsfull) + " cells");

    for (std::size_t t = 0; t < f.times.size(); ++t) {
      const std::string step = "time step " + std::to_string(t + 1);
      // This test comes before the order test because a comparison with a time that is not a
      // number is false and would let it through. Equal successive times are accepted.
      if (!std::isfinite(f.times[t])) refuse(": the time of " + step + " is not a number (" + fw::G(f.times[t]) + ")");
      if (t > 0 && f.times[t] < f.times[t - 1])
        refuse(": the times go backwards at " + step + " (" + fw::G(f.times[t]) + " after " + fw::G(f.times[t - 1]) +
               (f.timeunits.empty() ? std::string() : " " + f.timeunits) + ")");
    }

    // The height's steps at the same times (in seconds, each from its own units).
    const double unit = seconds_per_time_unit(f.timeunits);
    // Unknown units are taken as hours, the same fallback as in facts, so the times compared here
    // are those used in the run.
    const double sec = unit > 0.0 ? unit : 3600.0;
    std::vector<double> times = f.times;
    for (double& t : times) t *= sec;
    if (slot == kWaveHeightDset) {
      height = times;
      continue;
    }
    // The height's facts could not be read, so there is nothing to compare with.
    if (height.empty()) continue;
    const std::string pair = std::string("ERROR: The ") + wave_dataset_name(slot) + " dataset \"" + path +
                             "\" and the " + wave_dataset_name(kWaveHeightDset) + " dataset \"" +
                             s.wvdsetpath[kWaveHeightDset] + "\" of " + m.run.gridfile + " differ at time step ";
    // The loop runs over the height's steps only, so another dataset may have further steps after
    // them.
    for (std::size_t t = 0; t < height.size(); ++t) {
      const std::string step = std::to_string(t + 1);
      // The length is tested before times[t] is read; a shorter dataset would otherwise be indexed
      // past its end.
      if (t >= times.size())
        fatal(m.io,
              pair + step + ": the height has it (at " + hours(height[t]) + "), the " + wave_dataset_name(slot) +
                  " holds " + std::to_string(times.size()) + " time steps; every wave dataset needs the height's steps",
              m.run.gridfile);
      if (std::abs(times[t] - height[t]) > kSameTime)
        fatal(m.io,
              pair + step + ": at " + hours(height[t]) + " in the height, at " + hours(times[t]) + " in the " +
                  wave_dataset_name(slot) + "; every wave dataset needs the height's steps at the same times",
              m.run.gridfile);
    }
  }
}

}  // namespace hov
