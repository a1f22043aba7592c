#include "sediment/transport_placeholders.h"

#include "model.h"

namespace hov {

void BEDLOAD_FACEFLUX(Model& /*m*/) {}     // placeholder: sediment transport III replaces it
void SED_WAVE_TRANS(Model& /*m*/) {}       // placeholder: sediment transport III replaces it
void AVALANCHE(Model& /*m*/) {}            // placeholder: sediment transport III replaces it

}  // namespace hov
