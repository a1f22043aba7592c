// Deliberate calls across the layers. Each is built as a member of a lower folder
// (tests/CMakeLists.txt links it with that folder's library and nothing else), and
// its layer check must fail to link: the tests that build them expect exactly that.
#include "model.h"

#if defined(HOV_PROBE_WAVE_CALLS_HYDRO)
#include "hydro/flow_step.h"

// The wave model running a flow step.
void hov_layer_probe(hov::Model& m) { hov::FLOW_IMP(m); }
#elif defined(HOV_PROBE_SOLVERS_CALL_OUTPUT)
#include "output/debug_output.h"

// The solvers writing the debug output directly instead of through the hook.
void hov_layer_probe(hov::Model& m) { hov::DEBUG_OUTPUT(m); }
#else
#error "a probe needs HOV_PROBE_WAVE_CALLS_HYDRO or HOV_PROBE_SOLVERS_CALL_OUTPUT"
#endif
