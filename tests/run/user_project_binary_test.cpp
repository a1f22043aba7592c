// A user's own project, written from the layouts of docs/inputs.md alone (not from the
// example builders) and run by the hov binary: a Cartesian flow grid with a tide (run
// mode 2), then the same coast with the wave model in line (run mode 3). The data files
// are written with plain HDF5 calls holding exactly what the document's tables ask for,
// as a user's h5py script would (docs/first_project.md): the readers must need nothing
// more. Each run is an hour of model time.
#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

constexpr double kNull = -999.0;
constexpr double kPi = 3.14159265358979;

// --- Data files as docs/inputs.md, "Data files (HDF5 in the XMDF layout)", lists them.

// A closed identifier at the end of its scope.
struct Closed {
  hid_t id;
  herr_t (*close)(hid_t);
  ~Closed() {
    if (id >= 0) close(id);
  }
};

// A fixed-length text without its NUL, as h5py stores numpy.bytes_.
hid_t text_type(const std::string& text) {
  const hid_t t = H5Tcopy(H5T_C_S1);
  H5Tset_size(t, text.size());
  return t;
}

// Creates the groups on the way (as h5py does for f["a/b/c"] = ...).
hid_t intermediate_groups() {
  const hid_t l = H5Pcreate(H5P_LINK_CREATE);
  H5Pset_create_intermediate_group(l, 1);
  return l;
}

void text_attribute(hid_t obj, const std::string& name, const std::string& text) {
  Closed type{text_type(text), H5Tclose}, space{H5Screate(H5S_SCALAR), H5Sclose};
  Closed a{H5Acreate2(obj, name.c_str(), type.id, space.id, H5P_DEFAULT, H5P_DEFAULT), H5Aclose};
  ASSERT_GE(a.id, 0) << name;
  ASSERT_GE(H5Awrite(a.id, type.id, text.c_str()), 0) << name;
}

// A dataset of the given extents at path (groups made on the way).
template <class T>
void array(hid_t loc, const std::string& path, hid_t type, const std::vector<hsize_t>& dims, const std::vector<T>& v) {
  Closed space{H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr), H5Sclose};
  Closed lcpl{intermediate_groups(), H5Pclose};
  Closed d{H5Dcreate2(loc, path.c_str(), type, space.id, lcpl.id, H5P_DEFAULT, H5P_DEFAULT), H5Dclose};
  ASSERT_GE(d.id, 0) << path;
  ASSERT_GE(H5Dwrite(d.id, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data()), 0) << path;
}

// Property datasets: one-dimensional reals or integers.
void floats(hid_t loc, const std::string& path, const std::vector<float>& v) {
  array(loc, path, H5T_NATIVE_FLOAT, {v.size()}, v);
}
void doubles(hid_t loc, const std::string& path, const std::vector<double>& v) {
  array(loc, path, H5T_NATIVE_DOUBLE, {v.size()}, v);
}
void ints(hid_t loc, const std::string& path, const std::vector<int>& v) {
  array(loc, path, H5T_NATIVE_INT, {v.size()}, v);
}

// A scalar dataset: "Grouptype" "DATASET SCALAR", "TimeUnits", "Times" (64-bit, one per
// step) and "Values" (32-bit, steps x records).
void scalar_dataset(hid_t f, const std::string& path, const std::vector<double>& times,
                    const std::vector<std::vector<float>>& steps) {
  Closed lcpl{intermediate_groups(), H5Pclose};
  Closed g{H5Gcreate2(f, path.c_str(), lcpl.id, H5P_DEFAULT, H5P_DEFAULT), H5Gclose};
  ASSERT_GE(g.id, 0) << path;
  text_attribute(g.id, "Grouptype", "DATASET SCALAR");
  text_attribute(g.id, "TimeUnits", "Hours");
  doubles(g.id, "Times", times);
  std::vector<float> values;
  for (const auto& s : steps) values.insert(values.end(), s.begin(), s.end());
  array(g.id, "Values", H5T_NATIVE_FLOAT, {steps.size(), steps.front().size()}, values);
}

// A data file: "File Type" holding "Xmdf" at the root; closed when it goes.
struct DataFile {
  hid_t id;
  explicit DataFile(const std::string& path) : id(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT)) {
    Closed type{text_type("Xmdf"), H5Tclose}, space{H5Screate(H5S_SCALAR), H5Sclose};
    Closed d{H5Dcreate2(id, "File Type", type.id, space.id, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Dclose};
    H5Dwrite(d.id, type.id, H5S_ALL, H5S_ALL, H5P_DEFAULT, "Xmdf");
  }
  ~DataFile() { H5Fclose(id); }
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
};

std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// --- The coast of docs/first_project.md, smaller and shorter.

// The flow grid: x shoreward, turned 30 degrees counter-clockwise (GRID_ANGLE 330),
// origin at the world point (5000, 2000); ni x nj cells of dx x dy; depth 4 - x/40.
constexpr int kNi = 40, kNj = 4;
constexpr double kDx = 5.0, kDy = 25.0, kTurn = 30.0, kX0 = 5000.0, kY0 = 2000.0;
constexpr double kTide = 0.3, kPeriod = 12.42;  // m, h
double beach_depth(double x) { return 4.0 - x / 40.0; }

// Writes the run-mode-2 project into dir: coast_grid.h5, coast_mp.h5 and coast.hvcards
// with the extra cards.
void write_coast(const std::string& dir, const std::vector<std::string>& extra) {
  // The grid data file of a Cartesian grid: "CoordsI", "CoordsJ" (east and north
  // edges) in the first component of the depth path, "CellTypes" in the group of
  // GRID_CELL_TYPES, the depth per record (i fastest, rows from the south).
  {
    DataFile f(dir + "/coast_grid.h5");
    std::vector<double> ei, ej;
    for (int i = 1; i <= kNi; ++i) ei.push_back(i * kDx);
    for (int j = 1; j <= kNj; ++j) ej.push_back(j * kDy);
    doubles(f.id, "Grid/CoordsI", ei);
    doubles(f.id, "Grid/CoordsJ", ej);
    ints(f.id, "Grid/PROPERTIES/CellTypes", std::vector<int>(kNi * kNj, 1));
    std::vector<float> depth;
    for (int j = 1; j <= kNj; ++j)
      for (int i = 1; i <= kNi; ++i) depth.push_back(static_cast<float>(beach_depth((i - 0.5) * kDx)));
    scalar_dataset(f.id, "Grid/Datasets/Depth", {0.0}, {depth});
  }
  // The model parameters file: a water-level cell string of the records of column 1,
  // "Cells", "Times" (h) and "WaterLevel" (m).
  {
    DataFile f(dir + "/coast_mp.h5");
    std::vector<int> cells;
    for (int j = 1; j <= kNj; ++j) cells.push_back((j - 1) * kNi + 1);
    std::vector<float> hours, level;
    for (double t = 0.0; t <= 3.0; t += 0.25) {
      hours.push_back(static_cast<float>(t));
      level.push_back(static_cast<float>(kTide * std::sin(2.0 * kPi * t / kPeriod)));
    }
    ints(f.id, "Sea/Cells", cells);
    floats(f.id, "Sea/Times", hours);
    floats(f.id, "Sea/WaterLevel", level);
  }
  std::string cards = "! A stretch of coast with a tide.\n";
  for (const char* c : {"SIMULATION_LABEL Coast", "GRID_FILE coast_grid.h5",
                        "BATHYMETRY_DATASET coast_grid.h5 Grid/Datasets/Depth",
                        "GRID_CELL_TYPES Grid/PROPERTIES/CellTypes", "GRID_ANGLE 330", "GRID_ORIGIN_X 5000",
                        "GRID_ORIGIN_Y 2000", "PARAMS_FILE coast_mp.h5", "HDRIVER_CELLSTRING coast_mp.h5 Sea",
                        "HYDRO_TIMESTEP 10.0", "DURATION_RUN 1.0", "DURATION_RAMP 0.01", "MANNINGS_N_CONSTANT 0.025",
                        "DRYING_DEPTH 0.05", "TIME_LIST_1 1 0.0 1.0 0.25", "WSE_OUT_TIMES_LIST 1",
                        "VEL_OUT_TIMES_LIST 1"})
    cards += std::string(c) + "\n";
  for (const std::string& c : extra) cards += c + "\n";
  test::write_text(dir + "/coast.hvcards", cards + "END_PARAMETERS\n");
}

// The wave model's files (docs/inputs.md, "The wave model's files"): a wave grid of
// 5 m cells with the flow grid's azimuth, reaching kMargin beyond it on every side; a
// JONSWAP spectrum of Hs kHs, Tp 7 s, normal incidence, one record per wave run.
constexpr double kDw = 5.0, kMargin = 10.0, kHs = 0.8;
constexpr int kNwi = static_cast<int>((kNi * kDx + 2 * kMargin) / kDw);
constexpr int kNwj = static_cast<int>((kNj * kDy + 2 * kMargin) / kDw);

void write_waves(const std::string& dir, int records) {
  const double az = kTurn * kPi / 180.0;
  // The origin: the outer corner of wave cell (1, 1), kMargin offshore and kMargin
  // along -y of the flow grid's origin.
  const double wx0 = kX0 - kMargin * std::cos(az) + kMargin * std::sin(az);
  const double wy0 = kY0 - kMargin * std::sin(az) - kMargin * std::cos(az);
  test::write_text(dir + "/waves.sim", "HOV       " + num(wx0) + " " + num(wy0) + " " + num(kTurn) +
                                           "\nOPTS  waves.std\nDEP   waves.dep\nSPEC  waves.eng\n");
  // iprp 0, icur 1, ibk 2, irs 1, kout 0, ..., ixmdf 1, iproc 1; no nest cells.
  test::write_text(dir + "/waves.std", "0 1 2 1 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 1 1 0\n0\n");
  // Depths: ni nj dx, then the rows from the top (j = nj) down, ni depths each.
  std::string dep = std::to_string(kNwi) + " " + std::to_string(kNwj) + " " + num(kDw) + "\n";
  for (int j = kNwj; j >= 1; --j) {
    for (int i = 1; i <= kNwi; ++i)
      dep += num(std::min(4.0, beach_depth((i - 0.5) * kDw - kMargin))) + (i == kNwi ? "\n" : " ");
  }
  test::write_text(dir + "/waves.dep", dep);
  // The spectrum file: nfreq ndir, the frequencies, then per record a header (stamp,
  // wind speed, wind direction, peak frequency, level) and nfreq rows of ndir
  // densities in m2/(Hz rad); Hs = 4 sqrt(sum spec df dtheta), dtheta = pi/(ndir + 1),
  // bin d at d pi/(ndir + 1) - pi/2 from the wave grid's x axis.
  const int nf = 20, nd = 35;
  const double f0 = 0.06, df = 0.01, fp = 1.0 / 7.0, dth = kPi / (nd + 1);
  std::vector<double> e(static_cast<std::size_t>(nf * nd));
  double m0 = 0.0;
  for (int k = 0; k < nf; ++k)
    for (int d = 1; d <= nd; ++d) {
      const double f = f0 + k * df, sigma = f <= fp ? 0.07 : 0.09;
      const double shape = std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) *
                           std::pow(3.3, std::exp(-(f - fp) * (f - fp) / (2 * sigma * sigma * fp * fp)));
      const double v = shape * std::pow(std::cos(d * dth - kPi / 2), 20.0);
      e[static_cast<std::size_t>(k * nd + d - 1)] = v;
      m0 += v * df * dth;
    }
  const double scale = kHs * kHs / 16.0 / m0;
  std::string spec = std::to_string(nf) + " " + std::to_string(nd) + "\n";
  for (int k = 0; k < nf; ++k) spec += num(f0 + k * df) + (k + 1 == nf ? "\n" : " ");
  for (int r = 1; r <= records; ++r) {
    spec += std::to_string(r) + " 0.0 0.0 " + num(fp) + " 0.0\n";
    for (int k = 0; k < nf; ++k)
      for (int d = 1; d <= nd; ++d) spec += num(scale * e[static_cast<std::size_t>(k * nd + d - 1)]) + (d == nd ? "\n" : " ");
  }
  test::write_text(dir + "/waves.eng", spec);
}

// The value of record (i, j) of a step.
double at(const std::vector<double>& step, int i, int j) { return step[static_cast<std::size_t>((j - 1) * kNi + i - 1)]; }

void expect_times(const test::SolutionSeries& s, const std::vector<double>& hours, const char* name) {
  ASSERT_EQ(s.times.size(), hours.size()) << name;
  for (std::size_t t = 0; t < hours.size(); ++t) EXPECT_NEAR(s.times[t], hours[t], 1e-6) << name;
}

TEST(UserProject, ACartesianGridWithATideRunsFromTheDocumentedLayout) {
  test::TempDir dir;
  write_coast(dir.path(), {});
  const auto r = test::run_hov({"coast.hvcards"}, dir.path());
  ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0) << r.err;
  EXPECT_NE(r.out.find("Active cells:       160"), std::string::npos) << r.out.substr(0, 3000);

  // The solution file: under the label, every output time, one value per record.
  const auto eta = test::read_solution(dir.file("coast_sol.h5"), "/Coast", "Water_Elevation");
  const auto vel = test::read_solution(dir.file("coast_sol.h5"), "/Coast", "Current_Velocity");
  expect_times(eta, {0.0, 0.25, 0.5, 0.75, 1.0}, "Water_Elevation");
  expect_times(vel, {0.0, 0.25, 0.5, 0.75, 1.0}, "Current_Velocity");
  for (const auto& step : eta.values) ASSERT_EQ(step.size(), static_cast<std::size_t>(kNi * kNj));
  for (const auto& step : vel.values) ASSERT_EQ(step.size(), static_cast<std::size_t>(2 * kNi * kNj));
  // The tide has reached the cells: the offshore column follows the boundary's level,
  // the level is flat across the wet beach, and the cells above it are dry (null).
  const auto& last = eta.values.back();
  const double tide = kTide * std::sin(2.0 * kPi * 1.0 / kPeriod);
  for (int j = 1; j <= kNj; ++j) {
    EXPECT_NEAR(at(last, 1, j), tide, 0.01) << "row " << j;
    EXPECT_NEAR(at(last, 20, j), tide, 0.01) << "row " << j;
    EXPECT_EQ(at(last, kNi, j), kNull) << "row " << j;
  }
  // The flood runs shoreward: along the grid's own x axis, the current's first component.
  EXPECT_GT(vel.values[2][2 * ((2 - 1) * kNi + 10 - 1)], 0.0);
}

TEST(UserProject, TheSameCoastWithTheWaveModelInLineRuns) {
  test::TempDir dir;
  write_coast(dir.path(), {"HOV-WAVE_SIM_FILE waves.sim", "STEERING_INTERVAL 0.5", "WAVE_WATER_LEVEL 3",
                           "WAVE_OUT_TIMES_LIST 1"});
  write_waves(dir.path(), 3);
  const auto r = test::run_hov({"coast.hvcards"}, dir.path());
  ASSERT_EQ(r.exit_status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0) << r.err;

  // The wave data file, named after the ".sim" file: a step per wave run at its model
  // time, one value per wave cell; at the seaward column the spectrum's height, and the
  // direction of normal incidence in world terms: the wave grid's azimuth.
  const auto height = test::read_solution(dir.file("waves_out.h5"), "/Dataset", "Height");
  const auto direction = test::read_solution(dir.file("waves_out.h5"), "/Dataset", "Direction");
  expect_times(height, {0.0, 0.5, 1.0}, "Height");
  ASSERT_EQ(height.values.back().size(), static_cast<std::size_t>(kNwi * kNwj));
  const std::size_t seaward = static_cast<std::size_t>((kNwj / 2 - 1) * kNwi);  // cell (1, nj/2)
  EXPECT_NEAR(height.values.back()[seaward], kHs, 0.05 * kHs);
  EXPECT_NEAR(direction.values.back()[seaward], kTurn, 1.0);
  for (const char* name : {"Period", "Wave", "RadStress", "Breaking-Dissipation", "Surge", "Currents"})
    EXPECT_FALSE(test::read_solution(dir.file("waves_out.h5"), "/Dataset", name).empty()) << name;

  // The waves on the flow cells: every output time, one value per record; the height
  // offshore is the spectrum's, and the waves set the water up towards the shore.
  const auto wave = test::read_solution(dir.file("coast_sol.h5"), "/Coast", "Wave_Height");
  expect_times(wave, {0.0, 0.25, 0.5, 0.75, 1.0}, "Wave_Height");
  EXPECT_NEAR(at(wave.values.back(), 1, 2), kHs, 0.1 * kHs);
  const auto eta = test::read_solution(dir.file("coast_sol.h5"), "/Coast", "Water_Elevation");
  ASSERT_FALSE(eta.empty());
  double shore = kNull;
  for (int i = 1; i <= kNi; ++i)
    if (at(eta.values.back(), i, 2) != kNull) shore = at(eta.values.back(), i, 2);
  EXPECT_GT(shore - at(eta.values.back(), 1, 2), 0.01);
}

}  // namespace
}  // namespace hov
