#include "platform/reserved_array.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#endif

namespace hov::detail {

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)

// A private anonymous mapping: the kernel gives zeroed pages when they are first
// touched. Small pages, so that a few written entries do not take a whole huge page.
void* reserve_zeroed(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  (void)::madvise(p, bytes, MADV_NOHUGEPAGE);
  return p;
}

void release_reserved(void* p, std::size_t bytes) noexcept { ::munmap(p, bytes); }

#else

// The sanitizer build (which must see every heap block) and other systems.
void* reserve_zeroed(std::size_t bytes) {
  void* p = std::calloc(bytes, 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void release_reserved(void* p, std::size_t /*bytes*/) noexcept { std::free(p); }

#endif

}  // namespace hov::detail
