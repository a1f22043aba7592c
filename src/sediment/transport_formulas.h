// Transport capacity by formula: the formula dispatch that the sediment step and the hot-start initialisation call.
#pragma once

namespace hov {

struct Model;

// The formula selected by m.sed.isedform: 1 SEDTRANS_LUND, 2 SEDTRANS_VANRIJN,
// 3 SEDTRANS_WATANABE, 4 SEDTRANS_SOULSBY, 5 SEDTRANS_WU; any other value runs
// none (CtstarP and rsk keep their values). Reads and writes as the formula.
// Each formula (capacity_lund.h, capacity_vanrijn.h, capacity_watanabe.h,
// capacity_soulsby.h, capacity_wu.h) fills the potential capacity concentration
// CtstarP (cell, class; kg/m3, as if the bed were all of that class) and the
// suspended share rsk. A CtstarP or rsk that is not a finite number stops the run
// with the divergence stop (stop_on_nonfinite_capacity).
void transport_capacity(Model& m);

// The first active cell (in cell order) and class whose CtstarP or rsk is not a
// finite number: an empty line, "ERROR: Transport capacity CtstarP or suspended
// share rsk is not a finite number" and "i,mapid(i),ks" with the cell, its grid
// record and the class (console and diagnostics file), then the divergence stop.
// Nothing when every value is finite.
void stop_on_nonfinite_capacity(Model& m);
// The same lines and stop for cell i, class k.
[[noreturn]] void stop_nonfinite_capacity(Model& m, int i, int k);

}  // namespace hov
