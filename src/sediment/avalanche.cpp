#include "sediment/avalanche.h"

#include <algorithm>

#include "model.h"
#include "platform/format.h"

namespace hov {

void AVALANCHE(Model& m) {
  const auto& g = m.grid;
  auto& s = m.sed;
  auto& zb = m.flow.zb;
  const int ncells = g.ncells;
  const float sr = s.repose, r = s.avalrelax, trigger = sr + 1e-5f;
  if (s.avalmaxit < 1) return;
  if (s.zbaval.size() != ncells) s.zbaval.assign(ncells, 0.0f);
  auto& z0 = s.zbaval;
  auto& dzcum = cumulative_bed_change(s, ncells);

  // Lowers the higher cell hi by `down` and raises the lower cell lo by `up`; a
  // move that would take hi below its hard bottom is cut, both parts alike.
  const auto move = [&](int hi, int lo, float down, float up) {
    const float room = std::max(zb(hi) - s.hardzb(hi), 0.0f);
    if (down > room) {
      const float c = down > 0.0f ? room / down : 0.0f;
      down *= c;
      up *= c;
    }
    zb(hi) -= down;
    zb(lo) += up;
    dzcum(hi) -= down;
    dzcum(lo) += up;
  };

  int n = 0;
  int pass = 0;
  for (pass = 1; pass <= s.avalmaxit; ++pass) {
    for (int i = 1; i <= ncells; ++i) z0(i) = zb(i);
    n = 0;
    // Regular cells: the west (slot 4) and the south (slot 3) neighbour.
    for (int e = 1; e <= g.nregcell; ++e) {
      const int i = g.idregcell(e);
      for (const int slot : {4, 3}) {
        const int j = g.cell2cell(i, slot);
        if (j < 1 || j > ncells) continue;
        const float S = (z0(i) - z0(j)) / g.fvar6b(i, slot);
        const bool west = slot == 4;
        const float wi = west ? g.dx(i) : g.dy(i), wj = west ? g.dx(j) : g.dy(j);
        if (S > trigger && z0(i) > s.hardzb(i)) {
          const float G = (S - sr) * 0.5f * r;
          move(i, j, wj * G, wi * G);
          ++n;
        } else if (S < -trigger && z0(j) > s.hardzb(j)) {
          const float G = (S + sr) * 0.5f * r;  // negative: j is the higher cell
          move(j, i, -wi * G, -wj * G);
          ++n;
        }
      }
    }
    // Joint cells: every west or south face.
    for (int e = 1; e <= g.njointcell; ++e) {
      const int i = g.idjointcell(e);
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int dir = g.idirface(i, k);
        if (dir != 4 && dir != 3) continue;
        const int j = g.cell2cell(i, k);
        if (j < 1 || j > ncells) continue;
        const float d = g.fvar6b(i, k);
        const float S = (z0(i) - z0(j)) / d;
        const float ai = g.area(i), aj = g.area(j);
        if (S > trigger && z0(i) > s.hardzb(i)) {
          const float M = d * r * aj * (S - sr) / (ai + aj);
          move(i, j, M, ai * M / aj);
          ++n;
        } else if (S < -trigger && z0(j) > s.hardzb(j)) {
          const float M = d * r * aj * (S + sr) / (ai + aj);  // negative: j is the higher cell
          move(j, i, -ai * M / aj, -M);
          ++n;
        }
      }
    }
    if (n == 0) return;
  }
  m.io.con.say("Aval iter " + fw::G(s.avalmaxit) + "  Aval # " + fw::G(n));
}

}  // namespace hov
