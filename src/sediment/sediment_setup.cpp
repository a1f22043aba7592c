#include "sediment/sediment_setup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/dataset_readers.h"
#include "core/wave_levels.h"
#include "model.h"
#include "platform/format.h"
#include "sediment/bed_datasets.h"
#include "sediment/grain_sizes.h"
#include "sediment/hard_bottom.h"
#include "sediment/sediment_strings.h"
#include "sediment/total_load_correction.h"

namespace hov {

namespace {

// The "No grain size specified" stop.
[[noreturn]] void no_grain_size(Model& m) {
  sediment_setup_stop(m,
                      {"ERROR: No grain size specified",
                       "  Use cards: CONSTANT_GRAIN_SIZE, TRANSPORT_GRAIN_SIZE or MULTIPLE_GRAIN_SIZES"},
                      m.run.cardfile);
}

// Every per-class list from the cards must hold the final number of classes.
void check_class_lists(Model& m) {
  const auto& s = m.sed;
  const auto n = static_cast<std::ptrdiff_t>(s.nsed);
  const auto refuse = [&](const std::string& cards, std::ptrdiff_t count) {
    sediment_setup_stop(m,
                        {"ERROR: " + cards + " give " + std::to_string(count) + " size classes, but " +
                             std::to_string(s.nsed) + " are used",
                         "Check the cards of the size classes in " + m.run.cardfile},
                        m.run.cardfile);
  };
  if (!s.dlim.empty() && (s.diam.size() != n || s.dlim.size() != n + 1))
    refuse("MULTIPLE_GRAIN_SIZES, SEDIMENT_SIZE_CLASS_DIAMETERS or SEDIMENT_SIZE_CLASS_LIMITS", s.diam.size());
  if (!s.wsfall.empty() && s.wsfall.size() != n)
    refuse("SEDIMENT_FALL_VELOCITY or SEDIMENT_FALL_VELOCITIES", s.wsfall.size());
  if (s.ibedcomp == 4 && s.classfrac.size() != n) {
    if (s.classfrac.empty())
      sediment_setup_stop(
          m,
          {"ERROR: BED_COMPOSITION_INPUT SIZE_CLASS_FRACTIONS needs the card SEDIMENT_SIZE_CLASS_FRACTIONS",
           "Check the cards of the size classes in " + m.run.cardfile},
          m.run.cardfile);
    refuse("SEDIMENT_SIZE_CLASS_FRACTIONS", s.classfrac.size());
  }
}

// Single size: one class, one layer, all fractions 1; d50 from the grain-size
// card or the D50 dataset (mm there), d90 = 2.5 d50.
void single_size(Model& m) {
  auto& s = m.sed;
  const int nd = m.grid.ncellsD;
  const int nc = m.grid.ncells;
  s.pbk.assign(nd, 1, 1, 1.0f);
  s.pbk1.assign(nd, 1, 1.0f);
  s.d50.assign(nd, 0.0f);
  s.d90.assign(nd, 0.0f);
  const PercentileDataset& d50set = s.pctdataset(percentile_entry(50));
  const auto read_d50 = [&] {
    Array1<float> values(nd, 0.0f);
    int ierr = 0;
    READ_SCALAR_DSET(m, d50set.file, d50set.path, values, ierr);
    if (ierr < 0)
      sediment_setup_stop(m,
                          {"ERROR: Could not find D50 dataset ", "       File: " + d50set.file,
                           "       Path: " + d50set.path, "Check input files and restart"},
                          d50set.file);
    for (int i = 1; i <= nc; ++i)
      if (!(values(i) > 0.0f))
        sediment_setup_stop(
            m,
            {"ERROR: Grain size " + fw::F(values(i), 0, 4) + " is not positive in cell " + std::to_string(i),
             "       File: " + d50set.file, "       Path: " + d50set.path, "Check input files and restart"},
            d50set.file);
    copy_to_ghost_cells(m, values);
    for (int i = 1; i <= nd; ++i) s.d50(i) = values(i) / 1000.0f;
  };
  if (s.vard50 || s.ltracer) {
    read_d50();
  } else if (!s.diam.empty()) {
    s.d50.fill(s.diam(1));
  } else {
    s.ld50dset = true;
    s.vard50 = false;
    s.diam.assign(1);
    read_d50();
    double sum = 0.0;
    for (int i = 1; i <= nc; ++i) {
      sum += s.d50(i);
      if (std::fabs(s.d50(i) - s.d50(1)) > 1e-6f) s.vard50 = true;
    }
    if (s.vard50) {
      s.diam(1) = static_cast<float>(sum / std::max(nc, 1));
    } else {
      s.diam(1) = s.d50(1);
      s.d50.fill(s.diam(1));
    }
  }
  for (int i = 1; i <= nd; ++i) s.d90(i) = 2.5f * s.d50(i);
}

// Working layer count and the layer thicknesses (multiple sizes).
void bed_layers(Model& m) {
  auto& s = m.sed;
  const int nd = m.grid.ncellsD;
  s.nlayer = s.nlayer == 1 ? 8 : s.nlayer + 1;
  if (s.laythk.empty()) s.laythk.assign(s.nlayer, 0.5f);
  s.dbmix = std::max(s.dbmix, s.dbmin);
  s.nlayer = std::max(s.nlayer, s.nlaythk);
  const int nlay = s.nlayer;
  s.db.assign(nd, nlay, s.dbmax);
  s.db1.assign(nd, nlay, 0.0f);
  if (s.ilaythk == 3) {
    READ_LAYER_DATASETS(m);
    return;
  }
  // Layer 1 the mixing layer, layer 2 the rest of the first thickness, layer
  // k + 1 the k-th listed thickness (LAYER_THICKNESS), deeper layers the last.
  std::vector<float> t(static_cast<std::size_t>(nlay) + 1, s.dbmax);
  if (s.ilaythk == 1) std::fill(t.begin(), t.end(), s.laythk(1));
  if (s.ilaythk == 2) {
    const int n = static_cast<int>(s.laythk.size());
    for (int l = 3; l <= nlay; ++l) t[static_cast<std::size_t>(l)] = s.laythk(std::min(l - 1, n));
  }
  t[1] = s.dbmix;
  t[2] = s.laythk(1) - s.dbmix;
  if (nlay >= 2 && !(t[2] > 0.0f))
    sediment_setup_stop(m,
                        {"ERROR: Bed layer 2 would be " + fw::F(t[2], 0, 4) + " m thick",
                         "  The first layer thickness (BED_LAYERS_THICKNESS or BED_LAYERS_CONSTANT_THICKNESS, "
                         "default 0.5 m) must exceed the mixing-layer thickness (MIXING_LAYER_CONSTANT_THICKNESS)",
                         "Check the cards in " + m.run.cardfile},
                        m.run.cardfile);
  for (int l = 1; l <= nlay; ++l)
    for (int i = 1; i <= nd; ++i) s.db(i, l) = t[static_cast<std::size_t>(l)];
}

// Log-normal methods: the percentile datasets the method needs (mm).
void read_method_datasets(Model& m, std::initializer_list<int> percentiles) {
  auto& s = m.sed;
  for (int p : percentiles) {
    const PercentileDataset& d = s.pctdataset(percentile_entry(p));
    read_grain_size_dataset(m, d.file, d.path, percentile_values(m, percentile_entry(p)));
  }
}

// Bed composition of the multiple-size model by ibedcomp (sizes in mm until the end).
void bed_composition(Model& m) {
  auto& s = m.sed;
  const int nd = m.grid.ncellsD;
  const int nlay = s.nlayer;
  const bool class_list = !s.dlim.empty();
  s.d35.assign(nd, 0.0f);
  s.d90.assign(nd, 0.0f);
  const auto classes_from_d50 = [&] {
    if (class_list) return;
    SIZECLASS_FROM_D50(m);
    CLASS_DIAMETERS(m);
  };
  switch (s.ibedcomp) {
    case 1:
      read_method_datasets(m, {50});
      classes_from_d50();
      BEDFRAC_D50_SIGMA(m);
      break;
    case 2:
      s.d16.assign(nd, 0.0f);
      s.d84.assign(nd, 0.0f);
      read_method_datasets(m, {16, 50, 84});
      classes_from_d50();
      BEDFRAC_D16_D50_D84(m);
      for (int i = 1; i <= nd; ++i) {
        s.d16(i) /= 1000.0f;
        s.d84(i) /= 1000.0f;
      }
      break;
    case 3:
      read_method_datasets(m, {35, 50, 90});
      classes_from_d50();
      BEDFRAC_D35_D50_D90(m);
      break;
    case 4: {
      if (!class_list) no_grain_size(m);
      float sum = 0.0f;
      for (float f : s.classfrac) sum += f;
      if (!(sum > 0.0f))
        sediment_setup_stop(m, {"ERROR: The class fractions of SEDIMENT_SIZE_CLASS_FRACTIONS sum to 0 or less"},
                            m.run.cardfile);
      for (int k = 1; k <= s.nsed; ++k)
        for (int l = 1; l <= nlay; ++l)
          for (int i = 1; i <= nd; ++i) s.pbk(i, k, l) = s.classfrac(k) / sum;
      break;
    }
    case 5:
      if (!class_list) no_grain_size(m);
      READ_BED_FRACTIONS(m);
      break;
    case 6:
      if (!class_list) no_grain_size(m);
      READ_PERCENTILES(m);
      BEDFRAC_PERCENTILES(m);
      break;
    default:
      break;
  }
  // Ghost cells take the bed of their boundary cells.
  Array1<float> column(nd);
  for (int l = 1; l <= nlay; ++l) {
    for (int k = 1; k <= s.nsed; ++k) {
      for (int i = 1; i <= nd; ++i) column(i) = s.pbk(i, k, l);
      copy_to_ghost_cells(m, column);
      for (int i = m.grid.ncells + 1; i <= nd; ++i) s.pbk(i, k, l) = column(i);
    }
  }
  for (float& d : s.diam) d /= 1000.0f;
  for (float& d : s.dlim) d /= 1000.0f;
}

// Multiple sizes: layers, classes, fractions, percentiles (m afterwards).
void multiple_sizes(Model& m) {
  auto& s = m.sed;
  const int nd = m.grid.ncellsD;
  if (s.nsed == 1) s.nsed = 5;
  if (s.dlim.empty()) s.diam.clear();  // a diameter left by a single-size card is no class list
  // Methods 4 to 6 take their classes from the cards.
  if (s.dlim.empty() && s.ibedcomp >= 4 && s.ibedcomp <= 6) no_grain_size(m);
  check_class_lists(m);
  bed_layers(m);
  s.dzk.assign(nd, s.nsed, 0.0f);
  s.d50.assign(nd, 0.0f);
  s.pbk.assign(nd, s.nsed, s.nlayer, 0.0f);
  s.pbk1.assign(nd, s.nsed, 0.0f);
  s.pbkex.assign(nd, s.nsed, 0.0f);
  bed_composition(m);
  for (int k = 1; k <= s.nsed; ++k)
    for (int i = 1; i <= nd; ++i) s.pbk1(i, k) = s.pbk(i, k, 1);
  s.db1 = s.db;
  s.dlimlog.assign(s.nsed + 1);
  for (int k = 1; k <= s.nsed + 1; ++k) s.dlimlog(k) = std::log(s.dlim(k));
  s.dbmid = std::min(2.5f * s.dbmin, s.dbmax);
  SEDPERCENT(m);
  copy_to_ghost_cells(m, s.d35);
  copy_to_ghost_cells(m, s.d50);
  copy_to_ghost_cells(m, s.d90);
}

// Concentrations, transport, bed change, adaptation lengths and derived scalars.
void transport_arrays(Model& m) {
  auto& s = m.sed;
  const int nd = m.grid.ncellsD;
  const int ns = s.nsed;
  for (Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.CtstarP, &s.Sb, &s.qbk, &s.stofac, &s.stofac1, &s.ctkold})
    a->assign(nd, ns, 0.0f);
  s.rsk.assign(nd, ns, 1.0f);
  s.varsigma.assign(nd, ns, 1.0f);
  for (Array1<float>* a : {&s.Ct, &s.Ctstar, &s.qtx, &s.qty, &s.dz}) a->assign(nd, 0.0f);
  s.rstot.assign(nd, 1.0f);
  s.alphat.assign(nd, 1.0f);
  s.zb1 = m.flow.zb;
  s.zb0 = m.flow.zb;
  s.dzcum.assign(m.grid.ncells, 0.0);
  if (s.iadapttot == 5 || s.iadapttot == 6) {
    s.adaptlenbc.assign(nd, s.adaptlenb);
    s.adaptlensc.assign(nd, s.adaptlens);
  }
  if (s.iadapttot == 3 || s.iadapttot == 5 || s.iadapttot == 6) s.adaptlenc.assign(nd, s.adaptlent);
  if (s.iadapttot == 3) {
    int ierr = 0;
    READ_SCALAR_DSET(m, s.adlenfile, s.adlenpath, s.adaptlenc, ierr);
    if (ierr < 0)
      sediment_setup_stop(m,
                          {"ERROR: Could not read the adaptation length dataset", "       File: " + s.adlenfile,
                           "       Path: " + s.adlenpath, "Check input files and restart"},
                          s.adlenfile);
    copy_to_ghost_cells(m, s.adaptlenc);
  }
  s.repose = std::tan(s.repose * m.flow.deg2rad);
  s.solidfrac = 1.0f - s.porosity;
  s.sgsub = s.rhosed / m.flow.rhow - 1.0f;
}

// Per class: D*, the critical Shields parameter and stress; fall velocities per
// class (unless given on cards) and per cell.
//   D* = d ((s-1) g)^(1/3) / nu^(2/3); theta_cr = 0.3/(1 + 1.2 D*) + 0.055 (1 - exp(-0.02 D*));
//   tau_cr = (rhosed - rhow) g theta_cr d.
void grain_quantities(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int ns = s.nsed;
  s.dstar.assign(ns);
  s.thetacr.assign(ns);
  s.taucr.assign(ns);
  for (int k = 1; k <= ns; ++k) {
    s.dstar(k) = dimensionless_grain_size(s.diam(k), s.sgsub, f.grav, f.viskin);
    s.thetacr(k) = 0.3f / (1.0f + 1.2f * s.dstar(k)) + 0.055f * (1.0f - std::exp(-0.02f * s.dstar(k)));
    s.taucr(k) = (s.rhosed - f.rhow) * f.grav * s.thetacr(k) * s.diam(k);
  }
  if (s.wsfall.empty()) {
    s.wsfall.assign(ns);
    if (s.ifallvel == 1) {
      FALLVEL_SOULSBY(m, ns, s.diam, s.dstar, s.wsfall);
    } else {
      FALLVEL_WU_COEF(m);
      FALLVEL_WU(m, ns, s.diam, s.dstar, s.wsfall);
    }
  }
  const int nc = m.grid.ncells;
  const int nd = m.grid.ncellsD;
  s.dstar50.assign(nd, 0.0f);
  s.wsfall50.assign(nd, 0.0f);
  for (int i = 1; i <= nc; ++i) s.dstar50(i) = dimensionless_grain_size(s.d50(i), s.sgsub, f.grav, f.viskin);
  if (s.ifallvel == 1) {
    FALLVEL_SOULSBY(m, nc, s.d50, s.dstar50, s.wsfall50);
  } else {
    FALLVEL_WU_COEF(m);
    FALLVEL_WU(m, nc, s.d50, s.dstar50, s.wsfall50);
  }
  copy_to_ghost_cells(m, s.dstar50);
  copy_to_ghost_cells(m, s.wsfall50);
}

// Constant waves, in every run mode: waveon and every wave field of the flow grid,
// both levels alike, without a ramp (constant_wave_forcing: from linear theory at the
// start depth of each wet cell). They stand in for a wave model in run mode 2; in run
// modes 3 and 4 the start-up's allocation of the forcing and the steering's forcing
// at every step replace them.
void constant_waves(Model& m) {
  const auto& s = m.sed;
  if (!s.lwaveconst) return;
  m.run.waveon = true;
  constant_wave_forcing(m, s.waveconsth, s.waveconstt, s.waveconstdir);
}

}  // namespace

// Reads: the sediment settings (m.sed), m.grid, m.flow (zb, h, idry, hmin, grav,
// rhow, viskin, deg2rad, twopi), m.run (cardfile, waveon), the
// datasets named on the cards. Writes: every sediment array and derived setting
// of m.sed; with constant waves the wave forcing m.flow.waves (through
// constant_wave_forcing) and m.run.waveon.
void SED_INIT(Model& m) {
  auto& s = m.sed;
  const int nd = m.grid.ncellsD;
  if (s.singlesize) {
    single_size(m);
  } else {
    multiple_sizes(m);
  }
  transport_arrays(m);
  if (s.diam.empty()) no_grain_size(m);
  grain_quantities(m);
  s.kslabel.assign(s.nsed);
  for (int k = 1; k <= s.nsed; ++k) s.kslabel(k) = (k < 10 ? "0" : "") + std::to_string(k);

  s.hardzb.assign(nd, -999.0f);
  if (s.lhardbottom) HARDBOTTOM_READ(m);
  // Every tidal-gate cell has a hard bottom at least as high as its gate's sill.
  const auto& b = m.bnd;
  for (int j = 1; j <= b.ngate; ++j)
    for (int e = b.igateptr(j - 1) + 1; e <= b.igateptr(j); ++e)
      s.hardzb(b.gatecell(e)) = std::max(s.hardzb(b.gatecell(e)), b.gatesill(j));
  constant_waves(m);
  if (s.ltracer) READ_TRACER_FRACTION(m);
  s.cumefflux = 0.0;
  if (!m.run.waveon) s.wavesed = false;
  if (s.wavesed) {
    s.facrollsusp = s.rollerfac * s.suspscale * s.onshorefac;
    s.facasymbed = s.asymfac * s.onshorefac * s.bedscale;
    s.facundsusp = s.suspscale * s.offshorefac * s.undertowfac;
    s.facundbed = s.offshorefac * s.bedscale * s.undertowfac;
    s.qwk.assign(nd, s.nsed, 0.0f);
    s.qwsk.assign(nd, s.nsed, 0.0f);
  }
  s.awatfac = s.awatanabe / (m.flow.rhow * m.flow.grav);
  SED_BC_READ(m);
  s.btk.assign(nd, s.nsed, s.btkconst);
  s.btk1.assign(nd, s.nsed, s.btkconst);
  if (s.ibtk > 0) BTK_TABLE(m);
  if (s.lconstmix) {
    s.schmidt = 1e25f;
  } else {
    s.constmix = 0.0f;
  }
  s.dbmin0.assign(nd, s.dbmin);
  s.sedvisk.assign(nd, kMaxFaces, 0.0f);
  // The advection schemes without a concentration form of their own assemble as EXPONENTIAL.
  const int scheme = m.flow.ndsch;
  if (scheme != 1 && scheme != 2 && scheme != 3)
    m.io.say_both("WARNING: Sediment is transported with the EXPONENTIAL scheme under the advection scheme " +
                  (scheme >= 0 && scheme <= 5 ? m.flow.advname[static_cast<std::size_t>(scheme)] : std::to_string(scheme)));
  s.ctkcol.assign(nd, 0.0f);
}

}  // namespace hov
