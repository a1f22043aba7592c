// A fresh Model for a test: the console reads the given input and writes to a
// string; the diagnostics file "HOV_DIAG.txt" lies, created empty, in a
// temporary folder of the test's own.
#pragma once

#include <sstream>
#include <string>

#include "model.h"
#include "support/temp_dir.h"

namespace hov::test {

struct TestModel {
  std::istringstream in;
  std::ostringstream out;
  TempDir dir;
  Model m;

  // `interactive` tells whether waits for RETURN read from `input`.
  explicit TestModel(const std::string& input = {}, bool interactive = false) : in(input) {
    m.io.con = Console(in, out, interactive);
    m.io.diag.set_path(dir.file("HOV_DIAG.txt"));
    m.io.diag.create();
  }
  // What the console has written.
  std::string console() const { return out.str(); }
  // The diagnostics file as it stands.
  std::string diag() const { return read_text(m.io.diag.path()); }
};

}  // namespace hov::test
