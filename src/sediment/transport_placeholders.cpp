#include "sediment/transport_placeholders.h"

#include "model.h"

namespace hov {

void SED_INFLOW_LOAD(Model& /*m*/) {}      // placeholder: sediment transport II replaces it
void BOUND_C(Model& /*m*/, int /*ks*/) {}  // placeholder: sediment transport II replaces it
void MIXING_LAYER(Model& /*m*/) {}         // placeholder: sediment transport II replaces it
void SEDTOTAL(Model& /*m*/) {}             // placeholder: sediment transport II replaces it
void BEDCHANGESORT(Model& /*m*/) {}        // placeholder: sediment transport II replaces it
void BEDGRAD(Model& /*m*/) {}              // placeholder: sediment transport II replaces it
void SED_BALANCE(Model& /*m*/) {}          // placeholder: sediment transport II replaces it

}  // namespace hov
