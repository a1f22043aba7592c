/*
 * Turns depth, roughness and flow into btk by blending a bed-load velocity ratio with a
 * suspended-load factor F interpolated from a table. BTK_TABLE must run first, because it loads
 * the table and axes that the btk routines read from m.sed. BTK_EXPONENTIAL and BTK_ROUSE share
 * one parallel cell loop, btk_cells, and each hands it a lambda that picks the table column and
 * forms the final value.
 */
#include "sediment/total_load_correction.h"

#include <algorithm>
#include <cmath>

#include "model.h"
#include "sediment/btk_tables.h"

namespace hov {

AxisPosition axis_position(const TableAxis& axis, float x) {
  const float K = 1.0f + (x - axis.start) / axis.step;
  // The index stops at n - 1 because table_bilinear also reads the entry at index + 1.
  if (K >= static_cast<float>(axis.n)) return {axis.n - 1, 1.0f};
  // The negated test also catches NaN, which must not reach the cast to int below.
  if (!(K >= 1.0f)) return {1, 0.0f};
  const float f = std::floor(K);
  return {static_cast<int>(f), K - f};
}

float table_bilinear(const Array2<float>& t, AxisPosition r, AxisPosition c) {
  const int i1 = r.index, i2 = c.index;
  const float w1 = r.weight, w2 = c.weight;
  return (1.0f - w2) * ((1.0f - w1) * t(i1, i2) + w1 * t(i1 + 1, i2)) +
         w2 * ((1.0f - w1) * t(i1, i2 + 1) + w1 * t(i1 + 1, i2 + 1));
}

// Reads m.sed.ibtk. Writes m.sed.btktab, btkrows, btkcols.
void BTK_TABLE(Model& m) {
  auto& s = m.sed;
  // This fill has to come before the copy: the Rouse loop ends at kBtkRouseRows, and the rows
  // beyond it keep the 1.
  s.btktab.assign(kBtkRows, kBtkCols, 1.0f);
  s.btkrows = kBtkRowAxis;
  const bool expo = s.ibtk == 1;
  s.btkcols = expo ? kBtkExpAxis : kBtkRouseAxis;
  const int rows = expo ? kBtkRows : kBtkRouseRows;
  for (int j = 1; j <= kBtkCols; ++j)
    for (int i = 1; i <= rows; ++i)
      s.btktab(i, j) = expo ? btk_exponential_table[i - 1][j - 1] : btk_rouse_table[i - 1][j - 1];
}

namespace {

// The common part of the two lookups: per cell the skin-friction stress and
// the row position, per class the bed-load velocity; `factor` forms btk from
// (cell, class, row position, ub).
template <class Factor>
void btk_cells(Model& m, Factor factor) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const float tiny = f.tiny, sgg = s.sgsub * f.grav;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    if (f.idry(i) == 0) {
      for (int k = 1; k <= nsed; ++k) s.btk(i, k) = 1.0f;
      continue;
    }
    // The cap at 1 keeps taup from exceeding taub. With d50 = 0.001 and cmann = 0.02, a is about
    // 0.79 and taup about 0.70 taub.
    const float a = std::min(0.05f * std::pow(s.d50(i), 1.0f / 6.0f) / std::max(f.cmann(i), tiny), 1.0f);
    const float taup = f.taub(i) * a * std::sqrt(a);
    const AxisPosition row = axis_position(s.btkrows, f.z0(i) / std::max(f.h(i), tiny));
    for (int k = 1; k <= nsed; ++k) {
      // The floor keeps the square root real when the stress is below the threshold.
      const float T = std::max(taup / std::max(s.taucr(k), tiny) - 1.0f, 1e-15f);
      const float ub = 1.64f * std::sqrt(sgg * s.diam(k) * T);
      s.btk(i, k) = factor(i, k, row, ub);
    }
  }
}

}  // namespace

void BTK_EXPONENTIAL(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const float tiny = f.tiny;
  btk_cells(m, [&](int i, int k, AxisPosition row, float ub) {
    const float eps = s.lconstmix ? s.constmix : f.vis(i) / s.schmidt;
    const float U = std::max(f.uv(i), 1e-15f);
    const float F = table_bilinear(s.btktab, row, axis_position(s.btkcols, s.wsfall(k) * f.h(i) / std::max(eps, tiny)));
    const float betab = std::clamp(ub / U, 0.001f, 1.0f);
    const float r = s.rsk(i, k);
    // With r = 0.5, betab = 0.5 and F = 1 this gives 1 / (1 + 0.5), about 0.67.
    return std::clamp(1.0f / ((1.0f - r) / betab + r / F), 0.1f, 1.0f);
  });
}

void BTK_ROUSE(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const float tiny = f.tiny;
  btk_cells(m, [&](int i, int k, AxisPosition row, float ub) {
    const float kus = 0.4f * f.ustar(i);
    const float F = table_bilinear(s.btktab, row, axis_position(s.btkcols, s.wsfall(k) / std::max(kus, tiny)));
    const float U = f.uv(i);
    const float r = s.rsk(i, k);
    // In still water U is 0 and so is bed; if r is 0 as well, the reciprocal is infinite and the
    // clamp turns it into 1.
    const float bed = (1.0f - r) * U / std::max(std::min(ub, U), 1e-20f);
    return std::clamp(1.0f / (bed + r / F), 0.2f, 1.0f);
  });
}

// The column axis is fixed here, so btktab must have been filled with ibtk equal to 1.
float BTK_LOOKUP_EXP(const Model& m, float zh, float param) {
  return table_bilinear(m.sed.btktab, axis_position(kBtkRowAxis, zh), axis_position(kBtkExpAxis, param));
}

float BTK_LOOKUP_ROUSE(const Model& m, float zh, float rouse) {
  return table_bilinear(m.sed.btktab, axis_position(kBtkRowAxis, zh), axis_position(kBtkRouseAxis, rouse));
}

}  // namespace hov
