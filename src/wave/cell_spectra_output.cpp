/*
 * Writes the spectra and summary records of a wave step for two groups of points, the output cells
 * and then the nest points. Points are listed in file orientation, and each is mapped to its step
 * cell before the step's fields are read. Both groups share one saved spectrum array, with output
 * cells first and nest points after them. Every input frequency gets a row, interpolated from the
 * computed frequencies and, if directions were regrouped, spread back onto the input bins.
 */
#include "wave/cell_spectra_output.h"

#include <cmath>

#include "platform/format.h"
#include "platform/io.h"
#include "wave/grid_orientation.h"
#include "wave/output_format.h"
#include "wave/state.h"
#include "wave/wave_step_output.h"

namespace hov {
namespace {

// Saved row R(k) on the input's direction bins.
using BinRow = FixedArray1<float, kMaxWaveBins>;

void saved_row(const WaveState& w, int c, int k, BinRow& r) {
  const bool have = c >= 1 && c <= w.specsave.extent(1) && k >= 1 && k <= w.specsave.extent(2);
  // An index outside the saved array reads as 0, so a cell with no saved spectrum gives a row of
  // zeros.
  auto saved = [&](int d) { return have && d >= 1 && d <= w.specsave.extent(3) ? w.specsave(c, k, d) : 0.0f; };
  if (w.ifast >= 2 && w.jd2 > 1) {
    // The input bins are laid evenly over the jd2 step bins, end on end, and scaled by s. With
    // ndir 5 and jd2 3, wd is 2 and s is 1.5; bin 2 has p 0.5, giving 1.5 times the mean of saved
    // bins 1 and 2, and bin 5 has p 2, giving 1.5 times saved bin 3.
    const float wd = static_cast<float>(w.ndir - 1) / static_cast<float>(w.jd2 - 1);
    const float s = static_cast<float>(w.ndir + 1) / static_cast<float>(w.jd2 + 1);
    for (int d = 1; d <= w.ndir; ++d) {
      const float p = static_cast<float>(d - 1) / wd;
      const int q = static_cast<int>(p);
      const float a = static_cast<float>(q + 1) - p;
      // The min keeps the upper neighbour inside the step's bins at the last direction, where its
      // weight is 0 or close to it.
      r(d) = s * (a * saved(q + 1) + (1.0f - a) * saved(std::min(q + 2, w.jd2)));
    }
  } else {
    for (int d = 1; d <= w.ndir; ++d) r(d) = saved(d);
  }
}

// Compares file indices, so callers must pass the file cell and not the turned one.
bool listed(const Array1<WaveListCell>& list, int n, int fi, int fj) {
  for (int k = 1; k <= n; ++k)
    if (list(k).i == fi && list(k).j == fj) return true;
  return false;
}

void write_row(std::ostream& out, const Array1<float>& row, int ndir) {
  write_wrapped(out, ndir, 17, [&](int d) { return " " + fw::F(row(d), 8, 3); });
}

}  // namespace

// f < fc(1): 0;  f = fc(1): R(1);  f > fc(N): R(N) (fin(nfreq) - f) / (fin(nfreq) - fc(N));
// fc(m) < f <= fc(m+1): R(m) (fc(m+1) - f) / (fc(m+1) - fc(m)) + R(m+1) (f - fc(m)) / (fc(m+1) - fc(m))
void wave_cell_spectrum_row(const WaveState& w, int c, float f, Array1<float>& row) {
  BinRow ra{}, rb{};
  const int n = w.nfw;
  // Zeroing first lets the early return below, and a frequency that matches no interval, leave a
  // defined row.
  for (int d = 1; d <= w.ndir; ++d) row(d) = 0.0f;
  if (n < 1 || f < w.freqw(1)) return;
  if (f == w.freqw(1)) {
    saved_row(w, c, 1, ra);
    for (int d = 1; d <= w.ndir; ++d) row(d) = ra(d);
    return;
  }
  if (f > w.freqw(n)) {
    const float top = w.freq(w.nfreq);
    // With the last computed frequency at 0.4 and the last input frequency at 0.5, f = 0.45 gives
    // half of the last row. The test avoids a division by zero when the two coincide.
    const float scale = top > w.freqw(n) ? (top - f) / (top - w.freqw(n)) : 0.0f;
    saved_row(w, c, n, ra);
    for (int d = 1; d <= w.ndir; ++d) row(d) = ra(d) * scale;
    return;
  }
  for (int k = 1; k <= n - 1; ++k) {
    const float f1 = w.freqw(k), f2 = w.freqw(k + 1);
    // Relies on freqw ascending. Between 0.10 and 0.12, f = 0.115 takes a quarter of the lower row
    // and three quarters of the upper; at f = f2 the lower weight is 0.
    if (f1 < f && f <= f2) {
      saved_row(w, c, k, ra);
      saved_row(w, c, k + 1, rb);
      for (int d = 1; d <= w.ndir; ++d) row(d) = ra(d) * (f2 - f) / (f2 - f1) + rb(d) * (f - f1) / (f2 - f1);
      return;
    }
  }
}

// Q = mean over k = max(1, i-14)..i with dwt(k, j) >= 0.01 of
//   dwt |(ucur, vcur)|  (icur > 0)   or   c g^0.55 H^1.45 T^0.1 (c 2.2 breaking, else 0.18)
float wave_mean_discharge(const WaveState& w, int i, int j, int fi, int fj) {
  if (!(w.dwt(i, j) > 0.001f &&
        (w.icur != 0 || listed(w.runuplist, w.nrunup, fi, fj) || listed(w.moundlist, w.nstr45, fi, fj))))
    return 0.0f;
  float sum = 0.0f;
  int count = 0;
  // The window holds up to 15 cells: i = 20 covers 6 to 20, i = 5 covers 1 to 5. Shallow cells are
  // left out of the count as well as the sum, so they do not pull the mean down.
  for (int k = std::max(1, i - 14); k <= i; ++k) {
    if (w.dwt(k, j) < 0.01f) continue;
    float q = 0.0f;
    if (w.icur > 0) {
      q = w.dwt(k, j) * std::sqrt(w.ucur(k, j) * w.ucur(k, j) + w.vcur(k, j) * w.vcur(k, j));
    } else {
      const float c = w.ibr(k, j) != 0 ? 2.2f : 0.18f;
      q = c * std::pow(w.gravw, 0.55f) * std::pow(w.wheight(k, j), 1.45f) * std::pow(w.wperiod(k, j), 0.1f);
    }
    sum += q;
    ++count;
  }
  // The count can be 0 because cell i passes the first test at depths between 0.001 and 0.01 that
  // the loop then skips.
  return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

void wave_cell_spectra_output(WaveModel& m) {
  WaveState& w = m.wave;
  Array1<float> row(kMaxWaveBins);
  // Each row is computed once and written to both streams; b may be null, a may not.
  auto spectrum = [&](int c, std::ostream* a, std::ostream* b) {
    for (int k = 1; k <= w.nfreq; ++k) {
      wave_cell_spectrum_row(w, c, w.freq(k), row);
      write_row(*a, row, w.ndir);
      if (b) write_row(*b, row, w.ndir);
    }
  };

  if (w.kout > 0 && w.ixmdf != 2 && w.obsout.is_open()) {
    for (int n = 1; n <= w.kout; ++n) {
      const int fi = w.ijout(1, n), fj = w.ijout(2, n);
      // The records print fi and fj as listed, while the step fields must be read at the turned
      // indices.
      const WaveCellIndex c = wave_turned_cell(w.imod, w.nim, w.njm, fi, fj);
      const int i = c.i, j = c.j;
      w.obsout << "  " << stamp_field(w.istamp, 8) << fw::I(fi, 5) << fw::I(fj, 5) << fw::I(90 * w.imod, 5)
               << fw::F(w.wheight(i, j), 8, 3) << '\n';
      spectrum(n, &w.obsout, nullptr);
      auto dir = [&](float d) { return fw::F(wave_written_direction(w, d), 7, 1); };
      if (w.selhtsout.is_open())
        w.selhtsout << stamp_field(w.istamp, 10) << " " << fw::I(fi, 4) << " " << fw::I(fj, 4)
                    << fw::F(w.wheight(i, j), 7, 3) << fw::F(w.wperiod(i, j), 6, 2) << dir(w.wdirec(i, j)) << " "
                    << fw::F(w.hswell(i, j), 7, 2) << fw::F(w.tswell(i, j), 6, 2) << dir(w.dswell(i, j)) << " "
                    << fw::F(w.hsea(i, j), 7, 2) << fw::F(w.tsea(i, j), 6, 2) << dir(w.dsea(i, j))
                    << fw::I(w.ibr(i, j), 6) << fw::F(w.wlevel(i, j), 7, 3)
                    << fw::F(wave_mean_discharge(w, i, j, fi, fj), 7, 2) << '\n';
    }
    w.obsout.flush();
    w.selhtsout.flush();
  }

  if (w.knest > 0 && w.nestout.is_open()) {
    std::ostream* nst = (w.inst == 1 && w.nstout.is_open()) ? &w.nstout : nullptr;
    // The wind direction may be held in radians; the record is written in degrees.
    const float wdirdeg = w.wdir_rad ? w.wdir / w.deg2radw : w.wdir;
    for (int k = 1; k <= w.knest; ++k) {
      const int fi = w.inest(k), fj = w.jnest(k);
      const WaveCellIndex c = wave_turned_cell(w.imod, w.nim, w.njm, fi, fj);
      // Distance to the cell centre: half its own width plus the full widths before it. With 50 m
      // cells, fi = 3 gives 25 + 50 + 50 = 125 m. The lines below turn this offset by the grid
      // azimuth and add the origin.
      float xc = 0.5f * w.dxa(fi), yc = 0.5f * w.dya(fj);
      for (int a = 1; a < fi; ++a) xc += w.dxa(a);
      for (int b = 1; b < fj; ++b) yc += w.dya(b);
      const float x = w.xorig + xc * w.azcos - yc * w.azsin;
      const float y = w.yorig + xc * w.azsin + yc * w.azcos;
      const float t = w.wperiod(c.i, c.j);
      const std::string head = "  " + stamp_field(w.istamp, 8) + fw::F(w.wspd, 8, 2) + fw::F(wdirdeg, 8, 2) +
                               fw::F(t != 0.0f ? 1.0f / t : 0.0f, 8, 4) + fw::F(w.wlev, 8, 2) + fw::F(x, 15, 2) +
                               fw::F(y, 15, 2) + fw::F(w.wheight(c.i, c.j), 8, 3);
      w.nestout << head << '\n';
      if (nst) *nst << head << '\n';
      // Nest spectra are saved after those of the output cells, so the kout offset applies even
      // when the first block wrote nothing.
      spectrum(w.kout + k, &w.nestout, nst);
    }
    w.nestout.flush();
    if (nst) nst->flush();
  }
}

}  // namespace hov
