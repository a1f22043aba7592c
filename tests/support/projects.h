// Tiny flow projects for end-to-end runs: a card file with a Cartesian grid
// file or a telescoping ".tel" file, written into a folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/grid_files.h"
#include "support/grid_fixtures.h"
#include "support/run_hov.h"
#include "support/solution_files.h"
#include "support/temp_dir.h"

namespace hov::test {

// A channel of ni x nj cells of h x h metres, all active, depth 2 m at the
// west end growing by 0.25 m per column.
CartesianLayout channel(int ni, int nj, double h);

// A Cartesian layout of ni x nj cells of dx x dy metres, all active, the depth
// (m, positive down) given per column centre x.
CartesianLayout strip(int ni, int nj, double dx, double dy, const std::function<double(double)>& depth);

// Records of the cells of a Cartesian layout in column i, from the south.
std::vector<int> column(const CartesianLayout& c, int i);

// The cards every test project starts with: a 60 s time step and a one-hour run.
std::vector<std::string> basic_cards();

// Writes <dir>/<name>.hvcards: the lines, then END_PARAMETERS.
void write_card_file(const std::string& dir, const std::string& name, const std::vector<std::string>& lines);

// A Cartesian project: the grid file <dir>/<name>_grid.h5 (write_grid_file) and
// the card file with the grid cards (BATHYMETRY_DATASET, GRID_CELL_TYPES), then
// the given cards (which may repeat a card to change it).
void write_cartesian_project(const std::string& dir, const std::string& name, const CartesianLayout& c,
                             const std::vector<std::string>& cards);

// A telescoping project: <dir>/<name>.tel and the card file with the given cards.
void write_telescoping_project(const std::string& dir, const std::string& name, const std::vector<TelRecord>& records,
                               const std::vector<std::string>& cards);

// A project folder "proj" in a temporary folder, for a card file "run.hvcards"
// whose SIMULATION_LABEL is "Run": runs hov on it and reads back its solution file
// "run_sol.h5" and its diagnostics file.
struct RunProject {
  TempDir dir;
  std::string proj = dir.path() + "/proj";
  RunProject();
  RunResult hov(int timeout_s = 240);
  SolutionSeries solution(const std::string& name) const;
  std::string diag() const;
};

}  // namespace hov::test
