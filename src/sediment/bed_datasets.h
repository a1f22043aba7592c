// Bed-composition datasets: class fractions per layer, grain-size percentiles,
// layer thicknesses and the tracer fraction, read from model data files onto
// the cells (time step 1, through grid2cell). Every dataset named on a card is
// read or the run stops naming its file and path.
#pragma once

#include <string>
#include <vector>

#include "platform/arrays.h"

namespace hov {

struct Model;

// The per-cell array of percentile table entry e (1..11): d16, d35, d50, d84,
// d90 for their entries, else the entry's array of m.sed.pctextra.
Array1<float>& percentile_values(Model& m, int e);

// Stops a sediment start-up: the lines (free format) to the console and the
// diagnostics file, "Press <RETURN> to continue..." on the console, a wait for
// RETURN (none when standard input is closed or not a terminal), non-zero exit.
[[noreturn]] void sediment_setup_stop(Model& m, const std::vector<std::string>& lines, const std::string& file = {});

// The stop of a percentile dataset that cannot be read: "ERROR: Could not find
// percentile dataset ", "       File: " file, "       Path: " path, "Check input
// files and restart".
[[noreturn]] void READ_PERCENTILE_DSET(Model& m, const std::string& file, const std::string& path);

// Reads time step 1 of a grain-size dataset into values (ncellsD elements) and
// checks that every active cell holds a positive size; the ghost cells take
// their boundary cells' values. Stops through READ_PERCENTILE_DSET when the
// dataset cannot be read, and naming file, path and cell for a size <= 0.
void read_grain_size_dataset(Model& m, const std::string& file, const std::string& path, Array1<float>& values);

// Every percentile dataset whose pcdset flag is set, in table order, into its
// per-cell array; counts them in npctread.
void READ_PERCENTILES(Model& m);

// pbk(:, k, l) for layers 1..nlayer-1 and classes 1..nsed from the datasets
// "<fracpath> k (l)" of fracfile; the deepest layer takes the fractions of the
// layer above it.
void READ_BED_FRACTIONS(Model& m);

// db(:, l) from the datasets "<laypath> (l)" of layfile, l = 1..nlayer-1, moved
// down one layer; layer 1 becomes dbmix and layer 2 what is left of the first
// dataset layer (0, with a warning, where that layer is thinner than dbmix).
void READ_LAYER_DATASETS(Model& m);

// The tracer fraction of TRACER_BED_FRACTION into pbk(:, 1, 1) and pbk1(:, 1);
// every other fraction of every layer is zero.
void READ_TRACER_FRACTION(Model& m);

// Fractions of every active cell from the percentile datasets that were named:
// the cumulative percent finer at each class limit M, linear in the size
// between the given percentiles (p_j, D_j), 0 below D_1, 100 above the last;
// pbk(i,k,l) = max(1e-20, (P_{k+1} - P_k)/100) / S in every layer. A cell whose
// fractions sum below 0.5 stops the run naming it.
void BEDFRAC_PERCENTILES(Model& m);

// The ghost cells (ncells+1..ncellsD) take the values of their boundary cells.
void copy_to_ghost_cells(const Model& m, Array1<float>& values);

}  // namespace hov
