#include "hydro/vegetation_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the vegetation drag topic is built: no defaults of its own yet.
void VEG_DEFAULTS(Model& /*m*/) {}

// Placeholder until the vegetation drag topic is built: knows no card, reads nothing.
void VEG_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
