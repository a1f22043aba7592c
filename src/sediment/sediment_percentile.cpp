#include "sediment/sediment_percentile.h"

#include "model.h"

namespace hov {

// Placeholder until the sediment transport step is built (it replaces this with
// the percentile of the surface-layer fractions): result is left unchanged.
void SEDPERCENTILE(Model& /*m*/, int /*p*/, Array1<float>& /*result*/) {}

}  // namespace hov
