// A coupled project on a plane beach for run mode 3 (the flow model with the wave
// model run in line): the flow model's Cartesian grid file, card file and parameters
// file (an offshore water-level string), and the wave model's ".sim", options, depth
// and spectrum files, both grids placed in one world frame.
#pragma once

#include <string>
#include <vector>

#include "support/wave_projects.h"

namespace hov::test {

struct CoupledBeach {
  // The beach: still-water depth h0 - slope s at the distance s (m) shoreward, along the
  // world direction shore_normal (degrees counter-clockwise), of the line through
  // (bx, by) perpendicular to it; h0 seaward of that line; land where it is negative.
  double shore_normal = 20.0, bx = 1000.0, by = 2000.0, h0 = 3.0, slope = 0.02;
  // The flow grid: origin and angle (degrees counter-clockwise) in the world, nx x ny
  // cells of dx x dy m; with `offshore` its first column is a water-level boundary: a
  // tide of the given amplitude (m) and period (h), level 0 without one.
  double flow_x = 1000.0, flow_y = 2000.0, anglefl = 20.0;
  int nx = 40, ny = 5;
  double dx = 5.0, dy = 20.0;
  bool offshore = true;
  double tide = 0.0, tide_period = 12.42;
  // The wave grid: azimuth (degrees), square cells of dxw m, laid over the flow grid with
  // `margin` m to spare on every side (origin rounded to whole metres). With
  // `wave_grid_is_flow_grid` the wave grid is the flow grid itself (its origin, angle and
  // cells; azimuth, dxw and margin unused), so that a wave data file's values are the
  // flow grid's records in their order.
  double azimuth = 30.0, dxw = 5.0, margin = 20.0;
  // m of wave grid more beyond its first row (its side at y = 0 of its own frame).
  double beyond_first_row = 0.0;
  bool wave_grid_is_flow_grid = false;
  // The waves: the spectrum of every record, its mean direction and the wind's given in
  // world degrees (the builder turns them into the wave grid's frame); hs 0: calm.
  Jonswap spectrum;
  double wave_dir = 20.0, wind_dir = 20.0;
  int records = 0;  // spectrum records (stamps 1, 2, ...); 0: one per wave run of the run and two more
  // The wave options: currents (icur), breaking output (ibk: 1 flags, 2 dissipation), the
  // wave data file (ixmdf: 0 none, 1 written).
  int icur = 1, ibk = 1, ixmdf = 1;
  // Steering and run: hours, the time step (s), the ramp (days), the output times
  // (hours, every `output` from 0), threads (the flow model's and the wave model's column
  // solver's), and further cards. Without `steered` the card file names no ".sim" file
  // and no steering card (the wave files are written all the same).
  double interval = 1.0, duration = 1.0, timestep = 5.0, ramp = 0.01, output = 1.0;
  int threads = 1;
  bool steered = true;
  int wave_level_method = 3;  // WAVE_WATER_LEVEL
  std::vector<std::string> cards;
};

// Where the builder laid the wave grid: origin (world, m), columns and rows.
struct WaveGridPlace {
  double x0 = 0, y0 = 0;
  int ni = 0, nj = 0;
};

// The still-water depth of the beach at a world point.
double beach_depth(const CoupledBeach& b, double X, double Y);

// Writes beach.hvcards, beach_grid.h5, beach_mp.h5, waves.sim, waves.std, waves.dep and
// waves.eng into dir (which must exist). The card file names the ".sim" file, the
// steering interval and the water-level method (when `steered`); the solution file is beach_sol.h5 with
// the label "Beach" (water level, velocity, waves and wave details at every output).
WaveGridPlace write_coupled_beach(const std::string& dir, const CoupledBeach& b);

// The coupled example of examples/coupled (its generator, tools/make_coupled_project,
// and the coupled-run benchmark build on it): a plane beach with a tide, a swell arriving
// oblique, a wave run every hour for six hours and the surface roller on.
CoupledBeach coupled_example();

}  // namespace hov::test
