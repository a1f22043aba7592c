#include "sediment/sediment_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hydro/cell_passes.h"
#include "hydro/momentum_coefficients.h"
#include "hydro/momentum_sources.h"
#include "hydro/scalar_coefficients.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/format.h"
#include "sediment/adaptation.h"
#include "sediment/avalanche.h"
#include "sediment/bed_change.h"
#include "sediment/bed_datasets.h"
#include "sediment/bed_layers.h"
#include "sediment/bed_slope.h"
#include "sediment/concentration_sources.h"
#include "sediment/grain_sizes.h"
#include "sediment/hiding_exposure.h"
#include "sediment/mixing_layer.h"
#include "sediment/sediment_balance.h"
#include "sediment/sediment_boundaries.h"
#include "sediment/sediment_percentile.h"
#include "sediment/sediment_totals.h"
#include "sediment/total_load_correction.h"
#include "sediment/transport_formulas.h"
#include "sediment/wave_transport.h"

namespace hov {

namespace {

// The face diffusivity of the concentration equation:
//   D(i,f) = ((1 - fintp) rsk(i) + fintp rsk(n)) fvar6a/schmidt + constmix
inline float face_diffusivity(float fintp, float rski, float rskn, float fvar6a, float schmidt, float constmix) {
  return ((1.0f - fintp) * rski + fintp * rskn) * fvar6a / schmidt + constmix;
}

// Ctkstar of class ks and the face diffusivity of the active cells.
//   Ctkstar = CtstarP pbk(i,ks,1); sedvisk(i,f) = face_diffusivity
void capacity_and_diffusivity(Model& m, int ks) {
  auto& s = m.sed;
  const auto& g = m.grid;
  const auto& f = m.flow;
  const int ncells = g.ncells;
  const bool layers = !s.pbk.empty();
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    s.Ctkstar(i, ks) = s.CtstarP(i, ks) * (layers ? s.pbk(i, ks, 1) : 1.0f);
    for (int k = 1; k <= g.ncface(i); ++k)
      s.sedvisk(i, k) =
          face_diffusivity(g.fintp(i, k), s.rsk(i, ks), s.rsk(g.cell2cell(i, k), ks), f.fvar6a(i, k), s.schmidt, s.constmix);
  }
}

// The whole assembly of class ks in one pass over the cells: the face diffusivity (as
// capacity_and_diffusivity) and the face coefficients of the scheme's rule (as
// COEFFHYBRID or COEFFEXPON with sedvisk) face slot by face slot, then per cell
// Ctkstar, SOURCE_C's storage and exchange terms and its wet/dry part
// (concentration_wet_dry). Each thread takes its static share of the cells and goes
// through it in blocks of kAssemblyBlock cells; within a block the slots every cell
// has run as loops over contiguous columns, which the compiler vectorises. Long
// blocks keep each column a long stream (with blocks of 512 cells the memory
// prefetchers restarted every 2 KB and one thread moved a fifth less). The face
// diffusivity is used where it is formed and not stored (only the HLPA assembly reads
// sedvisk, and it forms its own).
constexpr int kAssemblyBlock = 8192;

// What the assembly of one class reads and writes besides the grid and the flow's face
// columns: the cell columns of the flow and of the class.
struct ClassAssembly {
  const GridState& g;
  FlowState& f;
  const ConcentrationTerms& t;
  Vec<const int> idry, icellmask;
  Vec<const float> area, h, h1, alphat;
  Vec<const float> rsk, CtstarP, pbk, btk, btk1, Ctk1;  // of the class; pbk of layer 1, empty without layers
  Vec<float> Ctkstar, su, sp;
  float schmidt, constmix, tiny, wsfall, dtime;
};

// Face slot k of the cells c0..c1, n the neighbour, with D = face_diffusivity and
// F = sign cdflux:
//   acoef(i,k) = rule(D hk dsdn, F),  0 from a wet cell toward a dry neighbour;
// drynb marks a cell with a dry neighbour.
template <class Rule>
[[gnu::always_inline]] inline void slot_faces(const ClassAssembly& a, int k, int c0, int c1,
                                              const BlockVec<int>& drynb, Rule rule) {
  const Vec<const int> nb = column_of(a.g.cell2cell, k), dir = column_of(a.g.idirface, k), idry = a.idry;
  const Vec<const float> fintp = column_of(a.g.fintp, k), dsdn = column_of(a.g.dsdn, k),
                         fvar6a = column_of(std::as_const(a.f.fvar6a), k), hk = column_of(std::as_const(a.f.hk), k),
                         cdflux = column_of(std::as_const(a.f.cdflux), k), rsk = a.rsk;
  const Vec<float> acoef = column_of(a.f.acoef, k);
  const float schmidt = a.schmidt, constmix = a.constmix, tiny = a.tiny;
#pragma omp simd
  for (int i = c0; i <= c1; ++i) {
    const float D = face_diffusivity(fintp(i), rsk(i), rsk(nb(i)), fvar6a(i), schmidt, constmix);
    const float coef = rule(D * hk(i) * dsdn(i), FaceDirTable::sign_of(dir(i)) * cdflux(i), tiny);
    const int todry = idry(nb(i)) == 0;
    acoef(i) = idry(i) == 1 && todry ? 0.0f : coef;
    drynb(i) |= todry;
  }
}

// Cells c0..c1: Ctkstar = CtstarP pbk (pbk 1 without layers); with
// At = idry icellmask area/dtime and Se = area wsfall alphat,
//   sp = −(((1/btk − 1) h + h1) At + Se),  su = Ctk1 h1 At/btk1 + Ctkstar Se
// (SOURCE_C's terms on su = sp = 0); those of a dry cell (idry 0) are set to 0 by the
// wet/dry part that follows.
template <bool Layers>
[[gnu::always_inline]] inline void cell_terms(const ClassAssembly& a, int c0, int c1) {
  const Vec<const int> idry = a.idry, icellmask = a.icellmask;
  const Vec<const float> area = a.area, h = a.h, h1 = a.h1, alphat = a.alphat, CtstarP = a.CtstarP, pbk = a.pbk,
                         btk = a.btk, btk1 = a.btk1, Ctk1 = a.Ctk1;
  const Vec<float> Ctkstar = a.Ctkstar, su = a.su, sp = a.sp;
  const float wsfall = a.wsfall, dtime = a.dtime;
#pragma omp simd
  for (int i = c0; i <= c1; ++i) {
    const float cs = Layers ? CtstarP(i) * pbk(i) : CtstarP(i);
    Ctkstar(i) = cs;
    const float At = static_cast<float>(idry(i) * icellmask(i)) * area(i) / dtime;
    const float Se = area(i) * wsfall * alphat(i);
    sp(i) = 0.0f - (((1.0f / btk(i) - 1.0f) * h(i) + h1(i)) * At + Se);
    su(i) = 0.0f + (Ctk1(i) * h1(i) * At / btk1(i) + cs * Se);
  }
}

// The cells c0..c1 (at most kAssemblyBlock): the face slots, the cell terms, then the
// wet/dry part where a cell is not wet or has a dry neighbour.
template <class Rule>
void assembly_block(const ClassAssembly& a, int c0, int c1, Rule rule) {
  std::array<int, kAssemblyBlock> flags;
  const BlockVec<int> drynb(flags.data(), c0, c1 - c0 + 1);  // the cells with a dry neighbour
  for (int i = c0; i <= c1; ++i) drynb(i) = 0;
  const Vec<const int> ncface(a.g.ncface);
  int nfmin = kMaxFaces, nfmax = 0;
  for (int i = c0; i <= c1; ++i) {
    nfmin = std::min(nfmin, ncface(i));
    nfmax = std::max(nfmax, ncface(i));
  }
  for (int k = 1; k <= nfmax; ++k) {
    if (k <= nfmin) {
      slot_faces(a, k, c0, c1, drynb, rule);
    } else {
      for (int i = c0; i <= c1; ++i)
        if (k <= ncface(i)) slot_faces(a, k, i, i, drynb, rule);
    }
  }
  if (a.pbk.size() > 0) {
    cell_terms<true>(a, c0, c1);
  } else {
    cell_terms<false>(a, c0, c1);
  }
  for (int i = c0; i <= c1; ++i)
    if (a.idry(i) != 1 || drynb(i) != 0) concentration_wet_dry(a.t, i);
}

template <class Rule>
void concentration_assembly(Model& m, int ks, Rule rule) {
  auto& s = m.sed;
  const auto& g = m.grid;
  auto& f = m.flow;
  const ConcentrationTerms t = concentration_terms(m, ks);
  const ClassAssembly a{g,
                        f,
                        t,
                        Vec<const int>(f.idry),
                        Vec<const int>(f.icellmask),
                        Vec<const float>(g.area),
                        Vec<const float>(f.h),
                        Vec<const float>(f.h1),
                        Vec<const float>(s.alphat),
                        column_of(std::as_const(s.rsk), ks),
                        column_of(std::as_const(s.CtstarP), ks),
                        s.pbk.empty() ? Vec<const float>(nullptr, 0) : column_of(std::as_const(s.pbk), ks, 1),
                        column_of(std::as_const(s.btk), ks),
                        column_of(std::as_const(s.btk1), ks),
                        column_of(std::as_const(s.Ctk1), ks),
                        column_of(s.Ctkstar, ks),
                        Vec<float>(f.su),
                        Vec<float>(f.sp),
                        s.schmidt,
                        s.constmix,
                        f.tiny,
                        s.wsfall(ks),
                        m.run.dtime};
  for_cell_blocks<kAssemblyBlock>(g.ncells, [&](int c0, int c1) { assembly_block(a, c0, c1, rule); });
}

// The column of class ks into the work array and back.
void column_out(Model& m, int ks) {
  auto& s = m.sed;
  for (int i = 1; i <= m.grid.ncellsD; ++i) s.ctkcol(i) = s.Ctk(i, ks);
}
void column_in(Model& m, int ks) {
  auto& s = m.sed;
  for (int i = 1; i <= m.grid.ncellsD; ++i) s.Ctk(i, ks) = s.ctkcol(i);
}

std::string iteration_line(const Model& m, int iter) {
  const auto& s = m.sed;
  std::string line = "     " + fw::I(iter, 10) + " " + fw::E(s.ctkres, 13, 4) + " ";
  if (s.nsed > 1 && s.lsedcouple) line += fw::E(s.errpbk, 13, 4) + " ";
  return line;
}

std::string iteration_header(const Model& m) {
  return m.sed.nsed > 1 && m.sed.lsedcouple ? " Sediment: iter      Ctk_res       errpbk" : " Sediment: iter      Ctk_res";
}

// One class: assemble, boundary terms, solve, checks, clip.
void solve_class(Model& m, int ks) {
  auto& s = m.sed;
  switch (m.flow.ndsch) {
    case 1:
      COEFFHYBRID_SOURCE_C(m, ks);
      break;
    case 3:
      COEFFHLPA_SOURCE_C(m, ks);
      break;
    default:  // EXPONENTIAL, and the schemes without a concentration form of their own
      COEFFEXPON_SOURCE_C(m, ks);
      break;
  }
  BOUND_C(m, ks);
  column_out(m, ks);
  SOLVER(m, s.ctkcol, 4);
  if (m.solver.isolvstat == 0) stop_model_divergent(m.io);
  const int nd = m.grid.ncellsD;
  for (int i = 1; i <= nd; ++i)
    if (!std::isfinite(s.ctkcol(i))) {
      m.io.line_both("");
      m.io.say_both("ERROR: Sediment concentration is not a finite number");
      m.io.say_both("i,mapid(i),ks " + fw::G(i) + " " + fw::G(i <= m.grid.ncells ? m.grid.mapid(i) : 0) + " " +
                    fw::G(ks));
      stop_model_divergent(m.io);
    }
  s.ctkres = std::max(s.ctkres, m.flow.rnorm(4));
  for (int i = 1; i <= nd; ++i) s.ctkcol(i) = std::clamp(s.ctkcol(i), 0.0f, 200.0f);
  column_in(m, ks);
}

}  // namespace

void COEFFHYBRID_SOURCE_C(Model& m, int ks) {
  concentration_assembly(m, ks, [](float D, float F, float tiny) { return hybrid_coefficient(D, F, tiny); });
}

void COEFFEXPON_SOURCE_C(Model& m, int ks) {
  concentration_assembly(m, ks,
                         [](float D, float F, float tiny) { return scalar_exponential_coefficient(D, F, tiny); });
}

// Hard-bottom limit: r = min(1, max(0, 0.01 (zb1 - hardzb)/d50)), E = r Ctkstar;
// Ctkstar = min(E, Ctk) at or below the hard bottom, else E.
void COEFFHLPA_SOURCE_C(Model& m, int ks) {
  auto& s = m.sed;
  capacity_and_diffusivity(m, ks);
  for (int j = 1; j <= s.nhard; ++j) {
    const int c = s.idhard(j);
    const float r = std::min(1.0f, std::max(0.0f, (s.zb1(c) - s.hardzb(c)) * 0.01f / s.d50(c)));
    const float E = r * s.Ctkstar(c, ks);
    s.Ctkstar(c, ks) = s.zb1(c) <= s.hardzb(c) + 1e-6f ? std::min(E, s.Ctk(c, ks)) : E;
  }
  column_out(m, ks);
  HLPA_CORRECTION(m, s.ctkcol, s.sedvisk);
  SOURCE_C(m, ks);
}

void sediment_update(Model& m) {
  SedimentState& s = m.sed;
  if (!s.lsediment) return;
  s.zb1 = m.flow.zb;
  s.Ctk1 = s.Ctk;
  if (s.ibtk > 0) s.btk1 = s.btk;
  if (!s.singlesize) {
    for (std::ptrdiff_t k = 1; k <= s.pbk1.extent(2); ++k)
      for (std::ptrdiff_t i = 1; i <= s.pbk1.extent(1); ++i) s.pbk1(i, k) = s.pbk(i, k, 1);
    s.db1 = s.db;
  }
}

void sediment_restore(Model& m) {
  SedimentState& s = m.sed;
  if (!s.lsediment) return;
  m.flow.zb = s.zb1;
  s.Ctk = s.Ctk1;
  if (s.ibtk > 0) s.btk = s.btk1;
  if (!s.singlesize) {
    for (std::ptrdiff_t k = 1; k <= s.pbk1.extent(2); ++k)
      for (std::ptrdiff_t i = 1; i <= s.pbk1.extent(1); ++i) s.pbk(i, k, 1) = s.pbk1(i, k);
    s.db = s.db1;
  }
}

bool sediment_converged(Model& m, int iter) {
  auto& s = m.sed;
  if (!(iter >= s.sedmaxit / 2 || s.ctkres < 1e-12f)) return false;
  auto settled = [](float r, float r0, float tol, float absdiff) {
    const float d = std::abs(r - r0);
    return r <= tol || d <= absdiff || d / std::max(r0, tol) <= 0.01f;
  };
  bool ok;
  if (s.singlesize) {
    ok = settled(s.ctkres, s.ctkres0, s.ctkrestol, 1e-8f);
  } else {
    ok = settled(s.ctkres, s.ctkres0, s.ctkrestol, 1e-7f) && settled(s.errpbk, s.errpbk0, s.pbkerrtol, 1e-6f);
  }
  if (ok) return true;
  s.ctkres0 = s.ctkres;
  if (!s.singlesize) s.errpbk0 = s.errpbk;
  return false;
}

int sediment_iterations(Model& m, const std::function<void(int)>& iterate) {
  auto& s = m.sed;
  m.io.con.line(iteration_header(m));
  s.ctkres0 = 0.0f;
  s.errpbk0 = 0.0f;
  int reported = s.sedmaxit + 1;
  for (int iter = 1; iter <= s.sedmaxit; ++iter) {
    s.ctkres = 0.0f;
    s.errpbk = 0.0f;
    iterate(iter);
    if (iter == 1 || iter % 10 == 0) m.io.con.line(iteration_line(m, iter));
    if (sediment_converged(m, iter)) {
      reported = iter;
      break;
    }
  }
  m.flow.rnorm(4) = s.ctkres;
  m.io.diag.append(std::vector<std::string>{iteration_header(m), iteration_line(m, reported)});
  if (reported % 5 != 0 && reported < s.sedmaxit - 1) m.io.con.line(iteration_line(m, reported));
  return reported;
}

void SED_CELL_DUMP(const Model& m, int i, int ks) {
  const auto& s = m.sed;
  const auto& f = m.flow;
  auto& con = const_cast<Model&>(m).io.con;
  auto item = [&](const std::string& label, float v) { con.say(label + " " + fw::G(v)); };
  con.line("");
  con.say("id= " + fw::G(m.grid.mapid(i)) + " ks= " + fw::G(ks));
  item("Ctk1(i,ks) ", s.Ctk1(i, ks));
  item("Ctk(i,ks) ", s.Ctk(i, ks));
  item("Ctkstar(i,ks) ", s.Ctkstar(i, ks));
  item("CtstarP(i,ks) ", s.CtstarP(i, ks));
  if (!s.pbk.empty()) item("pbk(i,ks,1) ", s.pbk(i, ks, 1));
  item("Sb(i,ks) ", s.Sb(i, ks));
  item("alphat(i)", s.alphat(i));
  item("su(i) ", f.su(i));
  item("sp(i) ", f.sp(i));
  item("h(i) ", f.h(i));
  item("eta(i) ", f.eta(i));
  item("zb(i) ", f.zb(i));
  item("dz(i) ", s.dz(i));
  item("uv(i) ", f.uv(i));
  if (m.run.waveon) {
    const WaveForcing& w = m.flow.waves;
    item("Whgt(i) ", w.waveh(i));
    item("Worb(i) ", w.waveob(i));
    item("Wper(i) ", w.wavet(i));
  }
}

void BND_BED_COPY(Model& m) {
  auto& s = m.sed;
  auto& zb = m.flow.zb;
  const auto& g = m.grid;
  const auto& b = m.bnd;
  auto copy = [&](const Array1<int>& cells, const Array1<int>& faces, int n) {
    for (int j = 1; j <= n; ++j) {
      const int c = cells(j), ghost = g.cell2cell(c, faces(j));
      s.dz(ghost) = s.dz(c);
      zb(ghost) = zb(c);
    }
  };
  copy(b.iwallbnd_cell, b.iwallbnd_face, b.nwallbnd);
  copy(b.iqbnd_cell, b.iqbnd_face, b.nqbnd > 0 ? b.iqbnd_ptr(b.nqbnd) : 0);
  copy(b.iwsebnd_cell, b.iwsebnd_face, b.nwsebnd > 0 ? b.iwsebnd_ptr(b.nwsebnd) : 0);
  copy(b.icsbnd_cell, b.icsbnd_face, b.ncsbnd > 0 ? b.icsbnd_ptr(b.ncsbnd) : 0);
}

void sediment_depth_update(Model& m) {
  auto& s = m.sed;
  auto& f = m.flow;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const float hmin = f.hmin, grav = f.grav;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    const float hold = f.h(i);
    f.h(i) = std::max(hmin, f.p(i) / grav - f.zb(i));
    if (f.h(i) > 2.0f * hmin && hold > 2.0f * hmin)
      for (int k = 1; k <= nsed; ++k) s.Ctk(i, k) = s.Ctk(i, k) * hold / f.h(i);
  }
}

void SEDIMENT(Model& m) {
  auto& s = m.sed;
  auto& f = m.flow;
  const auto& g = m.grid;
  const int ncells = g.ncells, nd = g.ncellsD, nsed = s.nsed;
  if (nsed > 1 || s.vard50 || s.ltracer) HIDING_EXPOSURE(m);
  transport_capacity(m);
  // Hard bottom and ramp: CtstarP *= max(0, min(1, 0.01 (zb1 - hardzb)/d50)) ramp.
  for (int i = 1; i <= ncells; ++i) {
    const float hbfac = std::max(0.0f, std::min(1.0f, 0.01f * (s.zb1(i) - s.hardzb(i)) / s.d50(i))) * m.run.ramp;
    for (int k = 1; k <= nsed; ++k) s.CtstarP(i, k) *= hbfac;
  }
  SED_INFLOW_LOAD(m);
  for (int k = 1; k <= nsed; ++k)
    for (int i = 1; i <= nd; ++i) s.CtstarP(i, k) = std::min(s.CtstarP(i, k), 200.0f);
  const bool lmorph = m.run.timehrs > m.run.rampdur || s.lmorphramp;
  SED_ADAPTATION(m);
  if (s.ibtk == 1) BTK_EXPONENTIAL(m);
  if (s.ibtk == 2) BTK_ROUSE(m);
  MIXING_LAYER(m);

  sediment_iterations(m, [&](int) {
    for (int k = 1; k <= nsed; ++k) solve_class(m, k);
    if (s.lusebedslope) BEDLOAD_FACEFLUX(m);
    if (s.wavesed) SED_WAVE_TRANS(m);
    if (lmorph) {
      if (s.singlesize) {
        BEDCHANGE(m);
      } else {
        BEDCHANGESORT(m);
      }
    }
  });
  if (!s.singlesize && lmorph) BEDGRAD(m);
  SEDTOTAL(m);
  if (!s.singlesize) {
    SEDPERCENTILE(m, 50, s.d50);
    SEDPERCENTILE(m, 90, s.d90);
    const float viskin = f.viskin;
    for (int i = 1; i <= ncells; ++i) {
      s.dstar50(i) = s.d50(i) * std::pow(s.sgsub * f.grav, 0.333333f) / std::pow(viskin, 0.6666667f);
      if (s.ifallvel == 1)
        s.wsfall50(i) = (std::sqrt(107.32959f + 1.049f * s.dstar50(i) * s.dstar50(i) * s.dstar50(i)) - 10.36f) *
                        viskin / s.d50(i);
    }
    if (s.ifallvel != 1) FALLVEL_WU(m, ncells, s.d50, s.dstar50, s.wsfall50);
    copy_to_ghost_cells(m, s.dstar50);
    copy_to_ghost_cells(m, s.wsfall50);
  }
  // Bed update: zb = zb1 + dz, and the run's bed change dzcum += dz in 64 bits.
  auto& dzcum = cumulative_bed_change(s, ncells);
  for (int i = 1; i <= ncells; ++i) {
    if (std::abs(s.dz(i)) > 0.5f * f.h(i)) {
      m.io.line_both("");
      m.io.say_both("WARNING: Large bed change");
      SED_CELL_DUMP(m, i, 1);
    }
    f.zb(i) = s.zb1(i) + s.dz(i);
    dzcum(i) += s.dz(i);
  }
  if (s.lavalanche) AVALANCHE(m);
  sediment_depth_update(m);
  if (s.lsedbal && lmorph) SED_BALANCE(m);
  BND_BED_COPY(m);
}

}  // namespace hov
