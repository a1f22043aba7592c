// The wave model of the wave model's tests (no Model): its console writes to a
// string, its files lie in a temporary folder that is also the wave model's working
// folder, and m.wave.call holds what a caller tells it of the run.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/expect_stop.h"
#include "support/temp_dir.h"
#include "support/test_wave_model.h"
#include "support/wave_projects.h"
#include "wave/depth_grid.h"
#include "wave/pass_setup.h"
#include "wave/wave_model.h"

namespace hov::test {

struct WaveFixture : TestWaveModel {
  // `steered`: run mode 3, where the steering runs the wave model inside a flow run.
  explicit WaveFixture(bool steered = false) {
    m.wave.call.steered = steered;
    m.wave.workdir = dir.path() + "/";
  }
  // The ".sim" file the start-up would have taken: <dir>/<sim>.
  void take_sim(const std::string& sim = "case.sim") {
    m.wave.call.simdir = dir.path() + "/";
    m.wave.call.wavsimfile = sim;
  }
  // The record a caller hands HOV_WAVE: the run's values as m.wave.call holds them,
  // with the steering cycle and start kind given.
  WaveCall wave_call(int ncycle = 0, bool coldstart = true) const {
    WaveCall c = m.wave.call;
    c.ncycle = ncycle;
    c.coldstart = coldstart;
    return c;
  }
  // A wave grid set up by hand: ni x nj cells of 10 m, still-water depth `depth`
  // everywhere (also the seaward column's), the model's constants, a single pass.
  void grid(int ni, int nj, float depth = 10.0f) {
    WaveState& w = m.wave;
    wave_constants(w);
    w.ni = ni;
    w.nj = nj;
    w.dxw = 10.0f;
    WAVE_ALLOCATE(m, ni, nj);
    w.dxa.fill(10.0f);
    w.dya.fill(10.0f);
    w.depw.fill(depth);
    w.depin = w.depw;
    w.dmax = w.dmax1 = w.dmin1 = depth;
    w.hcalm = depth > 3.0f ? 0.05f : 0.001f;
    w.hbmax = 0.78f * depth;
    w.ipass = 0;
    w.itms = 1;
    w.iprp = 0;
  }
  // The spectrum file's bins (frequencies in Hz, ndir directions) and the pass reset;
  // the record is windless with peak frequency 0 and level 0 until a test sets it.
  void bins(const std::vector<float>& freqs, int ndir) {
    WaveState& w = m.wave;
    w.nfreq = static_cast<int>(freqs.size());
    w.ndir = ndir;
    w.freq.fill(0.0f);
    for (int k = 1; k <= w.nfreq; ++k) w.freq(k) = freqs[static_cast<std::size_t>(k - 1)];
    wave_pass_reset(m);
    w.wspd = w.wdir = w.fpk = w.wlev = 0.0f;
  }

  // The console lines.
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream s(out.str());
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
  }
  // How often the text occurs on the console.
  int count(const std::string& text) const {
    int n = 0;
    const std::string s = out.str();
    for (auto p = s.find(text); p != std::string::npos; p = s.find(text, p + 1)) ++n;
    return n;
  }
};

}  // namespace hov::test
