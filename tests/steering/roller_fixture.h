// A Model with a steered wave grid for the surface roller's tests: ni x nj nodes at
// spacings dx, dy, the roller arrays of ROLLER_ALLOC, still water of depth h, waves
// along x (unit vector (1, 0)) of height 0.5 m and period 8 s, no current, no
// dissipation, no forcing; the wave data file in the test's folder.
#pragma once

#include <cmath>

#include "model.h"
#include "steering/roller.h"
#include "support/test_model.h"

namespace hov::test {

struct RollerGrid : TestModel {
  RollerGrid(int ni, int nj, float dx, float dy, float h = 1.0f) {
    SteeringState& s = m.steer;
    s.niw = ni;
    s.njw = nj;
    s.nijw = ni * nj;
    s.xcolwav.assign(ni);
    s.yrowwav.assign(nj);
    for (int i = 1; i <= ni; ++i) s.xcolwav(i) = (static_cast<float>(i) - 0.5f) * dx;
    for (int j = 1; j <= nj; ++j) s.yrowwav(j) = (static_cast<float>(j) - 0.5f) * dy;
    for (Array2<float>* a : {&s.depwav, &s.etawav, &s.uwav, &s.vwav, &s.hgtwav, &s.perwav, &s.wunitxwav, &s.wunitywav,
                             &s.brkwav, &s.disswav, &s.strxwav, &s.strywav})
      a->assign(ni, nj, 0.0f);
    s.depwav.assign(ni, nj, h);
    s.hgtwav.assign(ni, nj, 0.5f);
    s.perwav.assign(ni, nj, 8.0f);
    s.wunitxwav.assign(ni, nj, 1.0f);
    ROLLER_ALLOC(m);
    m.run.irunmode = RunMode::flow_with_waves;
    m.run.dtsteer = 3600.0f;
    m.steer.ncycle = 1;
    m.flow.reftime = 2460310.25;
    m.wave.names.xmdfname = dir.file("beach_out.h5");
  }
  // Sets every node of columns i1..i2 with f(i, j).
  template <class F>
  void columns(Array2<float>& a, int i1, int i2, F f) {
    for (int j = 1; j <= m.steer.njw; ++j)
      for (int i = i1; i <= i2; ++i) a(i, j) = f(i, j);
  }
  void columns(Array2<float>& a, int i1, int i2, float v) {
    columns(a, i1, i2, [v](int, int) { return v; });
  }
};

}  // namespace hov::test
