#include "hydro/face_gradients.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "hydro/cell_passes.h"
#include "model.h"
#include "platform/simd.h"

namespace hov {

namespace {

// True when cell c has a ghost cell in one of its slots.
bool has_ghost_neighbour(const GridState& g, int c) {
  const int nf = g.ncface(c);
  for (int k = 1; k <= nf; ++k)
    if (g.cell2cell(c, k) > g.ncells) return true;
  return false;
}

// Interpolation weight L of the neighbour and size ratio r along the face, by
// the direction of face k of c: east or west L = dx(c)/(dx(c) + dx(nb)),
// r = dy(c)/dy(nb); north or south with dx and dy exchanged.
struct FaceSizes {
  float L, r;
};
FaceSizes face_sizes(const GridState& g, int c, int nb, int d) {
  if (FaceDirTable::along_x(d)) return {g.dx(c) / (g.dx(c) + g.dx(nb)), g.dy(c) / g.dy(nb)};
  return {g.dy(c) / (g.dy(c) + g.dy(nb)), g.dx(c) / g.dx(nb)};
}

// The last two cases of the face rule (no wet test): fintp on a four-face cell or
// a cell with a ghost neighbour, else L-weights with the tangential correction,
// T(cell) returning the tangential derivative of phi at a cell for this face.
template <class Tangential>
float interior_face_value(const GridState& g, int c, int k, const Array1<float>& phi, Tangential&& T) {
  const int nb = g.cell2cell(c, k);
  if (g.ncface(c) == 4 || has_ghost_neighbour(g, c)) {
    const float w = g.fintp(c, k);
    return w * phi(nb) + (1.0f - w) * phi(c);
  }
  const FaceSizes s = face_sizes(g, c, nb, g.idirface(c, k));
  float value = s.L * phi(nb) + (1.0f - s.L) * phi(c);
  if (s.r > 1.2f) {
    value += (1.0f - s.L) * g.fofs1(c, k) * T(c);
  } else if (s.r < 0.8f) {
    value -= s.L * g.fofs1(c, k) * T(nb);
  }
  return value;
}

// The face rule for the owner c of face k (see the header).
template <class Tangential>
float face_value(const GridState& g, const Array1<int>& idry, const Array1<int>& iqghost, int c, int k,
                 const Array1<float>& phi, Tangential&& T) {
  const int nb = g.cell2cell(c, k);
  if (idry(nb) != 1) return phi(c);
  if (iqghost(nb) == 1) {
    // Extrapolated through c from the faces on its other side.
    const int o = FaceDirTable::iopposite(g.idirface(c, k));
    float sum = 0.0f;
    int count = 0;
    const int nf = g.ncface(c);
    for (int j = 1; j <= nf; ++j) {
      if (g.idirface(c, j) != o) continue;
      const float w = g.fintp(c, j);
      sum += (1.0f + w) * phi(c) - w * phi(g.cell2cell(c, j));
      ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : phi(c);
  }
  return interior_face_value(g, c, k, phi, T);
}

// Flat views of the arrays a[0..N-1], in order.
template <class T, std::size_t N, class A, std::size_t... I>
std::array<Vec<T>, N> flat_views(const std::array<A*, N>& a, std::index_sequence<I...>) {
  return {Vec<T>(a[I]->data(), a[I]->size())...};
}

// The face values of N fields on the owned faces of the four-face cells, through
// flat views of the face tables (one position serves every table of one shape).
template <std::size_t N>
struct FourFaceValues {
  const GridState& g;
  const Array1<int>& idry_field;
  const Array1<int>& iqghost_field;
  int n1;  // column length of the face tables
  Vec<const int> ncface, cell2cell, idjface, idry, iqghost;
  Vec<const float> fintp;
  std::array<const Array1<float>*, N> phi_field;
  std::array<Vec<const float>, N> phi;
  std::array<Vec<float>, N> phik;

  FourFaceValues(const Model& m, const std::array<const Array1<float>*, N>& phi_,
                 const std::array<Array2<float>*, N>& phik_)
      : g(m.grid),
        idry_field(m.flow.idry),
        iqghost_field(m.flow.iqghost),
        n1(static_cast<int>(m.grid.cell2cell.extent(1))),
        ncface(m.grid.ncface),
        cell2cell(m.grid.cell2cell.data(), m.grid.cell2cell.size()),
        idjface(m.grid.idjface.data(), m.grid.idjface.size()),
        idry(m.flow.idry),
        iqghost(m.flow.iqghost),
        fintp(m.grid.fintp.data(), m.grid.fintp.size()),
        phi_field(phi_),
        phi(flat_views<const float>(phi_, std::make_index_sequence<N>{})),
        phik(flat_views<float>(phik_, std::make_index_sequence<N>{})) {
    for (const Array2<float>* a : phik_)
      HOV_VERIFY(a->extent(1) == m.grid.cell2cell.extent(1) && a->extent(2) == m.grid.cell2cell.extent(2),
                 "face array not of the face tables' shape");
  }

  // True when every position of the face tables fits the 32 bits of the vector loops.
  bool fits() const { return owned_run_positions_fit(n1); }

  // Face k of four-face cell c by the whole face rule (its wet flux-boundary case
  // included; a four-face cell takes no tangential derivative), stored on both sides.
  void face(int c, int k) const {
    const int nb = g.cell2cell(c, k), kn = g.idjface(c, k);
    for (std::size_t q = 0; q < N; ++q) {
      const float v = face_value(g, idry_field, iqghost_field, c, k, *phi_field[q], [](int) { return 0.0f; });
      phik[q]((k - 1) * static_cast<std::ptrdiff_t>(n1) + c) = v;
      phik[q]((kn - 1) * static_cast<std::ptrdiff_t>(n1) + nb) = v;
    }
  }
};

// The owned faces of one axis of the four-face cells c0..c1 (ij, nj: the axis's
// owned slots). Each run of consecutive cells whose first owned face of the axis is
// in one slot k, with the neighbour at c + off in its slot kn (a stretch of a row or
// a column), goes through one vector loop, every load and both stores contiguous:
//   φf = fintp·φ(nb) + (1 − fintp)·φ(c) toward a wet nb, φ(c) toward a dry one
// (both formed, one picked bit by bit). A face toward a wet flux-boundary cell
// (iqghost) and a cell's further owned faces of the axis (beside a ghost) then take
// the whole rule face by face.
template <std::size_t N>
[[gnu::always_inline]] inline void four_face_axis(const FourFaceValues<N>& o, const Array1<int>& nj,
                                                  const Array2<int>& ij, int c0, int c1) {
  const Vec<const int> idry = o.idry, iqghost = o.iqghost;
  const Vec<const float> fintp = o.fintp;
  const std::array<Vec<const float>, N> phi = o.phi;
  const std::array<Vec<float>, N> phik = o.phik;
  const auto run = [&](int r0, int r1, int k, int off, int at0, int opp0) {
    int boundary = 0;  // a face of the run toward a wet flux-boundary cell
#pragma omp simd reduction(| : boundary)
    for (int c = r0; c <= r1; ++c) {
      const int at = at0 + c, nb = c + off;
      const float w = fintp(at);
      const bool wet = idry(nb) == 1;
      boundary |= wet && iqghost(nb) == 1 ? 1 : 0;
#pragma GCC unroll 4
      for (std::size_t q = 0; q < N; ++q) {
        const float pc = phi[q](c);
        const float v = pick(wet, w * phi[q](nb) + (1.0f - w) * pc, pc);
        phik[q](at) = v;
        phik[q](opp0 + c) = v;
      }
    }
    if (boundary != 0)
      for (int c = r0; c <= r1; ++c)
        if (idry(c + off) == 1 && iqghost(c + off) == 1) o.face(c, k);
  };
  for_owned_runs(o.cell2cell, o.idjface, nj, ij, o.n1, c0, c1, run, [&](int c, int k) { o.face(c, k); });
}

// The owned faces of the cells c0..c1 when every one has four faces (false, nothing
// stored, otherwise).
template <std::size_t N>
bool four_face_chunk(const FourFaceValues<N>& o, int c0, int c1) {
  int four = 1;
  for (int c = c0; c <= c1; ++c) four &= o.ncface(c) == kSides ? 1 : 0;
  if (four == 0) return false;
  four_face_axis(o, o.g.njfacex, o.g.ijfacex, c0, c1);
  four_face_axis(o, o.g.njfacey, o.g.ijfacey, c0, c1);
  return true;
}

// Cells per chunk of the face-value pass.
constexpr int kFaceChunk = 512;

// Face values of each field q (phi[q]) on the owned faces of every active cell,
// stored on both sides of phik[q]; tangential_of(q, cell, xf) gives field q's
// tangential derivative. The fields share one pass over the face tables; chunks of
// four-face cells go through four_face_chunk (the same values).
template <std::size_t N, class TangentialOf>
void face_values(const Model& m, const std::array<const Array1<float>*, N>& phi,
                 const std::array<Array2<float>*, N>& phik, TangentialOf&& tangential_of) {
  const GridState& g = m.grid;
  const auto& idry = m.flow.idry;
  const auto& iqghost = m.flow.iqghost;
  const int n = g.ncells;
  const FourFaceValues<N> four(m, phi, phik);
  const bool vector = four.fits();
  for_cell_chunks<kFaceChunk>(n, [&](int c0, int c1) {
    if (vector && four_face_chunk(four, c0, c1)) return;
    for (int c = c0; c <= c1; ++c) {
      const int nown = g.njface(c);
      for (int j = 1; j <= nown; ++j) {
        const int k = g.ijface(c, j);
        const int nb = g.cell2cell(c, k);
        const int kn = g.idjface(c, k);
        const bool xf = FaceDirTable::along_x(g.idirface(c, k));
        for (std::size_t q = 0; q < N; ++q) {
          const float v =
              face_value(g, idry, iqghost, c, k, *phi[q], [&](int cell) { return tangential_of(q, cell, xf); });
          (*phik[q])(c, k) = v;
          (*phik[q])(nb, kn) = v;
        }
      }
    }
  });
}

// Face values of each field by the face rule (T from its previous gradients), then
// its Green-Gauss gradients; the fields share the passes over the face tables.
template <std::size_t N>
void face_values_and_gradients(Model& m, const std::array<FaceGradField, N>& fs) {
  std::array<const Array1<float>*, N> phi;
  std::array<Array2<float>*, N> phik;
  for (std::size_t q = 0; q < N; ++q) {
    phi[q] = fs[q].phi;
    phik[q] = fs[q].phik;
  }
  face_values<N>(m, phi, phik,
                 [&](std::size_t q, int cell, bool xf) { return xf ? (*fs[q].dphidy)(cell) : (*fs[q].dphidx)(cell); });

  // Green-Gauss sums over each cell's slots in order; a term of the other axis adds
  // +0, which leaves a sum that starts at +0 unchanged bit for bit.
  const GridState& g = m.grid;
  const Slots slot(g.cell2cell.extent(1), g.cell2cell.extent(2));
  const Vec<const int> idir = slot.view(g.idirface);
  const Vec<const float> ds = slot.view(g.ds), area(g.area);
  std::array<const Array2<float>*, N> fk;
  std::array<Array1<float>*, N> gx, gy;
  for (std::size_t q = 0; q < N; ++q) {
    fk[q] = fs[q].phik;
    gx[q] = fs[q].dphidx;
    gy[q] = fs[q].dphidy;
  }
  const auto seq = std::make_index_sequence<N>{};
  const std::array<Vec<const float>, N> phif = flat_views<const float>(fk, seq);
  const std::array<Vec<float>, N> dx = flat_views<float>(gx, seq), dy = flat_views<float>(gy, seq);
  for_cells_by_faces(Vec<const int>(g.ncface), g.ncells, [&](int c, auto nf) {
#pragma GCC unroll 4
    for (std::size_t q = 0; q < N; ++q) {
      float sx = 0.0f, sy = 0.0f;
      for (int k = 1; k <= nf; ++k) {
        const std::ptrdiff_t at = slot.at(c, k);
        const int d = idir(at);
        const float t = FaceDirTable::sign_of(d) * ds(at) * phif[q](at);
        const bool xf = d == 2 || d == 4;
        sx += pick(xf, t, 0.0f);
        sy += pick(xf, 0.0f, t);
      }
      dx[q](c) = sx / area(c);
      dy[q](c) = sy / area(c);
    }
  });
}

// Side value of face k of four-face cell i for CELL_GRADIENT: fintp-weighted
// toward a wet neighbour, the cell's own value toward a dry one.
float side_value(const Model& m, int i, int k, const Array1<float>& phi) {
  const GridState& g = m.grid;
  const int nb = g.cell2cell(i, k);
  if (m.flow.idry(nb) != 1) return phi(i);
  const float w = g.fintp(i, k);
  return w * phi(nb) + (1.0f - w) * phi(i);
}

// Green-Gauss sum of cell i over the faces of one axis (x: east and west), the
// face value L·φ(nb) + (1 − L)·φ(i) toward a wet neighbour (every neighbour wet
// when all_wet), else φ(i); divided by area(i).
float green_gauss_axis(const Model& m, int i, const Array1<float>& phi, bool xaxis, bool all_wet) {
  const GridState& g = m.grid;
  float sum = 0.0f;
  const int nf = g.ncface(i);
  for (int k = 1; k <= nf; ++k) {
    const int d = g.idirface(i, k);
    if (FaceDirTable::along_x(d) != xaxis) continue;
    const int nb = g.cell2cell(i, k);
    float value;
    if (all_wet || m.flow.idry(nb) == 1) {
      const float L = all_wet ? g.fintp(i, k) : face_sizes(g, i, nb, d).L;
      value = L * phi(nb) + (1.0f - L) * phi(i);
    } else {
      value = phi(i);
    }
    sum += FaceDirTable::sign(d) * g.ds(i, k) * value;
  }
  return sum / g.area(i);
}

}  // namespace

void INTERP2FACE(Model& m, const Array1<float>& phi, Array2<float>& phik) {
  face_values<1>(m, {&phi}, {&phik}, [&](std::size_t, int cell, bool xf) {
    return xf ? CELL_GRADY(m, cell, phi) : CELL_GRADX(m, cell, phi);
  });
}

// Face values φf by the face rule (T from the previous gradients), then per active cell
//   dφ/dx = Σ_{E,W} sign·ds·φf / area,   dφ/dy = Σ_{N,S} sign·ds·φf / area.
void INTERP2FACEGRAD(Model& m, const Array1<float>& phi, Array1<float>& dphidx, Array1<float>& dphidy,
                     Array2<float>& phik) {
  face_values_and_gradients<1>(m, {FaceGradField{&phi, &dphidx, &dphidy, &phik}});
}

void INTERP2FACEGRAD_FOUR(Model& m, const std::array<FaceGradField, 4>& fields) {
  face_values_and_gradients<4>(m, fields);
}

float INTERP2FACE_TEL(const Model& m, int c, int k, const Array1<float>& phi) {
  const bool xf = FaceDirTable::along_x(m.grid.idirface(c, k));
  return interior_face_value(m.grid, c, k, phi,
                             [&](int cell) { return xf ? CELL_GRADY(m, cell, phi) : CELL_GRADX(m, cell, phi); });
}

void CELL_GRADIENT(const Model& m, int i, const Array1<float>& phi, float& dphidx, float& dphidy) {
  dphidx = CELL_GRADX(m, i, phi);
  dphidy = CELL_GRADY(m, i, phi);
}

// Four faces: (s2 − s4)/dx; otherwise Σ_{E,W} sign·ds·φf / area.
float CELL_GRADX(const Model& m, int i, const Array1<float>& phi) {
  if (m.grid.ncface(i) == 4) return (side_value(m, i, 2, phi) - side_value(m, i, 4, phi)) / m.grid.dx(i);
  return green_gauss_axis(m, i, phi, true, false);
}

// Four faces: (s1 − s3)/dy; otherwise Σ_{N,S} sign·ds·φf / area.
float CELL_GRADY(const Model& m, int i, const Array1<float>& phi) {
  if (m.grid.ncface(i) == 4) return (side_value(m, i, 1, phi) - side_value(m, i, 3, phi)) / m.grid.dy(i);
  return green_gauss_axis(m, i, phi, false, false);
}

// g = (φ(nb) − φ(c))/n, n = fofs2; at a refinement step g − t·fofs1/n.
float FACE_GRADIENT(const Model& m, int c, int k, const Array1<float>& phi, const Array1<float>& dphidx,
                    const Array1<float>& dphidy) {
  const GridState& g = m.grid;
  const int nb = g.cell2cell(c, k);
  const float n = g.fofs2(c, k);
  const float grad = (phi(nb) - phi(c)) / n;
  if (g.ncface(c) == 4 || has_ghost_neighbour(g, c)) return grad;
  const int d = g.idirface(c, k);
  const bool xf = FaceDirTable::along_x(d);
  const float r = face_sizes(g, c, nb, d).r;
  const Array1<float>& tang = xf ? dphidy : dphidx;
  if (r > 1.2f) return grad - tang(c) * g.fofs1(c, k) / n;
  if (r < 0.8f) return grad - tang(nb) * g.fofs1(c, k) / n;
  return grad;
}

void CELL_GRADIENT_WET(const Model& m, int i, const Array1<float>& phi, float& dphidx, float& dphidy) {
  const GridState& g = m.grid;
  if (g.ncface(i) == 4) {
    const auto side = [&](int k) {
      const float w = g.fintp(i, k);
      return w * phi(g.cell2cell(i, k)) + (1.0f - w) * phi(i);
    };
    dphidx = (side(2) - side(4)) / (g.dx(i) + m.flow.tiny);
    dphidy = (side(1) - side(3)) / (g.dy(i) + m.flow.tiny);
    return;
  }
  dphidx = green_gauss_axis(m, i, phi, true, true);
  dphidy = green_gauss_axis(m, i, phi, false, true);
}

float FACE_GRADIENT_LOCAL(const Model& m, int c, int k, const Array1<float>& phi) {
  const GridState& g = m.grid;
  const int nb = g.cell2cell(c, k);
  if (nb > g.ncells) return 0.0f;
  const float n = g.fofs2(c, k);
  const float grad = (phi(nb) - phi(c)) / n;
  if (has_ghost_neighbour(g, c)) return grad;
  const int d = g.idirface(c, k);
  const bool xf = FaceDirTable::along_x(d);
  const float r = face_sizes(g, c, nb, d).r;
  const auto tang = [&](int cell) { return xf ? CELL_GRADY(m, cell, phi) : CELL_GRADX(m, cell, phi); };
  if (r > 1.2f) return grad - tang(c) * g.fofs1(c, k) / n;
  if (r < 0.8f) return grad - tang(nb) * g.fofs1(c, k) / n;
  return grad;
}

bool face_flux_velocity(const Model& m, int c, float& uc, float& vc) {
  const GridState& g = m.grid;
  const FlowState& f = m.flow;
  uc = vc = 0.0f;
  if (!(f.h(c) > f.hmin && f.idry(c) == 1)) return false;
  float sx = 0.0f, sy = 0.0f;
  const int nf = g.ncface(c);
  for (int k = 1; k <= nf; ++k) {
    const float q = f.cdflux(c, k) / f.hk(c, k);
    if (FaceDirTable::along_x(g.idirface(c, k))) {
      sx += q;
    } else {
      sy += q;
    }
  }
  uc = 0.5f * sx / g.dy(c);
  vc = 0.5f * sy / g.dx(c);
  return true;
}

void FLUX2CELLVEL(const Model& m, Array1<float>& uc, Array1<float>& vc, Array1<float>& speed) {
  const int n = m.grid.ncells;
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    float a, b;
    face_flux_velocity(m, c, a, b);
    uc(c) = a;
    vc(c) = b;
    speed(c) = std::sqrt(a * a + b * b);
  }
}

float LIMITER_VANLEER(float a, float b) {
  return std::min(1.0f, (b * std::abs(a) + a * std::abs(b)) / (std::abs(a) + 1e-15f + std::abs(b)));
}

}  // namespace hov
