/*
 * Lets a test show that a run left its input files alone. The test takes a snapshot of a folder as
 * a map from relative path to content hash before the run, then hands it back afterwards to be
 * compared with a fresh one.
 */
#include "support/checksums.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace hov::test {

namespace {

// FNV-1a over the file's bytes.
std::uint64_t checksum(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::uint64_t h = 1469598103934665603ULL;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    h ^= static_cast<unsigned char>(*it);
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

std::map<std::string, std::uint64_t> checksums(const std::string& folder) {
  namespace fs = std::filesystem;
  std::map<std::string, std::uint64_t> sums;
  std::error_code ec;
  // A folder that cannot be opened gives an empty map, as the error code ends the loop instead of
  // throwing.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) sums[fs::relative(it->path(), folder).string()] = checksum(it->path());
  }
  return sums;
}

void expect_unchanged(const std::map<std::string, std::uint64_t>& before, const std::string& folder) {
  const auto now = checksums(folder);
  // Walks the earlier snapshot only, so files added since then are accepted.
  for (const auto& [name, sum] : before) {
    const auto it = now.find(name);
    if (it == now.end()) {
      ADD_FAILURE() << "input file " << name << " is gone";
    } else {
      EXPECT_EQ(it->second, sum) << "input file " << name << " was changed";
    }
  }
}

}  // namespace hov::test
