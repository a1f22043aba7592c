/*
 * Makes small grids and writes them with their card files as projects, then runs hov on one and
 * reads its results. The layout builders fill coordinates and per-cell values in memory; the
 * project writers put the grid file and the cards side by side in one folder. RunProject owns such
 * a folder: a test writes the project "run" into `proj`, calls hov, and only then asks for the
 * solution or the diagnostics.
 */
#include "support/projects.h"

#include <filesystem>

#include "support/temp_dir.h"

namespace hov::test {

CartesianLayout channel(int ni, int nj, double h) {
  CartesianLayout c;
  // Coordinates are the far edges of the columns and rows, so the first is h, not 0.
  for (int i = 1; i <= ni; ++i) c.coordi.push_back(h * i);
  for (int j = 1; j <= nj; ++j) c.coordj.push_back(h * j);
  // Cells are stored with i fastest; the type and depth lists must keep the same order.
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      c.celltype.push_back(1);
      c.depth.push_back(2.0 + 0.25 * (i - 1));
    }
  }
  return c;
}

CartesianLayout strip(int ni, int nj, double dx, double dy, const std::function<double(double)>& depth) {
  CartesianLayout c;
  for (int i = 1; i <= ni; ++i) c.coordi.push_back(dx * i);
  for (int j = 1; j <= nj; ++j) c.coordj.push_back(dy * j);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      c.celltype.push_back(1);
      // The depth is taken at the column's centre: with dx = 10, column 3 lies between 20 and 30
      // and is asked at 25.
      c.depth.push_back(depth((i - 0.5) * dx));
    }
  }
  return c;
}

std::vector<int> column(const CartesianLayout& c, int i) {
  std::vector<int> ids;
  for (int j = 1; j <= c.nj(); ++j) ids.push_back(c.record(i, j));
  return ids;
}

std::vector<std::string> basic_cards() { return {"HYDRO_TIMESTEP 60.0", "DURATION_RUN 1.0"}; }

void write_card_file(const std::string& dir, const std::string& name, const std::vector<std::string>& lines) {
  std::string text = "! Test project " + name + "\n";
  for (const auto& l : lines) text += l + "\n";
  text += "END_PARAMETERS\n";
  write_text(dir + "/" + name + ".hvcards", text);
}

void write_cartesian_project(const std::string& dir, const std::string& name, const CartesianLayout& c,
                             const std::vector<std::string>& cards) {
  const GridFilePaths where;
  write_grid_file(dir + "/" + name + "_grid.h5", c, where);
  // The card names the grid file without its folder, since both files lie in `dir`.
  std::vector<std::string> lines{"BATHYMETRY_DATASET " + name + "_grid.h5 " + where.depth,
                                 "GRID_CELL_TYPES " + where.celltypes};
  // The caller's cards come after the grid cards, so that a repeated card can change an earlier
  // one.
  lines.insert(lines.end(), cards.begin(), cards.end());
  write_card_file(dir, name, lines);
}

// No grid card is added here, unlike in the Cartesian case; the card file holds just what the
// caller gives.
void write_telescoping_project(const std::string& dir, const std::string& name, const std::vector<TelRecord>& records,
                               const std::vector<std::string>& cards) {
  write_tel_file(dir + "/" + name + ".tel", records);
  write_card_file(dir, name, cards);
}

// `dir` is declared before `proj`, so the temporary folder's path is known when `proj` is formed
// and this body runs.
RunProject::RunProject() { std::filesystem::create_directory(proj); }

// The run starts in the parent of the project folder, with the card file given by a relative path.
RunResult RunProject::hov(int timeout_s) {
  return run_hov({"proj/run.hvcards"}, dir.path(), std::nullopt, timeout_s);
}

SolutionSeries RunProject::solution(const std::string& name) const {
  return read_solution(proj + "/run_sol.h5", "/Run", name);
}

std::string RunProject::diag() const { return read_text(proj + "/HOV_DIAG.txt"); }

}  // namespace hov::test
