// Reading a run's solution file back in end-to-end tests (plain HDF5 calls; the
// visible times through the data-file library, which alone knows hidden steps).
#pragma once

#include <string>
#include <vector>

namespace hov::test {

// One solution dataset: its output times (hours) and, per time, its values
// (per cell; a vector dataset's two components interleaved x, y).
struct SolutionSeries {
  std::vector<double> times;
  std::vector<std::vector<double>> values;
  bool empty() const { return times.empty(); }
};

// Reads "<group>/<name>/Times" and "<group>/<name>/Values" of the file (group:
// the simulation label's group, "/" + label). Empty when either is missing.
SolutionSeries read_solution(const std::string& file, const std::string& group, const std::string& name);

// The times of a dataset of a file as the data-file library shows them: the steps
// hidden by "NumTimes" left out. Empty when the dataset cannot be read.
std::vector<double> visible_times(const std::string& file, const std::string& dataset);

// The visible steps of a dataset (its path in the file) as the data-file library
// reads them: times (hours) and, per step, the values (ncomp components of a record
// adjacent). ok only when every step was read; otherwise both are empty.
struct VisibleSteps {
  bool ok = false;
  std::vector<double> times;
  std::vector<std::vector<float>> values;
};
VisibleSteps read_visible_steps(const std::string& file, const std::string& path, int ncomp);

// Two steps of a dataset compared value by value (the records of a run and of its
// continuation): `wetness` values null (`null_value`, a dry cell) in one step and not in
// the other, the largest difference where both hold a value, and the largest magnitude
// of the first there.
struct StepDifference {
  int wetness = 0;
  double largest = 0.0, size = 0.0;
};
StepDifference compare_steps(const std::vector<float>& a, const std::vector<float>& b, double null_value = -999.0);

// Amplitude and phase (rad) of the best fit a + A cos(w t - phase) to samples
// (t in seconds), by least squares.
struct HarmonicFit {
  double mean = 0, amplitude = 0, phase = 0;
};
HarmonicFit fit_harmonic(const std::vector<double>& t, const std::vector<double>& v, double omega);

}  // namespace hov::test
