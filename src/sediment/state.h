// State of the sediment subsystem.
#pragma once

#include <string>

#include "platform/arrays.h"
#include "sediment/sediment_settings.h"

namespace hov {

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
  Array1<float> hardzb;                             // per cell: hard-bottom elevation, m (-999: none)
  int nhard = 0;                                    // cells with a hard bottom
  Array1<int> idhard;                               // those cells, in grid-record order
  Array2<float> rsk, qbk, pbkex;  // suspended share, bed-load rate, fractions leaving the mixing layer
  Array2<float> qwk, qwsk;        // wave-induced transport rate and its potential value (wavesed only)
  // Per-cell arrays of the percentile datasets other than D16, D35, D50, D84 and
  // D90, by percentile table entry (only while the bed is formed).
  Array1<Array1<float>> pctextra = Array1<Array1<float>>(11);
  Array1<std::string> kslabel;  // "01" ... "99": class labels of the per-class dataset names
  float cumefflux = 0.0f;       // cumulative efflux of the mass balance
  float solidfrac = 0.0f;       // 1 - porosity
  float sgsub = 0.0f;           // rhosed / rhow - 1
  float awatfac = 0.0f;         // awatanabe / (rhow grav)
  float dbmid = 0.0f;           // min(2.5 dbmin, dbmax), m
  // Combined wave-induced transport factors (wavesed with waves on).
  float facrollsusp = 0.0f, facasymbed = 0.0f, facundsusp = 0.0f, facundbed = 0.0f;
  Array3<float> pbk;      // (cell, size class, bed layer) bed-material fractions
  Array2<float> db, db1;  // (cell, bed layer) layer thickness now and before, m
};

// Sediment settings and fields: m.sed.nsed, m.sed.pbk, ...
struct SedimentState : SedimentSettings, SedimentFields {};

}  // namespace hov
