#include "output/debug_output.h"

#include "model.h"

namespace hov {

// Placeholder: the output subsystem replaces it with the debug datasets.
void DEBUG_OUTPUT(Model& /*m*/) {}

}  // namespace hov
