// Placeholders of the sediment step's parts that are not built yet; each is
// replaced by the routine of its own topic.
#pragma once

namespace hov {

struct Model;

// Replaced by sediment transport III (bed-load face fluxes and bed slope,
// wave-induced transport, avalanching).
void BEDLOAD_FACEFLUX(Model& m);
void SED_WAVE_TRANS(Model& m);
void AVALANCHE(Model& m);

}  // namespace hov
