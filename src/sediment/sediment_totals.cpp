/*
 * Reduces the per-class results to cell totals in two passes. The first accumulates the
 * suspended-share-weighted concentration gradients; the second sums the classes and builds the
 * transport vector, whose diffusion term needs those gradients complete.
 */
#include "sediment/sediment_totals.h"

#include <algorithm>
#include <cmath>

#include "hydro/face_gradients.h"
#include "model.h"

namespace hov {

void SEDTOTAL(Model& m) {
  auto& s = m.sed;
  auto& f = m.flow;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const bool waves = s.wavesed, slopefric = f.lbedslope;
  const WaveForcing& w = f.waves;
  const float tiny = f.tiny;
  // Sum over the classes of rsk grad Ctk, class by class through the column copy.
  const int nd = m.grid.ncellsD;
  // assign runs only on a size change, so the fill below is what clears the previous call's sums.
  if (s.totgx.size() != nd) s.totgx.assign(nd, 0.0f);
  if (s.totgy.size() != nd) s.totgy.assign(nd, 0.0f);
  if (s.ctkcol.size() != nd) s.ctkcol.assign(nd, 0.0f);
  s.totgx.fill(0.0f);
  s.totgy.fill(0.0f);
  // The class loop stays serial because the classes share ctkcol and add into the same totals;
  // threads split only the cells, each writing its own entries.
  for (int k = 1; k <= nsed; ++k) {
    for (int i = 1; i <= nd; ++i) s.ctkcol(i) = s.Ctk(i, k);
#pragma omp parallel for schedule(static)
    for (int i = 1; i <= ncells; ++i) {
      float gx = 0.0f, gy = 0.0f;
      CELL_GRADIENT(m, i, s.ctkcol, gx, gy);
      s.totgx(i) += s.rsk(i, k) * gx;
      s.totgy(i) += s.rsk(i, k) * gy;
    }
  }
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    float ct = 0.0f, ctstar = 0.0f, rct = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      ct += s.Ctk(i, k);
      ctstar += s.Ctkstar(i, k);
      rct += s.rsk(i, k) * s.Ctk(i, k);
    }
    s.Ct(i) = ct;
    s.Ctstar(i) = ctstar;
    // With no sediment, rct is 0 and the floor tiny keeps the quotient at 0 instead of 0/0.
    s.rstot(i) = rct / std::max(ct, tiny);
    float qx = f.u(i) * ct * f.h(i), qy = f.v(i) * ct * f.h(i);
    // Diffusion of the suspended load down the concentration gradients.
    const float K = f.h(i) * f.vis(i) / s.schmidt;
    qx -= K * s.totgx(i);
    qy -= K * s.totgy(i);
    // Bed load down the bed slope.
    float zbx = 0.0f, zby = 0.0f;
    CELL_GRADIENT(m, i, f.zb, zbx, zby);
    float B = 0.0f;
    for (int k = 1; k <= nsed; ++k) B += s.qbk(i, k);
    qx -= B * zbx * s.slopecoef;
    qy -= B * zby * s.slopecoef;
    if (slopefric) f.frict1(i) = std::sqrt(zbx * zbx + 1.0f + zby * zby);
    if (waves) {
      float W = 0.0f;
      for (int k = 1; k <= nsed; ++k) W += s.qwk(i, k);
      qy += w.wunity(i) * W;
      qx += w.wunitx(i) * W;
    }
    // Either factor at 0 zeroes the transport, though Ct, Ctstar and rstot are still set.
    const float wet = static_cast<float>(f.idry(i) * f.icellmask(i));
    s.qtx(i) = qx * wet / s.rhosed;
    s.qty(i) = qy * wet / s.rhosed;
  }
}

}  // namespace hov
