// Placeholders of the sediment step's parts that are not built yet; each is
// replaced by the routine of its own topic.
#pragma once

#include "platform/arrays.h"

namespace hov {

struct Model;

// Replaced by sediment transport II (hiding, inflow and boundary loads, mixing
// layer, totals and percentiles, sorting bed change and layers, mass balance).
void HIDING_EXPOSURE(Model& m);
void SED_INFLOW_LOAD(Model& m);
void BOUND_C(Model& m, int ks);
void MIXING_LAYER(Model& m);
void SEDTOTAL(Model& m);
void SEDPERCENTILE(Model& m, int p, Array1<float>& d);
void BEDCHANGESORT(Model& m);
void BEDGRAD(Model& m);
void SED_BALANCE(Model& m);

// Replaced by sediment transport III (the other capacity formulas, bed-load face
// fluxes and bed slope, wave-induced transport, avalanching).
void SEDTRANS_VANRIJN(Model& m);
void SEDTRANS_WATANABE(Model& m);
void SEDTRANS_SOULSBY(Model& m);
void SEDTRANS_WU(Model& m);
void BEDLOAD_FACEFLUX(Model& m);
void SED_WAVE_TRANS(Model& m);
void AVALANCHE(Model& m);

}  // namespace hov
