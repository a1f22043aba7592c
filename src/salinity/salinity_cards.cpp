#include "salinity/salinity_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the salinity transport topic is built: no defaults of its own yet.
void SAL_DEFAULTS(Model& /*m*/) {}

// Placeholder until the salinity transport topic is built: knows no card, reads nothing.
void READ_SAL_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
