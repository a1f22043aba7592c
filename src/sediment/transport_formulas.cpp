/*
 * Runs the one capacity formula that isedform selects, then scans its results so that a NaN or
 * infinity ends the run before the caller can use it. An unknown selector returns early and skips
 * the scan too.
 */
#include "sediment/transport_formulas.h"

#include <cmath>
#include <string>

#include "model.h"
#include "platform/format.h"
#include "sediment/capacity_lund.h"
#include "sediment/capacity_soulsby.h"
#include "sediment/capacity_vanrijn.h"
#include "sediment/capacity_watanabe.h"
#include "sediment/capacity_wu.h"

namespace hov {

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
      return;  // no formula: the capacities of the previous step hold
  }
  // SEDTRANS_LUND makes its own test, with the lines of its wave-induced rates.
  if (m.sed.isedform != 1) stop_on_nonfinite_capacity(m);
}

// Taking the cell and class as arguments lets a caller with its own test end the run with the same
// report.
void stop_nonfinite_capacity(Model& m, int i, int k) {
  m.io.line_both("");
  m.io.say_both("ERROR: Transport capacity CtstarP or suspended share rsk is not a finite number");
  m.io.say_both("i,mapid(i),ks " + fw::G(i) + " " + fw::G(m.grid.mapid(i)) + " " + fw::G(k));
  stop_model_divergent(m.io);
}

void stop_on_nonfinite_capacity(Model& m) {
  const auto& s = m.sed;
  // The scan is serial and the stop does not return, so the lowest failing cell is the one
  // reported.
  for (int i = 1; i <= m.grid.ncells; ++i)
    for (int k = 1; k <= s.nsed; ++k)
      if (!std::isfinite(s.CtstarP(i, k)) || !std::isfinite(s.rsk(i, k))) stop_nonfinite_capacity(m, i, k);
}

}  // namespace hov
