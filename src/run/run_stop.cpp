/*
 * Forwards the stop to the overload that needs only the Model's io.
 */
#include "run/run_stop.h"

#include "model.h"

namespace hov {

void stop_model_divergent(Model& m) { stop_model_divergent(m.io); }

}  // namespace hov
