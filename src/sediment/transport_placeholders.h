// Placeholders of the sediment step's parts that are not built yet; each is
// replaced by the routine of its own topic.
#pragma once

namespace hov {

struct Model;

// Replaced by sediment transport II (inflow and boundary loads, mixing layer,
// totals, sorting bed change and layers, mass balance).
void SED_INFLOW_LOAD(Model& m);
void BOUND_C(Model& m, int ks);
void MIXING_LAYER(Model& m);
void SEDTOTAL(Model& m);
void BEDCHANGESORT(Model& m);
void BEDGRAD(Model& m);
void SED_BALANCE(Model& m);

}  // namespace hov
