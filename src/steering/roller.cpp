#include "steering/roller.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when the surface roller is built.
void ROLLER_PRINT(Model& /*m*/) {}
void ROLLER_ALLOC(Model& /*m*/) {}

}  // namespace hov
