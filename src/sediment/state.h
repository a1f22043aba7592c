// State of the sediment subsystem.
#pragma once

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
  Array3<float> pbk;      // (cell, size class, bed layer) bed-material fractions
  Array2<float> db, db1;  // (cell, bed layer) layer thickness now and before, m
};

// Sediment settings and fields: m.sed.nsed, m.sed.pbk, ...
struct SedimentState : SedimentSettings, SedimentFields {};

}  // namespace hov
