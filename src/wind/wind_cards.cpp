#include "wind/wind_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the wind and atmospheric pressure topic is built: no defaults of its own yet.
void WIND_DEFAULTS(Model& /*m*/) {}

// Placeholder until the wind and atmospheric pressure topic is built: knows no card, reads nothing.
void READ_WIND_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
