/*
 * Builds the state for one wave march from a WavePassSpec, and supplies a JONSWAP-shaped density
 * to put in that spec. The order of the steps matters: allocation comes first, blocked cells are
 * dried before kinds, corner depths and column minima are derived from the depths, and the
 * spectrum must be complete before its height and peaks are taken. Everything is written into
 * m.wave except the deep-column count, which is returned, and the thread count, which is set
 * through the threads module.
 */
#include "support/wave_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/threads.h"
#include "wave/depth_grid.h"
#include "wave/state.h"

namespace hov::test {

int prepare_wave_pass(WaveModel& m, const WavePassSpec& s) {
  WaveState& w = m.wave;
  const int ni = s.ni, nj = s.nj;
  w.ni = ni;
  w.nj = nj;
  w.dxw = s.dx;
  WAVE_ALLOCATE(m, ni, nj);
  for (int i = 1; i <= ni; ++i) w.dxa(i) = s.dx;
  for (int j = 1; j <= nj; ++j) w.dya(j) = s.dy;
  w.imod = 0;
  w.nim = ni;
  w.njm = nj;
  w.nip1 = ni + 1;
  w.njp1 = nj + 1;
  for (int i = 1; i <= ni; ++i) w.dxm(i) = s.dx;
  for (int j = 1; j <= nj; ++j) w.dym(j) = s.dy;

  // Depth.
  w.dmax1 = 0.0f;
  w.dmin1 = 10000.0f;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      w.dwt(i, j) = s.depth(i, j);
      w.depw(i, j) = w.dwt(i, j);
      if (i == 1) {
        w.dmax1 = std::max(w.dmax1, w.dwt(1, j));
        w.dmin1 = std::min(w.dmin1, w.dwt(1, j));
      }
    }
  // Only dwt is dried; depw keeps the given depth. A blocked cell in column 1 keeps its water,
  // though its kind still becomes -1 below, and dmax1 and dmin1 are already taken.
  for (const auto& [i, j] : s.blocked)
    if (i != 1) w.dwt(i, j) = 0.0f;

  // Cell kinds and the deep-column count.
  auto& k = w.kcell;
  k.fill(1);
  for (int i = 1; i <= ni; ++i) {
    k(i, 1) = 2;
    k(i, nj) = 2;
  }
  auto& h = w.dwt;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i)
      if (h(i, j) <= 0.0f) k(i, j) = 0;
  for (int j = 2; j <= nj - 1; ++j)
    for (int i = 2; i <= ni - 1; ++i) {
      // Later tests overwrite earlier ones. A cell dry on both row sides ends as 5, and as 7 when
      // the cell at i - 1 is dry too.
      if (h(i, j) <= 0.0f) continue;
      if (h(i, j - 1) <= 0.0f) k(i, j) = 4;
      if (h(i, j + 1) <= 0.0f) k(i, j) = 5;
      if (h(i - 1, j) <= 0.0f) {
        k(i, j) = 8;
        if (h(i, j - 1) <= 0.0f) k(i, j) = 6;
        if (h(i, j + 1) <= 0.0f) k(i, j) = 7;
      }
    }
  // The first and last rows were left out of the loop above; a wet cell there with a dry cell
  // behind it changes from 2 to 9.
  for (int i = 2; i <= ni; ++i)
    for (int j : {1, nj})
      if (h(i, j) > 0.0f && h(i - 1, j) <= 0.0f) k(i, j) = 9;
  w.lblock = s.blocked.empty() ? 0 : 1;
  // This runs after the dry-neighbour tests because it undoes part of them: a 4 or 5 next to a
  // blocked cell returns to 2, while 6, 7 and 8 stay.
  for (const auto& [i, j] : s.blocked) {
    k(i, j) = -1;
    if (j + 1 <= nj && k(i, j + 1) == 4) k(i, j + 1) = 2;
    if (j - 1 >= 1 && k(i, j - 1) == 5) k(i, j - 1) = 2;
  }
  // Counts the unbroken run of columns from column 1 whose inner rows are all of kind 1 or -1, or
  // at least 5 m deep. If column 4 is the first to fail, the result is 3, whatever follows. With
  // dmin1 at 1 m or less it stays 1.
  int kdeep = 1;
  if (w.dmin1 > 1.0f)
    for (int i = 2; i <= ni; ++i) {
      bool ok = true;
      for (int j = 2; j <= nj - 1; ++j)
        if (!(std::abs(k(i, j)) == 1 || h(i, j) >= 5.0f)) ok = false;
      if (!ok) break;
      kdeep = i;
    }

  // Corner depths and column minima.
  auto& dn = w.dwtn;
  // dn(i, j) is the corner of cell (i, j) towards lower i and j, so the corners run to ni + 1 and
  // nj + 1. Inner corners average four cells, dry ones included: 4, 4, 4 and 0 give 3. The 0.01
  // floor is not applied on the two outer rows of corners.
  dn(1, 1) = h(1, 1);
  dn(1, nj + 1) = h(1, nj);
  for (int j = 2; j <= nj; ++j) dn(1, j) = std::max(0.01f, (h(1, j - 1) + h(1, j)) / 2.0f);
  for (int i = 2; i <= ni; ++i) {
    dn(i, 1) = (h(i - 1, 1) + h(i, 1)) / 2.0f;
    dn(i, nj + 1) = (h(i - 1, nj) + h(i, nj)) / 2.0f;
    for (int j = 2; j <= nj; ++j)
      dn(i, j) = std::max(0.01f, (h(i - 1, j - 1) + h(i, j - 1) + h(i - 1, j) + h(i, j)) / 4.0f);
  }
  dn(ni + 1, 1) = h(ni, 1);
  dn(ni + 1, nj + 1) = h(ni, nj);
  for (int j = 2; j <= nj; ++j) dn(ni + 1, j) = std::max(0.01f, (h(ni, j - 1) + h(ni, j)) / 2.0f);
  w.dcolmin.fill(999.0f);
  for (int i = 2; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) w.dcolmin(i) = std::min(w.dcolmin(i), h(i, j));
  // Column 1 is left out of the minima loop and takes its value from column 2.
  w.dcolmin(1) = ni >= 2 ? w.dcolmin(2) : 999.0f;
  w.icstr = 9999;
  w.nonuni2.fill(0);
  w.nonuni3.fill(0);
  // Compares each row's depth sum over columns c and c + 1 with the mean of those sums. The first
  // uneven pair flags everything from c onwards: if unevenness starts in column 4, pair 3 fails
  // and columns 3 to ni are set.
  for (int c = 1; c <= ni - 1; ++c) {
    float e2 = 0.0f;
    for (int j = 1; j <= nj; ++j) e2 += h(c, j) + h(c + 1, j);
    e2 /= static_cast<float>(nj);
    bool nonuni = false;
    for (int j = 1; j <= nj; ++j)
      if (std::fabs(h(c, j) + h(c + 1, j) - e2) > 0.00001f) nonuni = true;
    if (nonuni) {
      for (int cc = c; cc <= ni; ++cc) w.nonuni2(cc) = 1;
      break;
    }
  }

  // Bins and the step spectrum (energy per bin).
  w.ndir = s.ndir;
  w.jd1 = 1;
  w.jd2 = s.ndir;
  w.dth = static_cast<float>(M_PI) / static_cast<float>(s.ndir + 1);
  for (int d = 1; d <= s.ndir; ++d) {
    // Dividing by ndir + 1 keeps the bins clear of ±90 degrees: 35 bins are 5 degrees apart and
    // run from -85 to 85, with bin 18 at 0.
    w.angd(d) = static_cast<float>(d) * w.dth - static_cast<float>(M_PI / 2.0);
    w.cosd(d) = std::cos(w.angd(d));
    w.sind(d) = std::sin(w.angd(d));
  }
  w.nfw = static_cast<int>(s.freqs.size());
  for (int f = 1; f <= w.nfw; ++f) w.freqw(f) = s.freqs[static_cast<std::size_t>(f - 1)];
  // Inner widths are half the distance between the two neighbours, and the end bins copy the
  // nearest inner width. Frequencies 0.1, 0.2 and 0.4 all get 0.15; with just two, both get their
  // spacing.
  if (w.nfw == 1) {
    w.dfreq(1) = 0.01f;
  } else {
    for (int f = 2; f <= w.nfw - 1; ++f) w.dfreq(f) = (w.freqw(f + 1) - w.freqw(f - 1)) / 2.0f;
    w.dfreq(1) = w.nfw >= 3 ? w.dfreq(2) : w.freqw(2) - w.freqw(1);
    w.dfreq(w.nfw) = w.nfw >= 3 ? w.dfreq(w.nfw - 1) : w.dfreq(1);
  }
  w.spec.fill(0.0f);
  double e = 0.0;
  for (int d = 1; d <= s.ndir; ++d)
    for (int f = 1; f <= w.nfw; ++f) {
      w.spec(f, d) = s.density(w.freqw(f), w.angd(d)) * w.dth * w.dfreq(f);
      e += w.spec(f, d);
    }
  if (s.target_hs > 0.0f && e > 0.0) {
    // Height is 4 sqrt(e), so energy scales with its square: target 2 with e = 1 gives r = 0.25,
    // and hsin then comes out as 2.
    const double r = (s.target_hs / 4.0) * (s.target_hs / 4.0) / e;
    for (int d = 1; d <= s.ndir; ++d)
      for (int f = 1; f <= w.nfw; ++f) w.spec(f, d) = static_cast<float>(w.spec(f, d) * r);
    e *= r;
  }
  w.hsin = 4.0f * std::sqrt(static_cast<float>(e));
  // The strict comparison lets the lowest bin win a tie. A spectrum without energy keeps these
  // start values, direction bin 1 and the last frequency.
  int dpk = 1, fpk = w.nfw;
  float best = 0.0f;
  for (int d = 1; d <= s.ndir; ++d) {
    float sum = 0.0f;
    for (int f = 1; f <= w.nfw; ++f) sum += w.spec(f, d);
    if (sum > best) {
      best = sum;
      dpk = d;
    }
  }
  best = 0.0f;
  for (int f = 1; f <= w.nfw; ++f) {
    float sum = 0.0f;
    for (int d = 1; d <= s.ndir; ++d) sum += w.spec(f, d);
    if (sum > best) {
      best = sum;
      fpk = f;
    }
  }
  w.thpk = w.angd(dpk);
  w.tpk = 1.0f / w.freqw(fpk);
  w.kfpk = fpk;
  w.hfac = 4.0f;
  for (int j = 1; j <= nj; ++j) {
    w.hrow(j) = w.hsin;
    w.rowth(j) = w.thpk;
    w.rowfac(j) = 1.0f;
  }
  w.wspd = s.wspd;
  w.wdir = 0.0f;
  w.akap = s.akap;
  w.iproc = s.iproc;
  threads::set_count(std::max(1, s.iproc));  // the team, as the wave options set it
  w.isolv = 0;
  w.lfrefl = 0;
  w.lbrefl = 0;
  w.nfrc = 0;
  w.nbrc = 0;
  return kdeep;
}

std::function<float(float, float)> jonswap_density(float tp, float gamma, float spread, float theta0) {
  // Captures by value, so the returned function outlives the arguments. f must be above zero,
  // since its negative power is infinite at 0.
  return [=](float f, float theta) {
    const double fp = 1.0 / tp;
    const double sigma = f <= fp ? 0.07 : 0.09;
    const double r = std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp));
    const double s = std::pow(f, -5.0) * std::exp(-1.25 * std::pow(fp / f, 4.0)) * std::pow(gamma, r);
    const double c = std::cos(theta - theta0);
    const double dir = c > 0.0 ? std::pow(c, 2.0 * spread) : 0.0;
    return static_cast<float>(s * dir);
  };
}

}  // namespace hov::test
