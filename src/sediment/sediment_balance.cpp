/*
 * Adds up the solid volume gained or lost by the bed, held in the water and carried out through
 * the open boundaries, for one step and for the run so far, and reports how far each sum is from
 * zero. One pass over the cells gives bed change and storage, then three boundary lists give the
 * efflux. Running totals stay in m.sed, so a repeated call within a step would count its efflux
 * twice.
 */
#include "sediment/sediment_balance.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model.h"
#include "platform/format.h"

namespace hov {

namespace {

// One blank and a field of 10 in exponent form, one digit before the point and three after.
std::string vol(double v) { return " " + fw::ES(v, 10, 3); }

}  // namespace

void SED_BALANCE(Model& m) {
  auto& s = m.sed;
  const auto& f = m.flow;
  const auto& g = m.grid;
  const auto& b = m.bnd;
  const int ncells = g.ncells, nsed = s.nsed;
  // A zero factor is taken as 1, because the bed volumes are divided by it before they are set
  // against storage and efflux.
  const double mf = s.morfac != 0.0f ? s.morfac : 1.0f;
  const auto& dzcum = cumulative_bed_change(s, ncells);
  double B1 = 0, E1 = 0, D1 = 0, B2 = 0, E2 = 0, D2 = 0, S = 0, S1 = 0;
  for (int i = 1; i <= ncells; ++i) {
    const double a = g.area(i);
    const double vs = static_cast<double>(s.dz(i)) * s.solidfrac * a;
    B1 += vs;
    (vs <= 0.0 ? E1 : D1) += vs;
    const double vc = dzcum(i) * s.solidfrac * a;
    B2 += vc;
    (vc <= 0.0 ? E2 : D2) += vc;
    // W is 0 for a dry or masked cell, which then adds no storage, although its bed change has
    // been counted above.
    const double W = static_cast<double>(f.icellmask(i) * f.idry(i)) * a / s.rhosed;
    for (int k = 1; k <= nsed; ++k) {
      S += W * f.h(i) * s.Ctk(i, k) / s.btk(i, k);
      S1 += W * f.h1(i) * s.Ctk1(i, k) / s.btk1(i, k);
    }
  }
  // Taking S1 rather than S makes Sc equal to dS on the first call.
  if (!s.balstarted) {  // the storage at the start of the run
    s.balstore0 = S1;
    s.balstarted = true;
  }
  const double dS = S - S1;
  double F = 0.0;
  auto efflux = [&](const Array1<int>& cells, const Array1<int>& faces, int n) {
    for (int j = 1; j <= n; ++j) {
      const int c = cells(j), k = faces(j), gh = g.cell2cell(c, k), dir = g.idirface(c, k);
      if (dir < 1 || dir > 4) continue;
      double ct = 0.0;
      for (int ks = 1; ks <= nsed; ++ks) ct += s.Ctk(gh, ks);
      const double un = f.u(c) * FaceDirTable::xnormal(dir) + f.v(c) * FaceDirTable::ynormal(dir);
      F += static_cast<double>(f.h(c)) * m.run.dtime * g.ds(c, k) / s.rhosed * un * FaceDirTable::sign(dir) * ct;
    }
  };
  auto entries = [](int n, const Array1<int>& ptr) { return n > 0 ? ptr(n) : 0; };
  efflux(b.iwsebnd_cell, b.iwsebnd_face, entries(b.nwsebnd, b.iwsebnd_ptr));
  efflux(b.iqbnd_cell, b.iqbnd_face, entries(b.nqbnd, b.iqbnd_ptr));
  efflux(b.icsbnd_cell, b.icsbnd_face, entries(b.ncsbnd, b.icsbnd_ptr));
  s.cumefflux += F;
  const double cum = s.cumefflux, Sc = S - s.balstore0;
  // A balance of 0 is exact: with no bed change, a storage loss dS = -2 and an efflux F = 2 give
  // Bc = 0.
  const double Bc = B1 / mf + dS + F, Bt = B2 / mf + Sc + cum;
  s.balcurrent = Bc;
  s.baltotal = Bt;
  s.balmoved = (D1 - E1) / mf;
  s.balmovedtotal = (D2 - E2) / mf;
  // E1 is never positive, so D1 - E1 adds magnitudes; the floor avoids a division by zero when
  // nothing moved.
  const double pc = 100.0 * Bc / std::max(1e-25, std::abs(dS) + (D1 - E1) / mf + std::abs(F));
  const double pt = 100.0 * Bt / std::max(1e-25, std::abs(Sc) + (D2 - E2) / mf + std::abs(cum));
  const std::vector<std::string> lines{
      " Sediment Balance Volumes, cu m",
      "              Storage, Net Efflux, Erosion, Deposition, Balance    ",
      " Current   " + vol(dS) + vol(F) + vol(E1) + vol(D1) + vol(Bc),
      " Cumulative" + vol(Sc) + vol(cum) + vol(E2) + vol(D2) + vol(Bt)};
  for (const auto& l : lines) m.io.con.line(l);
  const std::string l5 = " Current Sediment Percent Mass Error: " + vol(pc);
  const std::string l6 = " Cumulative Sediment Percent Mass Error: " + vol(pt);
  m.io.con.line(l5);
  m.io.con.line(l6);
  std::vector<std::string> all = lines;
  all.push_back(l5);
  all.push_back(l6);
  m.io.diag.append(all);
}

}  // namespace hov
