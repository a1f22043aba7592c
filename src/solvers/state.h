// State of the linear solvers (m.solver): iteration limits, the solver status,
// the compressed-row matrix with its incomplete factors, and the work vectors of
// the solvers (sized once, on first use, so no time step allocates).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/arrays.h"
#include "platform/reserved_array.h"

namespace hov {

struct Model;

// A group of four consecutive segments (lanes) of `seglen` cells or rows, run
// interleaved: lane j runs `delay[j]` steps behind the group start, chosen so that
// the four items of a step never depend on each other while each item still sees
// exactly what an in-order pass would show it (Gauss-Seidel sweeps, triangular
// solves). The processor then overlaps four chains of dependent operations.
struct LaneGroup {
  int first = 0;               // first item of the group
  int last = 0;                // one past its last item
  int seglen = 0;              // items per lane
  std::array<int, 4> delay{};  // steps each lane waits
  bool foreign = false;        // Gauss-Seidel: an item reads a cell of another thread's block
  bool four = false;           // Gauss-Seidel: every cell of the group has four faces
  bool west_prev = false;      // Gauss-Seidel: every cell after the first of its lane reads
                               // the cell before it through face slot 4
  bool offsets = false;        // Gauss-Seidel (with west_prev): every cell strictly inside its
                               // lane reads face slots 1 to 3 at the distances off
  std::array<int, 3> off{};
};

// The active cells' equations in compressed-row form and their incomplete LU
// factors: the preconditioner of BICGSTAB2D and GMRES2D. Row and column c stand
// for active cell c; couplings with ghost cells are not stored.
//
// Row layout: the lower neighbours in ascending cell number, the diagonal, the
// upper active neighbours in ascending cell number.
// Factor layout (modified sparse row, n rows): alu(i) = 1/pivot of row i; row i's L
// entries are at jlu(i)..ju(i)-1, its U entries at ju(i)..jue(i)-1; jlu(q) of an entry
// is its column in the pivoted numbering. ILUTP stores each run of rows (run_first)
// from the run's own place, n+2 + (r0−1)·room for a run from row r0 with room =
// 2·lfil − 1 positions a row (the most the fill limit allows), its rows one after
// another, so that runs can be factored by different threads; the room a run leaves
// unused takes no memory (ReservedArray1). ILU0 stores all rows one after another.
struct CsrMatrix {
  int n = 0;     // rows of the structure (ncells at CSR_ALLOC)
  int nnz = 0;   // stored entries, ia(n+1) - 1
  int band = 1;  // largest distance between a row and a column it couples to

  Array1<double> a;                      // value of each stored entry (nnz)
  Array1<int> ia;                        // row pointers (n+1), ia(1) = 1
  Array1<int> ja;                        // column of each stored entry (nnz); never renumbered
  Array1<int> kdiag;                     // storage position of the diagonal of each row (n)
  Array1<int> nlow, nup;                 // entries left and right of the diagonal in each row (n)
  Array2<std::uint8_t> lowface, upface;  // (n, kMaxFaces): face slot of the m-th lower / upper entry

  ReservedArray1<double> alu;  // factors: inverse pivots, then off-diagonal entries
  ReservedArray1<int> jlu;     // factor row starts, then columns
  Array1<int> ju;      // start of the U part of each factor row (n)
  Array1<int> jue;     // one past the end of the U part of each factor row (n)
  int lfil_room = 0;   // fill limit the factor storage is sized for

  // Column permutation of the latest factorisation (2n): iperm(k), k <= n, is the
  // cell at pivoted position k; iperm(n+c) the pivoted position of cell c.
  // LU_SOLVE maps its result back with it. `permuted` is false when no pivot
  // was exchanged (iperm is then the identity and LU_SOLVE works in place).
  Array1<int> iperm;
  bool permuted = false;
  // Runs of rows of the structure: row i starts a run when it is not coupled to row
  // i − 1 (on a grid numbered row by row, the grid rows). run_first holds the first
  // row of each run and n + 1 last. The factorisation's threads take runs in order.
  std::vector<int> run_first;
  // Lane groups of the forward (rows ascending) and backward (rows descending,
  // counted from the last) substitutions of the latest factors; each starts where a
  // run starts, so the threads that take groups in order overlap.
  std::vector<LaneGroup> fwd, bwd;

  // Rows finished by the threads of a factorisation or substitution: row i is done
  // when done(i) holds that pass's number `pass` (n; written and read atomically).
  Array1<std::uint32_t> done;
  std::uint32_t pass = 0;

  // Work storage of ILUTP, ILU0 and LU_SOLVE (reserved by CSR_ALLOC; it takes memory
  // only when used: rows factored after a pivot exchange, ILU0, a pivoted solve).
  ReservedArray1<float> w;     // working row (n)
  ReservedArray1<int> jw, jr;  // working row columns (n) and column -> place map (n, 0 = absent;
                               // every entry is 0 again after each row)
  ReservedArray1<float> xtmp;  // result in the pivoted numbering before it is mapped back (n)
  // Working rows of the factorisation's threads (one per thread, sized on first use):
  // without pivoting a row's columns lie within `band` of the row.
  struct RowWork {
    Array1<float> w;
    Array1<int> jw, jr;
  };
  std::vector<RowWork> rowwork;
};

// Called after a failed solve (by the solver dispatcher and the NaN check in
// src/hydro) and by the flow step's divergence stop; the output subsystem installs it.
using DebugOutputHook = void (*)(Model&);

// The Gauss-Seidel sweep schedule for one thread count, built once per grid: the
// static blocks of the threads, the cells each block publishes for the others, and
// the lane groups of each block.
struct GsSchedule {
  int team = 0, ncells = 0, ncellsD = 0;  // what the schedule was built for (team 0: none)
  int lanes = 0;                          // lanes of its groups (four on one thread, else two)
  // Thread t = 0..team-1: cells block(t+1)..block(t+2)-1, its edge cells (those another
  // block reads) edge(edge_first(t+1)..edge_first(t+2)-1), its lane groups
  // groups[group_first(t+1)..group_first(t+2)-1]; each array has team+1 entries.
  Array1<int> block, edge_first, group_first;
  Array1<int> edge;
  std::vector<LaneGroup> groups;
  std::vector<char> plain;  // per group, this call: four faces and no empty row in every cell
  // Per active cell: 1 when it reads a cell of another block (from snap). Over-relaxed
  // sweeps update these cells with factor 1: over-relaxing against start-of-sweep
  // values diverges on small blocks.
  Array1<unsigned char> reads_other;
  Array2<float> snap;       // (ncells, 2): edge values at the start of odd (1) and even (2) sweeps
};

struct SolverState {
  // Iteration limit per equation number 1..5: Gauss-Seidel sweeps, BiCGSTAB
  // iterations, GMRES restart cycles. The iteration cards set m.flow.itlim0; the flow
  // start-up completes it and copies it here. Under HYBRID the dispatch (and the
  // salinity step, for equation 5) sets them to multiples of m.flow.itlim0.
  FixedArray1<int, 5> itlim{};
  // Residual norm per equation number at the start of the step's iterations (the
  // flow initialisation sets 1e10; the convergence test maintains it).
  FixedArray1<float, 5> rnorm0{};

  // Solver status of the implicit step: 1 success, 0 failure (a non-finite
  // solution or a NaN in an equation), 3 step accepted but the time step is to
  // be reduced. SOLVER and SOLVER_NANCHECK set 1 or 0.
  int isolvstat = 1;
  // Outer-iteration counter of the flow step (FLOW_IMP sets it); the HYBRID rule
  // and the failure report read it.
  int iter = 0;

  CsrMatrix csr;

  // DEBUG_OUTPUT of the output subsystem: writes the debug datasets after a
  // failed solve. A hook: install_hooks (src/run) sets it at start-up; a call
  // while it is not installed is an InternalError.
  DebugOutputHook DEBUG_OUTPUT = nullptr;

  // Work storage, sized on first use.
  Array1<float> ap;  // diagonal of the current SOLVER call (ncells)
  GsSchedule gs;     // Gauss-Seidel sweep schedule of the current thread count
  // Krylov vectors (ncellsD, the columns of the solvers called): BiCGSTAB r, rh, p, v, t,
  // y1 (then the new φ), y2; GMRES the basis (1..4) and z (5).
  Array2<float> kv;
};

}  // namespace hov
