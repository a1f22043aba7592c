#include "steering/roller_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the surface roller topic is built: no defaults of its own yet.
void ROLLER_DEFAULTS(Model& /*m*/) {}

// Placeholder until the surface roller topic is built: knows no card, reads nothing.
void ROLLER_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
