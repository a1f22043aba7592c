// Per-step output, statistics and hot-start writing, called by the flow driver
// (and the flow start-up's initial output).
#pragma once

namespace hov {

struct Model;

// Writes the hot-start file when its output time or the next automatic interval
// has come (it decides itself, hot_start_due); called every step while
// m.out.lhotstart is on, saying so with the time and the file's full path
// ("Writing Hotstart File at: <t> hrs to <path>"). The datasets go to a temporary file beside hsfile that
// is renamed over it when complete: a failed write keeps the previous file,
// removes the temporary one and stops the run naming file and dataset. An
// hsfile that is not a data file of this model is never replaced. Then, under
// the output gate (clock above hottime), a statistics sample.
void WRITE_HOTSTART(Model& m);
// Accumulate the flow, sediment or salinity statistics inside their time window
// and write them at its end. FLOW_STAT samples at most once per model time, on
// the card-step grid inside the window; at the step that meets the window's end
// (or the first sample past it) it writes the thirteen datasets
// <simlabel>/Stats/... of two steps (zeros at the start, statistics at the end)
// to the solution file and switches itself off.
void FLOW_STAT(Model& m);
// SED_STAT does the same for the total sediment transport (qtx, qty): net,
// gross, positive and negative sums scaled by tinc/(tend - tstart) (0 with a
// warning for a window of zero length), their magnitudes and the mean; it also
// raises the flow statistics' bed-slope maximum. A sample lies within 1e-4 s of
// the sampling grid; the end is met within 1e-5 s. SAL_STAT: the mean salinity
// ("Salinity_Avg").
void SED_STAT(Model& m);
void SAL_STAT(Model& m);

}  // namespace hov
