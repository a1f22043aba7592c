#include "sediment/sediment_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the sediment transport topic is built: no defaults of its own yet.
void SED_DEFAULTS(Model& /*m*/) {}

// Placeholder until the sediment transport topic is built: knows no card, reads nothing.
void SED_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
