#include "output/hot_start.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when output, statistics and hot start are built.
void HOTSTART_SUMMARY(Model& /*m*/) {}
void READ_HOTSTART(Model& /*m*/) {}
void HOTSTART_INIT(Model& /*m*/) {}

}  // namespace hov
