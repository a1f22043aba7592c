// The built-in tables of the suspended-load factor F of the total-load
// correction (written by tools/make_btk_tables.cpp into btk_tables.cpp).
#pragma once

namespace hov {

inline constexpr int kBtkRows = 120;       // relative roughness z0/h: 1e-4 + (i-1) 1e-4
inline constexpr int kBtkCols = 100;       // profile parameter (exponential or Rouse axis)
inline constexpr int kBtkRouseRows = 108;  // given rows of the Rouse table; the rest are 1.0

// F of the exponential profile: row i, column j (0-based C arrays): z0/h, ws h/eps_s = 0.01 + j 1.01.
extern const float btk_exponential_table[kBtkRows][kBtkCols];
// F of the Rouse profile: column j: ws/(kappa u*) = 0.001 + j 0.05.
extern const float btk_rouse_table[kBtkRouseRows][kBtkCols];

}  // namespace hov
