#include "output/output_setup.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when output, statistics and hot start are built.
void WRITE_ASCII_INPUT(Model& /*m*/) {}

}  // namespace hov
