/*
 * Fills a Model in memory with the state that sediment kernels work on, in two stages that share
 * the model's arrays. The grid has to exist first, because its ncellsD sizes the arrays;
 * build_sediment_grid makes it and lays still water over a flat bed. prescribed_single_size then
 * cuts the sediment arrays to one class and copies the bed level as it stands, so a test that
 * wants another bed sets m.flow.zb between the two calls.
 */
#include "sediment_grid.h"

#include "boundary/boundary_cards.h"
#include "boundary/boundary_setup.h"
#include "core/boundary_faces.h"
#include "model.h"
#include "sediment/sediment_failure_report.h"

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
  // Cells count from 1, active ones first, so the ghosts from ncells + 1 to ncellsD keep the 0
  // assigned above.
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
  m.flow.waves.wunitx.assign(nd, 1.0f);
  m.flow.waves.wunity.assign(nd, 0.0f);
}

void prescribed_single_size(Model& m, float length, float cstar, float rsk) {
  const int nd = m.grid.ncellsD;
  auto& f = m.flow;
  f.nsolv = MatrixSolver::gauss_seidel;
  m.solver.itlim = {100, 30, 30, 15, 15};
  f.itlim0 = m.solver.itlim;
  m.solver.DEBUG_OUTPUT = [](Model&) {};
  m.hydro.sediment_failure_lines = &sediment_failure_lines;  // as the start-up installs it
  m.run.ramp = 1.0f;
  m.run.timehrs = 1.0;
  auto& s = m.sed;
  s.lsediment = true;
  s.isedform = 0;  // the capacity stays as prescribed
  s.ibtk = 0;
  s.lconstmix = true;
  s.constmix = 0.0f;
  s.iadapttot = 1;
  s.adaptlent = length;
  s.nsed = 1;
  s.singlesize = true;
  s.diam.assign(1, 2e-4f);
  s.wsfall.assign(1, 0.025f);
  s.dstar.assign(1, 5.0f);
  s.taucr.assign(1, 0.153f);
  s.d50.assign(nd, 2e-4f);
  s.d90.assign(nd, 5e-4f);
  // Assigned anew with one class, whatever nsed the grid was built with.
  for (Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar, &s.Sb, &s.qbk, &s.dzk}) a->assign(nd, 1, 0.0f);
  s.CtstarP.assign(nd, 1, cstar);
  s.rsk.assign(nd, 1, rsk);
  s.varsigma.assign(nd, 1, 1.0f);
  s.btk.assign(nd, 1, 1.0f);
  s.btk1.assign(nd, 1, 1.0f);
  s.dz.assign(nd, 0.0f);
  s.alphat.assign(nd, 0.0f);
  s.rstot.assign(nd, 1.0f);
  for (Array1<float>* a : {&s.Ct, &s.Ctstar, &s.qtx, &s.qty}) a->assign(nd, 0.0f);
  s.dbmin0.assign(nd, s.dbmin);
  f.vis.assign(nd, 0.0f);
  // Copies, not references: a later change of f.zb does not reach zb1 or zb0.
  s.zb1 = f.zb;
  s.zb0 = f.zb;
  s.hardzb.assign(nd, -999.0f);
  s.sedvisk.assign(nd, kMaxFaces, 0.0f);
  s.ctkcol.assign(nd, 0.0f);
}

}  // namespace hov::test
