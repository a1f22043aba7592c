/*
 * Turns a cell's depth, current and waves into friction factors and stresses, and these into
 * transport rates for each grain class. SEDTRANS_LUND runs over the cells in parallel: lund_cell
 * gathers what the classes share, with the stresses from LUND_ROUGHNESS, and lund_class derives
 * the loads of one class from it. Results go straight into the sediment arrays, while a failure is
 * only noted as an index. After the loop the first failure is decoded and reported, with the wave
 * terms computed a second time for the message.
 */
#include "sediment/capacity_lund.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "hydro/face_gradients.h"
#include "model.h"
#include "platform/format.h"
#include "sediment/transport_formulas.h"

namespace hov {

LundStresses LUND_ROUGHNESS(float h, float U, float Uw, float T, float phi, float rhos, float rhow, float d50,
                            float g) {
  constexpr float pi = 3.1415927f;
  const float s1g = (rhos / rhow - 1.0f) * g;
  const float Aw = Uw > 0.0f ? Uw * T / (2.0f * pi) : 0.0f;
  // Wave ripples.
  float krw = 0.0f;
  if (Uw > 0.0f) {
    const float psi = Uw * Uw / (s1g * d50);
    float eta = 0.0f, lambda = 0.0f;
    // Up to psi = 10 the ripples scale with Aw alone, so krw = 7.5 * 0.22 * 0.176 Aw = 0.29 Aw.
    // The second branch starts at nearly the same size (0.223 Aw and 1.249 Aw at psi = 10) and
    // shrinks to 0 at 250, where the test on eta and lambda avoids 0/0.
    if (psi <= 10.0f) {
      eta = 0.22f * Aw;
      lambda = 1.25f * Aw;
    } else if (psi <= 250.0f) {
      eta = 2.8e-13f * std::pow(250.0f - psi, 5.0f) * Aw;
      lambda = 1.4e-6f * std::pow(250.0f - psi, 2.5f) * Aw;
    }
    if (eta > 0.0f && lambda > 0.0f) krw = 7.5f * eta * (eta / lambda);
  }
  // Current ripples.
  float krc = 0.0f;
  if (U > 0.0f) {
    const float lambda = 1000.0f * d50, eta = lambda / 7.0f;
    krc = 7.5f * eta * (eta / lambda);
  }
  // Sheet flow under waves and under the current.
  float kwsf = 0.0f;
  if (Uw > 0.0f && T > 0.0f) {
    const float x = std::log(Uw / (s1g * T));
    float y;
    // The fits meet almost without a step: -6.81 and -6.79 at x = -5, -3.63 and -3.66 at x = -3.
    // Changing one set of coefficients alone would make the roughness jump.
    if (x < -5.0f) {
      y = (0.03004f * x + 1.62956f) * x + 0.58184f;
    } else if (x < -3.0f) {
      y = (0.1411f * x + 2.70983f) * x + 3.23319f;
    } else {
      y = ((2.43875f * x + 19.85308f) * x + 56.02861f) * x + 51.59618f;
    }
    kwsf = Aw * std::exp(y);
  }
  float kcsf = 0.0f;
  if (U > 0.001f && h >= 0.001f) {
    const float x = std::log(U * U / (s1g * h));
    float y;
    if (x < -4.0f) {
      y = (0.0083f * x + 1.269405f) * x - 4.167248f;
    } else if (x < -1.0f) {
      y = (0.022333f * x + 1.376399f) * x - 3.95803f;
    } else {
      y = ((0.028461f * x + 0.086438f) * x + 1.461098f) * x - 3.907731f;
    }
    kcsf = h * std::exp(y);
  }
  const float kg = 2.0f * d50;
  LundStresses r;
  float fcs = 0.0f, fws = 0.0f;
  if (h > 0.0f) {
    // Squaring drops the sign of a, which is negative for k well below h. The cap of 0.3 also
    // catches the pole at k = 30 h/e, about 11 h. For k = 0.03 m and h = 1 m, a = 0.4/(-6.91 + 1)
    // = -0.068 and fc = 0.0092.
    auto current = [&](float k) {
      const float a = 0.4f / (std::log(k / (30.0f * h)) + 1.0f);
      return std::min(2.0f * a * a, 0.3f);
    };
    r.fc = current(krc + kg + kcsf);
    fcs = current(kg + kcsf);
  }
  if (Aw > 0.0f) {
    auto wave = [&](float k) { return std::min(std::exp(5.2f * std::pow(std::max(Aw / k, 1.0f), -0.194f) - 5.98f), 0.3f); };
    r.fw = wave(krw + kg + kwsf);
    fws = wave(kg + kwsf);
  }
  r.tauc = 0.5f * rhow * r.fc * U * U;
  r.taucs = 0.5f * rhow * fcs * U * U;
  const float tauwm = 0.25f * rhow * r.fw * Uw * Uw;
  r.tauwmax = 0.5f * rhow * r.fw * Uw * Uw;
  const float tauwms = 0.25f * rhow * fws * Uw * Uw;
  const float tauwmaxs = 0.5f * rhow * fws * Uw * Uw;
  // With |cos phi|, waves along and against the current give the same stress: 3 and 4 combine to 7
  // in both cases and to 5 at right angles.
  const float c = std::abs(std::cos(phi));
  auto combined = [c](float tw, float tc) { return std::sqrt(tw * tw + 2.0f * tw * tc * c + tc * tc); };
  r.taucwm = combined(tauwm, r.tauc);
  r.taucwmax = combined(r.tauwmax, r.tauc);
  r.taucwms = combined(tauwms, r.taucs);
  r.taucwmaxs = combined(tauwmaxs, r.taucs);
  return r;
}

namespace {

// What one cell needs for all its classes.
struct LundCell {
  float h = 0.0f, U = 0.0f, Uw = 0.0f, T = 10.0f, sl = 0.0f, st = 0.0f, Dw = 0.0f;
  LundStresses t;
  float usc = 0.0f, usw = 0.0f;
  bool with_waves = false;
  float H = 0.0f, Hrms = 0.0f, Uwrms = 0.0f, L = 0.0f, Qb = 0.0f;
};

// One class's results with the intermediate values of the wave terms (for the NaN report).
struct LundClass {
  float ctstarp = 0.0f, rsk = 0.0f, qws = 0.0f;
  bool wavetest = false;
  float um = 0.0f, ur = 0.0f, crcw = 0.0f, eps = 0.0f, qsr = 0.0f, qba = 0.0f, qsm = 0.0f, qbm = 0.0f;
};

LundCell lund_cell(const Model& m, int i) {
  const auto& f = m.flow;
  const auto& s = m.sed;
  LundCell c;
  c.h = f.h(i);
  c.U = f.uv(i);
  float phi = 0.0f;
  if (m.run.waveon) {
    const auto& w = m.flow.waves;
    c.with_waves = true;
    c.Uw = w.waveob(i);
    c.T = w.wavet(i);
    phi = std::abs(w.waveangle(i) - std::atan2(f.v(i), f.u(i)));
    c.Dw = 1e-6f * w.wavediss(i);
    c.H = w.waveh(i);
    c.L = w.wlen(i);
    c.Hrms = c.H / std::sqrt(2.0f);
    c.Uwrms = c.Uw / std::sqrt(2.0f);
    const float k = 2.0f * f.pi / c.L;
    // In shallow water Hm tends to 0.78 h. Qb rises with Hrms/Hm: it is e^-1 = 0.37 at Hrms = Hm
    // and e^-4 = 0.02 at half that height.
    const float Hm = (0.88f / k) * std::tanh(0.78f * k * c.h / 0.88f);
    c.Qb = std::exp(-(Hm / c.Hrms) * (Hm / c.Hrms));
  }
  c.t = LUND_ROUGHNESS(c.h, c.U, c.Uw, c.T, phi, s.rhosed, f.rhow, s.d50(i), f.grav);
  // Below tiny the division by U is skipped; sl and st stay 0 and leave the threshold of motion
  // unchanged.
  if (c.U >= f.tiny) {
    float dzdx = 0.0f, dzdy = 0.0f;
    CELL_GRADIENT(m, i, f.zb, dzdx, dzdy);
    c.sl = (f.u(i) * dzdx + f.v(i) * dzdy) / c.U;
    c.st = (f.u(i) * dzdy - f.v(i) * dzdx) / c.U;
  }
  c.usc = std::sqrt(0.5f * c.t.fc * c.U * c.U);
  c.usw = std::sqrt(0.5f * c.t.fw * c.Uw * c.Uw);
  return c;
}

// F(u*; a, b, c) of the mixing coefficients.
float mixing(float us, float ws, float a, float b, float c) {
  constexpr float pi = 3.1415927f;
  if (us <= 0.0f) return 0.0f;
  // The branches meet at ws = us only while a + b = c + 1, which the constants of both calls keep:
  // 3.5 + 0.4 = 2.9 + 1 for the current, 1.5 + 0.15 = 0.65 + 1 for waves.
  if (ws / us <= 1.0f) {
    const float x = std::sin(pi * ws / (2.0f * us));
    return a * x * x + b;
  }
  const float x = std::sin(pi * us / (2.0f * ws));
  return c * x * x + 1.0f;
}

// Velocity asymmetry from the Ursell number.
float asymmetry(float Ur) {
  // Both fits and the final constant join closely: 0.2452 and 0.2446 at Ur = 290, 0.2096 and 0.21
  // at Ur = 2000.
  if (Ur < 290.0f) {
    const float x = Ur / 10.0f;
    return 0.049211383f +
           x * (0.046810836f + x * (-0.0050567635f + x * (0.00028412385f + x * (-7.9351275e-6f + x * 8.6494616e-8f))));
  }
  if (Ur < 2000.0f) {
    const float x = Ur / 100.0f;
    return 0.24426563f +
           x * (0.0023223518f + x * (-0.0009955405f + x * (9.043785e-5f + x * (-3.6777149e-6f + x * 5.6885128e-8f))));
  }
  return 0.21f;
}

LundClass lund_class(const Model& m, const LundCell& c, int i, int ks) {
  const auto& f = m.flow;
  const auto& s = m.sed;
  const float rhos = s.rhosed, rhow = f.rhow, g = f.grav, tiny = f.tiny;
  const float d = s.diam(ks), ws = s.wsfall(ks), dstar = s.dstar(ks);
  const LundStresses& t = c.t;
  LundClass r;
  // A bed rising along the flow raises the threshold, a falling one lowers it, to 0 at sl =
  // -0.5774. The max keeps a negative base out of the fractional power, which would give NaN. For
  // sl = 0.1 and st = 0 the factor is 1.173^0.75 = 1.13.
  const float taucr = s.taucr(ks) * std::pow(std::max(0.0f, 1.0f + c.sl / 0.5774f), 0.75f) *
                      std::pow(std::max(0.0f, 1.0f - std::abs(c.st) / 0.5774f), 0.37f);
  const float kc = mixing(c.usc, ws, 3.5f, 0.4f, 2.9f);
  const float kw = mixing(c.usw, ws, 1.5f, 0.15f, 0.65f);
  float ec = 0.4f * kc / 6.0f, ew = 0.4f * kw / 9.42f;
  if (t.tauc > 0.0f && t.tauwmax > 0.0f) {
    const float q = t.tauc / (t.tauc + t.tauwmax);
    const float k = 0.4f * (q * kc + (1.0f - q) * kw);
    ec = k / 6.0f;
    ew = k / 9.42f;
  }
  // eps is a divisor below, so the floor keeps it above 0 in still water without waves, where the
  // sum is 0.
  r.eps = std::max(c.h * std::cbrt((c.Dw + c.usc * t.tauc * ec * ec * ec + c.usw * t.tauwmax * ew * ew * ew) / rhow),
                   1e-6f);
  const float delta = (rhos - rhow) * g * d;
  const float thcr = taucr / delta, thm = t.taucwm / delta, thmax = t.taucwmax / delta;
  // At the cut-off thmax = 0.2 thcr the exponential is already e^-22.5, so the step to 0 is
  // negligible, and the strict test also keeps out a division by thmax = 0.
  r.crcw = thmax > 0.2f * thcr ? 0.0035f * std::exp(-0.3f * dstar) * thm * std::exp(-4.5f * thcr / thmax) : 0.0f;
  const float qs = c.h > 0.0f && ws > 0.0f ? c.U * r.crcw * (r.eps / ws) * (1.0f - std::exp(-ws * c.h / r.eps)) : 0.0f;
  const float qb = t.taucwmaxs > 0.2f * taucr ? 12.0f * t.taucwms * std::sqrt(t.taucs / rhow) *
                                                    std::exp(-4.5f * taucr / t.taucwmaxs) / ((rhos - rhow) * g)
                                              : 0.0f;
  const float vs = s.varsigma(i, ks);
  const float qsp = qs * s.suspscale / vs;
  const float qt = qb * s.bedscale / vs + qsp;
  r.ctstarp = rhos * qt * static_cast<float>(f.idry(i)) / (c.U * c.h + tiny);
  // With both loads at 0 the floors give tiny/tiny, a share of 1, instead of 0/0.
  r.rsk = std::max(qsp, tiny) / std::max(qt, tiny);
  if (!c.with_waves || !s.wavesed) return r;
  // Wave-induced transport.
  const float hmin = f.hmin;
  // Written as a negated test so that a NaN in H or h also leaves here, with wavetest false and
  // qws 0.
  if (!(c.H > 2.0f * hmin && c.h > 3.0f * hmin)) return r;
  r.wavetest = true;
  const float celerity = c.L / c.T;
  const float hh = c.h - 0.5f * c.Hrms;
  r.um = 0.596448f * c.Hrms * c.Hrms / (celerity * hh) + 0.069887996f * celerity * c.h * c.Qb / hh;
  const float E = std::exp(-4.5f * taucr / t.taucwmaxs);
  const float thms = t.taucwms / delta;
  if (r.um < 1e-4f) {
    r.um = 0.0f;
  } else {
    // Follows from ur Hrms = um hh: the flow through a layer of height Hrms balances the one
    // through hh.
    r.ur = hh * r.um / c.Hrms;
    const float e1 = std::exp(-hh * ws / r.eps);
    r.qsm = (1.0f - e1) * r.um * r.eps * r.crcw / ws;
    // The limit of 10 keeps sinh finite. With a small eps it would overflow while e1 underflows to
    // 0, and their product would be NaN.
    r.qsr = 2.0f * e1 * std::sinh(std::min(c.Hrms * ws / (2.0f * r.eps), 10.0f)) * r.ur * r.eps * r.crcw / ws;
    r.qbm = 12.0f * std::sqrt(t.fc / 2.0f) * r.um * thms * d * E;
  }
  const float R = asymmetry(g * c.Hrms * c.T * c.T / (c.h * c.h));
  r.qba = 12.0f * std::sqrt(t.fw / 2.0f) * c.Uwrms * (1.0f - 0.4f * c.Hrms / c.h) * R * E * thms * d;
  r.qws = rhos * static_cast<float>(f.idry(i)) *
          (s.facrollsusp * r.qsr - s.facundbed * r.qbm - s.facundsusp * r.qsm + s.facasymbed * r.qba);
  return r;
}

}  // namespace

void SEDTRANS_LUND(Model& m) {
  auto& s = m.sed;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const bool wave_terms = m.run.waveon && s.wavesed;
  // First (cell, class) with a non-finite capacity or share, and with a NaN wave rate.
  long bad = -1, badwave = -1;
  // One past the largest index, so it marks no real pair: 4 cells with 3 classes are numbered 1 to
  // 12 and none is 13.
  const long none = static_cast<long>(ncells) * nsed + 1;
  long firstbad = none, firstwave = none;
#pragma omp parallel for schedule(static) reduction(min : firstbad, firstwave)
  for (int i = 1; i <= ncells; ++i) {
    const LundCell c = lund_cell(m, i);
    for (int k = 1; k <= nsed; ++k) {
      const LundClass r = lund_class(m, c, i, k);
      s.CtstarP(i, k) = r.ctstarp;
      s.rsk(i, k) = r.rsk;
      // Numbers the pairs cell by cell; the minimum over the threads makes the reported pair
      // independent of how the loop was shared out.
      const long at = static_cast<long>(i - 1) * nsed + k;
      if (!std::isfinite(r.ctstarp) || !std::isfinite(r.rsk)) firstbad = std::min(firstbad, at);
      if (wave_terms) {
        s.qwsk(i, k) = r.wavetest ? r.qws : 0.0f;
        if (std::isnan(s.qwsk(i, k))) firstwave = std::min(firstwave, at);
      }
    }
  }
  if (firstwave != none) badwave = firstwave;
  if (firstbad != none) bad = firstbad;
  if (badwave < 0 && bad < 0) return;
  const long at = badwave >= 0 ? badwave : bad;
  // Inverse of the numbering in the loop: with nsed = 3, at = 4 gives i = 3/3 + 1 = 2 and k = 0 +
  // 1 = 1.
  const int i = static_cast<int>((at - 1) / nsed) + 1;
  const int k = static_cast<int>((at - 1) % nsed) + 1;
  const std::string where = fw::G(i) + " " + fw::G(m.grid.mapid(i)) + " " + fw::G(k);
  if (badwave >= 0) {
    const LundCell c = lund_cell(m, i);
    const LundClass r = lund_class(m, c, i, k);
    const auto& w = m.flow.waves;
    m.io.line_both("");
    m.io.say_both("ERROR: Qws(i,ks)=NaN");
    m.io.say_both("i,mapid(i),ks " + where);
    m.io.say_both("h(i) " + fw::G(m.flow.h(i)));
    m.io.say_both("um,ur " + fw::G(r.um) + " " + fw::G(r.ur));
    m.io.say_both("crcw,epscw " + fw::G(r.crcw) + " " + fw::G(r.eps));
    m.io.say_both("Whgt(i),Worb(i),Wper(i) " + fw::G(w.waveh(i)) + " " + fw::G(w.waveob(i)) + " " + fw::G(w.wavet(i)));
    m.io.say_both("Qsr,Qba,Qsm,Qbm " + fw::G(r.qsr) + " " + fw::G(r.qba) + " " + fw::G(r.qsm) + " " + fw::G(r.qbm));
    stop_model_divergent(m.io);
  }
  stop_nonfinite_capacity(m, i, k);
}

}  // namespace hov
