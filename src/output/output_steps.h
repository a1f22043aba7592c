// Per-step output, statistics and hot-start writing, called by the flow driver
// (and the flow start-up's initial output).
#pragma once

namespace hov {

struct Model;

// Writes the hot-start file when its output time or the next automatic interval
// has come (it decides itself); called every step while m.out.lhotstart is on.
void WRITE_HOTSTART(Model& m);
// Rewrites the Tecplot snapshot file with the current fields.
void WRITE_TECPLOT(Model& m);
// Appends one zone of the current fields to the Tecplot time-series file.
void APPEND_TECPLOT(Model& m);
// Appends a line per variable to the observation-cell files of the groups that are due.
void WRITE_OBS_CELLS(Model& m);
// Accumulate the flow, sediment or salinity statistics inside their time window
// and write them at its end.
void FLOW_STAT(Model& m);
void SED_STAT(Model& m);
void SAL_STAT(Model& m);

}  // namespace hov
