// The capacity formulas VAN_RIJN, WATANABE, SOULSBY and WU (currents) and the
// bed-slope term on a generated grid of 10^6 cells (1000 x 1000), 1 and 5 size
// classes, on 1 and 8 threads, each time also given as a ratio to a triad
// a = b + s c over 10^6 floats measured in the same run with the same thread
// count. The 8-thread results are checked against the 1-thread ones (cells are
// independent: the same bits).
//
// Usage: bench_sediment_formulas [repeats]   (default 5; the best and the median time are printed)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench_timing.h"
#include "model.h"
#include "platform/threads.h"
#include "sediment/bed_slope.h"
#include "sediment/capacity_soulsby.h"
#include "sediment/capacity_vanrijn.h"
#include "sediment/capacity_watanabe.h"
#include "sediment/capacity_wu.h"
#include "support/simple_grid.h"
#include "platform/fpcontrol.h"

namespace {

using hov::bench::timed;
using hov::bench::triad;

// The grid and every field the kernels read, nsed classes of 0.1 .. 0.5 mm.
void fill(hov::Model& m, int nsed) {
  hov::test::make_cartesian_grid(m, 1000, 1000, 10.0f, 10.0f);
  const int nd = m.grid.ncellsD;
  auto& f = m.flow;
  auto& s = m.sed;
  f.grav = 9.81f;
  f.tiny = 1e-15f;
  for (hov::Array1<float>* a : {&f.h, &f.uv, &f.u, &f.v, &f.taub, &f.zb}) a->assign(nd, 0.0f);
  f.cmann.assign(nd, 0.02f);
  f.icellmask.assign(nd, 1);
  // The face weights of equal square cells, which make_cartesian_grid leaves out.
  m.grid.fintp.assign(nd, hov::kMaxFaces, 0.5f);
  m.grid.dsdn.assign(nd, hov::kMaxFaces, 1.0f);
  for (int i = 1; i <= nd; ++i) {
    const float r = static_cast<float>(i % 1009) / 1009.0f;
    f.h(i) = 0.5f + 5.0f * r;
    f.uv(i) = f.u(i) = 0.05f + 1.5f * r;
    f.taub(i) = 0.05f + 3.0f * r;
    if (i % 97 == 0) f.idry(i) = 0;
  }
  s.nsed = nsed;
  s.sgsub = 1.585f;
  s.awatfac = s.awatanabe / (1025.0f * 9.81f);
  s.d50.assign(nd, 3e-4f);
  s.d90.assign(nd, 8e-4f);
  s.zb1.assign(nd, 0.0f);
  for (int i = 1; i <= nd; ++i) s.zb1(i) = 0.001f * static_cast<float>(i % 1013);
  for (hov::Array1<float>* a : {&s.diam, &s.wsfall, &s.taucr, &s.dstar}) a->assign(nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k) {
    s.diam(k) = 1e-4f * static_cast<float>(k);
    s.wsfall(k) = 0.005f * static_cast<float>(k);
    s.taucr(k) = 0.1f * static_cast<float>(k);
    s.dstar(k) = 2.5f * static_cast<float>(k);
  }
  s.rsk.assign(nd, nsed, 0.6f);
  s.varsigma.assign(nd, nsed, 1.0f);
  s.Ctk.assign(nd, nsed, 0.2f);
  for (hov::Array2<float>* a : {&s.CtstarP, &s.qbk, &s.Sb}) a->assign(nd, nsed, 0.0f);
}

struct Kernel {
  const char* name;
  std::function<void(hov::Model&)> run;
  hov::Array2<float> hov::SedimentFields::*result;
};

}  // namespace

int main(int argc, char** argv) {
  // As the hov program does before its threads start: denormals count as zero.
  hov::set_flush_to_zero();
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const Kernel kernels[] = {{"VAN_RIJN capacity", hov::SEDTRANS_VANRIJN, &hov::SedimentFields::CtstarP},
                            {"WATANABE capacity", hov::SEDTRANS_WATANABE, &hov::SedimentFields::CtstarP},
                            {"SOULSBY capacity", hov::SEDTRANS_SOULSBY, &hov::SedimentFields::CtstarP},
                            {"WU capacity", hov::SEDTRANS_WU, &hov::SedimentFields::CtstarP},
                            {"bed-slope term", hov::BEDLOAD_FACEFLUX, &hov::SedimentFields::Sb}};
  std::printf("%-34s %7s %7s %10s %10s %10s\n", "kernel", "classes", "threads", "best s", "median s", "/ triad");
  for (const int nsed : {1, 5}) {
    hov::Model m;
    fill(m, nsed);
    for (const Kernel& k : kernels) {
      hov::Array2<float> one;
      for (int nt : {1, 8}) {
        hov::threads::set_count(nt);
        const double tri = triad(repeats);
        const auto [best, median] = timed(repeats, [&] { k.run(m); });
        std::printf("%-34s %7d %7d %10.4f %10.4f %10.1f\n", k.name, nsed, nt, best, median, best / tri);
        const hov::Array2<float>& r = m.sed.*k.result;
        if (nt == 1) {
          one = r;
        } else if (!std::equal(one.data(), one.data() + one.size(), r.data())) {
          std::printf("%s: the results differ between 1 and 8 threads\n", k.name);
          return 1;
        }
      }
    }
  }
  return 0;
}
