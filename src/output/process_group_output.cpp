/*
 * Turns the model's sediment, bed, salinity and wind state into named datasets, appending one step
 * at the current clock to the file of the output group concerned. Most functions fill a scratch
 * array with a converted or derived field and hand it at once to one of two small helpers, which
 * add the file name and the time. The scratch arrays work1 to work3 are shared by these functions,
 * so a field must be written out before the next one is built in the same array. Switches and
 * formulation numbers in the model state decide which datasets appear.
 */
#include "output/process_group_output.h"

#include <cmath>

#include "model.h"
#include "output/dataset_writers.h"
#include "output/super_files.h"
#include "sediment/sediment_percentile.h"
#include "sediment/sediment_settings.h"
#include "wind/wind_curves.h"

namespace hov {

namespace {

// The group number g serves only to pick the file; the time is read from the model clock, so
// datasets written without a clock change between them carry the same time.
void scalar(Model& m, int g, const std::string& prefix, const std::string& name, const Array1<float>& v,
            const char* units, int mapflag) {
  WRITE_SCALAR_DSET(m, m.out.outgroup(g).file, prefix, name, v, units, m.run.timehrs, mapflag);
}

void vector(Model& m, int g, const std::string& prefix, const std::string& name, const Array1<float>& x,
            const Array1<float>& y, const char* units, int mapflag) {
  WRITE_VECTOR_DSET(m, m.out.outgroup(g).file, prefix, name, x, y, units, m.run.timehrs, mapflag);
}

// target = SEDPERCENTILE(p) (created at ncellsD when absent); written as 1000 target in mm.
void percentile_dataset(Model& m, const std::string& prefix, const std::string& name, int p, Array1<float>& target) {
  const int nd = m.grid.ncellsD;
  // The size test lets a caller pass an array that was never allocated; an array already of size
  // nd keeps its values until SEDPERCENTILE runs.
  if (target.size() != nd) target.assign(nd, 0.0f);
  SEDPERCENTILE(m, p, target);
  // The millimetre copy goes to work1 so that target stays in metres, for example 0.0002 m is
  // written as 0.2. A caller must therefore not pass work1 as target.
  auto& mm = m.out.work1;
  for (int i = 1; i <= nd; ++i) mm(i) = 1000.0f * target(i);
  scalar(m, kBedGroup, prefix, name, mm, "mm", kAllCells);
}

// The layer label: a blank and "(j)".
std::string layer_label(int j) { return " (" + std::to_string(j) + ")"; }

}  // namespace

// Class 3 gives "03" and class 12 gives "12"; a number of three digits would pass unpadded.
std::string size_class_label(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

// Reads: Ct, Ctstar, qtx, qty, iformulation, wavesed, qwk, nsed, wunitx, wunity.
// qw(i) = sum_k qwk(i, k), i = 1..ncells.
void sediment_group_datasets(Model& m, const std::string& prefix) {
  const SedimentState& s = m.sed;
  scalar(m, kSedGroup, prefix, "Concentration", s.Ct, "kg/m^3", kWetCells);
  if (s.iformulation != 3) scalar(m, kSedGroup, prefix, "Capacity", s.Ctstar, "kg/m^3", kWetCells);
  vector(m, kSedGroup, prefix, "Total_Sediment_Transport", s.qtx, s.qty, "m^2/s", kWetCells);
  if (m.out.lsuper) {
    WRITE_SUPER_SCALAR(m, "Concentration", "Ct", s.Ct);
    WRITE_SUPER_VECTOR(m, "Sediment_Transport", "Qt", s.qtx, s.qty);
  }
  // Everything below needs the wave-induced transport, so without it the group ends here with its
  // main datasets already written.
  if (!s.wavesed) return;
  auto& qw = m.out.work1;
  auto& qx = m.out.work2;
  auto& qy = m.out.work3;
  const WaveForcing& wf = m.flow.waves;
  for (int i = 1; i <= m.grid.ncells; ++i) {
    float sum = 0.0f;
    // The wave transport is stored per size class as a magnitude; the sum is then split along the
    // wave direction. Two classes of 1e-5 and 3e-5 give 4e-5, and with direction (0.6, 0.8) the
    // vector is (2.4e-5, 3.2e-5).
    for (int k = 1; k <= s.nsed; ++k) sum += s.qwk(i, k);
    qw(i) = sum;
    qx(i) = sum * wf.wunitx(i);
    qy(i) = sum * wf.wunity(i);
  }
  scalar(m, kSedGroup, prefix, "Wave_Sed_Trans_Onshore", qw, "m^2/s", kWetCells);
  vector(m, kSedGroup, prefix, "Wave_Sed_Trans", qx, qy, "m^2/s", kWetCells);
}

// Reads: zb, zb0. Depth = -zb, Morphology_Change = zb - zb0.
void morphology_group_datasets(Model& m, const std::string& prefix) {
  const auto& zb = m.flow.zb;
  const auto& zb0 = m.sed.zb0;
  auto& depth = m.out.work1;
  auto& dz = m.out.work2;
  for (int i = 1; i <= m.grid.ncellsD; ++i) {
    // Depth is positive below the datum: zb = -2.5 gives 2.5. If zb0 was -3.0, the change is +0.5,
    // so deposition is positive and erosion negative.
    depth(i) = -zb(i);
    dz(i) = zb(i) - zb0(i);
  }
  scalar(m, kMorphGroup, prefix, "Depth", depth, "m", kAllCells);
  scalar(m, kMorphGroup, prefix, "Morphology_Change", dz, "m", kAllCells);
  if (m.out.lsuper) {
    WRITE_SUPER_SCALAR(m, "Depth", "dep", depth);
    WRITE_SUPER_SCALAR(m, "Morphology_Change", "dz", dz);
  }
}

// Reads: sal.
void salinity_group_datasets(Model& m, const std::string& prefix) {
  scalar(m, kSaltGroup, prefix, "Salinity", m.sal.sal, "ppt", kWetCells);
  if (m.out.lsuper) WRITE_SUPER_SCALAR(m, "Salinity", "sal", m.sal.sal);
}

// Reads: the wind switches and fields, the wind curve, timehrs, rhow.
// Curve: f = (t - T(k)) / (T(k+1) - T(k)) clamped to 0..1, w = (1 - f) W(k) + f W(k+1).
void wind_group_datasets(Model& m, const std::string& prefix) {
  const WindState& w = m.wind;
  const int nd = m.grid.ncellsD, n = m.grid.ncells;
  auto& a = m.out.work1;
  auto& b = m.out.work2;
  auto& mag = m.out.work3;
  // A wind field takes precedence over a wind curve when both are on.
  if (w.lwindfld) {
    vector(m, kWindGroup, prefix, "Wind_Velocity", w.wndx, w.wndy, "m/s", kAllCells);
    for (int i = 1; i <= n; ++i) mag(i) = std::sqrt(w.wndx(i) * w.wndx(i) + w.wndy(i) * w.wndy(i));
    scalar(m, kWindGroup, prefix, "Wind_Magnitude", mag, "m/s", kAllCells);
    if (m.run.ldebug) {
      // The kinematic stress (m^2/s^2) times the water density: N/m^2.
      const float rho = m.flow.rhow;
      for (int i = 1; i <= nd; ++i) {
        a(i) = rho * w.tauwindx(i);
        b(i) = rho * w.tauwindy(i);
      }
      vector(m, kWindGroup, prefix, "Wind_Stress_Vec", a, b, "N/m^2", kAllCells);
      for (int i = 1; i <= n; ++i) mag(i) = std::sqrt(a(i) * a(i) + b(i) * b(i));
      scalar(m, kWindGroup, prefix, "Wind_Stress_Magnitude", mag, "N/m^2", kAllCells);
    }
  } else if (w.lwindcurve) {
    const int k = w.iwcurve;
    // The clock is narrowed to single precision before it is compared with the curve times.
    const float f = curve_fraction(w.wcurvetime, k, static_cast<float>(m.run.timehrs));
    // The components are interpolated, not speed and direction: halfway between (10, 0) and (0,
    // 10) the wind is (5, 5), with magnitude about 7.07 rather than 10.
    const float wx = (1.0f - f) * w.wcurvevel(1, k) + f * w.wcurvevel(1, k + 1);
    const float wy = (1.0f - f) * w.wcurvevel(2, k) + f * w.wcurvevel(2, k + 1);
    a.fill(wx);
    b.fill(wy);
    mag.fill(std::sqrt(wx * wx + wy * wy));
    vector(m, kWindGroup, prefix, "Wind_Velocity", a, b, "m/s", kAllCells);
    scalar(m, kWindGroup, prefix, "Wind_Magnitude", mag, "m/s", kAllCells);
  }
  // Tested apart from the wind, since pressure can be the only input; work1 may be reused because
  // the wind datasets are already written.
  if (w.lprescurve || w.lpresfld) {
    for (int i = 1; i <= nd; ++i) a(i) = w.pressatm(i) / 100.0f;
    scalar(m, kWindGroup, prefix, "Atm_Pressure", a, "mbar", kAllCells);
  }
}

// Reads: d50, ibedcomp, the percentile table's flags, the bed fractions (through
// SEDPERCENTILE). Writes: d16, d84 (ibedcomp 2) or d35, d90 (1, 3, 4, 5).
void bed_group_datasets(Model& m, const std::string& prefix) {
  SedimentState& s = m.sed;
  const int nd = m.grid.ncellsD;
  auto& mm = m.out.work1;
  // D50 is taken from the stored d50 and written before the percentile calls below overwrite
  // work1.
  for (int i = 1; i <= nd; ++i) mm(i) = 1000.0f * s.d50(i);
  scalar(m, kBedGroup, prefix, "D50", mm, "mm", kAllCells);
  if (s.ibedcomp == 2) {
    percentile_dataset(m, prefix, "D16", 16, s.d16);
    percentile_dataset(m, prefix, "D84", 84, s.d84);
  } else if (s.ibedcomp == 6) {
    for (int e = 1; e <= static_cast<int>(kPercentiles.size()); ++e) {
      // The percentile table counts from 0 and the flags from 1, so flag e belongs to entry e - 1.
      // The 50 entry is skipped because D50 is written above.
      const int p = kPercentiles[static_cast<std::size_t>(e - 1)];
      if (p == 50 || !s.pctdataset(e).pcdset) continue;
      // These percentiles have no array of their own here, so work2 holds each in turn, cleared
      // first so that no value of the previous one remains.
      m.out.work2.fill(0.0f);
      percentile_dataset(m, prefix, std::string(p < 10 ? "D0" : "D") + std::to_string(p), p, m.out.work2);
    }
  } else {
    percentile_dataset(m, prefix, "D35", 35, s.d35);
    percentile_dataset(m, prefix, "D90", 90, s.d90);
  }
}

// Reads: Ctk, Ctkstar, db, pbk, nsed, nlayer, iformulation.
void sediment_mixing_group_datasets(Model& m, const std::string& prefix) {
  const SedimentState& s = m.sed;
  const int nd = m.grid.ncellsD;
  auto& col = m.out.work1;
  for (int k = 1; k <= s.nsed; ++k) {
    const std::string label = size_class_label(k);
    // The writer takes a one-dimensional array, so each class or layer is copied into col first.
    for (int i = 1; i <= nd; ++i) col(i) = s.Ctk(i, k);
    scalar(m, kSedmixGroup, prefix, "Concentration_" + label, col, "kg/m^3", kWetCells);
    // Skips only the capacity of this class; the loop goes on to the next one.
    if (s.iformulation == 3) continue;
    for (int i = 1; i <= nd; ++i) col(i) = s.Ctkstar(i, k);
    scalar(m, kSedmixGroup, prefix, "Capacity_" + label, col, "kg/m^3", kWetCells);
  }
  for (int j = 1; j <= s.nlayer; ++j) {
    const std::string layer = layer_label(j);
    for (int i = 1; i <= nd; ++i) col(i) = s.db(i, j);
    scalar(m, kSedmixGroup, prefix, "Thickness" + layer, col, "m", kAllCells);
    for (int k = 1; k <= s.nsed; ++k) {
      for (int i = 1; i <= nd; ++i) col(i) = s.pbk(i, k, j);
      // Class 2 in layer 1 is named "Fraction_02 (1)".
      scalar(m, kSedmixGroup, prefix, "Fraction_" + size_class_label(k) + layer, col, "none", kAllCells);
    }
  }
}

}  // namespace hov
