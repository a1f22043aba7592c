#include "hydro/failure_report.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

#include "hydro/solver_dispatch.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/sediment_failure_report.h"
#include "support/simple_grid.h"
#include "support/temp_dir.h"
#include "support/test_model.h"

namespace hov {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

int hook_calls = 0;
void count_hook(Model&) { ++hook_calls; }

// A 3 x 2 grid of 10 m x 20 m cells turned by 90 degrees about (1000, 2000), read
// through a card file; every field of cell 5 (column 2, row 2, centre (15, 30))
// holds a value chosen for the report.
struct Fixture : test::TestModel {
  Fixture() {
    test::make_cartesian_grid(m, 3, 2, 10.0f, 20.0f);
    m.run.lcardin = true;
    m.run.ltelgrid = false;
    m.solver.iter = 3;
    m.solver.DEBUG_OUTPUT = &count_hook;
    hook_calls = 0;
    FlowState& f = m.flow;
    f.gridangle = 90.0f;
    f.xorigin = 1000.0f;
    f.yorigin = 2000.0f;
    const int nd = m.grid.ncellsD;
    const auto set = [nd](Array1<float>& a, float v) {
      a.assign(nd, 0.0f);
      a(5) = v;
    };
    set(f.u, 0.5f);
    set(f.v, -0.25f);
    set(f.uv, 0.75f);
    set(f.u1, 1.0f);
    set(f.v1, 2.0f);
    set(f.zb, -3.0f);
    set(f.p, 2.0f * f.grav);
    set(f.pp, 0.125f);
    set(f.h, 4.0f);
    set(f.h1, 3.5f);
    f.cdflux.assign(nd, kMaxFaces, 0.0f);
    for (int k = 1; k <= 4; ++k) {
      f.cdflux(5, k) = static_cast<float>(k);
      f.acoef(5, k) = static_cast<float>(k) - 0.5f;
    }
    f.su(5) = 7.0f;
    f.sp(5) = -1.0f;
    set(f.cfrict, 0.0025f);
    set(f.forcex, 0.001f);
    set(f.forcey, -0.002f);
    f.idry1.assign(nd, 0);
    set(f.vis, 0.2f);
    set(f.uelwc, 0.03f);
    set(f.us, 0.0f);
    set(f.vs, 0.0f);
    set(f.dpx, 0.5f);
    set(f.dpy, -0.5f);
    set(f.dux, 1.0f);
    set(f.duy, 2.0f);
    set(f.dvx, 3.0f);
    set(f.dvy, 4.0f);
  }

  // Two size classes in three bed layers; the sediment block of the report as the
  // start-up installs it.
  void sediment() {
    m.hydro.sediment_failure_lines = &sediment_failure_lines;
    SedimentState& s = m.sed;
    const int nd = m.grid.ncellsD;
    s.singlesize = false;
    s.nsed = 2;
    s.wsfall.assign(2);
    s.wsfall(1) = 0.01f;
    s.wsfall(2) = 0.02f;
    for (Array1<float>* a : {&s.alphat, &s.dz, &s.dbmin0}) a->assign(nd, 0.0f);
    s.alphat(5) = 0.5f;
    s.dz(5) = -0.01f;
    s.dbmin0(5) = 0.05f;
    const auto two = [&](Array2<float>& a, float v1, float v2) {
      a.assign(nd, 2, 0.0f);
      a(5, 1) = v1;
      a(5, 2) = v2;
    };
    two(s.dzk, 0.001f, -0.002f);
    two(s.Sb, 1.0f, 2.0f);
    two(s.varsigma, 0.9f, 1.1f);
    two(s.CtstarP, 0.3f, 0.4f);
    two(s.Ctkstar, 0.35f, 0.45f);
    two(s.btk, 0.5f, 0.6f);
    two(s.btk1, 0.55f, 0.65f);
    two(s.Ctk, 0.1f, 0.2f);
    two(s.Ctk1, 0.15f, 0.25f);
    two(s.pbk1, 0.7f, 0.3f);
    s.pbk.assign(nd, 2, 3, 0.0f);
    s.pbk(5, 1, 1) = 0.6f;
    s.pbk(5, 2, 1) = 0.4f;
    s.db.assign(nd, 3, 0.0f);
    s.db1.assign(nd, 3, 0.0f);
    s.db(5, 1) = 0.2f;
    s.db1(5, 1) = 0.25f;
  }
};

// Written by hand from the report layout: free-format lines (one leading blank),
// values separated by one blank. Cell 5 of the fixture, after the equation line.
// World coordinates of the centre (15, 30) turned by 90 degrees about (1000, 2000):
// X = 1000 + 15·cos 90 − 30·sin 90 = 970, Y = 2000 + 15·sin 90 + 30·cos 90 = 2015.
std::string report_after_equation_line(const std::string& su_text) {
  return " Iteration: 3\n"
         " Cell ID: 5\n"
         " Coordinates: 970 2015\n"
         "  i: 2, j: 2\n"
         " u(i),v(i),uv(i),u1(i),v1(i)\n"
         " 0.5 -0.25 0.75 1 2\n"
         " zb(i),p(i)/grav,pp(i),h(i),h1(i)\n"
         " -3 2 0.125 4 3.5\n"
         " (cdflux(i,k),k=1,ncface(i))\n"
         " 1 2 3 4\n"
         " (acoef(i,k),k=1,ncface(i))\n"
         " 0.5 1.5 2.5 3.5\n"
         " su(i),sp(i)\n"
         " " +
         su_text +
         " -1\n"
         " cfrict(i),forcex(i),forcey(i)\n"
         " 0.0025 0.001 -0.002\n"
         " idry(i),idry1(i)\n"
         " 1 0\n"
         " vis(i),uelwc(i)\n"
         " 0.2 0.03\n"
         " us(i),vs(i)\n"
         " 0 0\n"
         " dpx(i),dpy(i)\n"
         " 0.5 -0.5\n"
         " dux(i),duy(i),dvx(i),dvy(i)\n"
         " 1 2 3 4\n";
}

const char* const kSedimentBlock =
    " alphat(i),dz(i)\n"
    " 0.5 -0.01\n"
    " (dzk(i,ks),ks=1,nsed)\n"
    " 0.001 -0.002\n"
    " (wsfall(ks),ks=1,nsed)\n"
    " 0.01 0.02\n"
    " (Sb(i,ks),ks=1,nsed)\n"
    " 1 2\n"
    " (varsigma(i,ks),ks=1,nsed)\n"
    " 0.9 1.1\n"
    " (CtstarP(i,ks),ks=1,nsed)\n"
    " 0.3 0.4\n"
    " (btk(i,ks),ks=1,nsed)\n"
    " 0.5 0.6\n"
    " (btk1(i,ks),ks=1,nsed)\n"
    " 0.55 0.65\n"
    " (Ctk(i,ks),ks=1,nsed)\n"
    " 0.1 0.2\n"
    " (Ctk1(i,ks),ks=1,nsed)\n"
    " 0.15 0.25\n"
    " (pbk(i,ks,1),ks=1,nsed)\n"
    " 0.6 0.4\n"
    " (pbk1(i,ks),ks=1,nsed)\n"
    " 0.7 0.3\n"
    " db(i,1),db1(i,1),dbmin0(i)\n"
    " 0.2 0.25 0.05\n";

// A NaN source in the pressure-correction equation, found by the check before the solve.
TEST(FailureReport, NanInThePressureEquation) {
  threads::set_count(1);
  Fixture fx;
  fx.m.flow.su(5) = kNaN;
  SOLVER_NANCHECK(fx.m, 1);
  EXPECT_EQ(fx.m.solver.isolvstat, 0);
  EXPECT_EQ(hook_calls, 1);
  const std::string report = "\n ERROR in solving the pressure equation\n" + report_after_equation_line("NaN");
  EXPECT_EQ(fx.out.str(), " su(i)=NaN\n" + report);
  EXPECT_EQ(fx.diag(), report);
}

// A NaN in the solution of a sediment equation, found by the dispatcher's check.
TEST(FailureReport, NanInTheSedimentEquation) {
  threads::set_count(2);
  Fixture fx;
  fx.sediment();
  fx.m.flow.nsolv = MatrixSolver::none;
  Array1<float> phi(fx.m.grid.ncellsD, 1.0f);
  phi(5) = kNaN;  // the relaxation term carries it into su(5) too
  SOLVER(fx.m, phi, 4);
  EXPECT_EQ(fx.m.solver.isolvstat, 0);
  EXPECT_EQ(hook_calls, 1);
  const std::string report =
      "\n ERROR in solving the sediment transport equation\n" + report_after_equation_line("NaN") + kSedimentBlock;
  EXPECT_EQ(fx.out.str(), " isnan(phi(i))\n" + report);
  EXPECT_EQ(fx.diag(), report);
}

TEST(FailureReport, SingleSizeSedimentBlockAndOptionalLines) {
  Fixture fx;
  fx.sediment();
  fx.m.sed.singlesize = true;
  fx.m.run.ltelgrid = true;  // no row and column on a telescoping grid
  SOLVER_FAILURE_REPORT(fx.m, 5, 4);
  const std::string text = fx.out.str();
  EXPECT_NE(text.find(" alphat(i),dz(i)\n 0.5 -0.01\n"
                      " wsfall(1),varsigma(i,ks),Sb(i,1)\n 0.01 0.9 1\n"
                      " btk(i,1),btk1(i,1)\n 0.5 0.55\n"
                      " CtstarP(i,1),Ctkstar(i,1)\n 0.3 0.35\n"
                      " Ctk(i,1),Ctk1(i,1)\n 0.1 0.15\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find(" i: "), std::string::npos);

  Fixture other;
  other.m.run.lcardin = false;           // flow input not from a card file: no row and column either
  SOLVER_FAILURE_REPORT(other.m, 5, 9);  // no equation line for an unknown equation
  EXPECT_EQ(other.out.str().rfind("\n Iteration: 3\n Cell ID: 5\n Coordinates: 970 2015\n u(i)", 0), 0u)
      << other.out.str();
  EXPECT_EQ(other.out.str().find("alphat"), std::string::npos);  // sediment block for equation 4 only
}

// Each NaN gives its line and report, up to 10; then one line with the count.
// Infinities are not reported; the debug output runs once.
TEST(FailureReport, NanCheckReportsAtMostTenThenTheCount) {
  Fixture fx;
  for (int i = 1; i <= 6; ++i) {
    fx.m.flow.acoef(i, 1) = kNaN;
    fx.m.flow.acoef(i, 3) = kNaN;
  }
  fx.m.flow.sp(2) = std::numeric_limits<float>::infinity();
  SOLVER_NANCHECK(fx.m, 2);
  EXPECT_EQ(fx.m.solver.isolvstat, 0);
  EXPECT_EQ(hook_calls, 1);
  const std::string text = fx.out.str();
  int lines = 0, reports = 0;
  for (std::size_t p = text.find(" acoef(i,k)=NaN\n"); p != std::string::npos;
       p = text.find(" acoef(i,k)=NaN\n", p + 1))
    ++lines;
  for (std::size_t p = text.find("ERROR in solving the U-momentum"); p != std::string::npos;
       p = text.find("ERROR in solving the U-momentum", p + 1))
    ++reports;
  EXPECT_EQ(lines, 10);
  EXPECT_EQ(reports, 10);
  EXPECT_EQ(text.find("sp(i)=NaN"), std::string::npos);
  const std::string count = " NaN values found: 12; the first 10 are reported\n";
  EXPECT_EQ(text.substr(text.size() - count.size()), count);
  EXPECT_EQ(fx.diag().substr(fx.diag().size() - count.size()), count);

  Fixture clean;
  SOLVER_NANCHECK(clean.m, 1);
  EXPECT_EQ(clean.m.solver.isolvstat, 1);
  EXPECT_EQ(clean.out.str(), "");
  EXPECT_EQ(hook_calls, 0);
}

}  // namespace
}  // namespace hov
