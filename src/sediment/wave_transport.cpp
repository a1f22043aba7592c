/*
 * Moves sediment along the wave direction and books the net loss of each cell in Sb. The rates and
 * the signed face factors are formed first, then walls, open boundaries and hard bottom adjust
 * them, and only then does the balance loop read them. The factors are kept in the flow solver's
 * acoef array, so whatever it held before is overwritten.
 */
#include "sediment/wave_transport.h"

#include <algorithm>
#include <string>

#include "model.h"
#include "platform/format.h"
#include "sediment/bed_slope.h"

namespace hov {

namespace {

// The console report of a cell whose source exceeds the limit.
void report_large_source(Model& m, int i, int k) {
  const auto& s = m.sed;
  std::string faces = "acoef(i,k) ";
  for (int j = 1; j <= m.grid.ncface(i); ++j) faces += " " + fw::G(m.flow.acoef(i, j));
  m.io.con.say(faces);
  m.io.con.say("pbk(i,ks,1) " + fw::G(s.pbk(i, k, 1)));
  m.io.con.say("Qws(i,ks) " + fw::G(s.qwk(i, k)));
  m.io.con.say("Ctk(i,ks) " + fw::G(s.Ctk(i, k)));
  m.io.con.say("Ctkstar(i,ks) " + fw::G(s.Ctkstar(i, k)));
}

}  // namespace

void SED_WAVE_TRANS(Model& m) {
  auto& s = m.sed;
  const auto& g = m.grid;
  const auto& w = m.flow.waves;
  auto& acoef = m.flow.acoef;
  const int ncells = g.ncells, nsed = s.nsed;
  // Source above which a cell is reported, kg/m2/s.
  constexpr float kReportLimit = 50.0f;

  for (int k = 1; k <= nsed; ++k)
    for (int i = 1; i <= ncells; ++i) s.qwk(i, k) = s.pbk(i, k, 1) * s.qwsk(i, k);

  for (int i = 1; i <= ncells; ++i) {
    for (int j = 1; j <= g.ncface(i); ++j) {
      const int n = g.cell2cell(i, j);
      const int d = g.idirface(i, j);
      // A face without a neighbour or with a direction code outside 1..4 gets factor 0, so it
      // carries no transport.
      if (n < 1 || d < 1 || d > 4) {
        acoef(i, j) = 0.0f;
        continue;
      }
      float wx = w.wunitx(i), wy = w.wunity(i);
      if (n <= ncells) {
        // The weight a belongs to the neighbour: with a = 0.25, the face takes a quarter of n's
        // direction and three quarters of the cell's own.
        const float a = g.fintp(i, j);
        wx = a * w.wunitx(n) + (1.0f - a) * wx;
        wy = a * w.wunity(n) + (1.0f - a) * wy;
      }
      acoef(i, j) =
          g.ds(i, j) * FaceDirTable::sign(d) * (FaceDirTable::xnormal(d) * wx + FaceDirTable::ynormal(d) * wy);
    }
  }
  // Walls pass nothing: the wall faces come first in the boundary-face list.
  for (int e = 1; e <= m.bnd.nwallbnd; ++e) acoef(m.bnd.iwallbnd_cell(e), m.bnd.iwallbnd_face(e)) = 0.0f;
  // Open boundaries: the ghost cell carries its cell's rates.
  for (int e = m.bnd.nwallbnd + 1; e <= g.nbndface; ++e) {
    const int c = g.ibndface_cell(e), ghost = g.cell2cell(c, g.ibndface_face(e));
    for (int k = 1; k <= nsed; ++k) s.qwk(ghost, k) = s.qwk(c, k);
  }
  // This has to follow the face loop, which would otherwise overwrite the factors closed here.
  close_exposed_hard_bottom(m);

  for (int k = 1; k <= nsed; ++k) {
    if (!s.lusebedslope)
      for (int i = 1; i <= ncells; ++i) s.Sb(i, k) = 0.0f;
    for (int i = 1; i <= ncells; ++i) {
      float out = 0.0f;
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(i, j);
        if (n < 1) continue;
        const float a = acoef(i, j);
        // The rate comes from the upwave side. Factors 2 and -2 with qwk(i) = 3 and qwk(n) = 1
        // give out = 6 - 2 = 4, which lowers Sb by 1 for an area of 4.
        out += std::max(a, 0.0f) * s.qwk(i, k) + std::min(a, 0.0f) * s.qwk(n, k);
      }
      s.Sb(i, k) -= out / g.area(i);
      if (s.Sb(i, k) > kReportLimit) report_large_source(m, i, k);
    }
  }
}

}  // namespace hov
