// State of the sediment subsystem.
#pragma once

#include "platform/arrays.h"
#include "sediment/sediment_settings.h"

namespace hov {

// Sediment per-cell fields, formed by the sediment set-up and advanced by the
// sediment step; (cell, size class) unless noted.
struct SedimentFields {
  Array1<float> zb1;                 // per cell: bed elevation at the start of the step, m
  Array1<float> alphat, dz, dbmin0;  // per cell: adaptation coefficient, bed change (m), mixing-layer thickness (m)
  Array1<float> d35, d50, d90;       // per cell: percentile grain sizes, m
  Array2<float> Ctk, Ctk1, Ctkstar, CtstarP, btk, btk1, varsigma, Sb, dzk, pbk1;
  Array3<float> pbk;      // (cell, size class, bed layer) bed-material fractions
  Array2<float> db, db1;  // (cell, bed layer) layer thickness now and before, m
};

// Sediment settings and fields: m.sed.nsed, m.sed.pbk, ...
struct SedimentState : SedimentSettings, SedimentFields {};

}  // namespace hov
