#include "output/hotstart_cards.h"

#include "model.h"

namespace hov {

// Placeholder until the hot start topic is built: no defaults of its own yet.
void HOTSTART_DEFAULTS(Model& /*m*/) {}

// Placeholder until the hot start topic is built: knows no card, reads nothing.
void READ_HOTSTART_CARDS(Model& /*m*/, std::string& /*cardname*/, bool& foundcard) { foundcard = false; }

}  // namespace hov
