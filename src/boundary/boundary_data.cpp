#include "boundary/boundary_data.h"

#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/data_file_access.h"
#include "core/file_names.h"
#include "datafile/xmdf.h"
#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// Bounds of the series values, beyond which no boundary has ever been: a level
// (on any datum: the highest lake lies at 3,812 m), a discharge (the Amazon's
// greatest is about 3e5 m3/s) and a current.
constexpr float kMaxLevel = 1.0e4f;      // m
constexpr float kMaxDischarge = 1.0e7f;  // m3/s
constexpr float kMaxVelocity = 100.0f;   // m/s

// One cell string's group in the model parameters file, open for reading;
// every failure stops the run naming the file, the group and the dataset.
class StringGroup {
 public:
  StringGroup(Model& m, const std::string& path) : m_(m), file_(m.run.paramsfile), path_(path), data_(file_) {
    if (!data_.ok())
      fatal(m_.io, "ERROR: Model parameters file " + file_ + " " + open_failure_cause(file_, data_.status()), file_);
    if (data_.open_group(path_, group_) < 0)
      fatal(m_.io, "ERROR: Missing group \"" + path_ + "\" in the model parameters file " + file_, file_);
  }

  // A subgroup of the string's group.
  hid_t subgroup(const std::string& name) {
    hid_t id = -1;
    XfStatus err = 0;
    XF_OPEN_GROUP(group_, name, id, err);
    if (err < 0) stop("Missing group \"" + path_ + "/" + name + "\"");
    return id;
  }

  // Number of values of a dataset of the group (or subgroup).
  int count(hid_t group, const std::string& name) {
    int n = 0;
    XfStatus err = 0;
    XF_GET_PROPERTY_NUMBER(group, name, n, err);
    if (err < 0) stop("Missing dataset", group, name);
    return n;
  }

  // The grid record ids of "Cells", checked against the grid.
  Array1<int> cells(int min_cells) {
    const int n = count(group_, "Cells");
    if (n < min_cells)
      stop("The string has " + std::to_string(n) + " cell(s), it needs at least " + std::to_string(min_cells), group_,
           "Cells");
    Array1<int> ids(n);
    XfStatus err = 0;
    XF_READ_PROPERTY_INT(group_, "Cells", n, std::span<int>(ids.data(), ids.storage().size()), err);
    if (err < 0) stop("Could not read the integers of dataset", group_, "Cells");
    const GridState& g = m_.grid;
    for (int j = 1; j <= n; ++j) {
      const int id = ids(j);
      if (id < 1 || id > g.ncellsfull)
        stop("Cell id " + std::to_string(id) + " lies outside the grid's records 1.." + std::to_string(g.ncellsfull),
             group_, "Cells");
      if (g.grid2cell(id) <= 0) stop("Cell id " + std::to_string(id) + " is not an active cell", group_, "Cells");
    }
    return ids;
  }

  // "Times": at least two, in hours, finite and increasing.
  Array1<float> times() {
    const int n = count(group_, "Times");
    if (n < 2) stop("A time series needs at least two times, it has " + std::to_string(n), group_, "Times");
    Array1<float> t = read_reals(group_, "Times", n);
    for (int k = 1; k <= n; ++k) {
      if (!std::isfinite(t(k)))
        stop("Value " + std::to_string(k) + " (" + fw::G(t(k)) + " h) is not a number: dataset", group_, "Times");
      if (k > 1 && !(t(k) > t(k - 1)))
        stop("Value " + std::to_string(k) + " (" + fw::G(t(k)) + " h) does not follow value " +
                 std::to_string(k - 1) + " (" + fw::G(t(k - 1)) + " h): the times must increase in dataset",
             group_, "Times");
    }
    return t;
  }

  // A series of exactly n reals, each finite and at most `bound` in size (`unit`
  // names what it is).
  Array1<float> series(hid_t group, const std::string& name, int n, float bound, const char* unit) {
    Array1<float> v = read_reals(group, name, n);
    for (int k = 1; k <= n; ++k) {
      const std::string value = "Value " + std::to_string(k) + " (" + fw::G(v(k)) + " " + unit + ")";
      if (!std::isfinite(v(k))) stop(value + " is not a number: dataset", group, name);
      if (std::fabs(v(k)) > bound)
        stop(value + " lies beyond any boundary's (at most " + fw::G(bound) + " " + unit + " either way): dataset",
             group, name);
    }
    return v;
  }

  hid_t group() const { return group_; }

 private:
  Array1<float> read_reals(hid_t group, const std::string& name, int n) {
    const int have = count(group, name);
    if (have != n)
      stop("The dataset holds " + std::to_string(have) + " values where \"Times\" holds " + std::to_string(n), group,
           name);
    Array1<float> v(n);
    XfStatus err = 0;
    XF_READ_PROPERTY_FLOAT(group, name, n, std::span<float>(v.data(), v.storage().size()), err);
    if (err < 0) stop("Could not read the reals of dataset", group, name);
    return v;
  }

  [[noreturn]] void stop(const std::string& what, hid_t group = -1, const std::string& dataset = {}) {
    std::string where = "group \"" + path_ + "\"";
    if (group >= 0 && group != group_) where = "group \"" + group_path(group) + "\"";
    std::string text = "ERROR: " + what;
    if (!dataset.empty()) text += " \"" + dataset + "\"";
    fatal(m_.io, {text, "       in " + where + " of the model parameters file " + file_}, file_);
  }

  static std::string group_path(hid_t id) {
    std::string p;
    XfStatus err = 0;
    XF_GET_GROUP_PATH(id, p, err);
    return err < 0 ? std::string("?") : p;
  }

  Model& m_;
  std::string file_;
  std::string path_;
  ReadOnlyDataFile data_;
  hid_t group_ = -1;
};

// The card's file word names another file than the model parameters file: the
// strings are read from the model parameters file all the same.
void warn_other_file(Model& m, const CellStringCard& s, std::string_view card) {
  namespace fs = std::filesystem;
  const std::string named = in_card_folder(m, s.file);
  auto norm = [](std::string t) {
    std::replace(t.begin(), t.end(), '\\', '/');
    return fs::path(t).lexically_normal().generic_string();
  };
  if (norm(named) == norm(m.run.paramsfile)) return;
  m.io.say_both("WARNING: " + std::string(card) + " on line " + std::to_string(s.line) + " names the file " + s.file +
                ";");
  m.io.say_both("         its cell string \"" + s.path + "\" is read from the model parameters file " +
                m.run.paramsfile);
}

void map_cells(const Model& m, Array1<int>& cells) {
  for (int j = 1; j <= cells.size(); ++j) cells(j) = m.grid.grid2cell(cells(j));
}

// A string with one series (water level or discharge); "Cells" only for a
// cross-shore string (no series name).
BndStr read_single(Model& m, const CellStringCard& card, const char* series, int min_cells, float bound = 0.0f,
                   const char* unit = "") {
  StringGroup sg(m, card.path);
  BndStr s;
  s.path = card.path;
  s.cells = sg.cells(min_cells);
  s.ncells = static_cast<int>(s.cells.size());
  if (series != nullptr) {
    s.times = sg.times();
    s.ntimes = static_cast<int>(s.times.size());
    s.vals = sg.series(sg.group(), series, s.ntimes, bound, unit);
    s.itime = 1;
  }
  return s;
}

// The cells and times of a string with a series per cell (at least two cells).
template <class Record>
void read_cells_and_times(StringGroup& sg, const CellStringCard& card, Record& s) {
  s.path = card.path;
  s.cells = sg.cells(2);
  s.ncells = static_cast<int>(s.cells.size());
  s.times = sg.times();
  s.ntimes = static_cast<int>(s.times.size());
}

BndStrMulti read_multi(Model& m, const CellStringCard& card) {
  StringGroup sg(m, card.path);
  BndStrMulti s;
  read_cells_and_times(sg, card, s);
  const hid_t wse = sg.subgroup("WSE");
  s.vals.assign(s.ncells, s.ntimes);
  for (int j = 1; j <= s.ncells; ++j) {
    const Array1<float> v = sg.series(wse, "WaterLevel_" + std::to_string(s.cells(j)), s.ntimes, kMaxLevel, "m");
    for (int k = 1; k <= s.ntimes; ++k) s.vals(j, k) = v(k);
  }
  s.itime = 1;
  return s;
}

BndStrVel read_velocity(Model& m, const CellStringCard& card) {
  StringGroup sg(m, card.path);
  BndStrVel s;
  read_cells_and_times(sg, card, s);
  const hid_t left = sg.subgroup("Left"), right = sg.subgroup("Right"), top = sg.subgroup("Top"),
              bottom = sg.subgroup("Bottom"), wse = sg.subgroup("WSE");
  s.vals.assign(s.ncells, s.ntimes, 3);
  for (int j = 1; j <= s.ncells; ++j) {
    const std::string vel = "Velocity_" + std::to_string(s.cells(j));
    const Array1<float> l = sg.series(left, vel, s.ntimes, kMaxVelocity, "m/s");
    const Array1<float> r = sg.series(right, vel, s.ntimes, kMaxVelocity, "m/s");
    const Array1<float> t = sg.series(top, vel, s.ntimes, kMaxVelocity, "m/s");
    const Array1<float> b = sg.series(bottom, vel, s.ntimes, kMaxVelocity, "m/s");
    const Array1<float> w = sg.series(wse, "WaterLevel_" + std::to_string(s.cells(j)), s.ntimes, kMaxLevel, "m");
    for (int k = 1; k <= s.ntimes; ++k) {
      s.vals(j, k, 1) = (l(k) + r(k)) * 0.5f;
      s.vals(j, k, 2) = (t(k) + b(k)) * 0.5f;
      s.vals(j, k, 3) = w(k);
    }
  }
  s.itime = 1;
  return s;
}

// Gate cells are model cell numbers: each must be an active cell. A periodic gate
// schedule needs a positive period.
void check_gate_cells(Model& m) {
  const BoundaryState& b = m.bnd;
  for (int e = 1; e <= b.gatecell.size(); ++e) {
    const int c = b.gatecell(e);
    if (c < 1 || c > m.grid.ncells)
      fatal(m.io,
            "ERROR: Tidal gate cell " + std::to_string(c) + " of TIDAL_GATE_NUMBER_ID is not an active cell (1.." +
                std::to_string(m.grid.ncells) + ")",
            m.run.cardfile);
  }
  if (b.igatescheme != 1) return;
  for (int j = 1; j <= b.ngate; ++j) {
    if (!(b.gateperiod(j) > 0.0f))
      fatal(m.io,
            "ERROR: The period of tidal gate " + std::to_string(j) +
                " of TIDAL_GATE_OPERATE_SCHEME must be positive (" + fw::G(b.gateperiod(j)) + " h)",
            m.run.cardfile);
  }
}

}  // namespace

// Reads: m.bnd's cell-string cards, ltidestr, ltidecards; m.run.paramsfile;
// m.grid.grid2cell, ncellsfull, ncells. Writes: m.bnd's records, itidecell,
// ntidecell, ncscells, the kind flags, ltide, ntidestr, nmwsestr and
// mwsestrname (without the multi-velocity paths).
void READ_BND_DATA(Model& m) {
  BoundaryState& b = m.bnd;

  // A multi-water-level string that is also a multi-velocity string is read
  // only as the latter (it brings its own water levels).
  std::erase_if(b.mwsestrname, [&](const CellStringCard& w) {
    return std::any_of(b.mvelstrname.begin(), b.mvelstrname.end(),
                       [&](const CellStringCard& v) { return v.path == w.path; });
  });
  b.nmwsestr = static_cast<int>(b.mwsestrname.size());
  b.lwsebc = b.nwsestr >= 1;

  // Tidal switch.
  b.ltide = false;
  if (b.ltidestr && b.ltidecards) {
    b.ltide = true;
    b.ntidestr = 1;
  } else if (b.ltidestr) {
    const std::vector<std::string> lines{"ERROR: Missing tidal constituents for cell string",
                                         "Tread " + fw::L(b.ltidestr) + "  Tide_read" + fw::L(b.ltidecards)};
    for (const std::string& l : lines) m.io.say_both(l);
    PRESS_RETURN(m);
    wait_and_stop(m.io, lines[0] + "\n" + lines[1], m.run.cardfile);
  } else if (b.ltidecards) {
    m.io.say_both("WARNING: Missing cell string for tidal constituents");
    m.io.say_both("         Tidal constituents will be ignored.");
  }
  b.lmwsebc = b.nmwsestr >= 1;
  b.lmvelbc = b.nmvelstr >= 1;
  b.lqbc = b.nqstr >= 1;

  auto warn_all = [&](const std::vector<CellStringCard>& list, std::string_view card) {
    for (const CellStringCard& s : list) warn_other_file(m, s, card);
  };
  warn_all(b.wsestrname, "HDRIVER_CELLSTRING");
  warn_all(b.csstrname, "CROSS-SHORE_CELLSTRING");
  if (b.ltide) warn_other_file(m, b.tidestrname, "TIDAL_CELLSTRING");
  warn_all(b.mwsestrname, "MULTI_HDRIVER_CELLSTRING");
  warn_all(b.mvelstrname, "MULTI_VDRIVER_CELLSTRING");
  warn_all(b.qstrname, "QDRIVER_CELLSTRING");

  b.wsebc.clear();
  for (const CellStringCard& c : b.wsestrname) b.wsebc.push_back(read_single(m, c, "WaterLevel", 2, kMaxLevel, "m"));
  for (BndStr& s : b.wsebc) map_cells(m, s.cells);

  b.csbc.clear();
  b.ncscells = 0;
  for (const CellStringCard& c : b.csstrname) {
    b.csbc.push_back(read_single(m, c, nullptr, 1));
    b.ncscells += b.csbc(b.csbc.size()).ncells;
  }
  for (BndStr& s : b.csbc) map_cells(m, s.cells);

  if (b.ltide) {
    const BndStr t = read_single(m, b.tidestrname, nullptr, 2);
    b.ntidecell = t.ncells;
    b.itidecell = t.cells;
    map_cells(m, b.itidecell);
  }

  b.mwsebc.clear();
  for (const CellStringCard& c : b.mwsestrname) b.mwsebc.push_back(read_multi(m, c));
  for (BndStrMulti& s : b.mwsebc) map_cells(m, s.cells);

  b.mvelbc.clear();
  for (const CellStringCard& c : b.mvelstrname) b.mvelbc.push_back(read_velocity(m, c));
  for (BndStrVel& s : b.mvelbc) map_cells(m, s.cells);

  b.qbc.clear();
  for (const CellStringCard& c : b.qstrname) b.qbc.push_back(read_single(m, c, "Flow", 2, kMaxDischarge, "m3/s"));
  for (BndStr& s : b.qbc) map_cells(m, s.cells);

  check_gate_cells(m);
}

}  // namespace hov
