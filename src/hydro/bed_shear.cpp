#include "hydro/bed_shear.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "core/friction.h"
#include "hydro/cell_passes.h"
#include "model.h"
#include "platform/io.h"
#include "platform/records.h"

namespace hov {

namespace {

// Table lookup: y = log10(r), k = trunc(y) clamped to 2..4, w = 1 − (y − k),
// value = exp(w·t(k) + (1 − w)·t(k+1)) (linear in log10 r, extrapolated past the ends).
float table_lookup(const FixedArray1<float, 5>& t, float r) {
  const float y = std::log10(r);
  const int k = std::clamp(static_cast<int>(y), 2, 4);
  const float w = 1.0f - (y - static_cast<float>(k));
  return std::exp(w * t(k) + (1.0f - w) * t(k + 1));
}

// Wave friction factor of DATA2 and DATA13: the larger of the smooth-bed and the
// rough-bed laws, capped at 0.3 (A = T·Uorb/2π, Re = A·Uorb/1e-6).
float wave_friction_smooth_rough(float z0, float t, float uorb) {
  const float A = t * uorb / 6.2831855f;
  const float re = A * uorb / 1e-6f;
  const float fs = re <= 5e5f ? 2.0f * std::pow(re, -0.5f) : 0.0521f * std::pow(re, -0.187f);
  const float fr = 1.39f * std::pow(z0 / A, 0.52f);
  return std::min(std::max(fs, fr), 0.3f);
}

float eulerian_speed(float u, float v, float us, float vs) {
  return std::sqrt((u - us) * (u - us) + (v - vs) * (v - vs));
}

// CSTRESS (the current alone): uv = uelwc = S, taub = cfrict·rhow·S²,
// ustar = sqrt(taub/rhow + 1e-15).
inline CellStress current_stress(float cfrict, float u, float v, float rhow) {
  const float s = std::sqrt(u * u + v * v);
  const float taub = cfrict * rhow * s * s;
  return {s, s, taub, std::sqrt(taub / rhow + 1e-15f)};
}

// The no-wave branch of DATA2, DATA13, HT91 and F84 (Uorb <= 0.001 m/s): the Stokes
// velocity ignored, uv = uelwc = S, taub = rhow·C·S².
CellStress no_wave(float c, float u, float v, float rhow) {
  const float s = std::sqrt(u * u + v * v);
  return {s, s, rhow * c * s * s, 0.0f};
}

// Parametric fit with drag coefficient C and wave friction factor fw:
//   tc = rhow·C·UE², tw = 0.5·rhow·fw·Uorb², x = tc/(tc + tw), D = |cos|angle − φ||^I,
//   R = log10(fw/C), b, p, q = c1 + c2·D + (c3 + c4·D)·R, Y = 1 + b·x^p·(1 − x)^q.
CellStress parametric(const WcFit& fit, float c, float fw, float u, float v, float us, float vs, float uorb,
                      float angle, float rhow) {
  const float ue = eulerian_speed(u, v, us, vs);
  const float phi = std::atan2(v, u);
  const float tc = rhow * c * ue * ue;
  const float tw = 0.5f * rhow * fw * uorb * uorb;
  const float y = WCSTRESS_MEANFACTOR(fit, tc, tw, c, fw, std::abs(angle - phi));
  return {ue, y * ue, tc * y, 0.0f};
}

// Cells per chunk of the friction pass.
constexpr int kShearChunk = 256;

// Steps 1 and 2 over the chunk c0..c1 of active cells for the friction type Type
// and with Stress step 3 by CSTRESS as well. The cell
// formulas are cut at their calls of pow, exp and log: a vector loop forms the
// arguments of a chunk, a plain loop makes the calls, a vector loop goes on with their
// results (the operations of the cell-by-cell form, so its bits).
template <FrictionType Type, bool Slope, bool Stress>
void friction_chunk(FlowState& f, const Vec<const float>& cfrictin, int c0, int c1) {
  using namespace friction;
  float a[kShearChunk], b[kShearChunk], cds[kShearChunk];
  const int len = c1 - c0 + 1;
  const Vec<const float> h(f.h), u(f.u), v(f.v);
  const Vec<float> cfrict(f.cfrict), cmann(f.cmann), z0(f.z0);
  const float grav = f.grav, tiny = f.tiny, fricconst = f.fricconst, rhow = f.rhow;

  // The arguments of the calls.
  if constexpr (Type == FrictionType::drag) {
    for (int i = 0; i < len; ++i) {
      const int c = c0 + i;
      const float cd = Slope ? cfrictin(c) : cfrict(c);
      cds[i] = cd;
      a[i] = manning_depth(h(c));
      b[i] = roughness_exponent(cd);
    }
  } else if constexpr (Type == FrictionType::manning) {
    for (int i = 0; i < len; ++i) a[i] = manning_depth(h(c0 + i));
    for (int i = 0; i < len; ++i) a[i] = std::pow(a[i], kManningExponent);
    for (int i = 0; i < len; ++i) {
      const float cd = drag_from_manning_term(cmann(c0 + i), a[i], grav, tiny);
      cds[i] = cd;
      b[i] = roughness_exponent(cd);
    }
  } else if constexpr (Type == FrictionType::roughness) {
    for (int i = 0; i < len; ++i) {
      const int c = c0 + i;
      a[i] = roughness_ratio(h(c), z0(c));
      b[i] = manning_depth(h(c));
    }
  } else if constexpr (Type == FrictionType::linear) {
    // fricconst·h over the speed of this call, so cfrict·uelwc = fricconst·h.
    for (int i = 0; i < len; ++i) {
      const int c = c0 + i;
      const float s = std::sqrt(u(c) * u(c) + v(c) * v(c));
      const float cd = fricconst * h(c) / std::max(s, 1e-15f);
      cds[i] = cd;
      a[i] = std::max(h(c), 0.0f);
      b[i] = roughness_exponent(cd);
    }
  }

  // The calls, one cell after the other.
  if constexpr (Type == FrictionType::drag || Type == FrictionType::linear) {
    for (int i = 0; i < len; ++i) a[i] = std::pow(a[i], kManningExponent);
  }
  if constexpr (Type == FrictionType::drag || Type == FrictionType::manning || Type == FrictionType::linear) {
    for (int i = 0; i < len; ++i) b[i] = std::exp(b[i]);
  }
  if constexpr (Type == FrictionType::roughness) {
    for (int i = 0; i < len; ++i) a[i] = std::log(a[i]);
    for (int i = 0; i < len; ++i) b[i] = std::pow(b[i], kManningExponent);
  }

  // The fields, the bed-slope factor and the stress.
  const Vec<const float> frict1 = Slope ? Vec<const float>(f.frict1) : Vec<const float>(nullptr, 0);
  const Vec<float> uv(f.uv), uelwc(f.uelwc), taub(f.taub), ustar(f.ustar);
  for (int i = 0; i < len; ++i) {
    const int c = c0 + i;
    float cd;
    if constexpr (Type == FrictionType::drag) {
      cd = cds[i];
      cmann(c) = manning_from_drag_term(cd, a[i], grav);
      z0(c) = roughness_from_exponential(h(c), b[i]);
    } else if constexpr (Type == FrictionType::manning) {
      cd = cds[i];
      z0(c) = roughness_from_exponential(h(c), b[i]);
    } else if constexpr (Type == FrictionType::roughness) {
      cd = drag_from_log_ratio(h(c), z0(c), a[i]);
      cmann(c) = manning_from_drag_term(cd, b[i], grav);
    } else if constexpr (Type == FrictionType::linear) {
      cd = cds[i];
      cmann(c) = std::sqrt(a[i] * cd / grav);
      z0(c) = roughness_from_exponential(h(c), b[i]);
    } else {
      cd = cfrict(c);
    }
    if constexpr (Slope && Type != FrictionType::none) cd *= frict1(c);
    cfrict(c) = cd;
    if constexpr (Stress) {
      const CellStress r = current_stress(cd, u(c), v(c), rhow);
      uv(c) = r.uv;
      uelwc(c) = r.uelwc;
      taub(c) = r.taub;
      ustar(c) = r.ustar;
    }
  }
}

// Steps 1 and 2 (and with Stress step 3 by CSTRESS) over every active cell.
template <FrictionType Type, bool Slope, bool Stress>
void friction_pass(FlowState& f, const Array1<float>& cfrictin, int n) {
  const Vec<const float> in =
      Type == FrictionType::drag && Slope ? Vec<const float>(cfrictin) : Vec<const float>(nullptr, 0);
  for_cell_chunks<kShearChunk>(n, [&](int c0, int c1) { friction_chunk<Type, Slope, Stress>(f, in, c0, c1); });
}

template <FrictionType Type>
void friction_pass(FlowState& f, const Array1<float>& cfrictin, int n, bool slope, bool stress) {
  if (slope) {
    stress ? friction_pass<Type, true, true>(f, cfrictin, n) : friction_pass<Type, true, false>(f, cfrictin, n);
  } else {
    stress ? friction_pass<Type, false, true>(f, cfrictin, n) : friction_pass<Type, false, false>(f, cfrictin, n);
  }
}

}  // namespace

CellStress CSTRESS(float cfrict, float u, float v, float rhow) { return current_stress(cfrict, u, v, rhow); }

CellStress WCSTRESS_W09(float cfrict, float u, float v, float us, float vs, float uorb, float cwfric, float rhow) {
  const float ue = eulerian_speed(u, v, us, vs);
  const float uelwc = std::sqrt(cwfric * uorb * uorb + ue * ue);
  const float taub = cfrict * rhow * ue * uelwc;
  return {ue, uelwc, taub, std::sqrt(taub / rhow + 1e-15f)};
}

CellStress WCSTRESS_DATA2(float cfrict, float z0, float u, float v, float us, float vs, float uorb, float t,
                          float rhow) {
  if (!(uorb > 0.001f)) return no_wave(cfrict, u, v, rhow);
  const float fw = wave_friction_smooth_rough(z0, t, uorb);
  const float ue = eulerian_speed(u, v, us, vs);
  const float tc = rhow * cfrict * ue * ue;
  const float tw = 0.5f * rhow * fw * uorb * uorb;
  const float y = 1.0f + 1.2f * std::pow(tw / (tc + tw), 3.2f);
  return {ue, y * ue, tc * y, 0.0f};
}

CellStress WCSTRESS_DATA13(const WcFit& fit, float cfrict, float z0, float u, float v, float us, float vs, float uorb,
                           float t, float angle, float rhow) {
  if (!(uorb > 0.001f)) return no_wave(cfrict, u, v, rhow);
  return parametric(fit, cfrict, wave_friction_smooth_rough(z0, t, uorb), u, v, us, vs, uorb, angle, rhow);
}

// HT91's own drag coefficient CD (from the table) replaces cfrict in its stress. The
// momentum equations take the friction cfrict·uelwc, so uelwc carries CD/cfrict: the
// stress that acts on the flow is the bed shear stress taub this law gives.
CellStress WCSTRESS_HT91(const WcFit& fit, float cfrict, float h, float z0, float u, float v, float us, float vs,
                         float uorb, float t, float angle, float rhow) {
  const float cd = WCSTRESS_CDTABLE(fit, h, z0);
  CellStress r = uorb > 0.001f ? parametric(fit, cd, WCSTRESS_FWTABLE(fit, z0, t, uorb), u, v, us, vs, uorb, angle, rhow)
                               : no_wave(cd, u, v, rhow);
  if (cfrict > 0.0f) r.uelwc *= cd / cfrict;
  return r;
}

CellStress WCSTRESS_F84(const WcFit& fit, float cfrict, float z0, float u, float v, float us, float vs, float uorb,
                        float t, float angle, float rhow) {
  if (!(uorb > 0.001f)) return no_wave(cfrict, u, v, rhow);
  return parametric(fit, cfrict, WCSTRESS_FWTABLE(fit, z0, t, uorb), u, v, us, vs, uorb, angle, rhow);
}

float WCSTRESS_FWTABLE(const WcFit& fit, float z0, float t, float uorb) {
  return std::min(table_lookup(fit.lnfw, t * uorb / (6.2831855f * z0)), 0.3f);
}

float WCSTRESS_CDTABLE(const WcFit& fit, float h, float z0) { return table_lookup(fit.lncd, std::max(h, 1e-5f) / z0); }

float WCSTRESS_MEANFACTOR(const WcFit& fit, float tc, float tw, float cd, float fw, float angle) {
  if (tc < 1e-15f) return 1.0f;
  const float d = std::pow(std::abs(std::cos(angle)), fit.I);
  const float r = std::log10(fw / cd);
  const float x = tc / (tc + tw);
  const float b = fit.b1 + fit.b2 * d + (fit.b3 + fit.b4 * d) * r;
  const float p = fit.p1 + fit.p2 * d + (fit.p3 + fit.p4 * d) * r;
  const float q = fit.q1 + fit.q2 * d + (fit.q3 + fit.q4 * d) * r;
  return 1.0f + b * std::pow(x, p) * std::pow(1.0f - x, q);
}

float WCSTRESS_MAX(const WcFit& fit, float tc, float tw, float cd, float fw, float angle) {
  const float x = tc / (tc + tw);
  const float d = std::pow(std::abs(std::cos(angle)), fit.J);
  const float r = std::log10(fw / cd);
  const float a = fit.a1 + fit.a2 * d + (fit.a3 + fit.a4 * d) * r;
  const float mm = fit.m1 + fit.m2 * d + (fit.m3 + fit.m4 * d) * r;
  const float n = fit.n1 + fit.n2 * d + (fit.n3 + fit.n4 * d) * r;
  return (1.0f + a * std::pow(x, mm) * std::pow(1.0f - x, n)) * (tc + tw);
}

float WCSTRESS_CELL(const Model& m, float h, float cfrict, float z0, float u, float v, float us, float vs, float uorb,
                    float t, float angle) {
  const FlowState& f = m.flow;
  const WcFit& fit = m.hydro.wcfit;
  switch (f.iwcstress) {
    case 1:
      return cfrict * std::sqrt(f.cwfric * uorb * uorb + eulerian_speed(u, v, us, vs) * eulerian_speed(u, v, us, vs));
    case 2:
      return cfrict * WCSTRESS_DATA2(cfrict, z0, u, v, us, vs, uorb, t, f.rhow).uelwc;
    case 3:
      return cfrict * WCSTRESS_DATA13(fit, cfrict, z0, u, v, us, vs, uorb, t, angle, f.rhow).uelwc;
    case 4:
      return cfrict * WCSTRESS_HT91(fit, cfrict, h, z0, u, v, us, vs, uorb, t, angle, f.rhow).uelwc;
    default:
      return cfrict * WCSTRESS_F84(fit, cfrict, z0, u, v, us, vs, uorb, t, angle, f.rhow).uelwc;
  }
}

void WCSTRESS_COEFS(Model& m) {
  WcFit& w = m.hydro.wcfit;
  switch (m.flow.iwcstress) {
    case 3:  // DATA13
      w.I = 8.8f;
      w.b1 = 0.47f, w.b2 = 0.69f, w.b3 = -0.09f, w.b4 = -0.08f;
      w.p1 = -0.53f, w.p2 = 0.47f, w.p3 = 0.07f, w.p4 = -0.02f;
      w.q1 = 2.34f, w.q2 = -2.41f, w.q3 = 0.45f, w.q4 = -0.61f;
      break;
    case 4:  // HT91
      w.I = 2.7f;
      w.b1 = 0.27f, w.b2 = 0.51f, w.b3 = -0.10f, w.b4 = -0.24f;
      w.p1 = -0.75f, w.p2 = 0.13f, w.p3 = 0.12f, w.p4 = 0.02f;
      w.q1 = 0.89f, w.q2 = 0.40f, w.q3 = 0.50f, w.q4 = -0.28f;
      w.J = 0.82f;
      w.a1 = -0.07f, w.a2 = 1.87f, w.a3 = -0.34f, w.a4 = -0.12f;
      w.m1 = 0.72f, w.m2 = -0.33f, w.m3 = 0.08f, w.m4 = 0.34f;
      w.n1 = 0.78f, w.n2 = -0.23f, w.n3 = 0.12f, w.n4 = -0.12f;
      w.lncd = {0.0f, -4.397343f, -5.334981f, -6.044866f, -6.564166f};
      w.lnfw = {0.0f, -2.590267f, -3.604538f, -4.414550f, -5.083206f};
      break;
    default:  // F84 (and DATA2, which reads none of them)
      w.I = 3.0f;
      w.b1 = 0.29f, w.b2 = 0.55f, w.b3 = -0.10f, w.b4 = -0.14f;
      w.p1 = -0.77f, w.p2 = 0.10f, w.p3 = 0.27f, w.p4 = 0.14f;
      w.q1 = 0.91f, w.q2 = 0.25f, w.q3 = 0.50f, w.q4 = 0.45f;
      w.J = 0.80f;
      w.a1 = -0.06f, w.a2 = 1.70f, w.a3 = -0.29f, w.a4 = 0.29f;
      w.m1 = 0.67f, w.m2 = -0.29f, w.m3 = 0.09f, w.m4 = 0.42f;
      w.n1 = 0.75f, w.n2 = -0.27f, w.n3 = 0.11f, w.n4 = -0.02f;
      w.lnfw = {0.0f, -2.826834f, -3.812178f, -4.585368f, -5.184988f};
      break;
  }
}

void UV_BEDSHEAR(Model& m) {
  FlowState& f = m.flow;
  HydroState& hs = m.hydro;
  const int n = m.grid.ncells;
  const FrictionType type = f.ifrictype;
  const bool slope = f.lbedslope;

  // With a drag input the bed-slope factor scales the input, kept apart from cfrict.
  if (type == FrictionType::drag && slope && hs.cfrictin.size() != f.cfrict.size()) hs.cfrictin = f.cfrict;

  // Steps 1 and 2: friction fields, then the bed-slope factor on the drag coefficient;
  // without waves step 3 (CSTRESS) in the same pass.
  const bool waves = m.run.irunmode == RunMode::flow_with_waves || m.run.irunmode == RunMode::flow_with_wave_datasets;
  switch (type) {
    case FrictionType::drag:
      friction_pass<FrictionType::drag>(f, hs.cfrictin, n, slope, !waves);
      break;
    case FrictionType::manning:
      friction_pass<FrictionType::manning>(f, hs.cfrictin, n, slope, !waves);
      break;
    case FrictionType::roughness:
      friction_pass<FrictionType::roughness>(f, hs.cfrictin, n, slope, !waves);
      break;
    case FrictionType::linear:
      friction_pass<FrictionType::linear>(f, hs.cfrictin, n, slope, !waves);
      break;
    default:
      friction_pass<FrictionType::none>(f, hs.cfrictin, n, slope, !waves);
      break;
  }
  if (!waves) return;

  // Step 3 with waves: the stress by the model.
  const int model = f.iwcstress;
  const float rhow = f.rhow;
  const WaveForcing& wf = m.flow.waves;
  HOV_VERIFY(wf.waveob.size() >= n && wf.wavet.size() >= n && wf.waveangle.size() >= n,
             "the wave forcing fields are not allocated");
#pragma omp parallel for schedule(static)
  for (int c = 1; c <= n; ++c) {
    const float uorb = wf.waveob(c), t = wf.wavet(c), ang = wf.waveangle(c);
    CellStress r;
    switch (model) {
      case 1:
        r = WCSTRESS_W09(f.cfrict(c), f.u(c), f.v(c), f.us(c), f.vs(c), uorb, f.cwfric, rhow);
        break;
      case 2:
        r = WCSTRESS_DATA2(f.cfrict(c), f.z0(c), f.u(c), f.v(c), f.us(c), f.vs(c), uorb, t, rhow);
        break;
      case 3:
        r = WCSTRESS_DATA13(hs.wcfit, f.cfrict(c), f.z0(c), f.u(c), f.v(c), f.us(c), f.vs(c), uorb, t, ang, rhow);
        break;
      case 4:
        r = WCSTRESS_HT91(hs.wcfit, f.cfrict(c), f.h(c), f.z0(c), f.u(c), f.v(c), f.us(c), f.vs(c), uorb, t, ang,
                          rhow);
        break;
      default:
        r = WCSTRESS_F84(hs.wcfit, f.cfrict(c), f.z0(c), f.u(c), f.v(c), f.us(c), f.vs(c), uorb, t, ang, rhow);
        break;
    }
    if (model != 1) r.ustar = std::sqrt(r.taub / rhow + f.tiny);
    f.uv(c) = r.uv;
    f.uelwc(c) = r.uelwc;
    f.taub(c) = r.taub;
    f.ustar(c) = r.ustar;
  }
}

// Reads: unit7. Writes: m.grid ncells, ncellsD.
void READ_CELL_COUNTS(Model& m, RecordReader& unit7) {
  const auto count = [&](const char* what, long long lowest) {
    long long v = 0;
    const ListRead r = unit7.read_integers(std::span(&v, 1));
    if (!r.ok() || v < lowest || v > std::numeric_limits<int>::max())
      fatal(m.io,
            "ERROR: Could not read " + std::string(what) + " from line " + std::to_string(unit7.record_number()) +
                " of the cell table " + unit7.name(),
            unit7.name(), unit7.record_number());
    return static_cast<int>(v);
  };
  const int ncells = count("the number of active cells", 0);
  const int ncellsD = count("the number of cells", ncells);
  m.grid.ncells = ncells;
  m.grid.ncellsD = ncellsD;
}

}  // namespace hov
