#include "salinity/salinity_setup.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/dataset_readers.h"
#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "salinity/salinity_boundary.h"

namespace hov {

namespace {

constexpr int kMaxSalPoints = 1000;

// The message lines on both outputs, "Press <RETURN> to continue" on the console,
// a wait for RETURN and the stop.
[[noreturn]] void sal_stop(Model& m, const std::vector<std::string>& lines, const std::string& file,
                           long record = 0) {
  for (const std::string& l : lines) m.io.say_both(l);
  m.io.con.say("Press <RETURN> to continue");
  wait_and_stop(m.io, lines.front(), file, record);
}

// Reads the measurement points (x, y, salinity) after the file's first line: at most
// 1000, with a warning when the file holds more.
void read_points(Model& m) {
  SalinityState& s = m.sal;
  const std::string& file = s.salscatfile;
  RecordReader rd(file);
  if (!rd.ok()) sal_stop(m, {"ERROR: Could not open the salinity measurement-point file " + file}, file);
  rd.next_record();  // a title line
  std::vector<std::array<double, 3>> pts;
  while (rd.next_nonblank_record()) {
    if (static_cast<int>(pts.size()) == kMaxSalPoints) {
      m.io.say_both("WARNING: The salinity measurement-point file " + file + " holds more than " +
                    std::to_string(kMaxSalPoints) + " points; the first " + std::to_string(kMaxSalPoints) +
                    " are used");
      break;
    }
    rd.back_one_record();
    std::array<double, 3> p{};
    const ListRead r = rd.read_reals(p);
    if (!r.ok())
      sal_stop(m,
               {"ERROR: Line " + std::to_string(rd.record_number()) + " of the salinity measurement-point file " +
                    file + " does not hold x, y and salinity"},
               file, rd.record_number());
    pts.push_back(p);
  }
  if (pts.empty()) sal_stop(m, {"ERROR: The salinity measurement-point file " + file + " holds no point"}, file);
  s.nsalpts = static_cast<int>(pts.size());
  s.salpts.assign(s.nsalpts, 4, 0.0f);
  for (int p = 1; p <= s.nsalpts; ++p)
    for (int j = 1; j <= 3; ++j) s.salpts(p, j) = static_cast<float>(pts[static_cast<std::size_t>(p - 1)][j - 1]);
}

// Into the grid frame: a = gridangle·deg2rad, (dx, dy) from the origin,
// x := cos a·dx + sin a·dy,  y := −sin a·dx + cos a·dy.
void points_to_grid_frame(Model& m) {
  const FlowState& f = m.flow;
  SalinityState& s = m.sal;
  const float a = f.gridangle * f.deg2rad;
  const float ca = std::cos(a), sa = std::sin(a);
  for (int p = 1; p <= s.nsalpts; ++p) {
    const float dx = s.salpts(p, 1) - f.xorigin, dy = s.salpts(p, 2) - f.yorigin;
    s.salpts(p, 1) = ca * dx + sa * dy;
    s.salpts(p, 2) = -sa * dx + ca * dy;
  }
}

// The first active cell in cell order whose rectangle (edges included) holds each point.
void locate_points(Model& m) {
  const GridState& g = m.grid;
  SalinityState& s = m.sal;
  for (int p = 1; p <= s.nsalpts; ++p) {
    s.salpts(p, 4) = -1.0f;
    const float x = s.salpts(p, 1), y = s.salpts(p, 2);
    int found = 0;
    for (int k = 1; k <= g.ncells && found == 0; ++k)
      if (0.5f * g.dx(k) >= std::abs(x - g.x(k)) && 0.5f * g.dy(k) >= std::abs(y - g.y(k))) found = k;
    if (found == 0) sal_stop(m, {"Measurement point outside of grid"}, s.salscatfile, p + 1);
    s.salpts(p, 4) = static_cast<float>(found);
    m.io.con.line(fw::I(found, 12) + fw::I(g.jcell(found), 12) + fw::I(g.icell(found), 12));
  }
}

// First guess: inverse squared distance weighting of the points,
//   sal(j) = Σ w·s / Σ w,  w = 1/((x(j) − xp)² + tiny + (y(j) − yp)²),  j = 1..ncellsD.
void first_guess(Model& m) {
  const GridState& g = m.grid;
  SalinityState& s = m.sal;
  const float tiny = m.flow.tiny;
  const int np = s.nsalpts;
  const auto& pts = s.salpts;
  auto& sal = s.sal;
  const int nd = g.ncellsD;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nd; ++j) {
    float sw = 0.0f, sws = 0.0f;
    for (int p = 1; p <= np; ++p) {
      const float ddx = g.x(j) - pts(p, 1), ddy = g.y(j) - pts(p, 2);
      const float w = 1.0f / (ddx * ddx + tiny + ddy * ddy);
      sw += w;
      sws += w * pts(p, 3);
    }
    sal(j) = sws / sw;
  }
}

// Progress line of the fill: 5X, I10, 4X, E13.4, 1X.
std::string fill_line(int n, float rnorm) { return "     " + fw::I(n, 10) + "    " + fw::E(rnorm, 13, 4) + " "; }

// The fill's coefficients of every active cell: acoef = dsdn on its faces, su = sp = 0.
void laplace_coefficients(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) f.acoef(i, k) = g.dsdn(i, k);
    f.su(i) = 0.0f;
    f.sp(i) = 0.0f;
  }
}

}  // namespace

// Reads m.sal settings, m.bnd, m.grid, the initial-condition file. Writes m.sal salstr,
// salbnd, sal, sal1 (and salpts, nsalpts for a points start).
void SAL_INIT(Model& m) {
  SalinityState& s = m.sal;
  SAL_BND_READ(m);
  const int nd = m.grid.ncellsD;
  s.sal.assign(nd, 0.0f);
  s.sal1.assign(nd, 0.0f);
  if (s.salictype == kSalicConstant) {
    s.sal.fill(s.salic);
  } else if (s.salictype == kSalicDataset) {
    int ierr = 0;
    READ_SCALAR_DSET(m, s.salicfile, s.salicpath, s.sal, ierr);
    if (ierr < 0)
      sal_stop(m,
               {"Check path for salinity initial concentration dataset", "  File: " + s.salicfile,
                "  Path: " + s.salicpath},
               s.salicfile);
    SAL_BND_GHOSTS(m);
  } else {
    SAL_IC_SCATTER(m);
  }
  s.sal1 = s.sal;
}

// Reads m.grid (ncface, dsdn). Writes m.flow acoef, su, sp of the active cells.
void SAL_IC_COEFF(Model& m) { laplace_coefficients(m); }

// Reads m.sal (salscatfile, salmaxiter, saltol, salstr), m.grid, m.flow (idry,
// gridangle, origin, stime, tiny, relax, solver settings), m.bnd lists. Writes m.sal
// nsalpts, salpts, salbnd, sal; m.run timesec; the equation arrays; m.flow.rnorm(5).
void SAL_IC_SCATTER(Model& m) {
  SalinityState& s = m.sal;
  const std::string& file = s.salscatfile;
  if (!file_exists(file) || is_folder(file))
    sal_stop(m,
             {"ERROR: Salinity initial condition scatter set: ", file, " not found ",
              "  Check HOV-Flow card: SALINITY_IC_ASCII"},
             file);
  read_points(m);
  points_to_grid_frame(m);
  locate_points(m);
  first_guess(m);

  m.run.timesec = m.flow.stime;
  SAL_BND_VALUES(m);

  m.io.con.say("Salinity Initial Condition");
  m.io.con.say("          itersal  ResidueSal");
  FlowState& f = m.flow;
  const int nmax = 3 * s.salmaxiter;
  for (int n = 1; n <= nmax; ++n) {
    laplace_coefficients(m);
    SAL_IC_FIXED(m);
    SOLVER(m, s.sal, 5);
    if (m.solver.isolvstat == 0)
      fatal(m.io, "ERROR: The salinity initial condition could not be filled from " + file, file);
    if (n % 5 == 0) m.io.con.line(fill_line(n, f.rnorm(5)));
    if (f.rnorm(5) <= s.saltol) break;
  }
  SAL_BND_GHOSTS(m);
}

// Reads m.flow.idry, m.sal (salstr, salbnd, salpts). Writes m.flow acoef, su, sp of the
// fixed cells and m.sal.sal of dry active cells.
void SAL_IC_FIXED(Model& m) {
  const GridState& g = m.grid;
  FlowState& f = m.flow;
  SalinityState& s = m.sal;
  const auto fix = [&](int c, float value) {
    for (int k = 1; k <= kMaxFaces; ++k) f.acoef(c, k) = 0.0f;
    f.sp(c) = -1.0f;
    f.su(c) = value;
  };
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.idry(i) == 0) {
      s.sal(i) = 0.0f;
      fix(i, 0.0f);
    } else if (f.idry(i) == 1) {
      for (int k = 1; k <= g.ncface(i); ++k)
        if (f.idry(g.cell2cell(i, k)) == 0) f.acoef(i, k) = 0.0f;
    }
  }
  for (int r = 1; r <= s.nsalstr; ++r) {
    const SalStr& str = s.salstr(r);
    for (int j = 1; j <= str.nscells; ++j)
      if (str.cells(j) != 0) fix(str.cells(j), s.salbnd(r));
  }
  for (int p = 1; p <= s.nsalpts; ++p) fix(static_cast<int>(s.salpts(p, 4)), s.salpts(p, 3));
}

// Reads: lsalinity, salictype, salic, salicfile, salicpath, salscatfile.
// Writes: the console and the diagnostics file.
void SAL_SUMMARY(Model& m) {
  const SalinityState& s = m.sal;
  m.io.line_both("");
  if (!s.lsalinity) {
    m.io.line_both("Salinity Transport:     OFF");
    return;
  }
  m.io.line_both("Salinity Transport:     ON");
  if (s.salictype == kSalicConstant) {
    m.io.line_both("  Initial Salinity:      " + fw::F(s.salic, 13, 3));
  } else if (s.salictype == kSalicDataset) {
    m.io.line_both("  Initial Condition File:      " + s.salicfile);
    m.io.line_both("  Initial Condition Dataset:   " + s.salicpath);
  } else {
    m.io.line_both("  Initial Condition Scatterset:  " + s.salscatfile);
  }
}

}  // namespace hov
