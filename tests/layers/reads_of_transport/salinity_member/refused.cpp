// A sediment source that reads the salinity per cell from the Model: the state check
// must refuse it (the test layers_refuse_sediment_reading_salinity).
#include "model.h"

namespace hov {

float salinity_at(const Model& m, int i) { return m.sal.sal(i); }

}  // namespace hov
