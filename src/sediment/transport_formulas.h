// Transport capacity by formula: the formula dispatch that the sediment step and the hot-start initialisation call.
#pragma once

namespace hov {

struct Model;

// The potential capacity concentration CtstarP (cell, class; kg/m3, as if the
// bed were all of that class) and the suspended share rsk from the current flow,
// wave and grain-size state, by formula. SEDTRANS_LUND lives in capacity_lund.h.
void SEDTRANS_VANRIJN(Model& m);
void SEDTRANS_WATANABE(Model& m);
void SEDTRANS_SOULSBY(Model& m);
void SEDTRANS_WU(Model& m);

// The formula selected by m.sed.isedform: 1 SEDTRANS_LUND, 2 SEDTRANS_VANRIJN,
// 3 SEDTRANS_WATANABE, 4 SEDTRANS_SOULSBY, 5 SEDTRANS_WU; any other value runs
// none (CtstarP and rsk keep their values). Reads and writes as the formula.
void transport_capacity(Model& m);

}  // namespace hov
