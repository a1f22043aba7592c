// A sediment source that includes a header of the steering: the state check must
// refuse it (the test layers_refuse_sediment_including_steering).
#include "steering/wave_datasets.h"
