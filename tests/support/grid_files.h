// Model data files for tests and examples, written through the project's own
// data-file library: Cartesian grid files, datasets with time steps and
// property datasets.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/grid_fixtures.h"

namespace hov::test {

// Where write_grid_file puts things, for the cards that name them.
struct GridFilePaths {
  std::string grid = "Grid";                            // grid group: "CoordsI", "CoordsJ"
  std::string celltypes = "Grid/PROPERTIES/CellTypes";  // GRID_CELL_TYPES
  std::string depth = "Grid/Datasets/Depth";            // BATHYMETRY_DATASET
  std::string friction = "Grid/Datasets/Friction";      // friction dataset (when the layout has one)
};

// Writes (replaces) a grid file: a grid group with "CoordsI" and "CoordsJ" as
// doubles, the property "CellTypes" (integers) in its "PROPERTIES" group, the
// depth as a one-step scalar dataset (time 0, "Hours") and, when c.fric is not
// empty, the friction the same way. Throws std::runtime_error on a failure.
void write_grid_file(const std::string& path, const CartesianLayout& c, const GridFilePaths& where = {});

// What a dataset group may hold beside its steps, as the solution files of this system
// have it: the null value (the "nullvalue" property of its "PROPERTIES" group, written
// before the steps) and, for a vector dataset, the "LocalCoords" mark (components along
// the grid's own axes).
struct DatasetMarks {
  std::optional<float> nullvalue{};
  bool local_coords = false;
};

// Adds a scalar dataset group at path (created in the file when the file does not
// exist) with one step per entry of times; steps[t] holds the values of step t.
void write_scalar_dataset(const std::string& file, const std::string& path, const std::vector<double>& times,
                          const std::vector<std::vector<float>>& steps, const std::string& timeunits = "Hours",
                          const DatasetMarks& marks = {});
// The same for a vector dataset of two components: steps[t] holds n vectors (x, y).
void write_vector_dataset(const std::string& file, const std::string& path, const std::vector<double>& times,
                          const std::vector<std::vector<float>>& steps, const std::string& timeunits = "Hours",
                          const DatasetMarks& marks = {});

// Adds the property dataset name (32-bit floats) to the group (created as a
// generic group when missing) of the file (created when missing).
void write_property_floats(const std::string& file, const std::string& group, const std::string& name,
                           const std::vector<float>& values);

}  // namespace hov::test
