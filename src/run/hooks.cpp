#include "run/hooks.h"

#include "model.h"
#include "output/debug_output.h"

namespace hov {

void install_hooks(Model& m) { m.solver.DEBUG_OUTPUT = &DEBUG_OUTPUT; }

}  // namespace hov
