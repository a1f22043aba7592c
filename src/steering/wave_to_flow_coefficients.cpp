#include "steering/wave_to_flow_coefficients.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model.h"
#include "steering/flow_to_wave_coefficients.h"
#include "steering/interpolation_cache.h"
#include "steering/steering_setup.h"
#include "wave/wave_messages.h"

namespace hov {

namespace {

// The map of one flow cell.
struct CellMap {
  int i = 0, j = 0;
  float w[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The rules of INTPCOEF_WAVFL over the wave grid's columns and rows.
class WaveMaps {
 public:
  WaveMaps(const Model& m, float D) : m_(m), s_(m.steer), D_(D) {}

  CellMap map(float xc, float yc) const {
    CellMap c;
    if (node_or_box(xc, yc, c) || containing_cell(xc, yc, c)) return c;
    nearest_edge_node(xc, yc, c);
    return c;
  }

 private:
  // Rule 1. The node test at (i, j) passes only near column i and row j, and the box
  // test only between columns i and i + 1 and rows j and j + 1: every (i, j) that passes
  // lies within the range of columns and rows found near the centre, which is then
  // scanned in the rule's order.
  bool node_or_box(float xc, float yc, CellMap& c) const {
    const int niw = s_.niw, njw = s_.njw;
    const auto& xcol = s_.xcolwav;
    const auto& yrow = s_.yrowwav;
    const float tiny = m_.flow.tiny;
    const auto near = [](const Array1<float>& p, int k, float v) {
      return (p(k) - 0.02f <= v && v <= p(k + 1) + 0.02f) || std::fabs(v - p(k)) < 0.02f;
    };
    int i0 = 0, i1 = -1, j0 = 0, j1 = -1;
    for (int i = 1; i <= niw - 1; ++i)
      if (near(xcol, i, xc)) {
        if (i0 == 0) i0 = i;
        i1 = i;
      }
    for (int j = 1; j <= njw - 1; ++j)
      if (near(yrow, j, yc)) {
        if (j0 == 0) j0 = j;
        j1 = j;
      }
    for (int i = i0; i <= i1; ++i)
      for (int j = j0; j <= j1; ++j) {
        const float dx = std::fabs(xc - xcol(i)), dy = std::fabs(yc - yrow(j));
        if (std::sqrt(dx * dx + tiny + dy * dy) < 0.01f) {
          c.i = i;
          c.j = j;
          c.w[0] = 1.0f;
          return true;
        }
        if (xcol(i) - 0.01f <= xc && xc <= xcol(i + 1) + 0.01f && yrow(j) - 0.01f <= yc && yc <= yrow(j + 1) + 0.01f) {
          const float ax = (xc - xcol(i)) / (xcol(i + 1) - xcol(i));
          const float ay = (yc - yrow(j)) / (yrow(j + 1) - yrow(j));
          c.i = i;
          c.j = j;
          c.w[0] = (1.0f - ax) * (1.0f - ay);
          c.w[1] = ax * (1.0f - ay);
          c.w[2] = ax * ay;
          c.w[3] = (1.0f - ax) * ay;
          return true;
        }
      }
    return false;
  }

  // Rule 2: the first column that holds the centre, with the first row that does (the
  // row test does not depend on the column, so without such a row no column has one).
  bool containing_cell(float xc, float yc, CellMap& c) const {
    int j = 0;
    for (int k = 1; k <= s_.njw && j == 0; ++k)
      if (s_.dywav(k) >= 2.0f * std::fabs(yc - s_.yrowwav(k))) j = k;
    if (j == 0) return false;
    for (int i = 1; i <= s_.niw; ++i)
      if (s_.dxwav(i) >= 2.0f * std::fabs(xc - s_.xcolwav(i))) {
        c.i = i;
        c.j = j;
        c.w[0] = 1.0f;
        return true;
      }
    return false;
  }

  // Rule 3: the nearest node of the grid's edge.
  void nearest_edge_node(float xc, float yc, CellMap& c) const {
    const int niw = s_.niw, njw = s_.njw;
    const float tiny = m_.flow.tiny, pi = m_.flow.pi;
    float best = 1e25f;
    const auto consider = [&](int i, int j) {
      const float dx = std::fabs(xc - s_.xcolwav(i)), dy = std::fabs(yc - s_.yrowwav(j));
      const float d = std::sqrt(dx * dx + tiny + dy * dy);
      if (!(d < best)) return;
      best = d;
      c.i = i;
      c.j = j;
      c.w[0] = extrapolation_taper(d, D_, pi);
    };
    for (int j = 1; j <= njw; ++j) consider(1, j);
    for (int j = 1; j <= njw; ++j) consider(niw, j);
    for (int i = 1; i <= niw; ++i) {
      consider(i, 1);
      consider(i, njw);
    }
  }

  const Model& m_;
  const SteeringState& s_;
  float D_;
};

// The extrapolation distance of the wave-to-flow map.
float wave_extrapolation_distance(const Model& m) {
  const SteeringState& s = m.steer;
  if (s.iextrapwv == 1) return s.extrapwv;
  float widest = 0.0f;
  for (int i = 1; i <= s.niw; ++i) widest = std::max(widest, s.dxwav(i));
  for (int j = 1; j <= s.njw; ++j) widest = std::max(widest, s.dywav(j));
  return 2.0f * widest;
}

// Reads the cell records of the cache into the map; false when the file is short or
// damaged or holds a node outside the wave grid or a weight that is not finite.
bool read_maps(Model& m, const IntpCoefCache& c, UnformattedReader& r) {
  SteeringState& s = m.steer;
  std::int32_t a[2], b[4];
  std::string why;
  for (int cell = 1; cell <= m.grid.ncellsD; ++cell) {
    if (!r.record(a) || !r.record(b)) {
      why = "it is short or damaged";
      break;
    }
    bool fits = a[0] >= 0 && a[0] <= s.niw && a[1] >= 0 && a[1] <= s.njw;
    s.iwavfl(cell, 1) = a[0];
    s.iwavfl(cell, 2) = a[1];
    for (int k = 1; k <= 4; ++k) {
      s.wwavfl(cell, k) = word_real(b[k - 1]);
      fits = fits && std::isfinite(s.wwavfl(cell, k));
    }
    if (!fits) {
      why = "it holds a node outside the wave grid or a weight that is not a number (cell " + std::to_string(cell) +
            ")";
      break;
    }
  }
  if (why.empty() && !r.at_end()) why = "it is longer than its grids";
  if (why.empty()) return true;
  reject_intpcoef_cache(m, c, why);
  return false;
}

}  // namespace

// Reads: xcellwav, ycellwav, xcolwav, yrowwav, dxwav, dywav, niw, njw, iextrapwv,
// extrapwv, igridmod, wavflfile. Writes: iwavfl, wwavfl, the cache file.
void INTPCOEF_WAVFL(Model& m) {
  SteeringState& s = m.steer;
  const int ncells = m.grid.ncells, ncellsD = m.grid.ncellsD;
  s.iwavfl.assign(ncellsD, 2, 0);
  s.wwavfl.assign(ncellsD, 4, 0.0f);
  const IntpCoefCache cache{s.wavflfile, "wave-to-flow", intpcoef_fingerprint(m, s.iextrapwv, s.extrapwv)};
  UnformattedReader r;
  if (open_intpcoef_cache(m, cache, r)) {
    m.io.line_framed("Reading wave-to-flow interpolation coefficients");
    if (read_maps(m, cache, r)) return;
    s.iwavfl.fill(0);
    s.wwavfl.fill(0.0f);
  }

  m.io.line_framed("Calculating wave-to-flow interpolation coefficients");
  const float D = wave_extrapolation_distance(m);
  m.io.say_both("Extrapolation distance: " + free_num(D));
  const WaveMaps maps(m, D);
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= ncells; ++c) {
    const CellMap cm = maps.map(s.xcellwav(c), s.ycellwav(c));
    s.iwavfl(c, 1) = cm.i;
    s.iwavfl(c, 2) = cm.j;
    for (int k = 1; k <= 4; ++k) s.wwavfl(c, k) = cm.w[k - 1];
  }

  m.io.line_framed("Saving wave-to-flow interpolation coefficients");
  UnformattedWriter w;
  w.reserve(static_cast<std::size_t>(ncellsD) * 40 + 128);
  start_intpcoef_cache(m, cache, w);
  for (int c = 1; c <= ncellsD; ++c) {
    w.record({s.iwavfl(c, 1), s.iwavfl(c, 2)});
    w.record({real_word(s.wwavfl(c, 1)), real_word(s.wwavfl(c, 2)), real_word(s.wwavfl(c, 3)),
              real_word(s.wwavfl(c, 4))});
  }
  save_intpcoef_cache(m, cache, w);
}

namespace {

// A box of world coordinates.
struct WorldBox {
  double x0 = std::numeric_limits<double>::infinity(), x1 = -std::numeric_limits<double>::infinity();
  double y0 = std::numeric_limits<double>::infinity(), y1 = -std::numeric_limits<double>::infinity();
  void add(double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  std::string text() const {
    return "x " + free_num(x0) + " to " + free_num(x1) + " m, y " + free_num(y0) + " to " + free_num(y1) + " m";
  }
};

// The world box of the active flow cells (their corners).
WorldBox flow_grid_box(const Model& m, const GridFrames& f) {
  const GridState& g = m.grid;
  WorldBox b;
  for (int c = 1; c <= g.ncells; ++c)
    for (const double sx : {-0.5, 0.5})
      for (const double sy : {-0.5, 0.5}) {
        const double x = g.x(c) + sx * g.dx(c), y = g.y(c) + sy * g.dy(c);
        b.add(f.xorigfl + x * f.cosf - y * f.sinf, f.yorigfl + x * f.sinf + y * f.cosf);
      }
  return b;
}

// The wave grid's length along its own x and y axes, m.
std::pair<double, double> wave_grid_extent(const SteeringState& s) {
  double lx = 0.0, ly = 0.0;
  for (int i = 1; i <= s.niw; ++i) lx += s.dxwav(i);
  for (int j = 1; j <= s.njw; ++j) ly += s.dywav(j);
  return {lx, ly};
}

// The world box of the wave grid (its four corners).
WorldBox wave_grid_box(const Model& m, const GridFrames& f) {
  const auto [lx, ly] = wave_grid_extent(m.steer);
  WorldBox b;
  for (const double x : {0.0, lx})
    for (const double y : {0.0, ly}) b.add(f.xorigw + x * f.cosw - y * f.sinw, f.yorigw + x * f.sinw + y * f.cosw);
  return b;
}

// Where the wave grid lies and how large it is, as read: its origin and azimuth and
// where they come from (line 1 of the ".sim" file, or the defaults and why), its cells
// and their extent along its own axes.
std::string wave_grid_placement(const Model& m) {
  const SteeringState& s = m.steer;
  const WaveFileNames& n = m.wave.names;
  const auto [lx, ly] = wave_grid_extent(s);
  std::string from;
  if (n.placed)
    from = " (read from line 1 of " + n.simfile + ")";
  else if (!n.simfile.empty())
    from = " (the defaults: the HOV-Wave Sim File " + n.simfile + " " + n.unread + ")";
  return "  The wave grid lies at origin x " + free_num(m.wave.xorig) + " m, y " + free_num(m.wave.yorig) +
         " m, azimuth " + free_num(m.wave.azimuth) + " degrees" + from + ", with " + std::to_string(s.niw) + " x " +
         std::to_string(s.njw) + " cells spanning " + free_num(lx) + " m along its x axis and " + free_num(ly) +
         " m along its y axis";
}

// A weight this small carries no wave to the cell.
constexpr float kNoWaveWeight = 1e-6f;

}  // namespace

void check_wave_coverage(Model& m) {
  const SteeringState& s = m.steer;
  const GridState& g = m.grid;
  int reached = 0, wet = 0, wetbare = 0;
  for (int c = 1; c <= g.ncells; ++c) {
    float sum = 0.0f;
    for (int k = 1; k <= 4; ++k) sum += std::fabs(s.wwavfl(c, k));
    const bool waves = sum > kNoWaveWeight;
    if (waves) ++reached;
    if (m.flow.idry(c) != 1) continue;
    ++wet;
    if (!waves) ++wetbare;
  }
  if (reached == 0) {
    const GridFrames f = grid_frames(m);
    fatal(m.io,
          {"ERROR: No flow cell would get waves: no active flow cell has its centre on the wave grid or within the "
           "wave extrapolation distance (" +
               free_num(wave_extrapolation_distance(m)) + " m) of it",
           "  The wave grid of " + m.wave.names.depfile + " covers (world) " + wave_grid_box(m, f).text(),
           "  The flow grid of " + g.source + " covers (world) " + flow_grid_box(m, f).text(),
           wave_grid_placement(m)},
          m.wave.names.depfile);
  }
  if (wetbare > 0)
    m.io.say_both("WARNING: The wave grid of " + m.wave.names.depfile + " covers only part of the flow grid: " +
                  std::to_string(wetbare) + " of its " + std::to_string(wet) +
                  " wet cells lie beyond the wave extrapolation distance (" +
                  free_num(wave_extrapolation_distance(m)) + " m) and get no waves");
}

void DEALLOC_STEERING(Model& m) {
  SteeringState& s = m.steer;
  for (Array1<float>* a : {&s.xcellwav, &s.ycellwav, &s.xcolwav, &s.yrowwav, &s.dxwav, &s.dywav}) a->clear();
  s.xwav.clear();
  s.ywav.clear();
}

}  // namespace hov
