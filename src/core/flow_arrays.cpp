/*
 * Sizes the per-cell arrays of grid, flow and flow step in one go, so that a single cell index,
 * ghost cells included, is valid in each of them. It needs ncellsD beforehand and must run before
 * centres, sizes or face topology are filled in, because assign discards earlier contents.
 * FACEGEOM_SETUP later derives the geometry tables from those inputs.
 */
#include "core/flow_arrays.h"

#include "model.h"

namespace hov {

void ALLOC_FLOW_ARRAYS(Model& m) {
  // A negative count would be no valid size; it gives empty arrays instead.
  const int n = m.grid.ncellsD > 0 ? m.grid.ncellsD : 0;
  GridState& g = m.grid;
  FlowFields& f = m.flow;

  // Face topology and owned-face lists.
  g.ncface.assign(n, 0);
  g.cell2cell.assign(n, kMaxFaces, 0);
  g.idirface.assign(n, kMaxFaces, 0);
  // 0 is no valid slot: FACEGEOM_SETUP stops the run when a face still has it after the search.
  g.idjface.assign(n, kMaxFaces, 0);
  g.njfacex.assign(n, 0);
  g.njfacey.assign(n, 0);
  g.njface.assign(n, 0);
  // FACEGEOM_SETUP appends to these lists by counting up njfacex and njfacey, so a cell can own at
  // most four faces per axis.
  g.ijfacex.assign(n, 4, 0);
  g.ijfacey.assign(n, 4, 0);
  g.ijface.assign(n, kMaxFaces, 0);

  // Cell flags.
  f.idry.assign(n, 1);
  f.idry1.assign(n, 1);
  f.ifluxcell.assign(n, 0);
  f.iwetedge.assign(n, 0);
  f.icellmask.assign(n, 1);
  f.iqghost.assign(n, 0);

  // Geometry.
  g.fintp.assign(n, kMaxFaces, 0.0f);
  g.x.assign(n, 0.0f);
  g.y.assign(n, 0.0f);
  g.dx.assign(n, 0.0f);
  g.dy.assign(n, 0.0f);
  g.area.assign(n, 0.0f);
  g.fvar6b.assign(n, kMaxFaces, 0.0f);
  g.ds.assign(n, kMaxFaces, 0.0f);
  g.dsdn.assign(n, kMaxFaces, 0.0f);
  g.fofs2.assign(n, kMaxFaces, 0.0f);
  g.fofs1.assign(n, kMaxFaces, 0.0f);

  // Flow fields.
  f.cdflux.assign(n, kMaxFaces, 0.0f);
  f.zb.assign(n, 0.0f);
  f.eta.assign(n, 0.0f);
  f.uv.assign(n, 0.0f);
  f.p.assign(n, 0.0f);
  f.p1.assign(n, 0.0f);
  f.pk.assign(n, kMaxFaces, 0.0f);
  f.dpx.assign(n, 0.0f);
  f.dpy.assign(n, 0.0f);
  f.h.assign(n, 0.0f);
  f.h1.assign(n, 0.0f);
  f.hk.assign(n, kMaxFaces, 0.0f);
  f.dhx.assign(n, 0.0f);
  f.dhy.assign(n, 0.0f);
  f.u.assign(n, 0.0f);
  f.u1.assign(n, 0.0f);
  f.uk.assign(n, kMaxFaces, 0.0f);
  f.dux.assign(n, 0.0f);
  f.duy.assign(n, 0.0f);
  f.v.assign(n, 0.0f);
  f.v1.assign(n, 0.0f);
  f.vk.assign(n, kMaxFaces, 0.0f);
  f.dvx.assign(n, 0.0f);
  f.dvy.assign(n, 0.0f);
  f.cdflux1.assign(n, kMaxFaces, 0.0f);
  f.forcex.assign(n, 0.0f);
  f.forcey.assign(n, 0.0f);
  // upwind_face_lengths writes only the slots up to ncface, so the start value 0 stays in the
  // slots beyond.
  f.acoef.assign(n, kMaxFaces, 0.0f);
  f.pp.assign(n, 0.0f);
  f.ppk.assign(n, kMaxFaces, 0.0f);
  f.ppx.assign(n, 0.0f);
  f.ppy.assign(n, 0.0f);
  f.rapu.assign(n, 0.0f);
  f.rapv.assign(n, 0.0f);
  f.dcu.assign(n, 0.0f);
  f.dcv.assign(n, 0.0f);
  f.sanbu.assign(n, 0.0f);
  f.sanbv.assign(n, 0.0f);
  f.su.assign(n, 0.0f);
  f.sp.assign(n, 0.0f);
  f.uhat.assign(n, 0.0f);
  f.vhat.assign(n, 0.0f);
  f.resnp.assign(n, 0.0f);
  f.resnu.assign(n, 0.0f);
  f.resnv.assign(n, 0.0f);
  f.vis.assign(n, 0.0f);
  f.fvar6a.assign(n, kMaxFaces, 0.0f);
  f.visk.assign(n, kMaxFaces, 0.0f);
  f.cmann.assign(n, 0.0f);
  f.cfrict.assign(n, 0.0f);
  f.uelwc.assign(n, 0.0f);
  f.taub.assign(n, 0.0f);
  f.ustar.assign(n, 0.0f);
  f.cwall.assign(n, kMaxFaces, 0.0002f);
  f.drydist.assign(n, 1e8f);
  f.z0.assign(n, 1e-5f);

  // The flow step's own per-cell work state.
  m.hydro.ishore.assign(n, 0);
}

}  // namespace hov
