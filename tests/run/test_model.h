// A Model whose console reads and writes strings, for the run tests.
#pragma once

#include <sstream>
#include <string>

#include "model.h"

namespace hov::test {

struct TestModel {
  std::istringstream in;
  std::ostringstream out;
  Model m;

  explicit TestModel(const std::string& input = {}, bool interactive = false) : in(input) {
    m.io.con = Console(in, out, interactive);
  }
  std::string console() const { return out.str(); }
};

}  // namespace hov::test
