#include "output/statistics.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when output, statistics and hot start are built.
void STATS_INIT(Model& /*m*/) {}
void STATS_SUMMARY(Model& /*m*/) {}

}  // namespace hov
