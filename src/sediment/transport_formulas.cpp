#include "sediment/transport_formulas.h"

#include "model.h"
#include "sediment/capacity_lund.h"

namespace hov {

void SEDTRANS_VANRIJN(Model& /*m*/) {}   // placeholder: sediment transport III replaces it
void SEDTRANS_WATANABE(Model& /*m*/) {}  // placeholder: sediment transport III replaces it
void SEDTRANS_SOULSBY(Model& /*m*/) {}   // placeholder: sediment transport III replaces it
void SEDTRANS_WU(Model& /*m*/) {}        // placeholder: sediment transport III replaces it

void transport_capacity(Model& m) {
  switch (m.sed.isedform) {
    case 1:
      SEDTRANS_LUND(m);
      break;
    case 2:
      SEDTRANS_VANRIJN(m);
      break;
    case 3:
      SEDTRANS_WATANABE(m);
      break;
    case 4:
      SEDTRANS_SOULSBY(m);
      break;
    case 5:
      SEDTRANS_WU(m);
      break;
    default:
      break;  // no formula: the capacities of the previous step hold
  }
}

}  // namespace hov
