#include "sediment/bed_layers.h"

#include "model.h"

namespace hov {

void BEDGRAD(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const int ncells = m.grid.ncells, nsed = s.nsed;
  const int n = static_cast<int>(s.db.extent(2));
  HOV_VERIFY(n >= 3, "the bed-layer update needs three layers or more");
  const float dbmin = s.dbmin, dbmax = s.dbmax, dbsplit = s.dbmid;
  auto& db = s.db;
  const auto& db1 = s.db1;
  auto& pbk = s.pbk;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ncells; ++i) {
    if (f.idry(i) == 0) {
      for (int l = 1; l <= n; ++l) db(i, l) = db1(i, l);
      continue;
    }
    const float d1 = db(i, 1) - db1(i, 1) - s.dz(i);
    const float t2 = db1(i, 2) - d1;
    if (t2 >= dbmin && t2 <= dbmax) {
      db(i, 2) = t2;
      for (int k = 1; k <= nsed; ++k) pbk(i, k, 2) = (pbk(i, k, 2) * db1(i, 2) - s.pbkex(i, k) * d1) / t2;
      for (int l = 3; l <= n; ++l) db(i, l) = db1(i, l);
    } else if (t2 < dbmin) {
      // Layer 2 merges with layer 3; the layers below move up and the deepest is repeated.
      const float tm = t2 + db1(i, 3);
      db(i, 2) = tm;
      for (int k = 1; k <= nsed; ++k) pbk(i, k, 2) = (pbk(i, k, 3) * db1(i, 3) + pbk(i, k, 2) * t2) / tm;
      for (int l = 3; l <= n - 1; ++l) {
        db(i, l) = db1(i, l + 1);
        for (int k = 1; k <= nsed; ++k) pbk(i, k, l) = pbk(i, k, l + 1);
      }
    } else {
      // The two deepest layers merge and layers 3.. move down by one (deepest first,
      // so that every layer is read before it is overwritten).
      db(i, 2) = t2;
      const float tb = db1(i, n) + db1(i, n - 1);
      db(i, n) = tb;
      for (int k = 1; k <= nsed; ++k)
        pbk(i, k, n) = (pbk(i, k, n - 1) * db1(i, n - 1) + pbk(i, k, n) * db1(i, n)) / tb;
      for (int l = n - 1; l >= 4; --l) {
        db(i, l) = db1(i, l - 1);
        for (int k = 1; k <= nsed; ++k) pbk(i, k, l) = pbk(i, k, l - 1);
      }
      if (-d1 > dbsplit) {
        // The deposit becomes layer 2 over the old layer 2.
        db(i, 2) = -d1;
        db(i, 3) = db1(i, 2);
        for (int k = 1; k <= nsed; ++k) {
          pbk(i, k, 3) = pbk(i, k, 2);
          pbk(i, k, 2) = s.pbk1(i, k);
        }
      } else {
        // Layer 2 halved, the deposit in its upper half.
        const float h2 = 0.5f * t2;
        db(i, 2) = h2;
        db(i, 3) = h2;
        for (int k = 1; k <= nsed; ++k) {
          pbk(i, k, 3) = pbk(i, k, 2);
          pbk(i, k, 2) = (pbk(i, k, 2) * (d1 + h2) - s.pbk1(i, k) * d1) / h2;
        }
      }
    }
  }
}

}  // namespace hov
