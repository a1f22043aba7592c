#include "boundary/boundary_update.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/numeric_helpers.h"
#include "model.h"

namespace hov {

void series_pointer(const Array1<float>& times, int& itime, double t, double lead) {
  const int ntimes = static_cast<int>(times.size());
  const double tp = t + lead;
  itime = std::clamp(itime, 1, std::max(1, ntimes - 1));
  while (itime > 1 && static_cast<double>(times(itime)) > tp) --itime;
  while (itime <= ntimes - 2 && static_cast<double>(times(itime + 1)) <= tp) ++itime;
}

float series_value(const Array1<float>& times, int itime, const float* vals, std::ptrdiff_t stride, double t) {
  const int ntimes = static_cast<int>(times.size());
  const auto f = [&](int k) { return vals[(k - 1) * stride]; };
  const float tp = static_cast<float>(t);
  if (itime + 2 <= ntimes)
    return INTERP_QUAD({times(itime), times(itime + 1), times(itime + 2)}, {f(itime), f(itime + 1), f(itime + 2)}, tp);
  return INTERP_LINEAR({times(itime), times(itime + 1)}, {f(itime), f(itime + 1)}, tp);
}

namespace {

constexpr double kFluxLead = 0.001;    // h

float blend(float ramp, float v, float v0) { return ramp * v + (1.0f - ramp) * v0; }

}  // namespace

// Reads: m.bnd's records, constituents, start values; m.run.timehrs, ramp.
// Writes: m.bnd.wsebnd, ubnd, vbnd, the records' itime.
//   wsebnd(k) = ramp v_k(t) + (1 - ramp) wsebnd0(k)
void BND_WSE_UPDATE(Model& m) {
  BoundaryState& b = m.bnd;
  const double t = m.run.timehrs;
  const float ramp = m.run.ramp;
  int k = 0;
  if (b.lwsebc) {
    for (BndStr& s : b.wsebc) {
      ++k;
      series_pointer(s.times, s.itime, t, kLevelLead);
      b.wsebnd(k) = blend(ramp, series_value(s.times, s.itime, s.vals.data(), 1, t), b.wsebnd0(k));
    }
  }
  if (b.ltide) {
    ++k;
    double v = 0.0;
    for (int c = 1; c <= b.ntide; ++c)
      v += b.tideamp(c) * std::cos(static_cast<double>(b.tidespeed(c)) * t + b.tidephase(c));
    b.wsebnd(k) = blend(ramp, static_cast<float>(v), b.wsebnd0(k));
  }
  if (b.lmwsebc) {
    for (BndStrMulti& s : b.mwsebc) {
      series_pointer(s.times, s.itime, t, kLevelLead);
      for (int j = 1; j <= s.ncells; ++j) {
        ++k;
        b.wsebnd(k) = blend(ramp, series_value(s.times, s.itime, &s.vals(j, 1), s.ncells, t), b.wsebnd0(k));
      }
    }
  }
  if (b.lmvelbc) {
    for (BndStrVel& s : b.mvelbc) {
      series_pointer(s.times, s.itime, t, kLevelLead);
      const std::ptrdiff_t stride = s.ncells;
      for (int j = 1; j <= s.ncells; ++j) {
        ++k;
        b.wsebnd(k) = blend(ramp, series_value(s.times, s.itime, &s.vals(j, 1, 3), stride, t), b.wsebnd0(k));
        b.ubnd(k) = blend(ramp, series_value(s.times, s.itime, &s.vals(j, 1, 1), stride, t), b.ubnd0(k));
        b.vbnd(k) = blend(ramp, series_value(s.times, s.itime, &s.vals(j, 1, 2), stride, t), b.vbnd0(k));
      }
    }
  }
}

// Reads: m.bnd.qbc, m.run.timehrs, ramp. Writes: m.bnd.qbnd, the records' itime.
//   qbnd(i) = ncells(i) ramp v_i(t)
void QBND_UPDATE(Model& m) {
  BoundaryState& b = m.bnd;
  const double t = m.run.timehrs;
  for (int i = 1; i <= b.nqstr; ++i) {
    BndStr& s = b.qbc(i);
    series_pointer(s.times, s.itime, t, kFluxLead);
    const float v = series_value(s.times, s.itime, s.vals.data(), 1, t);
    b.qbnd(i) = static_cast<float>(s.ncells) * (m.run.ramp * v);
  }
}

// Reads: m.bnd's flux lists, qbnd, qangle, qpow; m.flow.h, idry, cmann;
// m.grid.cell2cell, idirface, dx, dy. Writes: m.flow.u, v (ghost cells), cdflux
// (boundary faces).
//   w_g = h_g^qpow / max(n_c, 1e-10) idry_g;  (u_g, v_g) = w_g (cos theta, sin theta)
//   S = sum h_g (xn u_g dy_g + yn v_g dx_g);  (u_g, v_g) *= qbnd / (|S| + tiny)
//   cdflux(c, f) = (xn u_g dy_g + yn v_g dx_g) h_g
void QBND_VELOCITY(Model& m) {
  const BoundaryState& b = m.bnd;
  const GridState& g = m.grid;
  auto& u = m.flow.u;
  auto& v = m.flow.v;
  const auto& h = m.flow.h;
  const float tiny = m.flow.tiny;
  auto face_flux = [&](int d, int gc) {
    const float xn = FaceDirTable::xnormal(d);
    const float yn = FaceDirTable::ynormal(d);
    return xn * u(gc) * g.dy(gc) + yn * v(gc) * g.dx(gc);
  };
  for (int j = 1; j <= b.nqbnd; ++j) {
    const float theta = b.qangle(j) * m.flow.deg2rad;
    const float sn = std::sin(theta), co = std::cos(theta);
    const int first = b.iqbnd_ptr(j - 1) + 1, last = b.iqbnd_ptr(j);
    float S = 0.0f;
    for (int e = first; e <= last; ++e) {
      const int c = b.iqbnd_cell(e);
      const int gc = g.cell2cell(c, b.iqbnd_face(e));
      const float w =
          std::pow(h(gc), b.qpow(j)) / std::max(m.flow.cmann(c), 1e-10f) * static_cast<float>(m.flow.idry(gc));
      u(gc) = co * w;
      v(gc) = sn * w;
      S += h(gc) * face_flux(b.iqbnd_dir(e), gc);
    }
    const float scale = b.qbnd(j) / (std::fabs(S) + tiny);
    for (int e = first; e <= last; ++e) {
      const int gc = g.cell2cell(b.iqbnd_cell(e), b.iqbnd_face(e));
      u(gc) *= scale;
      v(gc) *= scale;
    }
    for (int e = first; e <= last; ++e) {
      const int c = b.iqbnd_cell(e), f = b.iqbnd_face(e);
      const int gc = g.cell2cell(c, f);
      m.flow.cdflux(c, f) = face_flux(b.iqbnd_dir(e), gc) * h(gc);
    }
  }
}

}  // namespace hov

namespace hov {

// Reads: m.bnd.ibndkind, wseseries, the constituents; m.run.timesec, timehrs,
// ramp. Writes: m.bnd.wsebnd of the segments of kinds 1 and 2.
//   wsebnd(k) = ramp v_k(t)
void BND_SERIES_INTERP(Model& m) {
  BoundaryState& b = m.bnd;
  const LegacySeries& s = b.wseseries;
  const float ramp = m.run.ramp;
  for (int k = 1; k <= b.nwsebnd; ++k) {
    if (b.ibndkind(k) == 1 && !s.ptr.empty()) {
      const int first = s.ptr(k - 1) + 1, last = s.ptr(k);
      if (last < first) continue;
      const double t = m.run.timesec;
      float v = s.vals(last);
      if (t <= s.times(first)) {
        v = s.vals(first);
      } else {
        for (int e = first; e < last; ++e) {
          if (t <= s.times(e + 1)) {
            v = INTERP_LINEAR({s.times(e), s.times(e + 1)}, {s.vals(e), s.vals(e + 1)}, static_cast<float>(t));
            break;
          }
        }
      }
      b.wsebnd(k) = ramp * v;
    } else if (b.ibndkind(k) == 2) {
      double v = 0.0;
      for (int c = 1; c <= b.ntide; ++c)
        v += b.tideamp(c) * std::cos(static_cast<double>(b.tidespeed(c)) * m.run.timehrs + b.tidephase(c));
      b.wsebnd(k) = ramp * static_cast<float>(v);
    }
  }
}

}  // namespace hov
