#include "output/stats_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the statistics topic is built: no defaults of its own yet.
void STATS_DEFAULTS(Model& /*m*/) {}

// Placeholder until the statistics topic is built: knows no card, reads nothing.
void READ_STATS_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
