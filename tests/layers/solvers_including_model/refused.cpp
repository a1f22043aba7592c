// A source of the solvers that reaches for the Model: the include check of
// src/solvers must refuse it (the test layers_refuse_solvers_including_model).
#include "model.h"
#include "solvers/state.h"
