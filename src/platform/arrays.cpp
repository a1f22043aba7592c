#include "platform/arrays.h"

#include <cstdint>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hov {

namespace {

std::size_t round_up(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

#if defined(__linux__)
// Asks for huge pages over [p, p + bytes). The advice is a hint: where the kernel has no
// transparent huge pages, or none are free, the pages stay small and nothing else changes.
void advise_huge(void* p, std::size_t bytes) { (void)::madvise(p, bytes, MADV_HUGEPAGE); }
#endif

}  // namespace

namespace detail {

void index_out_of_range(std::ptrdiff_t index, std::ptrdiff_t lb, std::ptrdiff_t n, int dim) {
  throw InternalError("array index " + std::to_string(index) + " of dimension " + std::to_string(dim) +
                      " outside " + std::to_string(lb) + ".." + std::to_string(lb + n - 1));
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)

// A private anonymous mapping of whole huge pages on a huge-page boundary: one huge page
// more than needed is mapped and the unaligned head and tail are unmapped again. The
// advice is given before any page is touched, so the first writes (the array's
// initial values) already fault in huge pages. The pages come zeroed from the kernel.
void* allocate_large(std::size_t bytes) {
  const std::size_t length = round_up(bytes, kHugePageBytes);
  if (length < bytes || length + kHugePageBytes < length) throw std::bad_alloc();
  void* raw = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = round_up(start, kHugePageBytes);
  const std::size_t head = aligned - start;
  if (head > 0) ::munmap(raw, head);
  if (kHugePageBytes - head > 0) ::munmap(reinterpret_cast<void*>(aligned + length), kHugePageBytes - head);
  void* p = reinterpret_cast<void*>(aligned);
  advise_huge(p, length);
  return p;
}

void free_large(void* p, std::size_t bytes) noexcept { ::munmap(p, round_up(bytes, kHugePageBytes)); }

#else

// The sanitizer build (which must see every heap block to find overruns and leaks) and
// other systems: the aligned operator new; on Linux the whole small pages of the block
// are advised.
void* allocate_large(std::size_t bytes) {
  void* p = ::operator new(bytes, std::align_val_t{kHugePageBytes});
#if defined(__linux__)
  advise_huge(p, bytes / 4096 * 4096);
#endif
  return p;
}

void free_large(void* p, std::size_t bytes) noexcept { ::operator delete(p, bytes, std::align_val_t{kHugePageBytes}); }

#endif

}  // namespace detail

bool large_arrays_advised() {
#if defined(__linux__)
  return true;
#else
  return false;
#endif
}

}  // namespace hov
