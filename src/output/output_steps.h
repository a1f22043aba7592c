// Per-step output, statistics and hot-start writing, called by the flow driver
// (and the flow start-up's initial output).
#pragma once

namespace hov {

struct Model;

// Writes the hot-start file when its output time or the next automatic interval
// has come (it decides itself); called every step while m.out.lhotstart is on.
void WRITE_HOTSTART(Model& m);
// Accumulate the flow, sediment or salinity statistics inside their time window
// and write them at its end.
void FLOW_STAT(Model& m);
void SED_STAT(Model& m);
void SAL_STAT(Model& m);

}  // namespace hov
