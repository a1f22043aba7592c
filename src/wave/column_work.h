// Work of one frequency bin's column solve: the arrays of the wave action, the
// intrinsic frequencies, the corner speeds and the equation store. The column solve
// works on several frequency bins at once, one per thread, each in a work of its own.
#pragma once

#include <vector>

#include "platform/arrays.h"
#include "wave/adi_solver.h"
#include "wave/equation_store.h"

namespace hov {

// A failed column solve, reported after the column's frequency bins are solved.
struct SolverFailure {
  int solver = 0;     // the solver: 0 GSR, 1 ADI, 2 GSM (the isolv codes)
  int type = 0;       // 1 an equation's diagonal index differs from its number; 2 sweep limit
  int column = 0;     // march column
  int sweeps = 0;     // sweeps done
  float diff = 0.0f;  // largest relative change of the last sweep
};

struct ColumnWork {
  Array2<float> wact;              // (row, direction): wave action of the frequency being solved
  Array2<float> sigprev, sigcur;   // (row, direction): intrinsic frequency, previous and this column
  Array3<float> ccor, cgcor;       // (node row, side 1 west / 2 east, direction): corner speeds
  Array2<float> wload;             // (row, direction): loaded action of the segment being solved
  Array1<float> wloadsum;          // its row sums
  Array2<float> wsmooth;           // (row, direction): copy for the across-row smoothing
  EquationStore eqs;               // the equations of the segment being solved
  AdiWork adi;                     // the ADI solver's work (sized only when isolv is 1)
  std::vector<SolverFailure> fails;   // failures of this work's frequency bins, in order (capacity reserved)

  // Sizes the work for nrow rows (once).
  void size(int nrow, int nbins) {
    for (Array2<float>* a : {&wact, &sigprev, &sigcur, &wload, &wsmooth}) a->assign(nrow, nbins, 0.0f);
    ccor.assign(nrow + 1, 2, nbins, 0.0f);
    cgcor.assign(nrow + 1, 2, nbins, 0.0f);
    wloadsum.assign(nrow, 0.0f);
    eqs.size(nrow * nbins, 1);
    fails.clear();
    fails.reserve(static_cast<std::size_t>(nrow) * static_cast<std::size_t>(nbins));
  }
};

}  // namespace hov
