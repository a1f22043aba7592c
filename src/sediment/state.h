// State of the sediment subsystem.
#pragma once

#include <string>

#include "platform/arrays.h"
#include "sediment/sediment_settings.h"

namespace hov {

// One sediment cell string: a series of the inflowing load (or of a source) on
// a string of cells.
struct SedStr {
  int nscells = 0;         // cells of the string
  int ntimes = 0;          // series times
  int itime = 1;           // interval of the time interpolation (moved by the transport step)
  int bctype = 0;          // 1 one series for every class, 2 one per class; 3, 4 the same for a source
  Array1<int> cells;       // model cell numbers, in the order of the group
  Array1<int> cellface;    // face slot from each cell to its ghost cell (flux strings)
  Array1<float> times;     // h of model time
  Array2<float> vals;      // (ntimes, nsed): bctype 1 and 3 fill column 1 only
  std::string file, path;  // where the string was read (for messages)
};

// A table axis: entry j stands for start + (j - 1) step, j = 1..n.
struct TableAxis {
  float start = 0.0f, step = 1.0f;
  int n = 0;
};

// Parameters of the factors on the adaptation coefficient (ALPHAT_FACTORS);
// 0 or off until ALPHAT_FACTORS_DEFAULTS sets them.
struct AlphatFactorSettings {
  int classoffset = 0;  // the class used is nsed + classoffset
  bool grain = false;
  float grainref = 0.0f, grainexp = 0.0f;
  bool conc = false;
  float concexp = 0.0f, concthresh = 0.0f, uppercoef = 0.0f, upperexp = 0.0f, upperfac = 0.0f, lowerfac = 0.0f;
  float salthresh = 0.0f;
  bool shear = false;
  float shearthresh = 0.0f, shearexpabove = 0.0f, shearcoef = 0.0f, shearexpbelow = 0.0f;
  float upperstress = 0.0f, lowerstress = 0.0f;  // N/m2
};

// Sediment per-cell fields, formed by the sediment set-up and advanced by the
// sediment step; (cell, size class) unless noted.
struct SedimentFields {
  Array1<float> alphat, dz, dbmin0;     // per cell: adaptation coefficient, bed change (m), mixing-layer thickness (m)
  Array1<float> d35, d50, d90;          // per cell: percentile grain sizes, m
  Array1<float> d16, d84;               // per cell: percentiles of the D16_D50_D84 method (mm as read)
  Array1<float> dlimlog;                // ln of the class limits (nsed + 1)
  Array1<float> dstar, thetacr, taucr;  // per class: D*, critical Shields parameter, critical stress (N/m2)
  Array1<float> dstar50, wsfall50;      // per cell: D* and fall velocity (m/s) of d50
  // Wu and Wang fall-velocity coefficients: n, 1/n, nu M / N (m2/s), 1.333333 N / M^2.
  float wwexpn = 0.0f, wwexpinv = 0.0f, wwcoefa = 0.0f, wwcoefb = 0.0f;
  Array2<float> Ctk, Ctk1, Ctkstar, CtstarP, btk, btk1, varsigma, Sb, dzk, pbk1;
  Array1<float> Ct, Ctstar, rstot;  // per cell: total concentration and capacity (kg/m3), mean suspended share
  Array1<float> qtx, qty;           // per cell: total transport rate, m2/s
  Array1<float> zb1, zb0;           // per cell: bed at the start of the step and of the run, m
  Array1<float> adaptlenc, adaptlenbc, adaptlensc;  // per cell: total, bed and suspended adaptation lengths, m
  // The storage factor of the adaptation form of the concentration sources
  // (SOURCE_C_ADAPT), its old value and an old concentration (kg/m3): allocated
  // and cleared with the transport arrays; nothing fills them.
  Array2<float> stofac, stofac1, ctkold;
  Array1<float> hardzb;                             // per cell: hard-bottom elevation, m (-999: none)
  int nhard = 0;                                    // cells with a hard bottom
  Array1<int> idhard;                               // those cells, in grid-record order
  Array2<float> rsk, qbk, pbkex;  // suspended share, bed-load rate, fractions leaving the mixing layer
  Array2<float> qwk, qwsk;        // wave-induced transport rate and its potential value (wavesed only)
  Array1<float> zbaval;           // avalanching: the bed at the start of a pass (sized at first use)
  // Per active cell: the bed change since the start of the run (m), the sum of the
  // steps' dz and of the avalanching moves, kept in 64 bits because a step's change
  // can lie below the resolution of the 32-bit bed level (sized at set-up, or at
  // first use by a model built without it).
  Array1<double> dzcum;
  // Per-cell arrays of the percentile datasets other than D16, D35, D50, D84 and
  // D90, by percentile table entry (only while the bed is formed).
  Array1<Array1<float>> pctextra = Array1<Array1<float>>(11);
  Array1<std::string> kslabel;  // "01" ... "99": class labels of the per-class dataset names
  double cumefflux = 0.0;       // cumulative efflux of the mass balance (m3, a sum of small steps)
  float solidfrac = 0.0f;       // 1 - porosity
  float sgsub = 0.0f;           // rhosed / rhow - 1
  float awatfac = 0.0f;         // awatanabe / (rhow grav)
  float dbmid = 0.0f;           // min(2.5 dbmin, dbmax), m
  // Combined wave-induced transport factors (wavesed with waves on).
  float facrollsusp = 0.0f, facasymbed = 0.0f, facundsusp = 0.0f, facundbed = 0.0f;
  Array3<float> pbk;      // (cell, size class, bed layer) bed-material fractions
  Array2<float> db, db1;  // (cell, bed layer) layer thickness now and before, m

  // Sediment cell strings: the flux list (flux-card strings, then the boundary
  // strings with sediment data) and the source list; nsedfluxstr and
  // nsedsrcstr count their records.
  Array1<SedStr> sedstr, srcstr;
  Array2<float> qsedstr;  // (nsedstr, nsed): current load of each string and class

  // Suspended-load factor table of the total-load correction (rows z0/h,
  // columns the profile parameter of the selected profile).
  Array2<float> btktab;
  TableAxis btkrows, btkcols;

  // Work of the sediment step: the face diffusivity of the concentration
  // equation (cell, face) of the HLPA assembly and one class's concentrations
  // for the solver.
  Array2<float> sedvisk;
  Array1<float> ctkcol;
  // Iteration values: largest concentration residual and bed-composition change
  // of the current and of the previous tested iteration.
  float ctkres = 0.0f, ctkres0 = 0.0f, errpbk = 0.0f, errpbk0 = 0.0f;
  // Work of the sediment step's later parts (sized at their first call): the
  // suspended-load gradient sums of the totals, the sorting bed change's class
  // terms of one block of cells per thread (column t + 1 for thread t), and the
  // ghost cells of sediment-string inflow faces (1) of the current step.
  Array1<float> totgx, totgy;
  Array2<float> sortwork;
  Array1<int> strghost;
  // Mass balance: the storage at the start of the run (m3, formed at the first
  // report) and the last report's balances and moved bed volumes (divided by morfac).
  bool balstarted = false;
  double balstore0 = 0.0, balcurrent = 0.0, baltotal = 0.0, balmoved = 0.0, balmovedtotal = 0.0;

  AlphatFactorSettings alphatfac;
  float exchcoef = 0.0f;  // exchange coefficient of CONC_STORAGE_TERMS (nothing sets it)
};

// Sediment settings and fields: m.sed.nsed, m.sed.pbk, ...
struct SedimentState : SedimentSettings, SedimentFields {};

// The cumulative bed change dzcum over the active cells 1..ncells, zero when it
// was not yet sized.
inline Array1<double>& cumulative_bed_change(SedimentFields& s, int ncells) {
  if (s.dzcum.size() != ncells) s.dzcum.assign(ncells, 0.0);
  return s.dzcum;
}

}  // namespace hov
