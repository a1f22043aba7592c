// Checksums of the files below a folder, to show that a run changed none of
// its input files.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace hov::test {

// Every regular file below the folder (symbolic links followed), by its path
// relative to the folder, with a checksum of its bytes.
std::map<std::string, std::uint64_t> checksums(const std::string& folder);

// Expects every file of `before` to hold the same bytes now (written by
// checksums() on the same folder before the run).
void expect_unchanged(const std::map<std::string, std::uint64_t>& before, const std::string& folder);

}  // namespace hov::test
