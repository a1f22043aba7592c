#include "wind/wind_interp.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

constexpr std::int32_t kCacheVersion = 2;

// FNV-1a over the bytes of a run of values.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    add(&v, sizeof v);
  }
};

// Twice the area of triangle (a, b, p), without sign:
// |(ya - yb) xp + (yb - yp) xa + (yp - ya) xb|.
inline float twice_area(float xa, float ya, float xb, float yb, float xp, float yp) {
  return std::fabs((ya - yb) * xp + (yb - yp) * xa + (yp - ya) * xb);
}

// A message between blank lines, to the console and the diagnostics file.
void say_framed(Model& m, std::string_view text) {
  m.io.line_both("");
  m.io.line_both(text);
  m.io.line_both("");
}

// Little-endian records framed by their byte count.
void put_i32(std::vector<char>& out, std::int32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFFu));
}
void put_record(std::vector<char>& out, const std::vector<std::int32_t>& words) {
  const auto bytes = static_cast<std::int32_t>(4 * words.size());
  put_i32(out, bytes);
  for (std::int32_t w : words) put_i32(out, w);
  put_i32(out, bytes);
}
std::int32_t float_bits(float f) {
  std::int32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// A reader of the cache's records; any fault leaves ok false.
struct CacheRecords {
  std::vector<char> data;
  std::size_t pos = 0;
  bool ok = true;

  std::int32_t i32() {
    if (pos + 4 > data.size()) {
      ok = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[pos + k])) << (8 * k);
    pos += 4;
    return static_cast<std::int32_t>(v);
  }
  // The words of the next record, which must hold `n` of them.
  bool record(std::int32_t* words, int n) {
    if (!ok || i32() != 4 * n) return ok = false;
    for (int k = 0; k < n; ++k) words[k] = i32();
    if (!ok || i32() != 4 * n) return ok = false;
    return true;
  }
};

// Reads a usable cache into iwndcell and wndfrac; false when there is none.
bool read_cache(Model& m) {
  WindState& w = m.wind;
  const GridState& g = m.grid;
  CacheRecords r;
  {
    std::ifstream f(w.intpfile, std::ios::binary);
    if (!f) return false;
    r.data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  std::int32_t word[4];
  if (!r.record(word, 1) || word[0] != kCacheVersion) return false;
  if (!r.record(word, 4) || word[0] != g.ncells || word[1] != g.ncellsD || word[2] != w.nrowwnd ||
      word[3] != w.ncolwnd)
    return false;
  for (int n = 1; n <= g.ncellsD; ++n) {
    if (!r.record(word, 2)) return false;
    w.iwndcell(n, 1) = word[0];
    w.iwndcell(n, 2) = word[1];
    if (!r.record(word, 2)) return false;
    std::memcpy(&w.wndfrac(n, 1), &word[0], 4);
    std::memcpy(&w.wndfrac(n, 2), &word[1], 4);
  }
  const std::uint64_t fp = wind_grid_fingerprint(m);
  if (!r.record(word, 2) || r.pos != r.data.size()) return false;
  const std::uint64_t stored = static_cast<std::uint32_t>(word[0]) | (std::uint64_t{static_cast<std::uint32_t>(word[1])} << 32);
  if (stored != fp) return false;
  // A row and column must name a quadrilateral of this grid.
  for (int n = 1; n <= g.ncellsD; ++n) {
    const int i = w.iwndcell(n, 1), j = w.iwndcell(n, 2);
    if ((i == 0) != (j == 0) || i < 0 || j < 0 || i >= w.nrowwnd || j >= w.ncolwnd) return false;
  }
  say_framed(m, "Reading wind-to-flow interpolation coefficients");
  return true;
}

void write_cache(Model& m) {
  WindState& w = m.wind;
  const GridState& g = m.grid;
  say_framed(m, " Saving wind-to-flow interpolation coefficients");
  std::vector<char> out;
  out.reserve(static_cast<std::size_t>(52 + 32 * static_cast<std::size_t>(g.ncellsD)));
  put_record(out, {kCacheVersion});
  put_record(out, {g.ncells, g.ncellsD, w.nrowwnd, w.ncolwnd});
  for (int n = 1; n <= g.ncellsD; ++n) {
    put_record(out, {w.iwndcell(n, 1), w.iwndcell(n, 2)});
    put_record(out, {float_bits(w.wndfrac(n, 1)), float_bits(w.wndfrac(n, 2))});
  }
  const std::uint64_t fp = wind_grid_fingerprint(m);
  put_record(out, {static_cast<std::int32_t>(fp & 0xFFFFFFFFu), static_cast<std::int32_t>(fp >> 32)});
  std::ofstream f(w.intpfile, std::ios::binary | std::ios::trunc);
  if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (f) f.close();
  if (!f)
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
  say_framed(m, "Calculating wind-to-flow interpolation coefficients");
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
  Fnv h;
  h.add(w.nrowwnd);
  h.add(w.ncolwnd);
  h.add(w.xwnd.data(), sizeof(float) * static_cast<std::size_t>(w.xwnd.size()));
  h.add(w.ywnd.data(), sizeof(float) * static_cast<std::size_t>(w.ywnd.size()));
  h.add(g.x.data(), sizeof(float) * static_cast<std::size_t>(g.x.size()));
  h.add(g.y.data(), sizeof(float) * static_cast<std::size_t>(g.y.size()));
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
