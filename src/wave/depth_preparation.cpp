#include "wave/depth_preparation.h"

#include <algorithm>
#include <cmath>

#include "platform/io.h"
#include "wave/grid_orientation.h"
#include "wave/state.h"

namespace hov {
namespace {

// The first structure column of the pass and the bottom mounds' depths:
//   bmsub(k) = wlev + wsetup(x, y) - crest(k),  dwt(ic, jc) = max(bmsub(k), 0.01)
void structure_cells(WaveState& w) {
  const int ni = w.ni, nj = w.nj;  // turned counts
  int mcol = w.icstr;
  auto column = [&](int x, int y) { return wave_turned_cell(w.imod, ni, nj, x, y).i; };
  for (int k = 1; k <= w.nrunup; ++k) mcol = std::min(mcol, column(w.runuplist(k).i, w.runuplist(k).j));
  for (int k = 1; k <= w.nstr3; ++k) mcol = std::min(mcol, column(w.stranslist(k).i, w.stranslist(k).j));
  for (int k = 1; k <= w.nstr45; ++k) {
    const int x = w.moundlist(k).i, y = w.moundlist(k).j;
    const WaveCellIndex c = wave_turned_cell(w.imod, ni, nj, x, y);
    mcol = std::min(mcol, c.i);
    // The file cell ahead in the march direction.
    int xa = x, ya = y;
    switch (w.imod) {
      case 1: ya = std::min(y + 1, ni); break;
      case 2: xa = std::max(x - 1, 1); break;
      case 3: ya = std::max(y - 1, 1); break;
      default: xa = std::min(x + 1, ni);
    }
    w.bmsub(k) = w.wlev + w.wsetup(x, y) - w.moundlist(k).value;
    if ((w.wsetup(x, y) - w.wsetup(xa, ya)) / w.dxm(c.i) > 0.0f) w.bmflag(k) = 1;
    w.dwt(c.i, c.j) = std::fmax(w.bmsub(k), 0.01f);
  }
  w.icstr = mcol - 1;
}

// Uniformity flags: nonuni2(c) when the two-column sums dwt(c, j) + dwt(c + 1, j)
// differ from their mean over the rows by more than 1e-5 (or the structures begin at
// c + 1), nonuni3(c) likewise for three columns; each flag holds from its first column on.
void uniformity_flags(WaveState& w) {
  const int ni = w.ni, nj = w.nj;
  w.nonuni2.fill(0);
  w.nonuni3.fill(0);
  const auto s2 = [&](int c, int j) { return w.dwt(c, j) + w.dwt(c + 1, j); };
  const auto s3 = [&](int c, int j) { return s2(c, j) + w.dwt(c + 2, j); };
  for (int c = 1; c <= ni - 1; ++c) {
    if (c + 1 >= w.icstr) {
      w.nonuni2(c) = 1;
      w.nonuni3(c) = 1;
      break;
    }
    double e2 = 0.0, e3 = 0.0;
    for (int j = 1; j <= nj; ++j) e2 += s2(c, j);
    e2 /= nj;
    bool differs = false;
    for (int j = 1; j <= nj && !differs; ++j) differs = std::fabs(s2(c, j) - e2) > 0.00001;
    if (differs) {
      w.nonuni2(c) = 1;
      break;
    }
    if (c + 2 <= ni) {
      for (int j = 1; j <= nj; ++j) e3 += s3(c, j);
      e3 /= nj;
      for (int j = 1; j <= nj; ++j)
        if (std::fabs(s3(c, j) - e3) > 0.00001) {
          w.nonuni3(c) = 1;
          break;
        }
    }
  }
  for (int c = 1; c <= ni - 1; ++c) {
    if (w.nonuni2(c) == 1) w.nonuni2(c + 1) = 1;
    if (w.nonuni3(c) == 1) w.nonuni3(c + 1) = 1;
  }
}

// Corner depths: corner (i, j) lies between cells (i-1, j-1), (i, j-1), (i-1, j), (i, j);
// inner corners max(0.01, mean of the four cells); the seaward and last corner columns
// from their cell column alone; the first and last corner rows from two cells, unfloored.
void corner_depths(WaveState& w) {
  const int ni = w.ni, nj = w.nj, nip1 = w.nip1, njp1 = w.njp1;
  Array2<float>& dn = w.dwtn;
  const Array2<float>& d = w.dwt;
  const auto column_corners = [&](int ic, int c) {
    dn(ic, 1) = d(c, 1);
    dn(ic, njp1) = d(c, nj);
    for (int j = 2; j <= nj; ++j) dn(ic, j) = std::fmax(0.01f, 0.5f * (d(c, j - 1) + d(c, j)));
  };
  column_corners(1, 1);
  for (int i = 2; i <= ni; ++i) {
    dn(i, 1) = 0.5f * (d(i - 1, 1) + d(i, 1));
    dn(i, njp1) = 0.5f * (d(i - 1, nj) + d(i, nj));
  }
  for (int j = 2; j <= nj; ++j)
    for (int i = 2; i <= ni; ++i)
      dn(i, j) = std::fmax(0.01f, 0.25f * (d(i - 1, j - 1) + d(i, j - 1) + d(i - 1, j) + d(i, j)));
  if (ni >= 2 && nj >= 2) {
    bool wet_edge = false;
    for (int j = 2; j <= nj; ++j) wet_edge = wet_edge || dn(1, j) > 0.01f;
    if (!wet_edge) column_corners(2, 2);  // a dry seaward edge
  }
  column_corners(nip1, ni);
}

}  // namespace

void wave_depth_preparation(WaveModel& m) {
  WaveState& w = m.wave;
  w.njp1 = w.nj + 1;
  w.nip1 = w.ni + 1;
  structure_cells(w);
  uniformity_flags(w);
  corner_depths(w);
  if (w.ni >= 2) {
    for (int i = 2; i <= w.ni; ++i)
      for (int j = 1; j <= w.nj; ++j) w.dcolmin(i) = std::fmin(w.dcolmin(i), w.dwt(i, j));
    w.dcolmin(1) = w.dcolmin(2);
  }
}

}  // namespace hov
