/*
 * Computes per cell the coefficient that scales sediment exchange with the bed, from an adaptation
 * length or time. SED_ADAPTATION drives the work: for methods 5 and 6 it first has
 * BED_ADAPT_LENGTH and SUSP_ADAPT_LENGTH fill their arrays, because its own loop then merges the
 * two lengths of a cell. The other methods use a setting or the stored adaptlenc, and the two
 * length routines are not run.
 */
#include "sediment/adaptation.h"

#include <algorithm>
#include <cmath>

#include "model.h"

namespace hov {

namespace {

// Fall velocity of cell i for the adaptation, held at tiny or above.
float cell_ws(const Model& m, int i) {
  const auto& s = m.sed;
  return std::max(s.singlesize ? s.wsfall(1) : s.wsfall50(i), m.flow.tiny);
}

}  // namespace

void SUSP_ADAPT_LENGTH(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int nd = m.grid.ncellsD, ncells = m.grid.ncells;
  const float tiny = f.tiny, floor = 5.0f * f.hmin, sqrtgrav = std::sqrt(f.grav);
  const int method = s.iadaptsusp;
  auto& L = s.adaptlensc;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    const float h = f.h(i), uv = f.uv(i), ws = cell_ws(m, i);
    const float us = std::max(f.ustar(i), tiny);
    float a = 0.0f;
    bool formula = false;
    switch (method) {
      case 2:
        L(i) = h / std::max(s.adapttimes, tiny);
        break;
      case 3:
        L(i) = h * uv / (ws * std::max(s.adaptcoefs, tiny));
        break;
      case 4:
        L(i) = s.dz(i) > 0.0f ? s.adaptdepos : s.adapteross;
        // An unchanged bed (dz = 0) takes the erosion length.
        break;
      case 5:
        // Past ncells no formula is evaluated, so L(i) keeps its earlier value, apart from the
        // floor applied at the end.
        if (i <= ncells) {
          const float ah = 33.0f / std::exp(1.0f + 7.2f * std::log(4.0f * h / std::max(s.d90(i), tiny)) / sqrtgrav);
          a = 1.0f / (ah + (1.0f - ah) * std::exp(-1.5f * std::pow(ah, -0.1667f) * ws / us));
          formula = true;
        }
        break;
      case 6:
        if (i <= ncells) {
          a = 0.55f * std::log(ws / (0.4f * us)) + 3.25f;
          formula = true;
        }
        break;
      case 7:
        if (i <= ncells) {
          // c is held at tiny because its logarithm is taken below, and a cell at rest has ustar =
          // 0.
          const float c = std::max(f.ustar(i) / std::max(uv, tiny), tiny), w = ws / us;
          const float G = std::exp(0.5467f * c + 2.1963f +
                                   w * (0.1385f * std::log(c) - 6.4061f +
                                        w * (326.832f * std::pow(c, 2.2047f) - 0.2f + w * (1.547f - 20.12f * c))));
          a = f.ustar(i) / (G * ws);
          formula = true;
        }
        break;
      default:
        break;
    }
    if (formula) {
      // NaN is tested first because clamp would pass it on. The logarithmic fit can go negative:
      // ws/us = 0.001 gives 0.55 * ln(0.0025) + 3.25 = -0.045, which is raised to 0.1.
      a = std::isnan(a) ? 0.1f : std::clamp(a, 0.1f, 30.0f);
      L(i) = uv * h / (a * ws);
    }
    L(i) = std::max(L(i), floor);
  }
}

void BED_ADAPT_LENGTH(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int nd = m.grid.ncellsD;
  const float tiny = f.tiny, floor = 5.0f * f.hmin;
  auto& L = s.adaptlenbc;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    switch (s.iadaptbed) {
      case 2:
        L(i) = f.h(i) / std::max(s.adapttimeb, tiny);
        break;
      case 4:
        L(i) = s.dz(i) > 0.0f ? s.adaptdepob : s.adapterosb;
        break;
      case 5:
        L(i) = f.h(i) * s.adaptdepthb;
        break;
      default:
        break;
    }
    L(i) = std::max(L(i), floor);
  }
}

void SED_ADAPTATION(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int nd = m.grid.ncellsD;
  const float tiny = f.tiny;
  if (s.iadapttot == 5 || s.iadapttot == 6) {
    BED_ADAPT_LENGTH(m);
    SUSP_ADAPT_LENGTH(m);
  }
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= nd; ++i) {
    const float h = f.h(i), uv = f.uv(i), ws = cell_ws(m, i);
    // Stays in force for method 1 and for codes the switch does not list.
    float L = s.adaptlent;
    switch (s.iadapttot) {
      case 2:
        s.alphat(i) = h / (std::max(s.adapttimet, tiny) * ws);
        break;
      case 3:
        L = s.adaptlenc(i);
        break;
      case 4:
        L = s.dz(i) > 0.0f ? s.adaptdepot : s.adapterost;
        break;
      case 5:
        s.adaptlenc(i) = std::max(s.adaptlenbc(i), s.adaptlensc(i));
        L = s.adaptlenc(i);
        break;
      case 6:
        // Weighted by the suspended share: rstot = 0.75 with lengths 100 (suspended) and 20 (bed)
        // gives 75 + 5 = 80.
        s.adaptlenc(i) = s.rstot(i) * s.adaptlensc(i) + (1.0f - s.rstot(i)) * s.adaptlenbc(i);
        L = s.adaptlenc(i);
        break;
      default:
        break;
    }
    // Method 2 has already set alphat from a time. That equals L = uv * T in this formula, where
    // uv cancels, so it needs no velocity.
    if (s.iadapttot != 2) s.alphat(i) = h * uv / (std::max(L, tiny) * ws);
    s.alphat(i) *= static_cast<float>(f.icellmask(i) * f.idry(i));
  }
}

}  // namespace hov
