// A Model for the wave model's tests: its console writes to a string, its files lie
// in a temporary folder that is also the wave model's working folder.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "support/expect_stop.h"
#include "support/temp_dir.h"
#include "support/test_model.h"
#include "support/wave_projects.h"

namespace hov::test {

struct WaveFixture : TestModel {
  explicit WaveFixture(RunMode irunmode = RunMode::wave_alone) {
    m.run.irunmode = irunmode;
    m.wave.workdir = dir.path() + "/";
  }
  // The ".sim" file the start-up would have taken: <dir>/<sim>.
  void take_sim(const std::string& sim = "case.sim") {
    m.run.simdir = dir.path() + "/";
    m.run.wavsimfile = sim;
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
