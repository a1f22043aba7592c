#include "wind/wind_interp.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "model.h"
#include "platform/format.h"
#include "platform/unformatted.h"

namespace hov {

namespace {

constexpr std::int32_t kCacheVersion = 2;

// Twice the area of triangle (a, b, p), without sign:
// |(ya - yb) xp + (yb - yp) xa + (yp - ya) xb|.
inline float twice_area(float xa, float ya, float xb, float yb, float xp, float yp) {
  return std::fabs((ya - yb) * xp + (yb - yp) * xa + (yp - ya) * xb);
}

// Reads a usable cache into iwndcell and wndfrac; false when there is none.
bool read_cache(Model& m) {
  WindState& w = m.wind;
  const GridState& g = m.grid;
  UnformattedReader r;
  if (!r.load(w.intpfile)) return false;
  std::int32_t word[4];
  const std::span<std::int32_t> one(word, 1), two(word, 2), four(word, 4);
  if (!r.record(one) || word[0] != kCacheVersion) return false;
  if (!r.record(four) || word[0] != g.ncells || word[1] != g.ncellsD || word[2] != w.nrowwnd ||
      word[3] != w.ncolwnd)
    return false;
  for (int n = 1; n <= g.ncellsD; ++n) {
    if (!r.record(two)) return false;
    w.iwndcell(n, 1) = word[0];
    w.iwndcell(n, 2) = word[1];
    if (!r.record(two)) return false;
    w.wndfrac(n, 1) = word_real(word[0]);
    w.wndfrac(n, 2) = word_real(word[1]);
  }
  const std::uint64_t fp = wind_grid_fingerprint(m);
  if (!r.record(two) || !r.at_end()) return false;
  const std::uint64_t stored = static_cast<std::uint32_t>(word[0]) | (std::uint64_t{static_cast<std::uint32_t>(word[1])} << 32);
  if (stored != fp) return false;
  // A row and column must name a quadrilateral of this grid.
  for (int n = 1; n <= g.ncellsD; ++n) {
    const int i = w.iwndcell(n, 1), j = w.iwndcell(n, 2);
    if ((i == 0) != (j == 0) || i < 0 || j < 0 || i >= w.nrowwnd || j >= w.ncolwnd) return false;
  }
  m.io.line_framed("Reading wind-to-flow interpolation coefficients");
  return true;
}

void write_cache(Model& m) {
  WindState& w = m.wind;
  const GridState& g = m.grid;
  m.io.line_framed(" Saving wind-to-flow interpolation coefficients");
  UnformattedWriter out;
  out.reserve(static_cast<std::size_t>(52 + 32 * static_cast<std::size_t>(g.ncellsD)));
  out.record({kCacheVersion});
  out.record({g.ncells, g.ncellsD, w.nrowwnd, w.ncolwnd});
  for (int n = 1; n <= g.ncellsD; ++n) {
    out.record({w.iwndcell(n, 1), w.iwndcell(n, 2)});
    out.record({real_word(w.wndfrac(n, 1)), real_word(w.wndfrac(n, 2))});
  }
  const std::uint64_t fp = wind_grid_fingerprint(m);
  out.record({static_cast<std::int32_t>(fp & 0xFFFFFFFFu), static_cast<std::int32_t>(fp >> 32)});
  if (!out.save(w.intpfile))
    m.io.say_both("WARNING: Could not write the wind-to-flow interpolation coefficients to " + w.intpfile +
                  "; the run goes on with the computed coefficients");
}

// The search for every active cell's quadrilateral (row by row, within a row
// column by column, in a window carried from cell to cell):
//   P lies in (i,j) when T_AB + T_BC + T_CD + T_DA < 1.02 |S|, S twice the area of A, B, C;
//   f1 = T_AB / (T_AB + T_CD), f2 = T_DA / (T_DA + T_BC).
void compute_weights(Model& m) {
  WindState& w = m.wind;
  const GridState& g = m.grid;
  m.io.line_framed("Calculating wind-to-flow interpolation coefficients");
  w.iwndcell.fill(0);
  w.wndfrac.fill(0.0f);
  const int nr = w.nrowwnd - 1, nc = w.ncolwnd - 1;
  const auto& xw = w.xwnd;
  const auto& yw = w.ywnd;
  Array2<float> area(nr, nc);
  for (int j = 1; j <= nc; ++j)
    for (int i = 1; i <= nr; ++i)
      area(i, j) = twice_area(xw(i, j), yw(i, j), xw(i + 1, j), yw(i + 1, j), xw(i + 1, j + 1), yw(i + 1, j + 1));

  // Tests quadrilateral (i,j) for cell n; true (and the cell's weights set) when it holds P.
  auto holds = [&](int n, int i, int j, float xp, float yp) {
    const float xa = xw(i, j), ya = yw(i, j), xb = xw(i + 1, j), yb = yw(i + 1, j);
    const float xc = xw(i + 1, j + 1), yc = yw(i + 1, j + 1), xd = xw(i, j + 1), yd = yw(i, j + 1);
    const float tab = 0.5f * twice_area(xa, ya, xb, yb, xp, yp);
    const float tbc = 0.5f * twice_area(xb, yb, xc, yc, xp, yp);
    const float tcd = 0.5f * twice_area(xc, yc, xd, yd, xp, yp);
    const float tda = 0.5f * twice_area(xd, yd, xa, ya, xp, yp);
    if (!(tab + tbc + tcd + tda < 1.02f * area(i, j))) return false;
    w.iwndcell(n, 1) = i;
    w.iwndcell(n, 2) = j;
    w.wndfrac(n, 1) = tab + tcd > 0.0f ? tab / (tab + tcd) : 0.0f;
    w.wndfrac(n, 2) = tda + tbc > 0.0f ? tda / (tda + tbc) : 0.0f;
    return true;
  };

  int r0 = 1, r1 = nr, c0 = 1, c1 = nc;  // the search window
  for (int n = 1; n <= g.ncells; ++n) {
    const float xp = g.x(n), yp = g.y(n);
    int pr0 = 1, pr1 = 0, pc0 = 1, pc1 = 0;  // the window searched before (none yet)
    bool found = false;
    while (true) {
      for (int i = r0; i <= r1 && !found; ++i)
        for (int j = c0; j <= c1; ++j) {
          if (i >= pr0 && i <= pr1 && j >= pc0 && j <= pc1) continue;  // failed already
          if (holds(n, i, j, xp, yp)) {
            found = true;
            r0 = std::max(i - 1, 1), r1 = std::min(i + 1, nr), c0 = std::max(j - 1, 1), c1 = std::min(j + 1, nc);
            break;
          }
        }
      if (found) break;
      if (r0 == 1 && r1 == nr && c0 == 1 && c1 == nc) {
        m.io.say_both("no wind grid cell found for HOV cell n,x,y = " + std::to_string(n) + " " + fw::G(xp) + " " +
                      fw::G(yp));
        break;
      }
      pr0 = r0, pr1 = r1, pc0 = c0, pc1 = c1;
      r0 = std::max(r0 - 1, 1), r1 = std::min(r1 + 1, nr), c0 = std::max(c0 - 1, 1), c1 = std::min(c1 + 1, nc);
      m.io.diag.say("expand search: " + std::to_string(r0) + " " + std::to_string(r1) + " " + std::to_string(c0) +
                    " " + std::to_string(c1));
    }
  }
}

}  // namespace

std::uint64_t wind_grid_fingerprint(const Model& m) {
  const WindState& w = m.wind;
  const GridState& g = m.grid;
  Fnv1a h;
  h.add(w.nrowwnd);
  h.add(w.ncolwnd);
  h.add_values(w.xwnd.data(), w.xwnd.size());
  h.add_values(w.ywnd.data(), w.ywnd.size());
  h.add_values(g.x.data(), g.x.size());
  h.add_values(g.y.data(), g.y.size());
  h.add(m.flow.gridangle);
  h.add(m.flow.xorigin);
  h.add(m.flow.yorigin);
  return h.h;
}

void WIND_INTPCOEF(Model& m) {
  if (read_cache(m)) return;
  std::error_code ec;
  std::filesystem::remove(m.wind.intpfile, ec);  // a cache that cannot be used is rebuilt
  compute_weights(m);
  write_cache(m);
}

// wndx = bilinear(uwnd), wndy = bilinear(vwnd) at every active cell.
void WIND_INTERP(Model& m) {
  WindState& w = m.wind;
  const int ncells = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int n = 1; n <= ncells; ++n) {
    w.wndx(n) = wind_grid_value(w.uwnd, w.iwndcell, w.wndfrac, n);
    w.wndy(n) = wind_grid_value(w.vwnd, w.iwndcell, w.wndfrac, n);
  }
}

// pressatm = bilinear(pwnd) at every active cell.
void PRES_INTERP(Model& m) {
  WindState& w = m.wind;
  const int ncells = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int n = 1; n <= ncells; ++n) w.pressatm(n) = wind_grid_value(w.pwnd, w.iwndcell, w.wndfrac, n);
}

}  // namespace hov
