#include "sediment_grid.h"

#include "boundary/boundary_cards.h"
#include "boundary/boundary_setup.h"
#include "core/boundary_faces.h"
#include "model.h"

namespace hov::test {

void build_sediment_grid(Model& m, const std::vector<Rect>& cells, int nsed) {
  build_grid(m, cells);
  BND_DEFAULTS(m);
  BND_SETUP(m);
  boundary_face_steps(m);
  const int n = m.grid.ncells, nd = m.grid.ncellsD;
  auto& f = m.flow;
  f.h.assign(nd, 1.0f);
  f.uv.assign(nd, 0.0f);
  f.zb.assign(nd, 0.0f);
  f.idry.assign(nd, 0);
  for (int i = 1; i <= n; ++i) f.idry(i) = 1;
  f.icellmask.assign(nd, 1);
  f.acoef.assign(nd, kMaxFaces, 0.0f);
  auto& s = m.sed;
  s.nsed = nsed;
  for (Array2<float>* a : {&s.Ctk, &s.Ctkstar, &s.rsk, &s.qbk, &s.Sb, &s.qwk, &s.qwsk}) a->assign(nd, nsed, 0.0f);
  s.pbk.assign(nd, nsed, 1, 1.0f);
  s.zb1.assign(nd, 0.0f);
  s.hardzb.assign(nd, -999.0f);
  s.nhard = 0;
  m.steer.wunitx.assign(nd, 1.0f);
  m.steer.wunity.assign(nd, 0.0f);
}

}  // namespace hov::test
