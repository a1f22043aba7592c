// The flow start-up's own steps between its calls: bottom friction and latitude
// after the grid, the start state of the fields, the Tecplot time-series file
// and the initial output.
#pragma once

namespace hov {

struct Model;

// A run needs a time step: without one (no HYDRO_TIMESTEP card) the clock would
// never advance. Stops the run naming the card file when m.run.dtcard is not
// positive.
void require_time_step(Model& m);

// Bottom friction after the grid:
// - no friction dataset path and no constant: two warning lines (console and
//   diagnostics file), then a constant Manning's n 0.025;
// - a constant fills every cell of cfrict (type 1), cmann (type 2) or z0 (type
//   3; the height as given); a linear constant (type 4) fills nothing;
// - a dataset (fricfile, fricpath) is read onto the active cells of cfrict, cmann
//   or z0 (a roughness height dataset is divided by 30 in every cell); a dataset
//   that cannot be read stops the run naming file and path.
// Reads and writes m.flow (ifrictype, lfricconst, fricconst, fricfile, fricpath,
// cfrict, cmann, z0).
void fill_bottom_friction(Model& m);

// The mean latitude of the active cells (m.flow.avglat) from the cell latitudes
// in the model parameters file, when m.flow.latpath is neither blank nor "NONE";
// otherwise avglat keeps its card value. Latitudes that cannot be read stop the
// run naming file and path. m.grid.latcell exists only meanwhile.
void average_latitude(Model& m);

// Water level for every cell: eta = p/grav in wet cells, -999 in dry ones.
void start_water_level(Model& m);

// Switches water ponding on (m.flow.lponding) when every active cell is dry.
void ponding_if_all_dry(Model& m);

// The output at the start time: Tecplot snapshot and time-series zone (when
// Tecplot output is on), the solution datasets, observation cells and the
// switched-on statistics.
void initial_output(Model& m);

}  // namespace hov
