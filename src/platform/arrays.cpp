#include "platform/arrays.h"

#include <omp.h>

#include <atomic>
#include <cstdint>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace hov {

namespace {

std::size_t round_up(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

// The small page of the kernels the blocks are mapped on (a block's end is rounded to it).
constexpr std::size_t kSmallPageBytes = 4096;

#if defined(__linux__)
// Asks for huge pages over [p, p + bytes). The advice is a hint: where the kernel has no
// transparent huge pages, or none are free, the pages stay small and nothing else changes.
void advise_huge(void* p, std::size_t bytes) { (void)::madvise(p, bytes, MADV_HUGEPAGE); }
#endif

// Large arrays start kArrayColourStep × c bytes after a huge-page boundary, c taking the
// values 0, 1, ..., kArrayColours - 1 in turn. On huge pages the physical address of an
// element has the same low 21 bits as its virtual address, so arrays that all began on
// a 2 MB boundary would put element i of every array in the same set of each cache
// level: a kernel that streams more arrays than a set has ways (a Gauss-Seidel sweep
// reads about ten) then evicts its own lines (measured: the flow step's solves twice as
// slow on one thread). The colours put element i of 64 arrays in 64 different sets of
// the L1 and L2 caches and keep their low 12 address bits apart (no false store-to-load
// aliasing), at a cost of less than 4 KB per array.
std::atomic<unsigned> next_colour{0};

std::size_t next_offset() {
  return (next_colour.fetch_add(1, std::memory_order_relaxed) % kArrayColours) * kArrayColourStep;
}

// A block starting on a huge-page boundary, and its release.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)

// A private anonymous mapping: one huge page more than needed is mapped and the unaligned
// head and tail are unmapped again. The advice is given before any page is touched, so
// the first writes (the array's initial values) already fault in huge pages.
void* map_block(std::size_t length) {
  void* raw = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = round_up(start, kHugePageBytes);
  const std::size_t head = aligned - start;
  if (head > 0) ::munmap(raw, head);
  if (kHugePageBytes - head > 0) ::munmap(reinterpret_cast<void*>(aligned + length), kHugePageBytes - head);
  advise_huge(reinterpret_cast<void*>(aligned), length);
  return reinterpret_cast<void*>(aligned);
}

void unmap_block(void* block, std::size_t length) noexcept { ::munmap(block, length); }

#else

// The sanitizer build (which must see every heap block to find overruns and leaks) and
// other systems: the aligned operator new; on Linux the block is advised as well.
void* map_block(std::size_t length) {
  void* block = ::operator new(length, std::align_val_t{kHugePageBytes});
#if defined(__linux__)
  advise_huge(block, length);
#endif
  return block;
}

void unmap_block(void* block, std::size_t length) noexcept {
  ::operator delete(block, length, std::align_val_t{kHugePageBytes});
}

#endif

// Writes a zero into every page of a new block on the OpenMP run time's threads
// (outside a parallel region), before the array writes its initial values on the
// creating thread: the kernel's work of giving a page on its first write (zeroing it,
// and in a virtual machine a trap to the host) is then shared by the threads. On this
// kind of machine a first write costs about 6 microseconds a small page on one thread;
// the 860 MB of a 10^6-cell grid took over 2 s of a run's start on one thread.
void first_touch(void* block, std::size_t length) {
  const auto pages = static_cast<std::ptrdiff_t>(length / kSmallPageBytes);
  volatile char* const c = static_cast<char*>(block);
#pragma omp parallel for schedule(static) if (pages >= 256 && !omp_in_parallel())
  for (std::ptrdiff_t k = 0; k < pages; ++k) c[k * static_cast<std::ptrdiff_t>(kSmallPageBytes)] = 0;
}

}  // namespace

namespace detail {

void index_out_of_range(std::ptrdiff_t index, std::ptrdiff_t lb, std::ptrdiff_t n, int dim) {
  throw InternalError("array index " + std::to_string(index) + " of dimension " + std::to_string(dim) +
                      " outside " + std::to_string(lb) + ".." + std::to_string(lb + n - 1));
}

// The storage is placed at its colour's offset in a block that starts on a huge-page
// boundary and ends at the small page after the storage: the whole huge pages inside it
// are huge pages, the rest small pages, so that no array takes a huge page of memory for
// its last few bytes (a face table of a 10^5-cell grid, 2.4 MB, took 4 MB; a cell
// field of a 10^6-cell grid, 4 MB and a colour's offset, took 6 MB). The pages come
// zeroed from the kernel, and the arrays write their initial values as for any storage.
void* allocate_large(std::size_t bytes) {
  const std::size_t offset = next_offset();
  const std::size_t length = round_up(bytes + offset, kSmallPageBytes);
  if (length < bytes || length + kHugePageBytes < length) throw std::bad_alloc();
  void* block = map_block(length);
  first_touch(block, length);
  return static_cast<char*>(block) + offset;
}

// The block starts at the huge-page boundary below p (a colour's offset is less than a
// huge page).
void free_large(void* p, std::size_t bytes) noexcept {
  const std::size_t offset = reinterpret_cast<std::uintptr_t>(p) % kHugePageBytes;
  unmap_block(static_cast<char*>(p) - offset, round_up(bytes + offset, kSmallPageBytes));
}

}  // namespace detail

bool large_arrays_advised() {
#if defined(__linux__)
  return true;
#else
  return false;
#endif
}

}  // namespace hov
