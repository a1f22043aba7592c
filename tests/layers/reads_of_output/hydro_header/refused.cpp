// A flow source that includes a header of output: the state check must refuse
// it (the test layers_refuse_hydro_including_output).
#include "output/state.h"
