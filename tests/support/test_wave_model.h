// A fresh wave model for a test, without a Model: its own state, a console that reads
// the given input and writes to a string, and the diagnostics file "HOV_DIAG.txt",
// created empty, in a temporary folder of the test's own. `m` lends the state and
// the console to the wave model's routines as a run's caller does.
#pragma once

#include <sstream>
#include <string>

#include "platform/io.h"
#include "support/temp_dir.h"
#include "wave/state.h"

namespace hov::test {

struct TestWaveModel {
  std::istringstream in;
  std::ostringstream out;
  TempDir dir;
  WaveState wave;
  Io io;
  WaveModel m{wave, io};

  // `interactive` tells whether waits for RETURN read from `input`.
  explicit TestWaveModel(const std::string& input = {}, bool interactive = false) : in(input) {
    io.con = Console(in, out, interactive);
    io.diag.set_path(dir.file("HOV_DIAG.txt"));
    io.diag.create();
  }
  // What the console has written.
  std::string console() const { return out.str(); }
  // The diagnostics file as it stands.
  std::string diag() const { return read_text(io.diag.path()); }
};

}  // namespace hov::test
