// Dataset readers onto cells: one time step of a scalar or vector dataset of a
// model data file, scattered onto the cells through grid2cell.
//
// A data file stores every field as ncellsfull grid records in record order.
// For every record k = 1..ncellsfull with grid2cell(k) = n != 0 the reader sets
// the cell value at n (vector: vx(n) the first, vy(n) the second component);
// inactive records, ghost cells and every other element keep their values.
// Nothing is scattered unless every read succeeded, and the data file is closed
// before the reader returns. ierr is the status of the failing data-file
// operation (negative), or 0. File names and paths are used at their full length.
//
// Messages (console and diagnostics file; names and paths in a field of 50):
// the step and last forms write " ERROR: Could not open file " with the file
// name when the file cannot be opened and " WARNING: Invalid dataset path " with
// the path when the group cannot be opened; the vector step and last forms put
// an empty line before each. READ_VECTOR_DSET writes the same two and, when the
// values cannot be read, " WARNING: Invalid dataset " with the file name and
// waits for RETURN (at once when standard input is not a terminal).
// READ_SCALAR_DSET writes nothing. None of them stops the run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/arrays.h"

namespace hov {

struct Model;

// Time step 1, no time. Reads m.grid (ncellsfull, grid2cell); writes values.
void READ_SCALAR_DSET(Model& m, const std::string& file, const std::string& path, Array1<float>& values, int& ierr);

// The given step (from 1) and its time, in the dataset's own time units (hours
// for the datasets the system writes). time is set only when all reads succeed.
void READ_SCALAR_DSET_STEP(Model& m, const std::string& file, const std::string& path, int step, Array1<float>& values,
                           float& time, int& ierr);

// The last step: nsteps (set once the number of steps is known), its values and
// time (64-bit as stored, or narrowed to 32 bits).
void READ_SCALAR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps,
                           Array1<float>& values, double& time, int& ierr);
void READ_SCALAR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps,
                           Array1<float>& values, float& time, int& ierr);

// Time step 1 of a two-component vector dataset, no time.
void READ_VECTOR_DSET(Model& m, const std::string& file, const std::string& path, Array1<float>& vx, Array1<float>& vy,
                      int& ierr);

// The given step of a two-component vector dataset and its time.
void READ_VECTOR_DSET_STEP(Model& m, const std::string& file, const std::string& path, int step, Array1<float>& vx,
                           Array1<float>& vy, float& time, int& ierr);

// The last step of a two-component vector dataset: nsteps, values and time.
void READ_VECTOR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps, Array1<float>& vx,
                           Array1<float>& vy, double& time, int& ierr);
void READ_VECTOR_DSET_LAST(Model& m, const std::string& file, const std::string& path, int& nsteps, Array1<float>& vx,
                           Array1<float>& vy, float& time, int& ierr);

// The cell latitudes: the property dataset "Lats" (exactly ncellsfull values) of
// the group named by m.flow.latpath up to its last "/", in the model parameters
// file m.run.paramsfile. The first record takes the second record's value; the
// records are scattered onto m.grid.latcell, which the caller has created with
// ncellsD elements. When the file, group or dataset cannot be read, the line
// "Error reading all Latitudes - setting latitude to zero." goes to the console
// and the diagnostics file, m.flow.avglat and every latitude become 0, and the
// failing status is returned (0 on success) for the caller to decide.
[[nodiscard]] int READ_LATITUDES(Model& m);

// What a dataset group says of its steps beside their values: its kind, the number
// of values per step, the layout of its "Values" (rank and extents, the first
// limited to its visible time steps), the times of all steps (in its own time
// units), the time units, the null value that marks a value without data (the
// "nullvalue" property of its "PROPERTIES" group, float or double, narrowed to 32
// bits) when it has one, and whether its vector components lie along the grid's own
// axes ("LocalCoords").
struct DatasetFacts {
  bool vector = false;  // a vector dataset whose "Values" have rank 3
  int nvalues = 0;      // -1 when its "Values" do not have the rank of its kind
  int rank = 0;         // rank of "Values"; 0 when it has none
  std::vector<long long> shape;
  std::vector<double> times;  // empty when it has no time step
  std::string timeunits;
  std::optional<float> nullvalue;
  bool local = false;
};
// The facts of the dataset group at path in file; the status of the failing
// operation (the file or group cannot be opened, its times cannot be read), or 0. A
// group without "Times" has no time step; "Values" of another rank than its kind
// has, or none, give nvalues -1; a missing null value, time unit or mark is no
// failure.
[[nodiscard]] int read_dataset_facts(const std::string& file, const std::string& path, DatasetFacts& facts);

// Seconds per time unit of a dataset ("Seconds", "Minutes", "Hours", "Days" and
// their usual short forms, any case); 0 for a unit it does not know.
double seconds_per_time_unit(const std::string& units);

}  // namespace hov
