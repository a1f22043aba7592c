#include "boundary/boundary_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the boundary conditions and tides topic is built: no defaults of its own yet.
void BND_DEFAULTS(Model& /*m*/) {}

// Placeholder until the boundary conditions and tides topic is built: knows no card, reads nothing.
void READ_BND_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
