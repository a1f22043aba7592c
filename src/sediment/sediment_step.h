// The sediment transport and bed change step.
#pragma once

namespace hov {

struct Model;

// One sediment transport and bed change step after the flow step
// (called by the flow driver when m.sed.lsediment is on).
void SEDIMENT(Model& m);

}  // namespace hov
