/*
 * Supplies the cell sources of the U and V momentum equations and the HLPA coefficients with their
 * bounded correction. Both components share one source routine, which works through field
 * references chosen by equation number. The source routines add to su and sp, while the HLPA
 * routine overwrites acoef, su and sp, so sources must be added after it. The parallel loops here
 * write only the row of their own cell.
 */
#include "hydro/momentum_sources.h"

#include <algorithm>
#include <cmath>

#include "hydro/momentum_coefficients.h"
#include "hydro/momentum_terms.h"
#include "hydro/vegetation.h"
#include "model.h"

namespace hov {

MomentumTerms momentum_terms(const Model& m, int eq) {
  const FlowState& f = m.flow;
  const bool u = eq == 2;
  // The initialisers are positional and mostly of one type, so a swapped pair would still compile;
  // keep them in the member order of MomentumTerms. The array members are references into m, which
  // must outlive the result.
  return MomentumTerms{u ? f.u1 : f.v1,
                       u ? f.v : f.u,
                       u ? f.fcoriolis : -f.fcoriolis,
                       u ? f.dpx : f.dpy,
                       u ? f.forcex : f.forcey,
                       u ? f.us : f.vs,
                       u ? f.duy : f.dvy,
                       u ? f.dux : f.dvx,
                       u ? f.dux : f.dvx,
                       u ? f.duy : f.dvy,
                       f.idry,
                       m.grid.area,
                       f.cfrict,
                       f.uelwc,
                       f.h,
                       f.h1,
                       m.run.dtime};
}

namespace {

// sp += −(apf + apt), su += the explicit sources, per active cell.
void add_sources(Model& m, int eq) {
  const MomentumTerms t = momentum_terms(m, eq);
  auto& su = m.flow.su;
  auto& sp = m.flow.sp;
  const int n = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    float spc, suc;
    // A dry cell (idry 0) adds nothing. With area 100, h1 2, dtime 10 and no friction, a wet cell
    // has apt = 20: sp falls by 20 and su gains 20·u1.
    t.sources(c, spc, suc);
    sp(c) += spc;
    su(c) += suc;
  }
  if (m.hydro.lveg) VEG_DRAG(m);
}

}  // namespace

void SOURCE_U(Model& m) { add_sources(m, 2); }
void SOURCE_V(Model& m) { add_sources(m, 3); }

void HLPA_CORRECTION(Model& m, const Array1<float>& phi) { HLPA_CORRECTION(m, phi, m.flow.visk); }

void HLPA_CORRECTION(Model& m, const Array1<float>& phi, const Array2<float>& visk) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  const auto& hk = f.hk;
  const auto& dsdn = g.dsdn;
  const auto& cdflux = f.cdflux;
  const auto& idry = f.idry;
  const auto& icellmask = f.icellmask;
  auto& acoef = f.acoef;
  auto& su = f.su;
  auto& sp = f.sp;
  const float tiny = f.tiny;
  const int ncells = g.ncells;

  // Regular cells: four faces in slots 1 north, 2 east, 3 south, 4 west.
  static constexpr float kSign[5] = {0.0f, 1.0f, 1.0f, -1.0f, -1.0f};
  static constexpr int kOpposite[5] = {0, 3, 4, 1, 2};
  const int nreg = g.nregcell;
#pragma omp parallel for schedule(static)
  for (int n = 1; n <= nreg; ++n) {
    const int c = g.idregcell(n);
    float sum = 0.0f;
    for (int k = 1; k <= 4; ++k) {
      const int nb = g.cell2cell(c, k);
      const float D = visk(c, k) * hk(c, k) * dsdn(c, k);
      const float F = kSign[k] * cdflux(c, k);
      if (nb > ncells || idry(nb) * icellmask(nb) != 1) {
        // Adding tiny keeps the division finite at D = 0. D = 2 with F = 2 gives 1; F = −6 clips
        // the first term to 0 and gives 6.
        acoef(c, k) = D * std::max(0.0f, 1.0f - 0.5f * std::abs(F) / (tiny + D)) + std::max(0.0f, -F);
        continue;
      }
      acoef(c, k) = D + std::max(0.0f, -F);
      if (F == 0.0f) continue;
      int C, E, U;
      if (F > 0.0f) {
        C = c;
        E = nb;
        // U is not tested for being a ghost or dry, so phi must hold ghost values too.
        U = g.cell2cell(c, kOpposite[k]);
      } else {
        C = nb;
        E = c;
        U = g.cell2cell(nb, k);
      }
      // For F = 1 and pu, pc, pe = 0, 1, 4, the test 4 > 2 passes and adds −0.75. Equal pe and pu
      // fail it, which also prevents a zero divisor.
      const float pc = phi(C), pe = phi(E), pu = phi(U);
      // Bounded only where the normalised upwind value lies strictly between 0 and 1.
      if (std::abs(pe - pu) > std::abs(pe - 2.0f * pc + pu)) sum += -F * (pe - pc) * (pc - pu) / (pe - pu);
    }
    su(c) = sum;
    sp(c) = 0.0f;
  }

  // Joint cells: the HYBRID coefficient on every face, no correction.
  const int njoint = g.njointcell;
#pragma omp parallel for schedule(static)
  for (int n = 1; n <= njoint; ++n) {
    const int c = g.idjointcell(n);
    const int nf = g.ncface(c);
    for (int k = 1; k <= nf; ++k) {
      const float D = visk(c, k) * hk(c, k) * dsdn(c, k);
      // Slots of a joint cell have no fixed direction, so the sign comes from idirface.
      const float F = FaceDirTable::sign(g.idirface(c, k)) * cdflux(c, k);
      acoef(c, k) = hybrid_coefficient(D, F, tiny);
    }
    su(c) = 0.0f;
    sp(c) = 0.0f;
  }
}

}  // namespace hov
