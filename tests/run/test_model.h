// Helpers of the run tests: the texts the run reports are made of (the Model of
// a test is support/test_model.h).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "support/test_model.h"

namespace hov::test {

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
