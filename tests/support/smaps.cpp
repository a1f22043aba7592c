/*
 * Scans the process's mapping list once, letting each mapping's header line decide whether the
 * field lines after it count towards the sum.
 */
#include "support/smaps.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace hov::test {

long long smaps_sum(const void* p, std::size_t bytes, const std::string& field) {
  std::ifstream in("/proc/self/smaps");
  const auto lo = reinterpret_cast<std::uintptr_t>(p), hi = lo + std::max<std::size_t>(bytes, 1);
  const std::string key = field + ":";
  bool inside = false, found = false;
  long long total = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::uintptr_t a = 0, b = 0;
    char dash = 0;
    std::istringstream head(line);
    // "AnonHugePages" also starts with a hex digit, so a header must show a dash and a second
    // number too.
    if (head >> std::hex >> a >> dash >> b && dash == '-') {
      inside = a < hi && lo < b;
    } else if (inside && line.rfind(key, 0) == 0) {
      // stoll skips the padding and stops before a unit such as kB.
      total += std::stoll(line.substr(key.size()));
      found = true;
    }
  }
  return found ? total : -1;
}

}  // namespace hov::test
