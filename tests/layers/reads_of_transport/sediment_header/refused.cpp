// A flow source that includes a header of sediment: the state check must refuse
// it (the test layers_refuse_hydro_including_sediment).
#include "sediment/sediment_step.h"
