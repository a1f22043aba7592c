// Transport capacity by formula and the hiding and exposure factors, as the
// hot-start initialisation calls them for its equilibrium start.
#pragma once

namespace hov {

struct Model;

// Hiding and exposure correction factors varsigma (cell, class) from the bed
// composition.
void HIDING_EXPOSURE(Model& m);

// The potential capacity concentration CtstarP (cell, class; kg/m3, as if the
// bed were all of that class) from the current flow, wave and grain-size state,
// by formula: 1 LUND-BRAX, 2 VAN_RIJN, 3 WATANABE, 4 SOULSBY, 5 WU.
void SEDTRANS_LUND(Model& m);
void SEDTRANS_VANRIJN(Model& m);
void SEDTRANS_WATANABE(Model& m);
void SEDTRANS_SOULSBY(Model& m);
void SEDTRANS_WU(Model& m);

}  // namespace hov
