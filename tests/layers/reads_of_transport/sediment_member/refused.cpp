// A flow source that restores the bed of the sediment step through the Model: the
// state check must refuse it (the test layers_refuse_hydro_reading_sediment).
#include "model.h"

namespace hov {

void restore_bed(Model& m) { m.flow.zb = m.sed.zb1; }

}  // namespace hov
