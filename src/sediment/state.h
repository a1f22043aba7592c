// State of the sediment subsystem.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct SedimentState {
  bool lsediment = false;  // sediment transport on (CALC_SEDIMENT_TRANSPORT)
  // Sediment fields read by the solver failure report; (cell, size class) unless noted.
  bool singlesize = true;  // the bed is modelled with a single grain size
  int nsed = 0;            // number of size classes
  int ibtk = 0;            // total-load correction-factor method (0 constant)
  Array1<float> zb1;       // bed elevation at the start of the step, m (per cell)
  Array1<float> wsfall;    // fall velocity per size class, m/s
  Array1<float> alphat, dz, dbmin0;  // per cell: adaptation coefficient, bed change (m), mixing-layer thickness (m)
  Array2<float> Ctk, Ctk1, Ctkstar, CtstarP, btk, btk1, varsigma, Sb, dzk, pbk1;
  Array3<float> pbk;     // (cell, size class, bed layer) bed-material fractions
  Array2<float> db, db1;  // (cell, bed layer) layer thickness now and before, m
};

}  // namespace hov
