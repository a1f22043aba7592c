/*
 * Prints the sediment configuration as text, each line going through one helper to both console
 * and diagnostics file. The entry routine stops early when transport is off. Otherwise it walks
 * the settings in a fixed order and hands grain sizes and adaptation to helpers that pick their
 * lines by method code. With several sizes, the bed fields are first reduced to ranges in one pass
 * over the active cells, so the set-up must have formed them for the table to hold real figures.
 * Values from arrays not yet formed are mostly bridged by bounds checks, so the report can still
 * be printed.
 */
#include "sediment/sediment_summary.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// A line to the console, then the same line to the diagnostics file.
void put(Model& m, const std::string& line) { m.io.line_both(line); }

// The word of a code in its table, blank when the code is outside the table.
std::string word_of(std::span<const std::string> table, int code) {
  // The code is a zero-based index here: code 1 picks the table's second entry, so entry 0 must
  // stay in place even where codes start at 1.
  return code >= 0 && static_cast<std::size_t>(code) < table.size() ? table[static_cast<std::size_t>(code)]
                                                                    : std::string();
}

std::string on_off(bool on) { return on ? "ON" : "OFF"; }

// A value of a list that may not have been formed: asterisks when it is absent.
std::string list_value(const Array1<float>& a, int k, double scale, int w, int d) {
  // The test uses the array's own bounds, so an empty array also ends here. The asterisks fill the
  // same w columns as a number, which keeps table rows aligned.
  if (k < a.lbound() || k > a.ubound()) return std::string(static_cast<std::size_t>(w), '*');
  // The scale converts units for print: a diameter of 0.0002 m with scale 1000, width 8 and 3
  // decimals prints as 0.200 mm.
  return fw::F(scale * a(k), w, d);
}

void single_size_lines(Model& m) {
  const SedimentState& s = m.sed;
  put(m, "  Single Sediment Size: " + list_value(s.diam, 1, 1000.0, 8, 3) + fw::Ar(" mm", 5));
  // The first flag that is set decides the line, so the order of the tests is a priority. With
  // none set, no origin of the size is printed.
  if (s.ld50dset) {
    put(m, "    Grain size determined from D50 dataset");
  } else if (s.ltransd50) {
    put(m, "    Transport grain size specified");
  } else if (s.lconstd50) {
    put(m, "    Constant grain size specified");
    if (s.vard50) put(m, "    WARNING: D50 dataset will be ignored");
  }
  put(m, "    Variable D50:       " + on_off(s.vard50));
}

// Minimum, maximum and sum of one quantity over the cells.
struct Range {
  // The start values lie outside any fraction or grain size in metres, so the first value added
  // replaces both. A range that receives nothing keeps lo = 1e6 and hi = -1e6.
  double lo = 1e6, hi = -1e6, sum = 0.0;
  void add(double v) {
    // A NaN fails both comparisons and leaves lo and hi as they were, but it turns sum, and so the
    // printed mean, into NaN.
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
};

// The dataset file or path of percentile p as a name in 50 columns.
std::string dataset_name(const SedimentState& s, int p, bool path) {
  const PercentileDataset& e = s.pctdataset(percentile_entry(p));
  return fw::A(path ? e.path : e.file, 50);
}

void multiple_size_lines(Model& m) {
  const SedimentState& s = m.sed;
  const int ncells = m.grid.ncells;
  const int nsed = s.nsed;

  // Surface-layer fractions per class and the percentile sizes over the active
  // cells, from the fields the set-up formed.
  std::vector<Range> frac(static_cast<std::size_t>(std::max(nsed, 0)));
  Range r35, r50, r90;
  // All fields are checked together before a cell is read. If one is too small, the whole pass is
  // skipped: the ranges keep their start values and the means come out as 0.
  const bool formed = s.pbk.extent(1) >= ncells && s.pbk.extent(2) >= nsed && s.pbk.extent(3) >= 1 &&
                      s.d35.size() >= ncells && s.d50.size() >= ncells && s.d90.size() >= ncells;
  if (formed) {
    for (int i = 1; i <= ncells; ++i) {
      for (int k = 1; k <= nsed; ++k) frac[static_cast<std::size_t>(k) - 1].add(s.pbk(i, k, 1));
      r35.add(s.d35(i));
      r50.add(s.d50(i));
      r90.add(s.d90(i));
    }
  }

  put(m, "  Multiple-sized Sediment Transport");
  put(m, "    Bed Composition Method: " + fw::A(word_of(s.bedcompwords, s.ibedcomp), 32));
  if (s.ibedcomp == 1) {
    put(m, "    D50 dataset file: " + dataset_name(s, 50, false));
    put(m, "    Geometric standard deviation: " + fw::F(s.sigmag, 6, 3));
  } else if (s.ibedcomp == 2 || s.ibedcomp == 3) {
    // Methods 2 and 3 share these lines and differ only in the outer percentiles: 2 names D16 and
    // D84, 3 names D35 and D90, both around D50. A method other than 1 to 3 prints no dataset
    // lines.
    const int lo = s.ibedcomp == 2 ? 16 : 35;
    const int hi = s.ibedcomp == 2 ? 84 : 90;
    const std::string l = std::to_string(lo), h = std::to_string(hi);
    put(m, "    D" + l + " dataset file: " + dataset_name(s, lo, false));
    // The D35 path label has no blank after its colon.
    put(m, "    D" + l + (lo == 35 ? " dataset path:" : " dataset path: ") + dataset_name(s, lo, true));
    put(m, "    D50 dataset file: " + dataset_name(s, 50, false));
    put(m, "    D50 dataset path: " + dataset_name(s, 50, true));
    put(m, "    D" + h + " dataset file: " + dataset_name(s, hi, false));
    put(m, "    D" + h + " dataset path: " + dataset_name(s, hi, true));
  }

  put(m, "    Grain size distribution");
  put(m, "              Lower     Upper  Characteristic   Minimum    Maximum     Mean");
  put(m, "      Class  bound,mm  bound,mm  diameter,mm   fraction,% fraction,% fraction,%");
  for (int k = 1; k <= nsed; ++k) {
    const Range& f = frac[static_cast<std::size_t>(k) - 1];
    // The mean counts cells equally, without weighting by area: fractions summing to 2.5 over 10
    // cells give 25.00 percent. The test avoids a division by zero on a grid with no active cells.
    const double mean = ncells > 0 ? f.sum * 100.0 / ncells : 0.0;
    // Class k lies between limits k and k + 1, so dlim needs nsed + 1 entries; a missing one
    // prints as asterisks.
    put(m, "     " + fw::I(k, 5) + "  " + list_value(s.dlim, k, 1000.0, 8, 3) + "  " +
               list_value(s.dlim, k + 1, 1000.0, 8, 3) + "  " + list_value(s.diam, k, 1000.0, 8, 3) + "    " + "   " +
               fw::F(f.lo * 100.0, 8, 2) + "   " + fw::F(f.hi * 100.0, 8, 2) + "   " + fw::F(mean, 8, 2));
  }
  put(m, "    Percentile Ranges");
  put(m, "           D35,mm           D50,mm           D90,mm");
  put(m, "        Low     High     Low     High     Low     High");
  std::string line = "     ";
  for (const Range* r : {&r35, &r50, &r90}) line += fw::F(r->lo * 1000.0, 8, 3) + fw::F(r->hi * 1000.0, 8, 3) + " ";
  put(m, line);
}

void adaptation_lines(Model& m) {
  const SedimentState& s = m.sed;
  put(m, "  Total-load adaptation coefficient method: " + fw::A(word_of(s.adapttotwords, s.iadapttot), 26));
  // Methods 1 to 4 describe the total load as a whole and return after their own lines. Only 5 and
  // 6 break out of the switch to reach the separate bed-load and suspended-load lines; another
  // code prints just the method line.
  switch (s.iadapttot) {
    case 1:
      put(m, "    Total-load adaptation length: " + fw::F(s.adaptlent, 6, 2) + " m");
      return;
    case 2:
      put(m, "    Total-load adaptation time: " + fw::F(s.adapttimet, 6, 2) + " sec");
      return;
    case 3:
      put(m, "    Total-load adaptation length file: " + fw::pad(s.adlenfile, 100));
      put(m, "    Total-load adaptation length path: " + fw::pad(s.adlenpath, 100));
      return;
    case 4:
      put(m, "    Total-load erosion: " + fw::F(s.adapterost, 6, 2));
      put(m, "    Total-load deposition: " + fw::F(s.adaptdepot, 6, 2));
      return;
    case 5:
    case 6:
      break;
    default:
      return;
  }
  put(m, "  Bed-load adaptation coefficient method: " + fw::A(word_of(s.adaptbedwords, s.iadaptbed), 26));
  // A bed-load code without a line here shows its method word only; the same holds for the
  // suspended-load codes below.
  if (s.iadaptbed == 1) put(m, "    Bed-load adaptation length: " + fw::F(s.adaptlenb, 6, 2) + " m");
  if (s.iadaptbed == 2) put(m, "    Bed-load adaptation time: " + fw::F(s.adapttimeb, 6, 2) + " sec");
  if (s.iadaptbed == 5) put(m, "    Bed-load depth dependant factor: " + fw::F(s.adaptdepthb, 6, 2));
  put(m, "  Suspended-load adaptation coefficient method: " + fw::A(word_of(s.adaptsuspwords, s.iadaptsusp), 26));
  if (s.iadaptsusp == 1) put(m, "    Suspended-load adaptation length: " + fw::F(s.adaptlens, 6, 2) + " m");
  if (s.iadaptsusp == 2) put(m, "    Suspended-load adaptation time: " + fw::F(s.adapttimes, 6, 2) + " sec");
  if (s.iadaptsusp == 3) put(m, "    Suspended-load adaptation coeff.: " + fw::F(s.adaptcoefs, 6, 2));
}

}  // namespace

void SED_SUMMARY(Model& m) {
  const SedimentState& s = m.sed;
  const FlowState& f = m.flow;

  put(m, "");
  if (!s.lsediment) {
    put(m, "Sediment Transport:     OFF");
    return;
  }
  put(m, "Sediment Transport:     ON");
  put(m, "  Transport Model:            " + fw::A(word_of(s.formulationwords, s.iformulation), 10));
  put(m, "  Transport Capacity Formula: " + fw::A(word_of(s.formulawords, s.isedform), 10));
  // Sediment transport and bed change both use the flow time step.
  put(m, "  Transport Time Step:   " + fw::F(m.run.dtime, 8, 2) + " sec");
  put(m, "  Morphologic Time Step: " + fw::F(m.run.dtime, 8, 2) + " sec");
  if (s.singlesize) {
    single_size_lines(m);
  } else {
    multiple_size_lines(m);
  }
  put(m,
      s.lmorphramp ? "  Bed change calculated during ramp period" : "  Bed change NOT calculated during ramp period");
  adaptation_lines(m);
  put(m, "  Sediment Density: " + fw::F(s.rhosed, 8, 2) + " kg/m^3");
  put(m, "  Sediment Porosity: " + fw::F(s.porosity, 6, 2));
  // The fall velocities may not be formed yet. The check must precede the single-size branch,
  // which reads the first element without the bounds test of list_value.
  if (!s.wsfall.empty()) {
    if (s.singlesize) {
      put(m, "  Sediment Fall Velocity: " + fw::F(s.wsfall(s.wsfall.lbound()), 10, 4) + " m/s");
    } else {
      put(m, "  Sediment Fall Velocities: ");
      for (int k = 1; k <= s.nsed; ++k) put(m, "      " + fw::I(k, 3) + list_value(s.wsfall, k, 1.0, 10, 4) + " m/s");
    }
  }
  put(m, "  Hardbottom:          " + on_off(s.lhardbottom));
  if (s.lavalanche) {
    put(m, "  Avalanching:         ON");
    // repose holds the tangent of the angle, so a slope of 0.6249 prints as about 32.00 degrees.
    put(m, "    Repose angle:           " + fw::F(std::atan(s.repose) / f.deg2rad, 6, 2) + " deg");
    put(m, "    Relaxation coefficient: " + fw::F(s.avalrelax, 6, 2));
    put(m, "    Maximum iterations:  " + fw::I(s.avalmaxit, 8));
  } else {
    put(m, "  Avalanching:         OFF");
  }
  put(m, "  Scaling factors ");
  put(m, "    Suspended Load:         " + fw::F(s.suspscale, 6, 2));
  put(m, "    Bed Load:               " + fw::F(s.bedscale, 6, 2));
  put(m, "    Morphologic:            " + fw::F(s.morfac, 6, 2));
  put(m, "  Bed slope coefficient:    " + fw::F(s.slopecoef, 6, 2));
  if (s.vard50 || !s.singlesize) put(m, "  Hiding and Exposure Coeff: " + fw::F(s.hidexp, 5, 2));
  // This flag gates two separate blocks, the mixing lines and the correction factor lines, with
  // the inflow factor printed between them for every formulation.
  const bool mixing = s.iformulation == 1 || s.iformulation == 2;
  if (mixing) {
    if (s.lconstmix) {
      put(m, "  Constant Mixing Coefficient: " + fw::F(s.constmix, 6, 2));
    } else {
      put(m, "  Schmidt Number:           " + fw::F(s.schmidt, 6, 2));
    }
  }
  put(m, "  Inflow Loading Factor:    " + fw::F(s.inflowfac, 6, 2));
  if (mixing) {
    if (s.ibtk == 0) {
      put(m, "  Constant Total Load Correction Factor: " + fw::F(s.btkconst, 6, 2));
    } else {
      put(m, "  Total Load Correction Factor calculated based on: ");
      // Any ibtk other than 0 and 1 is reported as the ROUSE profile.
      put(m, s.ibtk == 1 ? "    EXPONENTIAL concentration profile" : "    ROUSE concentration profile");
    }
  }
  put(m, "  Sediment Balance:      " + on_off(s.lsedbal));
  put(m, "");
  put(m, "Sediment Numerical Methods");
  put(m, "  Matrix Solver:             " + fw::A(word_of(f.solvername, static_cast<int>(f.nsolv)), 32));
  put(m, "  Advection Scheme:          " + fw::A(word_of(f.advname, f.ndsch), 32));
  put(m, "  Maximum transport iterations: " + fw::I(s.sedmaxit, 3));
  if (!s.singlesize) put(m, "  Maximum bed iterations: " + fw::I(s.bedmaxit, 3));
}

}  // namespace hov
