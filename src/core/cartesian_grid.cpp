#include "core/cartesian_grid.h"

#include "core/cell_numbering.h"
#include "core/file_names.h"
#include "platform/format.h"

namespace hov {

void build_cartesian_grid(Model& m, const CartGridRecords& cart) {
  const std::ptrdiff_t ncoordi = cart.coordi.size();
  const std::ptrdiff_t ncoordj = cart.coordj.size();
  if (ncoordi * ncoordj != cart.celltype.size()) {
    const std::string msg = "MAPPING ERROR: Grid structure is not understood by this code";
    m.io.say_both(msg);
    m.io.con.wait_for_return();
    throw RunStop(msg, 1, m.run.gridfile);
  }
  m.grid.ncoordi = static_cast<int>(ncoordi);
  m.grid.ncoordj = static_cast<int>(ncoordj);
  CELL_MAPPING(m, cart);
}

void CELL_MAPPING(Model& m, const CartGridRecords& cart) {
  const int ni = static_cast<int>(cart.coordi.size());
  const int nj = static_cast<int>(cart.coordj.size());
  const int nrec = ni * nj;
  HOV_VERIFY(cart.celltype.size() == nrec && cart.depthrec.size() == nrec, "grid records of the wrong length");
  HOV_VERIFY(cart.fricrec.empty() || cart.fricrec.size() == nrec, "friction records of the wrong length");

  GridRecords rec(nrec);
  rec.source = m.run.gridfile;
  if (!cart.fricrec.empty()) rec.fric = cart.fricrec;
  for (int j = 1; j <= nj; ++j) {
    const float south = j > 1 ? cart.coordj(j - 1) : 0.0f;
    const float dyj = cart.coordj(j) - south;
    for (int i = 1; i <= ni; ++i) {
      const int k = (j - 1) * ni + i;
      const float west = i > 1 ? cart.coordi(i - 1) : 0.0f;
      rec.active(k) = cart.celltype(k) > 0 ? 1 : 0;
      rec.dx(k) = cart.coordi(i) - west;
      rec.dy(k) = dyj;
      rec.x(k) = cart.coordi(i) - 0.5f * rec.dx(k);
      rec.y(k) = cart.coordj(j) - 0.5f * rec.dy(k);
      rec.depth(k) = cart.depthrec(k);
      rec.nbrec(k, 1) = j < nj ? k + ni : 0;  // north
      rec.nbrec(k, 3) = i < ni ? k + 1 : 0;   // east
      rec.nbrec(k, 5) = j > 1 ? k - ni : 0;   // south
      rec.nbrec(k, 7) = i > 1 ? k - 1 : 0;    // west
    }
  }
  number_cells(m, rec);

  GridState& g = m.grid;
  g.icell.assign(g.ncellsD, 0);
  g.jcell.assign(g.ncellsD, 0);
  for (int n = 1; n <= g.ncells; ++n) {
    const int k = g.mapid(n);
    g.icell(n) = (k - 1) / ni + 1;
    g.jcell(n) = (k - 1) % ni + 1;
  }

  if (const int n = first_isolated_cell(g); n > 0) {
    const std::string msg = "ERROR: Invalid ocean cell at i=" + fw::I(g.jcell(n), 6) + " j=" + fw::I(g.icell(n), 6);
    m.io.line_both(msg);
    PRESS_RETURN(m);
    throw RunStop(msg, 1, m.run.gridfile, g.mapid(n));
  }
}

}  // namespace hov
