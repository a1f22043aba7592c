// A source of the wave model that reaches for the Model: the include check of
// src/wave must refuse it (the test layers_refuse_wave_including_model).
#include "model.h"
#include "wave/state.h"
