// Helpers of the run tests: a Model whose console reads and writes strings, and
// the texts the run reports are made of.
#pragma once

#include <sstream>
#include <string>
#include <vector>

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

// The lines, each ended by a newline.
inline std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A name in a field of 50 characters (padded with blanks).
inline std::string a50(const std::string& s) { return s + std::string(50 - s.size(), ' '); }

// The banner that opens every run.
inline const std::string kBanner =
    join({"", " *******************************************************",
          "                          HOV                           ", "           HOV2D, Version  4.00.08 RELEASE",
          "               Last updated - 12/05/2011                ",
          " *******************************************************", ""});

}  // namespace hov::test
