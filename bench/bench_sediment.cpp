// Sediment kernels on a generated grid of 10^6 cells (1000 x 1000) with 5 size
// classes, on 1 and 8 threads: the total-load correction lookup BTK_EXPONENTIAL,
// the LUND-BRAX capacity SEDTRANS_LUND (currents on a sloping bed, then with
// waves) and the concentration equation of one class COEFFEXPON_SOURCE_C, with the
// time also given as a ratio to a triad a = b + s c over 10^6 floats measured in
// the same run with the same thread count. Every 8-thread result is checked
// against the 1-thread one (the same bits).
//
// Usage: bench_sediment [repeats]   (default 5; the best and the median time are printed)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_timing.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/capacity_lund.h"
#include "sediment/sediment_step.h"
#include "sediment/total_load_correction.h"
#include "support/cell_grid.h"
#include "platform/fpcontrol.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

}  // namespace

int main(int argc, char** argv) {
  // As the hov program does before its threads start: denormals count as zero.
  hov::set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  constexpr int nsed = 5;
  hov::Model m;
  hov::test::build_cartesian_grid(m, 1000, 1000, 10.0);
  const int nd = m.grid.ncellsD;
  auto& f = m.flow;
  auto& s = m.sed;
  f.grav = 9.81f;
  f.tiny = 1e-15f;
  f.h.assign(nd, 0.0f);
  f.z0.assign(nd, 0.0f);
  f.vis.assign(nd, 0.0f);
  f.cmann.assign(nd, 0.02f);
  f.uv.assign(nd, 0.0f);
  f.ustar.assign(nd, 0.0f);
  f.taub.assign(nd, 0.0f);
  for (int i = 1; i <= nd; ++i) {
    const float r = static_cast<float>(i % 1009) / 1009.0f;
    f.h(i) = 0.5f + 5.0f * r;
    f.z0(i) = 1e-4f + 2e-3f * r;
    f.vis(i) = 0.001f + 0.05f * r;
    f.uv(i) = 0.05f + 1.5f * r;
    f.taub(i) = 0.05f + 3.0f * r;
    if (i % 97 == 0) f.idry(i) = 0;
  }
  s.nsed = nsed;
  s.ibtk = 1;
  s.sgsub = 1.65f;
  s.schmidt = 1.0f;
  s.d50.assign(nd, 3e-4f);
  s.diam.assign(nsed, 0.0f);
  s.wsfall.assign(nsed, 0.0f);
  s.taucr.assign(nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k) {
    s.diam(k) = 1e-4f * static_cast<float>(k);
    s.wsfall(k) = 0.005f * static_cast<float>(k);
    s.taucr(k) = 0.1f * static_cast<float>(k);
  }
  s.rsk.assign(nd, nsed, 0.6f);
  s.btk.assign(nd, nsed, 0.3f);
  hov::BTK_TABLE(m);

  // The capacity and the concentration equation: currents of 0.2..1.7 m/s at
  // varied angles over a bed sloping 1:100 in x and 1:200 in y.
  f.rhow = 1025.0f;
  f.hmin = 0.02f;
  f.pi = 3.1415927f;
  f.u.assign(nd, 0.0f);
  f.v.assign(nd, 0.0f);
  f.zb.assign(nd, 0.0f);
  f.h1.assign(nd, 0.0f);
  f.icellmask.assign(nd, 1);
  f.hk.assign(nd, hov::kMaxFaces, 2.0f);
  f.cdflux.assign(nd, hov::kMaxFaces, 0.0f);
  f.fvar6a.assign(nd, hov::kMaxFaces, 0.01f);
  for (int i = 1; i <= nd; ++i) {
    const float r = static_cast<float>(i % 1009) / 1009.0f, a = 6.2831853f * static_cast<float>(i % 101) / 101.0f;
    f.uv(i) = 0.2f + 1.5f * r;
    f.u(i) = f.uv(i) * std::cos(a);
    f.v(i) = f.uv(i) * std::sin(a);
    f.zb(i) = -0.01f * m.grid.x(i) - 0.005f * m.grid.y(i);
    f.h1(i) = f.h(i);
  }
  for (int i = 1; i <= m.grid.ncells; ++i)
    for (int k = 1; k <= m.grid.ncface(i); ++k) f.cdflux(i, k) = 10.0f * f.h(i) * (k % 2 == 0 ? f.u(i) : f.v(i));
  m.run.dtime = 10.0f;
  s.rhosed = 2650.0f;
  s.bedscale = s.suspscale = 1.0f;
  s.dstar.assign(nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k) s.dstar(k) = 2.5f * static_cast<float>(k);
  s.varsigma.assign(nd, nsed, 1.0f);
  s.CtstarP.assign(nd, nsed, 0.0f);
  for (hov::Array2<float>* a : {&s.Ctk, &s.Ctk1, &s.Ctkstar}) a->assign(nd, nsed, 0.1f);
  s.btk1.assign(nd, nsed, 0.5f);
  s.pbk.assign(nd, nsed, 1, 1.0f / nsed);
  s.alphat.assign(nd, 1.0f);
  s.constmix = 0.0f;
  s.sedvisk.assign(nd, hov::kMaxFaces, 0.0f);
  auto& w = m.flow.waves;
  w.waveob.assign(nd, 0.0f);
  w.wavet.assign(nd, 8.0f);
  w.waveangle.assign(nd, 0.3f);
  w.waveh.assign(nd, 0.0f);
  w.wlen.assign(nd, 60.0f);
  w.wavediss.assign(nd, 10.0f);
  for (int i = 1; i <= nd; ++i) {
    const float r = static_cast<float>(i % 503) / 503.0f;
    w.waveob(i) = 0.1f + 0.8f * r;
    w.waveh(i) = std::min(0.2f + 1.5f * r, 1.5f * f.h(i));
  }
  s.qwsk.assign(nd, nsed, 0.0f);
  s.facrollsusp = s.facasymbed = s.facundsusp = s.facundbed = 1.0f;

  struct Kernel {
    const char* name;
    std::function<void()> run;
    const hov::Array2<float>* result;
  };
  const Kernel kernels[] = {
      {"BTK_EXPONENTIAL (5 classes)", [&] { hov::BTK_EXPONENTIAL(m); }, &s.btk},
      {"SEDTRANS_LUND currents (5 classes)",
       [&] {
         m.run.waveon = false;
         s.wavesed = false;
         hov::SEDTRANS_LUND(m);
       },
       &s.CtstarP},
      {"SEDTRANS_LUND waves (5 classes)",
       [&] {
         m.run.waveon = true;
         s.wavesed = true;
         hov::SEDTRANS_LUND(m);
       },
       &s.qwsk},
      {"COEFFEXPON_SOURCE_C (one class)", [&] { hov::COEFFEXPON_SOURCE_C(m, 2); }, &f.acoef},
  };

  std::printf("%-36s %7s %10s %10s %10s\n", "kernel", "threads", "best s", "median s", "/ triad");
  for (const Kernel& k : kernels) {
    hov::Array2<float> one;
    for (int nt : {1, 8}) {
      hov::threads::set_count(nt);
      const double tri = triad(repeats);
      const auto [best, median] = timed(repeats, k.run);
      std::printf("%-36s %7d %10.4f %10.4f %10.1f\n", k.name, nt, best, median, best / tri);
      if (nt == 1) {
        one = *k.result;
      } else if (!std::equal(one.data(), one.data() + one.size(), k.result->data())) {
        std::printf("the results differ between 1 and 8 threads\n");
        return 1;
      }
    }
  }
  return 0;
}
