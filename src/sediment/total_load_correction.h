// The total-load correction factor btk from the built-in tables of the
// suspended-load factor F of the exponential and the Rouse concentration profiles.
#pragma once

#include "sediment/state.h"

namespace hov {

struct Model;

// The axes of the tables: rows z0/h; columns ws h/eps_s (exponential) or
// ws/(kappa u*) (Rouse).
inline constexpr TableAxis kBtkRowAxis{1e-4f, 1e-4f, 120};
inline constexpr TableAxis kBtkExpAxis{0.01f, 1.01f, 100};
inline constexpr TableAxis kBtkRouseAxis{0.001f, 0.05f, 100};

// Position of x on an axis: K = 1 + (x - start)/step; the index floor(K) with
// the weight K - floor(K) inside the axis; before the first entry (or not a
// number) index 1, weight 0; at and beyond the last entry index n - 1, weight 1.
struct AxisPosition {
  int index = 1;
  float weight = 0.0f;
};
AxisPosition axis_position(const TableAxis& axis, float x);

// Bilinear value of the table at row position r, column position c:
// F = (1-w2)((1-w1) T(i1,i2) + w1 T(i1+1,i2)) + w2((1-w1) T(i1,i2+1) + w1 T(i1+1,i2+1)).
float table_bilinear(const Array2<float>& t, AxisPosition r, AxisPosition c);

// Fills m.sed.btktab (120 x 100) and its axes from the built-in table of the
// profile of m.sed.ibtk: 1 exponential, otherwise Rouse (rows 109..120 all 1.0).
void BTK_TABLE(Model& m);

// btk of every active cell and class, each step. Reads m.sed (btktab, d50,
// diam, wsfall, taucr, sgsub, rsk, schmidt, lconstmix, constmix), m.flow (idry,
// h, z0, cmann, taub, uv, vis, ustar, grav, tiny). Writes m.sed.btk(1..ncells, k).
//   a = min(0.05 d50^(1/6)/n, 1), tau' = taub a^1.5, ub = 1.64 sqrt(s' g d (max(tau'/taucr - 1, 1e-15)))
//   exponential: F(z0/h, ws h/eps_s), beta_b = clamp(ub/U, 0.001, 1),
//                btk = clamp(1/((1 - rsk)/beta_b + rsk/F), 0.1, 1)
//   Rouse:       F(z0/h, ws/(0.4 u*)), btk = clamp(1/((1 - rsk) U/max(min(ub, U), 1e-20) + rsk/F), 0.2, 1)
// eps_s = vis/schmidt, or constmix with a constant mixing coefficient; a dry
// cell gets 1; the divisors eps_s, 0.4 u*, h, n and taucr are held at tiny or above.
void BTK_EXPONENTIAL(Model& m);
void BTK_ROUSE(Model& m);

// F of one (z0/h, profile parameter) pair from btktab, on the exponential or the Rouse column axis.
float BTK_LOOKUP_EXP(const Model& m, float zh, float param);
float BTK_LOOKUP_ROUSE(const Model& m, float zh, float rouse);

}  // namespace hov
