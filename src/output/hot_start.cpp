#include "output/hot_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/data_file_access.h"
#include "core/hydro_cards.h"
#include "core/wave_levels.h"
#include "datafile/xmdf.h"
#include "hydro/wet_dry.h"
#include "model.h"
#include "output/restart_output.h"
#include "output/statistics.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "sediment/grain_sizes.h"
#include "sediment/hiding_exposure.h"
#include "sediment/transport_formulas.h"

namespace hov {

// Reads: coldstart, lhotstart, lhstime, hstime, lhsinterval, hsinterval.
// Writes: the console and the diagnostics file.
void HOTSTART_SUMMARY(Model& m) {
  const OutputState& o = m.out;
  m.io.line_both("");
  m.io.line_both(o.coldstart ? "Cold Start" : "Hot Start");
  // Where the files lie: a name without a folder on a card is in the card file's
  // folder, the default hot-start file in the folder the run started in.
  if (!o.coldstart) m.io.line_both("  Initial Condition File: " + absolute_name(std::string(fw::rtrim(o.icfile))));
  if (!o.lhotstart) return;
  m.io.line_both("  Writing Hot Start File");
  if (o.lhstime) m.io.line_both("    Hot Start Output Time: " + fw::F(o.hstime, 8, 2));
  if (o.lhsinterval) m.io.line_both("    Hot Start Recurring Interval: " + fw::F(o.hsinterval, 8, 2));
  m.io.line_both("    Hot Start File: " + absolute_name(std::string(fw::rtrim(o.hsfile))));
}

namespace {

// Times closer than this (h) are one time.
constexpr double kSameHour = 1e-6;

// A record that holds the null value was not read: its cell keeps its value.
bool was_read(float v) { return v != kNullValue; }

// The initial-condition file, open for the whole read. A dataset is looked for
// without a word (a search passes over the names a file does not hold); one
// that is there must serve: when it holds no step, cannot be read, holds
// another number of values per step than the grid has cells, or holds a value
// that is not finite on a cell, the run stops naming file, dataset and cause.
// The last step goes into a scratch field whose cells start at the null value,
// so that only the cells the dataset filled are taken.
struct IcRead {
  Model& m;
  const std::string file;
  ReadOnlyDataFile data;
  Array1<float> sx, sy;    // scratch, ncellsD
  std::vector<float> rec;  // the last step's grid records (components fastest)
  int nsteps = 0;
  double time = 0.0;

  IcRead(Model& mm, const std::string& name)
      : m(mm), file(name), data(name), sx(mm.grid.ncellsD), sy(mm.grid.ncellsD) {
    if (!data.ok())
      fatal(m.io, "ERROR: The initial-condition file " + file + " " + open_failure_cause(file, data.status()), file);
  }

  // The dataset path: the group with its trailing blanks removed, then the
  // name (which begins with "/").
  std::string path(const std::string& name) const { return std::string(fw::rtrim(m.out.icpath)) + name; }

  // True when the file holds a group (or dataset group) at the path.
  bool has(const std::string& gpath) const {
    hid_t id = -1;
    return data.open_group(gpath, id) >= 0;
  }

  [[noreturn]] void unusable(const std::string& dpath, const std::string& cause) const {
    fatal(m.io, "ERROR: Dataset " + dpath + " of the initial-condition file " + file + " " + cause, file);
  }

  // Opens the dataset at dpath with its count of time steps n and of values per step
  // nvalues. False when the file has no such dataset; one without a time step, or whose
  // values cannot be counted, stops the run naming it.
  bool open_steps(const std::string& dpath, hid_t& id, int& n, int& nvalues) {
    if (data.open_group(dpath, id) < 0) return false;
    XfStatus err = 0;
    XF_GET_DATASET_NUM_TIMES(id, n, err);
    if (err < 0 || n < 1) unusable(dpath, "holds no time step");
    XF_GET_DATASET_NUM_VALUES(id, nvalues, err);
    if (err < 0) unusable(dpath, "cannot be read: its values are missing or damaged");
    return true;
  }

  // The last step of the dataset (ncomp components per record) into rec, with
  // nsteps and time. False when the file has no such dataset.
  bool last_step(const std::string& dpath, int ncomp) {
    hid_t id = -1;
    int n = 0, nvalues = 0;
    if (!open_steps(dpath, id, n, nvalues)) return false;
    XfStatus err = 0;
    const int nrec = m.grid.ncellsfull;
    if (nvalues != nrec)
      unusable(dpath, "holds " + std::to_string(nvalues) + " values per time step, but the grid has " +
                          std::to_string(nrec) + " cells");
    rec.assign(static_cast<std::size_t>(nrec) * static_cast<std::size_t>(ncomp), 0.0f);
    if (ncomp == 1) {
      XF_READ_SCALAR_VALUES_TIMESTEP(id, n, nrec, rec, err);
    } else {
      XF_READ_VECTOR_VALUES_TIMESTEP(id, n, nrec, ncomp, rec, err);
    }
    if (err < 0) unusable(dpath, std::string("cannot be read as a ") + (ncomp == 1 ? "scalar" : "vector") + " dataset");
    double t = 0.0;
    XF_READ_DATASET_TIME(id, n, t, err);
    if (err < 0) unusable(dpath, "cannot be read: the time of its last step is missing");
    const Vec<const float> v(rec.data(), static_cast<std::ptrdiff_t>(rec.size()));
    for (int k = 1; k <= nrec; ++k) {
      if (m.grid.grid2cell(k) == 0) continue;  // a record without a cell is not used
      for (int c = 1; c <= ncomp; ++c) {
        const float x = v((k - 1) * ncomp + c);
        if (std::isfinite(x)) continue;
        const std::string what = std::isnan(x) ? "nan" : x > 0.0f ? "inf" : "-inf";
        unusable(dpath, "holds a value that is not finite (" + what + ") at record " + std::to_string(k) +
                            " of its last time step");
      }
    }
    nsteps = n;
    time = t;
    return true;
  }

  // The property group of the dataset at dpath when it holds the property `name`;
  // -1 otherwise.
  hid_t properties_with(const std::string& dpath, const std::string& name) const {
    hid_t props = -1;
    if (data.open_group(dpath + "/PROPERTIES", props) < 0) return -1;
    XfStatus err = 0;
    bool exists = false;
    XF_DOES_PROPERTY_WITH_NAME_EXIST(props, name, exists, err);
    return err < 0 || !exists ? -1 : props;
  }

  // The property `name` (n values) of the dataset at dpath into values. False when the
  // file has no such property; one that is there but holds another number or kind of
  // values stops the run naming it.
  template <class T>
  bool property(const std::string& dpath, const std::string& name, int n, std::span<T> values) {
    const std::string ppath = dpath + "/PROPERTIES";
    const hid_t props = properties_with(dpath, name);
    if (props < 0) return false;
    XfStatus err = 0;
    int count = 0;
    XF_GET_PROPERTY_NUMBER(props, name, count, err);
    if (err >= 0 && count != n) err = -1;
    if (err >= 0) {
      if constexpr (std::is_same_v<T, int>) {
        XF_READ_PROPERTY_INT(props, name, n, values, err);
      } else {
        XF_READ_PROPERTY_DOUBLE(props, name, n, values, err);
      }
    }
    if (err < 0)
      fatal(m.io,
            "ERROR: Property " + ppath + "/" + name + " of the initial-condition file " + file + " cannot be read as " +
                std::to_string(n) + (std::is_same_v<T, int> ? " integer" : " real") + (n == 1 ? " value" : " values"),
            file);
    return true;
  }

  // The text property `name` of the dataset at dpath. False when the file has no such
  // property; one that is there but holds no single text stops the run naming it.
  bool text_property(const std::string& dpath, const std::string& name, std::string& text) {
    const std::string ppath = dpath + "/PROPERTIES";
    const hid_t props = properties_with(dpath, name);
    if (props < 0) return false;
    XfStatus err = 0;
    int count = 0, width = 0;
    std::vector<std::string> texts;
    XF_GET_PROPERTY_STRING_LENGTH(props, name, count, width, err);
    if (err >= 0 && count != 1) err = -1;
    if (err >= 0) XF_READ_PROPERTY_STRING(props, name, count, width, texts, err);
    if (err < 0 || texts.size() != 1)
      fatal(m.io, "ERROR: Property " + ppath + "/" + name + " of the initial-condition file " + file +
                      " cannot be read as one text", file);
    text = std::string(fw::rtrim(texts.front()));
    return true;
  }

  // The last step of a scalar dataset of any number of values (a field of another
  // grid) into values. False when the file has no such dataset.
  bool any_size(const std::string& dpath, std::vector<float>& values) {
    hid_t id = -1;
    int n = 0, nvalues = 0;
    if (!open_steps(dpath, id, n, nvalues)) return false;
    if (nvalues < 1) unusable(dpath, "cannot be read: its values are missing or damaged");
    XfStatus err = 0;
    values.assign(static_cast<std::size_t>(nvalues), 0.0f);
    XF_READ_SCALAR_VALUES_TIMESTEP(id, n, nvalues, values, err);
    if (err < 0) unusable(dpath, "cannot be read as a scalar dataset");
    for (std::size_t k = 0; k < values.size(); ++k)
      if (!std::isfinite(values[k]))
        unusable(dpath, "holds a value that is not finite at value " + std::to_string(k + 1) + " of its last time step");
    return true;
  }

  // Component comp of the records read onto the cells of `out`, which starts at the null value.
  void cells(int ncomp, int comp, Array1<float>& out) const {
    out.fill(kNullValue);
    const Vec<const float> v(rec.data(), static_cast<std::ptrdiff_t>(rec.size()));
    for (int k = 1; k <= m.grid.ncellsfull; ++k)
      if (const int n = m.grid.grid2cell(k); n != 0) out(n) = v((k - 1) * ncomp + comp);
  }

  // A scalar dataset; take(i, value) for every cell it filled. True when read.
  template <class Take>
  bool scalar(const std::string& dpath, Take take) {
    if (!last_step(dpath, 1)) return false;
    cells(1, 1, sx);
    for (int i = 1; i <= sx.size(); ++i)
      if (was_read(sx(i))) take(i, sx(i));
    return true;
  }
  // A scalar dataset into a per-cell field.
  bool into(const std::string& dpath, Array1<float>& target) {
    return scalar(dpath, [&](int i, float v) { target(i) = v; });
  }
  // A two-component dataset into two per-cell fields.
  bool vector(const std::string& dpath, Array1<float>& x, Array1<float>& y) {
    if (!last_step(dpath, 2)) return false;
    cells(2, 1, sx);
    cells(2, 2, sy);
    for (int i = 1; i <= sx.size(); ++i) {
      if (!was_read(sx(i)) || !was_read(sy(i))) continue;
      x(i) = sx(i);
      y(i) = sy(i);
    }
    return true;
  }
};

// Message lines of the reader: one blank, then the text (console first, then
// the diagnostics file).
void say(Model& m, const std::string& text) { m.io.say_both(text); }

// Class and layer numbers in dataset names: no leading zeros.
std::string num(int k) { return std::to_string(k); }

// The water level: Water_Elevation in the group, else the root dataset eta, else
// Water_Pressure in the group; a file that holds none of them stops the run.
void read_water_level(Model& m, IcRead& rd, double& clock) {
  FlowState& f = m.flow;
  const float g = f.grav;
  for (const std::string& dpath : {rd.path("/Water_Elevation"), std::string("/eta")}) {
    if (!rd.scalar(dpath, [&](int i, float v) {
          f.eta(i) = v;
          f.p(i) = g * v;
        }))
      continue;
    say(m, "  Read water level: " + dpath);
    clock = rd.time;
    if (rd.nsteps > 1) {
      say(m, "  Found multiple time steps in: " + m.out.icfile);
      say(m, "  Using last time step.");
    }
    return;
  }
  const std::string dpath = rd.path("/Water_Pressure");
  if (rd.scalar(dpath, [&](int i, float v) {
        f.p(i) = v;
        f.eta(i) = v / g;
      })) {
    say(m, "  Read water pressure: " + dpath);
    say(m, "  Water level calculated from water pressure");
    clock = rd.time;
    return;
  }
  // A hot start asks for the state of the file: a file without a water level
  // cannot give it.
  const std::string group(fw::rtrim(m.out.icpath));
  const std::string why =
      !group.empty() && !rd.has(group)
          ? "it has no group \"" + group + "\" (nor a dataset /eta)"
          : "none of the datasets " + rd.path("/Water_Elevation") + ", /eta and " + dpath + " is there";
  fatal(m.io, "ERROR: The initial-condition file " + rd.file + " holds no initial water level: " + why, rd.file);
}

// The currents: Current_Velocity, else the datasets u and v of the group.
void read_currents(Model& m, IcRead& rd, double& clock) {
  FlowState& f = m.flow;
  std::string dpath = rd.path("/Current_Velocity");
  bool ok = rd.vector(dpath, f.u, f.v);
  if (!ok) {
    rd.into(rd.path("/u"), f.u);
    dpath = rd.path("/v");
    ok = rd.into(dpath, f.v);
  }
  if (ok) {
    say(m, "  Read current velocity level: " + dpath);
    clock = rd.time;
    return;
  }
  say(m, "WARNING: Unable to find current velocities");
  say(m, "   Setting current velocities to zero");
  f.u.fill(0.0f);
  f.v.fill(0.0f);
}

// The start values of the boundary ramp: the mean water level and currents of
// each water-level segment's cells.
void boundary_start_values(Model& m) {
  BoundaryState& b = m.bnd;
  const FlowState& f = m.flow;
  for (int k = 1; k <= b.nwsebnd; ++k) {
    const int first = b.iwsebnd_ptr(k - 1) + 1, last = b.iwsebnd_ptr(k);
    const float n = static_cast<float>(last - first + 1);
    if (n <= 0.0f) continue;  // a segment without entries has no mean
    float se = 0.0f, su = 0.0f, sv = 0.0f;
    for (int e = first; e <= last; ++e) {
      const int c = b.iwsebnd_cell(e);
      se += f.eta(c) / n;
      su += f.u(c) / n;
      sv += f.v(c) / n;
    }
    b.wsebnd0(k) = se;
    b.ubnd0(k) = su;
    b.vbnd0(k) = sv;
  }
}

// Runs a grain-size routine that works in millimetres on class diameters and
// limits kept in metres.
template <class F>
void with_sizes_in_mm(Model& m, F f) {
  for (float& d : m.sed.diam) d *= 1000.0f;
  for (float& d : m.sed.dlim) d *= 1000.0f;
  f(m);
  for (float& d : m.sed.diam) d /= 1000.0f;
  for (float& d : m.sed.dlim) d /= 1000.0f;
}

// Layers and fractions of several size classes; when a fraction dataset is
// missing the bed composition is made from grain-size percentile datasets.
void read_bed_layers(Model& m, IcRead& rd) {
  SedimentState& s = m.sed;
  const int nd = m.grid.ncellsD;
  for (int l = 1; l <= s.nlayer; ++l) {
    if (rd.scalar(rd.path("/Thickness (" + num(l) + ")"), [&](int i, float v) { s.db(i, l) = v; })) continue;
    say(m, "WARNING: Unable to find initial bed layer thickness");
    for (int ll = 1; ll <= s.nlayer; ++ll)
      for (int i = 1; i <= nd; ++i) s.db(i, ll) = s.dbmax;
    if (s.nlayer >= 2)
      for (int i = 1; i <= nd; ++i) s.db(i, 2) = s.dbmax - s.dbmix;
    for (int i = 1; i <= nd; ++i) s.db(i, 1) = s.dbmix;
    break;
  }

  bool all_fractions = true;
  for (int l = 1; l <= s.nlayer && all_fractions; ++l) {
    for (int k = 1; k <= s.nsed; ++k) {
      if (rd.scalar(rd.path("/Fraction_" + num(k) + " (" + num(l) + ")"), [&](int i, float v) { s.pbk(i, k, l) = v; }))
        continue;
      say(m, "WARNING: Unable to find initial bed layer fractions");
      all_fractions = false;
      break;
    }
  }
  if (all_fractions) return;

  // The composition from grain-size percentile datasets (mm).
  if (rd.into(rd.path("/D35"), s.d35)) {
    if (!rd.into(rd.path("/D90"), s.d90)) say(m, "WARNING: Unable to find initial D90 dataset");
    rd.into(rd.path("/D50"), s.d50);
    say(m, "  Read initial D35, D50 and D90 datasets ");
    say(m, "  Calculating bed composition based on D35, D50, and D90 datasets");
    with_sizes_in_mm(m, BEDFRAC_D35_D50_D90);
    return;
  }
  say(m, "WARNING: Unable to find initial D35 dataset");
  if (rd.into(rd.path("/D50"), s.d50)) {
    say(m, "  Read initial D50 dataset ");
    say(m, "  Calculating bed composition based on D50 dataset and standard deviation");
    with_sizes_in_mm(m, BEDFRAC_D50_SIGMA);
    return;
  }
  say(m, "WARNING: Unable to find initial D50 dataset");
}

void concentrations_missing(Model& m) {
  say(m, "WARNING: Unable to find initial sediment concentrations");
  say(m, "   Setting initial sediment concentrations to equilibrium concentration");
  m.out.lceqstart = true;
}

// The bed and the sediment state.
void read_sediment(Model& m, IcRead& rd) {
  SedimentState& s = m.sed;
  FlowState& f = m.flow;
  const int nd = m.grid.ncellsD;

  // Bed: depths positive down; only the cells the dataset filled turn sign.
  const std::string depth = rd.path("/Depth");
  if (rd.scalar(depth, [&](int i, float v) { f.zb(i) = -v; })) {
    say(m, "  Read initial water depths: " + depth);
    s.zb1 = f.zb;
  } else {
    say(m, "WARNING: Unable to find depths");
    say(m, "   Using grid depths as depths");
  }

  // With a concentration profile the total-load correction factors of the step the
  // file was written at, for the first step's storage term; without them they start at
  // the set-up's value.
  if (s.ibtk > 0) {
    bool all = true;
    for (int k = 1; k <= s.nsed && all; ++k) {
      const std::string dpath = rd.path(s.nsed == 1 ? "/Total_Load_Correction" : "/Total_Load_Correction_" + num(k));
      all = rd.scalar(dpath, [&](int i, float v) { s.btk(i, k) = v; });
      if (!all) {
        say(m, "WARNING: Unable to find the total-load correction factors: " + dpath);
        say(m, "   Starting them at " + fw::G(s.btkconst));
      }
    }
    s.btk1 = s.btk;
  }

  if (s.nsed == 1) {
    const std::string dpath = rd.path("/Concentration");
    if (rd.scalar(dpath, [&](int i, float v) { s.Ctk(i, 1) = v; })) {
      say(m, "  Read sediment concentrations: " + dpath);
      // The first step's storage term starts from the concentrations read, as with
      // several classes (not from the set-up's start values).
      s.Ctk1 = s.Ctk;
    } else {
      concentrations_missing(m);
    }
    return;
  }

  read_bed_layers(m, rd);

  // Concentrations: a total split by the surface fractions, else one per class.
  const std::string total = rd.path("/Concentration");
  if (rd.scalar(total, [&](int i, float v) { s.Ctk(i, 1) = v; })) {
    say(m, "  Read sediment concentration: " + total);
    for (int k = 1; k <= s.nsed; ++k)
      for (int i = 1; i <= nd; ++i) s.Ctkstar(i, k) = s.pbk(i, k, 1) * s.Ctk(i, 1);
    s.Ctk = s.Ctkstar;
  } else {
    for (int k = 1; k <= s.nsed; ++k) {
      if (rd.scalar(rd.path("/Concentration_" + num(k)), [&](int i, float v) { s.Ctk(i, k) = v; })) continue;
      concentrations_missing(m);
      break;
    }
  }

  // Derived state: the percentiles of the restored surface layer and the
  // previous-time copies.
  if (s.dlimlog.size() != s.dlim.size()) s.dlimlog.assign(s.dlim.size());
  for (int j = 1; j <= s.dlim.size(); ++j) s.dlimlog(j) = std::log(s.dlim(j));
  SEDPERCENT(m);
  s.Ctk1 = s.Ctk;
  for (int k = 1; k <= s.nsed; ++k)
    for (int i = 1; i <= nd; ++i) s.pbk1(i, k) = s.pbk(i, k, 1);
  s.db1 = s.db;
}

// The wave state of a run with the wave model in line: both wave forcing levels with
// their times (read into the forcing's levels) and the count of wave runs, with sediment
// transport the cells wet since the last wave run, with the roller its energy on the wave
// grid (kept in m.out.hotwaves until the steering start). A file without the levels
// (written by an older version or in another run mode) still starts the run: a warning
// names what it lacks and the wave model runs afresh at the hot start time.
constexpr std::size_t kWaveLevelDatasets = 12;  // six per level
constexpr const char* kWaveLevelNames[] = {"Wave_Height",    "Wave_Period",   "Wave_Rad_Str",
                                           "Wave_Direction", "Wave_Breaking", "Wave_Dissipation"};

// True when the file holds a dataset of either wave forcing level.
bool holds_wave_state(const IcRead& rd) {
  for (const char* name : kWaveLevelNames)
    for (const char* level : {" (1)", " (2)"})
      if (rd.has(rd.path(std::string("/") + name + level))) return true;
  return false;
}

// The wave data file of the run with the wave model in line that wrote the file, as its
// hot-start writer recorded it (from the file's folder); empty when it wrote none or the
// file does not say (an older file).
std::string earlier_wave_data_file(IcRead& rd) {
  std::string name;
  if (!rd.text_property(rd.path("/Wave_Height (2)"), "Wave_Data_File", name) || name.empty()) return {};
  if (std::filesystem::path(native_path(name)).is_absolute()) return name;
  const std::size_t sep = last_folder_separator(rd.file);
  return sep == std::string::npos ? name : rd.file.substr(0, sep + 1) + name;
}

// No wave state to continue: the levels back at the start values the forcing was
// allocated with (the file's values read into them so far undone).
void forget_wave_state(Model& m) {
  m.out.hotwaves = HotStartWaves{};
  wave_forcing_allocate(m);
}

void read_wave_state(Model& m, IcRead& rd) {
  HotStartWaves& hw = m.out.hotwaves;
  hw = HotStartWaves{};
  const int nd = m.grid.ncellsD;
  std::vector<std::string> lacks;
  for (int k = 1; k <= 2; ++k) {
    // Read straight into the level, which holds its start values where the file gives none.
    const WaveLevel level = wave_level(m, k);
    for (const Array1<float>* a : level.fields())
      HOV_VERIFY(a->size() == nd, "the wave forcing is allocated before a hot start reads its levels");
    const std::string lv = " (" + num(k) + ")";
    const auto scalar = [&](const char* name, Array1<float>& target) {
      const std::string dpath = rd.path(std::string("/") + name + lv);
      if (!rd.into(dpath, target)) lacks.push_back(dpath);
    };
    const auto vector = [&](const char* name, Array1<float>& x, Array1<float>& y) {
      const std::string dpath = rd.path(std::string("/") + name + lv);
      if (!rd.vector(dpath, x, y)) lacks.push_back(dpath);
    };
    scalar(kWaveLevelNames[0], level.waveh);
    scalar(kWaveLevelNames[1], level.wavet);
    vector(kWaveLevelNames[2], level.wavestrx, level.wavestry);
    vector(kWaveLevelNames[3], level.wunitx, level.wunity);
    scalar(kWaveLevelNames[4], level.wbrk);
    scalar(kWaveLevelNames[5], level.wavediss);
  }
  // The levels' times and the count of wave runs, exact, as properties.
  std::array<int, 1> runs{};
  std::array<double, 2> times{};
  for (int k = 1; k <= 2; ++k) {
    const std::string dpath = rd.path("/Wave_Height (" + num(k) + ")");
    const std::span<double> tk(&times[static_cast<std::size_t>(k - 1)], 1);
    if (rd.has(dpath) && !rd.property<double>(dpath, "Time_Seconds", 1, tk))
      lacks.push_back(dpath + "/PROPERTIES/Time_Seconds");
    if (k == 2 && rd.has(dpath) && !rd.property<int>(dpath, "Wave_Runs", 1, runs))
      lacks.push_back(dpath + "/PROPERTIES/Wave_Runs");
  }

  if (!lacks.empty()) {
    forget_wave_state(m);
    say(m, "WARNING: The hot start file " + rd.file + " holds no complete wave state of a run with the wave");
    if (lacks.size() == kWaveLevelDatasets) {  // none of it: an older file, or one of another run mode
      say(m, "  model in line: it holds none of the datasets Wave_Height, Wave_Period, Wave_Rad_Str,");
      say(m, "  Wave_Direction, Wave_Breaking and Wave_Dissipation of the wave levels (1) and (2).");
    } else {
      say(m, "  model in line; it lacks:");
      for (const std::string& l : lacks) say(m, "    " + l);
    }
    say(m, "  The wave model runs afresh at the hot start time: the wave forcing does not continue");
    say(m, "  that of the run that wrote the file.");
    return;
  }
  if (runs[0] < 1 || !std::isfinite(times[0]) || !std::isfinite(times[1]) || times[0] > times[1])
    fatal(m.io,
          "ERROR: The wave state of the initial-condition file " + rd.file + " is not that of a run: " +
              std::to_string(runs[0]) + " wave runs, wave levels at " + fw::G(times[0]) + " and " + fw::G(times[1]) +
              " s",
          rd.file);
  hw.levels = true;
  hw.ncycle = runs[0];
  wave_level(m, 1).time = times[0];
  wave_level(m, 2).time = times[1];
  say(m, "  Read wave forcing levels at " + fw::F(times[0] / 3600.0, 0, 4) + " and " + fw::F(times[1] / 3600.0, 0, 4) +
             " hrs after " + std::to_string(hw.ncycle) + " wave runs");

  if (m.sed.lsediment) {
    const std::string dpath = rd.path("/Wet_Since_Wave_Run");
    hw.wetwav.assign(nd, 0.0f);
    hw.wet = rd.into(dpath, hw.wetwav);
    if (!hw.wet) {
      say(m, "WARNING: Unable to find the cells wet since the last wave run: " + dpath);
      say(m, "   Taking them from the bed, as at a cold start");
    }
  }
  if (m.steer.calcroller) {
    HotStartWaveGridField& r = hw.rollwav;
    r.path = rd.path("/Roller_Energy (wave grid)");
    r.read = rd.any_size(r.path, r.values);
    if (!r.read && m.flow.iwavflux == 1) {
      say(m, "WARNING: Unable to find the roller energy on the wave grid: " + r.path);
      say(m, "   The roller energy on the flow cells is zero until the next wave run");
    }
  }
  if (m.sed.lsediment) {
    HotStartWaveGridField& d = hw.depin;
    d.path = rd.path("/Depth (wave grid)");
    d.read = rd.any_size(d.path, d.values);
    if (!d.read) {
      say(m, "WARNING: Unable to find the depths of the wave grid: " + d.path);
      say(m, "   The wave model starts from the depths of its depth file where the bed has not been wet");
    }
  }
}

}  // namespace

// Reads: icfile, icpath, ictime, the cell numbering, grav, the water-level
// segments, lsediment and the sediment set-up, lsalinity, solfile, simlabel,
// the files of the water-level and velocity groups. Writes: eta, p, u, v,
// wsebnd0, ubnd0, vbnd0, the sediment and bed state (lsediment), sal
// (lsalinity), lceqstart, hottime, hsclock, the clock timehrs, timesec and
// stime, and in run mode 3 the wave forcing levels (m.flow.waves) and hotwaves.
void READ_HOTSTART(Model& m) {
  OutputState& o = m.out;
  RunState& r = m.run;
  const std::string icfile(fw::rtrim(o.icfile));

  if (!file_exists(icfile)) {
    m.io.line_both("");
    const std::string message = "ERROR: Unable to find Hot Start File: " + icfile;
    m.io.line_both(message);
    m.io.con.line("Press <RETURN> to continue");
    wait_and_stop(m.io, message, icfile);
  }
  m.io.line_both("");
  say(m, "*** Reading Hot Start File ***");

  IcRead rd(m, icfile);
  double clock = r.timehrs;
  read_water_level(m, rd, clock);
  read_currents(m, rd, clock);
  boundary_start_values(m);
  if (m.sed.lsediment) read_sediment(m, rd);
  if (m.sal.lsalinity && m.sal.sal.size() == m.grid.ncellsD) {  // once its set-up has created the field
    const std::string dpath = rd.path("/Salinity");
    if (rd.into(dpath, m.sal.sal)) {
      say(m, "  Read salinity concentrations: " + dpath);
    } else {
      say(m, "WARNING: Unable to find initial salinity concentrations");
      say(m, "   Setting salinity concentrations to zero");
      m.sal.sal.fill(0.0f);
    }
    // The first step's storage term starts from the salinity read, not from the
    // set-up's initial condition.
    m.sal.sal1 = m.sal.sal;
  }

  // The clock of the write in seconds, exact (files of older versions hold only the
  // datasets' times in hours), and the wave state of a run with the wave model in line.
  std::array<double, 1> seconds{};
  const std::string pressure = rd.path("/Water_Pressure");
  const bool exact = rd.has(pressure) && rd.property<double>(pressure, "Time_Seconds", 1, seconds);
  const double written = clock;
  // A run with waves of its own: one that does not continue the waves of the run
  // that wrote the file (the file's wave state unused, or the wave model run afresh).
  const bool steered = r.irunmode == RunMode::flow_with_waves && r.waveon;
  bool own_waves = !steered && holds_wave_state(rd);
  if (steered) read_wave_state(m, rd);
  // The wave data file of the run that wrote the file, whose later wave runs are not
  // this run's either (in run mode 3 the wave model continues its own wave data file).
  std::string earlier_waves;
  if (own_waves) {
    say(m, "WARNING: The hot start file " + icfile + " holds the wave state of a run with the wave model in line;");
    say(m, "  run mode " + std::to_string(static_cast<int>(r.irunmode)) + " does not use it.");
    earlier_waves = earlier_wave_data_file(rd);
  }

  // Closed before the run's own output is looked at: it may be the same file.
  (void)rd.data.close();

  // The last output time: every dataset of the run's own output holds each of
  // its output times up to it.
  StoredOutput stored = read_stored_output(m);
  o.hottime = stored.last_output_time();
  if (!stored.any_file) {
    say(m, "  Solution file is missing.");
    say(m, "  Will create new solution file.");
  }
  if (!earlier_waves.empty()) read_stored_wave_runs(m, earlier_waves, stored);

  // The start time, kept in 64 bits as stored.
  if (o.ictime >= 0.0) clock = o.ictime;
  if (clock < 1e-6) {
    say(m, "WARNING: Time set to zero in Initial Conditions File.");
    say(m, "  Use the INITIAL_CONDITION_TIME card to set the starting time or");
    say(m, "  change the times in the Initial Condition File and restart.");
    if (o.hottime > 0.0) {
      say(m, "  Using last output time as hot start time...");
      clock = o.hottime;
    }
  }
  r.timehrs = clock;
  r.timesec = clock * 3600.0;
  // A start at the time of the write takes the clock it had, to the bit.
  const bool at_write = std::abs(clock - written) <= kSameHour;
  if (exact && at_write && std::abs(seconds[0] / 3600.0 - clock) <= kSameHour) r.timesec = seconds[0];
  m.flow.stime = static_cast<float>(r.timesec);
  // A start at or past the end has nothing to run: it stops before any step is hidden.
  require_time_to_run(m, "the hot start from " + icfile);
  // The wave state belongs to the time of the write.
  HotStartWaves& hw = o.hotwaves;
  const double wrote = exact ? seconds[0] : written * 3600.0;
  if (hw.levels && (!at_write || std::abs(r.timesec - wrote) > kSameHour * 3600.0)) {
    say(m, "WARNING: The hot start time " + fw::F(clock, 0, 4) + " hrs is not the time " + fw::F(wrote / 3600.0, 0, 4) +
               " hrs of the wave state in " + icfile + ":");
    say(m, "  the wave model runs afresh at the hot start time.");
    forget_wave_state(m);
  }
  if (steered && !hw.levels) own_waves = true;  // the wave model runs afresh
  o.hsclock = clock;
  // Steps that an output cut short left in some datasets are written again; a run
  // with waves of its own writes its output from its start on.
  if (own_waves) o.hottime = std::min(o.hottime, clock);
  hide_later_output(m, stored, o.hottime, clock, own_waves);

  say(m, "  Hot Start Time:   " + fw::F(r.timehrs, 10, 3) + " hours");
  say(m, "  Last Output Time: " + fw::F(o.hottime, 10, 3) + " hours");
  say(m, "*** Hot Start Initialization Complete ***");
}

namespace {

// Copies the boundary cell's state to the ghost cell of every entry of one
// boundary kind and gives both the boundary cell's depth.
void fill_ghosts(Model& m, int nentries, const Array1<int>& cell, const Array1<int>& face, bool copy_bed,
                 bool wall = false) {
  FlowState& f = m.flow;
  for (int e = 1; e <= nentries; ++e) {
    const int c = cell(e);
    const int g = m.grid.cell2cell(c, face(e));
    if (g <= 0) continue;
    f.u(g) = wall ? 0.0f : f.u(c);
    f.v(g) = wall ? 0.0f : f.v(c);
    f.p(g) = f.p(c);
    if (copy_bed) f.zb(g) = f.zb(c);
    // d = max(hmin, p/g - zb) of the boundary cell.
    const float d = std::max(f.hmin, f.p(c) / f.grav - f.zb(c));
    f.h(c) = d;
    f.h(g) = d;
  }
}

// Entries of a boundary kind with a start-index list (0..n).
int entries(int n, const Array1<int>& ptr) { return n > 0 ? ptr(n) : 0; }

}  // namespace

// Reads: lsediment, lceqstart, singlesize, vard50, ltracer, isedform, pbk and
// what the transport formulas read. Writes: varsigma, CtstarP, Ctkstar, Ctk, Ctk1.
void HOTSTART_EQUILIBRIUM(Model& m) {
  SedimentState& s = m.sed;
  if (!s.lsediment || !m.out.lceqstart) return;
  if (!s.singlesize || s.vard50 || s.ltracer) HIDING_EXPOSURE(m);
  transport_capacity(m);
  // Ctk*(i,k) = pbk(i,k,1) CtstarP(i,k).
  const int nd = m.grid.ncellsD;
  for (int k = 1; k <= s.nsed; ++k)
    for (int i = 1; i <= nd; ++i) s.Ctkstar(i, k) = s.pbk(i, k, 1) * s.CtstarP(i, k);
  s.Ctk = s.Ctkstar;
  s.Ctk1 = s.Ctk;
}

namespace {

// A hot start inside a statistics window: its statistics cover only the time
// after the start.
void warn_window(Model& m, const StatsWindow& w, const char* kind) {
  const double t = m.run.timesec;
  if (!w.on || !(t > static_cast<double>(w.tstart) + 1e-4 && t <= static_cast<double>(w.tend) + 1e-4)) return;
  say(m, std::string("WARNING: Hot start inside the ") + kind + " statistics window: its statistics cover only");
  say(m, "  the time after " + fw::F(m.run.timehrs, 0, 2) + " hrs");
}

}  // namespace

// Reads: the statistics windows, timesec, p, zb, hmin, grav, the boundary
// lists, cell2cell. Writes: the statistics accumulators (READ_STATS), h, idry,
// u, v, p and zb of ghost cells, u1, v1, p1, h1, idry1, uv, eta. The
// equilibrium start of the concentrations is HOTSTART_EQUILIBRIUM.
void HOTSTART_INIT(Model& m) {
  OutputState& o = m.out;
  FlowState& f = m.flow;
  const BoundaryState& b = m.bnd;
  const double t = m.run.timesec;

  // 1. Statistics gathered so far.
  if (o.statglobal.on && static_cast<double>(o.statglobal.tstart) <= t && t <= static_cast<double>(o.statglobal.tend))
    READ_STATS(m);
  warn_window(m, o.statflow, "flow");
  warn_window(m, o.statsed, "sediment");
  warn_window(m, o.statsal, "salinity");

  // 2. Wet and dry state; 3. dry cells are still.
  DRYWET(m, 0);
  const int nd = m.grid.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    if (f.idry(i) != 0) continue;
    f.u(i) = 0.0f;
    f.v(i) = 0.0f;
  }

  // 4. Ghost cells, kind by kind.
  fill_ghosts(m, entries(b.nqbnd, b.iqbnd_ptr), b.iqbnd_cell, b.iqbnd_face, false);
  fill_ghosts(m, b.nwallbnd, b.iwallbnd_cell, b.iwallbnd_face, true, true);
  fill_ghosts(m, entries(b.nwsebnd, b.iwsebnd_ptr), b.iwsebnd_cell, b.iwsebnd_face, true);
  fill_ghosts(m, entries(b.ncsbnd, b.icsbnd_ptr), b.icsbnd_cell, b.icsbnd_face, true);

  // 5. Old-time copies and derived fields.
  for (int i = 1; i <= nd; ++i) {
    f.u1(i) = f.u(i);
    f.v1(i) = f.v(i);
    f.p1(i) = f.p(i);
    f.h1(i) = f.h(i);
    f.uv(i) = std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i));
    f.eta(i) = f.idry(i) == 1 ? f.p(i) / f.grav : kNullValue;
    f.idry1(i) = f.idry(i);
  }
}

}  // namespace hov
