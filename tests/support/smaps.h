// Reading this process's memory mappings (/proc/self/smaps, Linux).
#pragma once

#include <cstddef>
#include <string>

namespace hov::test {

// Sum of `field` ("THPeligible", "AnonHugePages" in kB, ...) over the mappings that
// overlap [p, p + bytes) (at least the mapping holding p); -1 when no such mapping
// has the field (or the system has no smaps).
long long smaps_sum(const void* p, std::size_t bytes, const std::string& field);

}  // namespace hov::test
