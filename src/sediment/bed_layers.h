// The bed layers below the mixing layer.
#pragma once

namespace hov {

struct Model;

// Carries the movement of the bottom of the mixing layer into the layers below,
// per active cell (layers 2..nlayer; layer 1 is never changed):
//   dry cell: db = db1 for every layer;
//   d1 = db(.,1) - db1(.,1) - dz (downward), t2 = db1(.,2) - d1;
//   dbmin <= t2 <= dbmax: db2 = t2, pbk2 = (pbk2 db1(.,2) - pbkex d1)/t2, db(3..) = db1(3..);
//   t2 < dbmin: layer 2 merged with layer 3, the layers below move up, the deepest repeated;
//   t2 > dbmax: the two deepest layers merged, layers 3.. move down; a deposit -d1 > dbmid
//     becomes layer 2 (fractions pbk1) over the old layer 2, else layer 2 is halved with the
//     deposit in its upper half.
// Needs at least three layers (the set-up guarantees them). Reads m.sed (db1, dz, pbk1,
// pbkex, dbmin, dbmax, dbmid, nlayer), m.flow.idry. Writes m.sed db, pbk of layers 2..nlayer
// (and db of layer 1 of dry cells). Parallel over cells.
void BEDGRAD(Model& m);

}  // namespace hov
