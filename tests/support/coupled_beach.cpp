#include "support/coupled_beach.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/grid_files.h"
#include "support/params_files.h"
#include "support/projects.h"
#include "support/temp_dir.h"

namespace hov::test {

namespace {

constexpr double kDeg = M_PI / 180.0;

std::string num(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// A point of a grid's frame (origin, angle in degrees) in the world.
void to_world(double x0, double y0, double angle, double x, double y, double& X, double& Y) {
  X = x0 + x * std::cos(angle * kDeg) - y * std::sin(angle * kDeg);
  Y = y0 + x * std::sin(angle * kDeg) + y * std::cos(angle * kDeg);
}

// A world point in a grid's frame.
void from_world(double x0, double y0, double angle, double X, double Y, double& x, double& y) {
  X -= x0;
  Y -= y0;
  x = X * std::cos(angle * kDeg) + Y * std::sin(angle * kDeg);
  y = -X * std::sin(angle * kDeg) + Y * std::cos(angle * kDeg);
}

// The wave grid over the flow grid: the flow grid's corners (with the margin) in the
// wave frame, their bounding box (reaching beyond_first_row farther below) from a
// whole-metre origin.
WaveGridPlace place_wave_grid(const CoupledBeach& b) {
  const double lx = b.nx * b.dx, ly = b.ny * b.dy, mg = b.margin;
  double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
  for (const double fx : {-mg, lx + mg})
    for (const double fy : {-mg, ly + mg}) {
      double X, Y, x, y;
      to_world(b.flow_x, b.flow_y, b.anglefl, fx, fy, X, Y);
      from_world(0.0, 0.0, b.azimuth, X, Y, x, y);
      xmin = std::min(xmin, x), xmax = std::max(xmax, x);
      ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
  ymin -= b.beyond_first_row;
  WaveGridPlace p;
  to_world(0.0, 0.0, b.azimuth, xmin, ymin, p.x0, p.y0);
  p.x0 = std::floor(p.x0);
  p.y0 = std::floor(p.y0);
  double x0, y0;  // the rounded origin in the turned frame
  from_world(0.0, 0.0, b.azimuth, p.x0, p.y0, x0, y0);
  p.ni = static_cast<int>(std::ceil((xmax - x0) / b.dxw)) + 1;
  p.nj = static_cast<int>(std::ceil((ymax - y0) / b.dxw)) + 1;
  return p;
}

// An angle in (-180, 180].
double wrap(double a) {
  while (a > 180.0) a -= 360.0;
  while (a <= -180.0) a += 360.0;
  return a;
}

}  // namespace

double beach_depth(const CoupledBeach& b, double X, double Y) {
  const double s = (X - b.bx) * std::cos(b.shore_normal * kDeg) + (Y - b.by) * std::sin(b.shore_normal * kDeg);
  return s <= 0.0 ? b.h0 : b.h0 - b.slope * s;
}

WaveGridPlace write_coupled_beach(const std::string& dir, const CoupledBeach& b) {
  // The flow grid and its offshore boundary.
  CartesianLayout c;
  for (int i = 1; i <= b.nx; ++i) c.coordi.push_back(i * b.dx);
  for (int j = 1; j <= b.ny; ++j) c.coordj.push_back(j * b.dy);
  for (int j = 1; j <= b.ny; ++j)
    for (int i = 1; i <= b.nx; ++i) {
      double X, Y;
      to_world(b.flow_x, b.flow_y, b.anglefl, (i - 0.5) * b.dx, (j - 0.5) * b.dy, X, Y);
      c.celltype.push_back(1);
      c.depth.push_back(std::round(beach_depth(b, X, Y) * 1000.0) / 1000.0);
    }
  const int nruns = static_cast<int>(std::ceil(b.duration / b.interval)) + 1;
  std::vector<std::string> cards = {"GRID_ANGLE " + num(360.0 - b.anglefl),
                                    "GRID_ORIGIN_X " + num(b.flow_x),
                                    "GRID_ORIGIN_Y " + num(b.flow_y),
                                    "HYDRO_TIMESTEP " + num(b.timestep),
                                    "DURATION_RUN " + num(b.duration),
                                    "DURATION_RAMP " + num(b.ramp),
                                    "MANNINGS_N_CONSTANT 0.02",
                                    "DRYING_DEPTH 0.05",
                                    "TIME_LIST_1 1 0.0 " + num(b.duration) + " " + num(b.output),
                                    "WSE_OUT_TIMES_LIST 1",
                                    "VEL_OUT_TIMES_LIST 1",
                                    "WAVE_OUT_TIMES_LIST 1",
                                    "WAVE_DETAILS_OUT_TIMES_LIST 1",
                                    "NUM_THREADS " + std::to_string(b.threads),
                                    "SIMULATION_LABEL Beach"};
  if (b.steered)
    cards.insert(std::find(cards.begin(), cards.end(), "DRYING_DEPTH 0.05") + 1,
                 {"HOV-WAVE_SIM_FILE waves.sim", "STEERING_INTERVAL " + num(b.interval),
                  "WAVE_WATER_LEVEL " + std::to_string(b.wave_level_method)});
  if (b.offshore) {
    cards.push_back("PARAMS_FILE beach_mp.h5");
    cards.push_back("HDRIVER_CELLSTRING beach_mp.h5 Sea");
    std::vector<int> sea;
    for (int j = 1; j <= b.ny; ++j) sea.push_back(c.record(1, j));
    // The level every quarter of an hour: a + sin(2 pi t / T), a the amplitude.
    std::vector<float> times, levels;
    for (double t = 0.0; t <= b.duration + 1.0; t += 0.25) {
      times.push_back(static_cast<float>(t));
      levels.push_back(static_cast<float>(b.tide * std::sin(2.0 * M_PI * t / b.tide_period)));
    }
    write_cell_string(dir + "/beach_mp.h5", "Sea", level_string(sea, times, levels));
  }
  cards.insert(cards.end(), b.cards.begin(), b.cards.end());
  write_cartesian_project(dir, "beach", c, cards);

  // The wave grid, its depths (rows from the top) and options.
  const WaveGridPlace p =
      b.wave_grid_is_flow_grid ? WaveGridPlace{b.flow_x, b.flow_y, b.nx, b.ny} : place_wave_grid(b);
  const double azimuth = b.wave_grid_is_flow_grid ? b.anglefl : b.azimuth;
  const double dxw = b.wave_grid_is_flow_grid ? b.dx : b.dxw, dyw = b.wave_grid_is_flow_grid ? b.dy : b.dxw;
  write_text(dir + "/waves.sim", sim_header("HOV", p.x0, p.y0, azimuth) + sim_key_line("OPTS", "waves.std") +
                                     sim_key_line("DEP", "waves.dep") + sim_key_line("SPEC", "waves.eng"));
  // iprp 0 (wind input), icur, ibk, irs 1, no output cells, ixmdf, the column solver on
  // the run's threads (iproc).
  write_text(dir + "/waves.std", "0 " + std::to_string(b.icur) + " " + std::to_string(b.ibk) +
                                     " 1 0 0 0 0 0 0 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 " + std::to_string(b.ixmdf) + " " +
                                     std::to_string(b.threads) + " 0\n0\n");
  std::string dep = std::to_string(p.ni) + " " + std::to_string(p.nj) + " " + num(dxw) +
                    (dyw != dxw ? " " + num(dyw) : std::string()) + "\n";
  for (int j = p.nj; j >= 1; --j)
    for (int i = 1; i <= p.ni; ++i) {
      double X, Y;
      to_world(p.x0, p.y0, azimuth, (i - 0.5) * dxw, (j - 0.5) * dyw, X, Y);
      char buf[24];
      std::snprintf(buf, sizeof buf, "%.3f", beach_depth(b, X, Y));
      dep += std::string(buf) + (i % 10 == 0 || i == p.ni ? "\n" : " ");
    }
  write_text(dir + "/waves.dep", dep);
  Jonswap j = b.spectrum;
  j.dir = wrap(b.wave_dir - azimuth);
  j.wdir = wrap(b.wind_dir - azimuth);
  std::vector<long long> stamps;
  for (int k = 1; k <= (b.records > 0 ? b.records : nruns + 2); ++k) stamps.push_back(k);
  write_text(dir + "/waves.eng", jonswap_spectrum_text(j, stamps));
  return p;
}

CoupledBeach coupled_example() {
  CoupledBeach b;
  // The beach faces the waves along 20 degrees: 4 m deep offshore, slope 1:40, the
  // shoreline 160 m inshore; the flow grid of 50 x 8 cells of 5 x 25 m lies along it
  // (the last 90 m are land), the wave grid of 5 m cells is turned 10 degrees against it.
  b.shore_normal = 20.0;
  b.anglefl = 20.0;
  b.azimuth = 30.0;
  b.h0 = 4.0;
  b.slope = 1.0 / 40.0;
  b.nx = 50, b.ny = 8, b.dx = 5.0, b.dy = 25.0;
  // A tide of 0.5 m amplitude; a swell of Hs 1.2 m, Tp 8 s, 15 degrees oblique.
  b.tide = 0.5;
  b.spectrum.hs = 1.2;
  b.spectrum.tp = 8.0;
  b.wave_dir = b.wind_dir = 35.0;
  b.ibk = 2;
  // Six hours, a wave run every hour, output every half hour.
  b.duration = 6.0;
  b.interval = 1.0;
  b.output = 0.5;
  b.timestep = 5.0;
  b.ramp = 0.02;
  // The surface roller carries the breaking waves' energy shoreward before it forces the flow.
  b.cards = {"CALC_ROLLER ON"};
  return b;
}

}  // namespace hov::test
