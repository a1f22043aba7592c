// The run's own input files, which the run never deletes or overwrites.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hov {
struct Model;
}  // namespace hov

namespace hov {

// The run's input files: the card file, the grid file, the model parameters
// file, the telescoping grid file, the bottom friction file, at a hot start the
// initial-condition file, and every file named on a dataset, wind or salinity
// card (m.run.inputfiles). Blank names are left out.
std::vector<std::string> run_input_files(const Model& m);

// True when the file exists and is one of the run's input files (the same file,
// whatever the name it is reached by).
bool is_run_input(const Model& m, std::string_view name);

}  // namespace hov
