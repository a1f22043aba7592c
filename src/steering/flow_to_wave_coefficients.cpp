#include "steering/flow_to_wave_coefficients.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model.h"
#include "steering/interpolation_cache.h"
#include "wave/wave_messages.h"

namespace hov {

namespace {

// Axis-parallel boxes of the flow grid's frame sorted into a uniform grid of buckets,
// so that the first box (in the order added) that passes a test at a point is found
// among the few boxes of the point's bucket instead of by a scan of every cell. A box
// lies in every bucket it overlaps and a bucket lists its boxes in the order added;
// bucket numbers are monotone in the coordinates, so a point inside a box always falls
// in one of the box's buckets: the answer is that of the scan in order.
class BoxIndex {
 public:
  struct Box {
    int id;
    float x0, y0, x1, y1;
  };

  // The boxes, in ascending id; `size` the wished bucket width.
  BoxIndex(const std::vector<Box>& boxes, float size) {
    if (boxes.empty()) return;
    X0_ = Y0_ = 3.0e38f;
    X1_ = Y1_ = -3.0e38f;
    for (const Box& b : boxes) {
      X0_ = std::min(X0_, b.x0);
      Y0_ = std::min(Y0_, b.y0);
      X1_ = std::max(X1_, b.x1);
      Y1_ = std::max(Y1_, b.y1);
    }
    const double w = static_cast<double>(X1_) - X0_, h = static_cast<double>(Y1_) - Y0_;
    double s = std::max(static_cast<double>(size), 1e-3);
    const double limit = 4.0 * static_cast<double>(boxes.size()) + 64.0;  // buckets at most
    const double want = (w / s + 1.0) * (h / s + 1.0);
    if (want > limit) s *= std::sqrt(want / limit);
    inv_ = static_cast<float>(1.0 / s);
    nx_ = static_cast<int>(std::min(w / s + 1.0, limit));
    ny_ = static_cast<int>(std::min(h / s + 1.0, limit));
    std::vector<int> count(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
    for (const Box& b : boxes)
      for_buckets(b, [&](std::size_t k) { ++count[k + 1]; });
    for (std::size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    start_ = count;
    ids_.resize(static_cast<std::size_t>(count.back()));
    for (const Box& b : boxes)
      for_buckets(b, [&](std::size_t k) { ids_[static_cast<std::size_t>(count[k]++)] = b.id; });
  }

  // The first id of the point's bucket for which test(id) holds; 0 when none does.
  template <class Test>
  int first(float xp, float yp, Test&& test) const {
    if (start_.empty() || !(xp >= X0_ && xp <= X1_ && yp >= Y0_ && yp <= Y1_)) return 0;
    const std::size_t k = static_cast<std::size_t>(bx(yp, Y0_, ny_)) * nx_ + static_cast<std::size_t>(bx(xp, X0_, nx_));
    for (int p = start_[k]; p < start_[k + 1]; ++p)
      if (test(ids_[static_cast<std::size_t>(p)])) return ids_[static_cast<std::size_t>(p)];
    return 0;
  }

 private:
  int bx(float v, float v0, int n) const {
    const float f = std::floor((v - v0) * inv_);
    return f < 0.0f ? 0 : f >= static_cast<float>(n) ? n - 1 : static_cast<int>(f);
  }
  template <class F>
  void for_buckets(const Box& b, F&& f) const {
    const int i0 = bx(b.x0, X0_, nx_), i1 = bx(b.x1, X0_, nx_);
    const int j0 = bx(b.y0, Y0_, ny_), j1 = bx(b.y1, Y0_, ny_);
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) f(static_cast<std::size_t>(j) * nx_ + static_cast<std::size_t>(i));
  }

  float X0_ = 0.0f, Y0_ = 0.0f, X1_ = -1.0f, Y1_ = -1.0f, inv_ = 1.0f;
  int nx_ = 0, ny_ = 0;
  std::vector<int> start_, ids_;
};

// A box around [a, b] x [c, d] (either order), widened by the margin.
BoxIndex::Box box(int id, float a, float b, float c, float d, float margin) {
  return {id, std::min(a, b) - margin, std::min(c, d) - margin, std::max(a, b) + margin, std::max(c, d) + margin};
}

// The stencil of one wave node.
struct Stencil {
  int n = 0;
  int cell[4] = {0, 0, 0, 0};
  float w[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  std::array<int, 3> report{};  // the cells of a triangle whose weights draw a report
};

// The rules of INTPCOEF_FLWAV over the flow grid.
class FlowStencils {
 public:
  explicit FlowStencils(const Model& m) : m_(m), g_(m.grid) {
    const int ncells = g_.ncells;
    const float cell = std::sqrt(std::max(g_.areamean, 1e-6f));
    float extent = 0.0f;
    for (int k = 1; k <= g_.ncellsD; ++k) extent = std::max({extent, std::fabs(g_.x(k)), std::fabs(g_.y(k))});
    const float margin = 0.01f + 1e-6f * extent;
    std::vector<BoxIndex::Box> centres, quads, extents;
    centres.reserve(static_cast<std::size_t>(ncells));
    extents.reserve(static_cast<std::size_t>(ncells));
    for (int k = 1; k <= ncells; ++k) {
      const float x = g_.x(k), y = g_.y(k);
      centres.push_back(box(k, x, x, y, y, 0.001f + margin));
      const float hx = 0.5f * (g_.dx(k) + 1e-5f), hy = 0.5f * (g_.dy(k) + 1e-5f);
      extents.push_back(box(k, x - hx, x + hx, y - hy, y + hy, margin));
      if (quad_corner(k)) {
        const int e = g_.cell2cell(k, 2), n = g_.cell2cell(k, 1);
        quads.push_back(box(k, x, g_.x(e), y, g_.y(n), margin));
      }
    }
    centres_ = BoxIndex(centres, cell);
    quads_ = BoxIndex(quads, cell);
    extents_ = BoxIndex(extents, cell);
    margin_ = margin;
    const BoundaryState& b = m_.bnd;
    cross_shore_.assign(static_cast<std::size_t>(g_.ncellsD) + 1, 0);
    for (int e = 1; b.ncsbnd > 0 && e <= b.icsbnd_ptr(b.ncsbnd); ++e) cross_shore_[b.icsbnd_cell(e)] = 1;
  }

  // Exactly one north and one east face; E = cell2cell(k, 2) not 0 with exactly one
  // north face, and NE = cell2cell(E, 1) above 0. The four centres must also form a
  // rectangle (N above k, E beside k, NE above E and beside N, within 1 mm): beside a
  // refinement step a fine cell's north neighbour may be a coarse cell that is also
  // E's, and the bilinear weights of such a quad do not reproduce a linear field; its
  // nodes take the triangle rule.
  bool quad_corner(int k) const {
    if (faces_towards(k, 1) != 1 || faces_towards(k, 2) != 1) return false;
    const int e = g_.cell2cell(k, 2);
    if (e == 0 || faces_towards(e, 1) != 1 || g_.cell2cell(e, 1) <= 0) return false;
    const int n = g_.cell2cell(k, 1), ne = g_.cell2cell(e, 1);
    const auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-3f + 1e-6f * std::fabs(a); };
    return same(g_.x(n), g_.x(k)) && same(g_.y(e), g_.y(k)) && same(g_.x(ne), g_.x(e)) && same(g_.y(ne), g_.y(n));
  }

  // Rules 1 to 3 for the node (xw, yw); the count stays 0 when none applies.
  Stencil rules(float xw, float yw) const {
    const auto& x = g_.x;
    const auto& y = g_.y;
    const float tiny = m_.flow.tiny;
    Stencil s;
    // 1. A cell centre on the node.
    const int k1 = centres_.first(xw, yw, [&](int k) {
      return std::sqrt(std::fabs(x(k) - xw) * std::fabs(x(k) - xw) + tiny + std::fabs(y(k) - yw) * std::fabs(y(k) - yw)) <
             0.001f;
    });
    if (k1 > 0) {
      s.n = 1;
      s.cell[0] = k1;
      s.w[0] = 1.0f;
      return s;
    }
    // 2. A bilinear quad of cell centres.
    const int k2 = quads_.first(xw, yw, [&](int k) {
      const int e = g_.cell2cell(k, 2), n = g_.cell2cell(k, 1);
      return x(k) <= xw + tiny && y(k) <= yw + tiny && x(e) >= xw - tiny && y(n) >= yw - tiny;
    });
    if (k2 > 0) {
      const int e = g_.cell2cell(k2, 2), n = g_.cell2cell(k2, 1), ne = g_.cell2cell(e, 1);
      const float ax = (xw - x(k2)) / (x(e) - x(k2));
      const float ay = (yw - y(k2)) / (y(n) - y(k2));
      s.n = 4;
      s.cell[0] = k2;
      s.cell[1] = e;
      s.cell[2] = ne;
      s.cell[3] = n;
      s.w[0] = (1.0f - ax) * (1.0f - ay);
      s.w[1] = ax * (1.0f - ay);
      s.w[2] = ax * ay;
      s.w[3] = (1.0f - ax) * ay;
      return s;
    }
    // 3. A fan triangle of the first cell whose extent holds the node.
    const int k = extents_.first(xw, yw, [&](int c) {
      return g_.dx(c) + 1e-5f >= 2.0f * std::fabs(x(c) - xw) && g_.dy(c) + 1e-5f >= 2.0f * std::fabs(y(c) - yw);
    });
    if (k == 0) return s;
    const int nf = g_.ncface(k);
    for (int l = 1; l <= nf; ++l) {
      const int a = g_.cell2cell(k, l), b = g_.cell2cell(k, l < nf ? l + 1 : 1);
      if (a < 1 || a > g_.ncells || b < 1 || b > g_.ncells) continue;
      float tx[3], ty[3];
      triangle(k, a, b, tx, ty);
      if (!(IN_TRIANGLE(tx, ty, xw, yw) <= 1e-4f)) continue;
      const TriangleWeights t = triangle_weights(tx, ty, xw, yw);
      if (t.report) s.report = {k, a, b};
      if (!t.finite) return s;  // rejected: the boundary rule follows
      s.n = 3;
      s.cell[0] = k;
      s.cell[1] = a;
      s.cell[2] = b;
      std::copy(t.w, t.w + 3, s.w);
      return s;
    }
    return s;
  }

  // The triangle of the centres of cells k, a, b.
  void triangle(int k, int a, int b, float tx[3], float ty[3]) const {
    tx[0] = g_.x(k), tx[1] = g_.x(a), tx[2] = g_.x(b);
    ty[0] = g_.y(k), ty[1] = g_.y(a), ty[2] = g_.y(b);
  }

  // Rule 4: the nearest boundary cell, with the taper of distance D.
  void nearest_boundary(float xw, float yw, float D, Stencil& s) const {
    const BoundaryState& b = m_.bnd;
    const float tiny = m_.flow.tiny, pi = m_.flow.pi;
    float t = 1e20f;
    const auto scan = [&](const Array1<int>& ptr, int n, const Array1<int>& cells) {
      if (n < 1) return;
      for (int e = 1; e <= ptr(n); ++e) {
        const int c = cells(e);
        const float d = std::sqrt(std::fabs(g_.x(c) - xw) * std::fabs(g_.x(c) - xw) + tiny +
                                  std::fabs(g_.y(c) - yw) * std::fabs(g_.y(c) - yw));
        if (!(d < t)) continue;
        t = d;
        s.n = 0;
        s.cell[0] = c;
        s.w[0] = extrapolation_taper(d, D, pi);
      }
    };
    scan(b.iwsebnd_ptr, b.nwsebnd, b.iwsebnd_cell);
    scan(b.iqbnd_ptr, b.nqbnd, b.iqbnd_cell);
    scan(b.icsbnd_ptr, b.ncsbnd, b.icsbnd_cell);
    if (s.cell[0] < 1 || cross_shore_[static_cast<std::size_t>(s.cell[0])] == 0) return;
    // The nearest boundary cell lies on a cross-shore string: the coast goes on unchanged
    // beyond the string, so a node beside it takes the string's cell as it is, untapered.
    const int c = beside_cross_shore(xw, yw);
    if (c == 0) return;
    s.n = 1;
    s.cell[0] = c;
    s.w[0] = 1.0f;
  }

  // The cell of a cross-shore string beside which the node lies: on the outer side of
  // the cell's centre across the string's boundary face, within the cell's width along
  // that face (a strip that continues the cell beyond the grid). The nearest such cell
  // (ties keep the earlier entry); 0 when the node lies beside none.
  int beside_cross_shore(float xw, float yw) const {
    const BoundaryState& b = m_.bnd;
    const float tiny = m_.flow.tiny;
    int best = 0;
    float t = 1e20f;
    for (int e = 1; b.ncsbnd > 0 && e <= b.icsbnd_ptr(b.ncsbnd); ++e) {
      const int c = b.icsbnd_cell(e), d = b.icsbnd_dir(e);
      if (d < 1 || d > 4) continue;
      const float ox = xw - g_.x(c), oy = yw - g_.y(c);
      const bool east_west = FaceDirTable::along_x(d);
      const float across = FaceDirTable::sign_of(d) * (east_west ? ox : oy);
      const float along = east_west ? oy : ox;
      const float half = 0.5f * (east_west ? g_.dy(c) : g_.dx(c));
      if (!(across >= 0.0f && std::fabs(along) <= half + margin_)) continue;
      const float dist = std::sqrt(ox * ox + tiny + oy * oy);
      if (!(dist < t)) continue;
      t = dist;
      best = c;
    }
    return best;
  }

 private:
  int faces_towards(int c, int dir) const {
    int n = 0;
    for (int k = 1; k <= g_.ncface(c); ++k) n += g_.idirface(c, k) == dir ? 1 : 0;
    return n;
  }
  const Model& m_;
  const GridState& g_;
  BoxIndex centres_{{}, 1.0f}, quads_{{}, 1.0f}, extents_{{}, 1.0f};
  float margin_ = 0.0f;            // the tolerance of the boxes, m
  std::vector<char> cross_shore_;  // 1 for a cell of a cross-shore string, by cell
};

// The extrapolation distance of the flow-to-wave map.
float flow_extrapolation_distance(const Model& m) {
  return m.steer.iextrapfl == 1 ? m.steer.extrapfl : 2.0f * std::sqrt(m.grid.areamean);
}

// Reads the node records of the cache into the stencils; false when the file is
// short or damaged or holds a cell outside the grid or a weight that is not finite
// (the caller then builds the map again).
bool read_stencils(Model& m, const IntpCoefCache& c, UnformattedReader& r) {
  SteeringState& s = m.steer;
  const int ncellsD = m.grid.ncellsD;
  std::int32_t a[5], b[4];
  std::string why;
  for (int i = 1; i <= s.niw && why.empty(); ++i)
    for (int j = 1; j <= s.njw; ++j) {
      if (!r.record(a) || !r.record(b)) {
        why = "it is short or damaged";
        break;
      }
      const int n = a[0];
      bool fits = n >= 0 && n <= 4;
      for (int k = 1; k <= 4; ++k) {
        fits = fits && a[k] >= 0 && a[k] <= ncellsD && (k > n || a[k] >= 1) && std::isfinite(word_real(b[k - 1]));
        s.iflwav(i, j, k) = a[k];
        s.wflwav(i, j, k) = word_real(b[k - 1]);
      }
      s.iflwav(i, j, 0) = n;
      if (!fits) {
        why = "it holds a cell outside the flow grid or a weight that is not a number (node " + std::to_string(i) +
              ", " + std::to_string(j) + ")";
        break;
      }
    }
  if (why.empty() && !r.at_end()) why = "it is longer than its grids";
  if (why.empty()) return true;
  reject_intpcoef_cache(m, c, why);
  return false;
}

}  // namespace

float extrapolation_taper(float d, float D, float pi) {
  if (!(D > 0.0f)) return 0.0f;  // no extrapolation
  return 0.5f + 0.5f * std::cos(pi * std::min(d, D) / D);
}

float TRIANGLE_AREA(const float x[3], const float y[3]) {
  const float x0 = std::min({x[0], x[1], x[2]}), y0 = std::min({y[0], y[1], y[2]});
  const float x1 = x[0] - x0, x2 = x[1] - x0, x3 = x[2] - x0;
  const float y1 = y[0] - y0, y2 = y[1] - y0, y3 = y[2] - y0;
  return 0.5f * std::fabs(x1 * y2 - x2 * y1 + x2 * y3 - x3 * y2 + x3 * y1 - x1 * y3);
}

float IN_TRIANGLE(const float x[3], const float y[3], float xp, float yp) {
  const float a = TRIANGLE_AREA(x, y);
  const float x1[3] = {xp, x[1], x[2]}, y1[3] = {yp, y[1], y[2]};
  const float x2[3] = {x[0], xp, x[2]}, y2[3] = {y[0], yp, y[2]};
  const float x3[3] = {x[0], x[1], xp}, y3[3] = {y[0], y[1], yp};
  const float a1 = TRIANGLE_AREA(x1, y1), a2 = TRIANGLE_AREA(x2, y2), a3 = TRIANGLE_AREA(x3, y3);
  return std::fabs(a1 + a2 + a3 - a) / a;
}

TriangleWeights triangle_weights(const float x[3], const float y[3], float xp, float yp) {
  TriangleWeights t;
  float d = x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]);
  if (std::fabs(d) < 1e-15f) d = 1e-15f;
  t.d = d;
  float* w = t.w;
  w[0] = (x[1] * y[2] - x[2] * y[1] + (y[1] - y[2]) * xp + (x[2] - x[1]) * yp) / d;
  w[1] = (x[2] * y[0] - x[0] * y[2] + (y[2] - y[0]) * xp + (x[0] - x[2]) * yp) / d;
  w[2] = (x[0] * y[1] - x[1] * y[0] + (y[0] - y[1]) * xp + (x[1] - x[0]) * yp) / d;
  t.sum = w[0] + w[1] + w[2];
  t.report = std::isnan(t.sum) || std::fabs(w[0]) > 1e10f || std::fabs(w[1]) > 1e10f || std::fabs(w[2]) > 1e10f;
  std::copy(w, w + 3, t.raw);
  for (int k = 0; k < 3; ++k) w[k] /= t.sum;
  t.finite = std::isfinite(w[0]) && std::isfinite(w[1]) && std::isfinite(w[2]);
  return t;
}

bool TRIANGLE_WEIGHTS(Model& m, const float x[3], const float y[3], float xp, float yp, float w[3]) {
  const TriangleWeights t = triangle_weights(x, y, xp, yp);
  if (t.report) {
    Console& con = m.io.con;
    con.line("ERROR: Problem calculating interpolation coefficients");
    con.say("w = " + free_num(t.raw[0]) + " " + free_num(t.raw[1]) + " " + free_num(t.raw[2]));
    con.say("sum = w(1:3) = " + free_num(t.sum));
    con.say("x(1:3) = " + free_num(x[0]) + " " + free_num(x[1]) + " " + free_num(x[2]));
    con.say("y(1:3) = " + free_num(y[0]) + " " + free_num(y[1]) + " " + free_num(y[2]));
    con.say("xi = " + free_num(xp));
    con.say("yi = " + free_num(yp));
    con.say("d = " + free_num(t.d));
  }
  std::copy(t.w, t.w + 3, w);
  return t.finite;
}

}  // namespace hov

namespace hov {

// Reads: the flow grid (x, y, dx, dy, ncface, cell2cell, idirface, areamean), the
// boundary lists, xwav, ywav, iextrapfl, extrapfl, igridmod, flwavfile. Writes:
// iflwav, wflwav, the cache file.
void INTPCOEF_FLWAV(Model& m) {
  SteeringState& s = m.steer;
  const int niw = s.niw, njw = s.njw;
  s.iflwav.assign(niw, njw, 5, 0, 0);
  s.wflwav.assign(niw, njw, 4, 0.0f);
  const IntpCoefCache cache{s.flwavfile, "flow-to-wave", intpcoef_fingerprint(m, s.iextrapfl, s.extrapfl)};
  UnformattedReader r;
  if (open_intpcoef_cache(m, cache, r)) {
    m.io.line_framed("Reading flow-to-wave interpolation coefficients");
    if (read_stencils(m, cache, r)) return;
  }

  m.io.line_framed("Calculating flow-to-wave interpolation coefficients");
  const float D = flow_extrapolation_distance(m);
  m.io.say_both("Extrapolation distance: " + free_num(D));
  const FlowStencils rules(m);
  const std::ptrdiff_t nodes = static_cast<std::ptrdiff_t>(niw) * njw;
  std::vector<char> reported(static_cast<std::size_t>(nodes), 0);
#pragma omp parallel for schedule(static)
  for (std::ptrdiff_t t = 0; t < nodes; ++t) {
    const int i = static_cast<int>(t % niw) + 1, j = static_cast<int>(t / niw) + 1;
    const float xw = s.xwav(i, j), yw = s.ywav(i, j);
    Stencil st = rules.rules(xw, yw);
    if (st.n == 0) rules.nearest_boundary(xw, yw, D, st);
    s.iflwav(i, j, 0) = st.n;
    for (int k = 1; k <= 4; ++k) {
      s.iflwav(i, j, k) = st.cell[k - 1];
      s.wflwav(i, j, k) = st.w[k - 1];
    }
    reported[static_cast<std::size_t>(t)] = st.report[0] != 0 ? 1 : 0;
  }
  // The reports of bad triangles, in the order of the nodes.
  for (int i = 1; i <= niw; ++i)
    for (int j = 1; j <= njw; ++j) {
      if (reported[static_cast<std::size_t>((j - 1) * static_cast<std::ptrdiff_t>(niw) + (i - 1))] == 0) continue;
      const Stencil st = rules.rules(s.xwav(i, j), s.ywav(i, j));
      float tx[3], ty[3], w[3];
      rules.triangle(st.report[0], st.report[1], st.report[2], tx, ty);
      (void)TRIANGLE_WEIGHTS(m, tx, ty, s.xwav(i, j), s.ywav(i, j), w);
    }

  m.io.line_framed("Saving flow-to-wave interpolation coefficients");
  UnformattedWriter w;
  w.reserve(static_cast<std::size_t>(nodes) * 52 + 128);
  start_intpcoef_cache(m, cache, w);
  for (int i = 1; i <= niw; ++i)
    for (int j = 1; j <= njw; ++j) {
      w.record({s.iflwav(i, j, 0), s.iflwav(i, j, 1), s.iflwav(i, j, 2), s.iflwav(i, j, 3), s.iflwav(i, j, 4)});
      w.record({real_word(s.wflwav(i, j, 1)), real_word(s.wflwav(i, j, 2)), real_word(s.wflwav(i, j, 3)),
                real_word(s.wflwav(i, j, 4))});
    }
  save_intpcoef_cache(m, cache, w);
}

void INTPOLATE_FLWAV(const Model& m, const Array1<float>& f, Array2<float>& g) {
  const SteeringState& s = m.steer;
  for (int j = 1; j <= s.njw; ++j)
    for (int i = 1; i <= s.niw; ++i) {
      float sum = 0.0f;
      for (int k = 1; k <= s.iflwav(i, j, 0); ++k) sum += f(s.iflwav(i, j, k)) * s.wflwav(i, j, k);
      g(i, j) = sum;
    }
}

void PRINT_NAN_2D(Model& m, int nrow, int ncol, const Array2<float>& a, std::string_view name, int& flag) {
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) {
      if (!std::isnan(a(i, j))) continue;
      flag = 1;
      m.io.con.say(std::string(name) + " ( " + free_num(i) + " " + free_num(j) + " )= " + free_num(a(i, j)));
    }
}

}  // namespace hov
