#include "sediment/transport_formulas.h"

#include "model.h"

namespace hov {

// Placeholders: each is replaced when sediment transport and morphology are built.
void HIDING_EXPOSURE(Model& /*m*/) {}
void SEDTRANS_LUND(Model& /*m*/) {}
void SEDTRANS_VANRIJN(Model& /*m*/) {}
void SEDTRANS_WATANABE(Model& /*m*/) {}
void SEDTRANS_SOULSBY(Model& /*m*/) {}
void SEDTRANS_WU(Model& /*m*/) {}

}  // namespace hov
