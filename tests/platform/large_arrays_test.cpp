// Arrays whose storage reaches kLargeArrayBytes: placed in blocks that start on a
// huge-page boundary, each at its colour's offset after it, and end on the small page
// after the storage, advised as huge-page memory, with the same values, copies, moves
// and resizing as small arrays.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/arrays.h"
#include "support/smaps.h"

namespace hov {
namespace {

std::size_t offset_in_huge_page(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kHugePageBytes; }

// Large storage starts at one of the colours' offsets after a huge-page boundary.
bool on_huge_boundary(const void* p) {
  const std::size_t offset = offset_in_huge_page(p);
  return offset % kArrayColourStep == 0 && offset < kArrayColourStep * kArrayColours;
}

// Elements of T whose storage is just over the large-array threshold.
template <class T>
constexpr std::ptrdiff_t kOver = static_cast<std::ptrdiff_t>(kLargeArrayBytes / sizeof(T)) + 3;

TEST(LargeArrays, ThresholdIsOnTheStorageSize) {
  EXPECT_FALSE(ArrayAllocator<float>::large(kLargeArrayBytes / sizeof(float) - 1));
  EXPECT_TRUE(ArrayAllocator<float>::large(kLargeArrayBytes / sizeof(float)));
  EXPECT_TRUE(ArrayAllocator<double>::large(kLargeArrayBytes / sizeof(double)));
  struct Three {
    float x, y, z;  // 12 bytes: the threshold is not a whole number of elements
  };
  const std::size_t n = (kLargeArrayBytes + sizeof(Three) - 1) / sizeof(Three);
  EXPECT_FALSE(ArrayAllocator<Three>::large(n - 1));
  EXPECT_TRUE(ArrayAllocator<Three>::large(n));
}

TEST(LargeArrays, StorageStartsOnAHugePageBoundary) {
  if (!large_arrays_advised()) GTEST_SKIP() << "large arrays are not advised on this system";
  Array1<float> a(kOver<float>);
  Array2<double> b(1000, 300);  // 2.4 MB
  Array3<int> c(100, 100, 60);  // 2.4 MB
  Array2<int> face(kOver<int> / 6 + 1, 6);
  EXPECT_TRUE(on_huge_boundary(a.data()));
  EXPECT_TRUE(on_huge_boundary(b.data()));
  EXPECT_TRUE(on_huge_boundary(c.data()));
  EXPECT_TRUE(on_huge_boundary(face.data()));
  // Arrays created one after the other start at different offsets (different cache sets).
  Array1<float> a2(kOver<float>);
  EXPECT_TRUE(on_huge_boundary(a2.data()));
  EXPECT_NE(offset_in_huge_page(a2.data()), offset_in_huge_page(face.data()));
  EXPECT_NE(offset_in_huge_page(face.data()), offset_in_huge_page(c.data()));
  // Every colour is used and a full round starts again at the boundary's offset.
  std::vector<std::size_t> offsets;
  for (unsigned k = 0; k < kArrayColours; ++k) offsets.push_back(offset_in_huge_page(Array1<float>(kOver<float>).data()));
  std::sort(offsets.begin(), offsets.end());
  for (unsigned k = 0; k < kArrayColours; ++k) EXPECT_EQ(offsets[k], k * kArrayColourStep);
}

TEST(LargeArrays, InitialValuesAsForSmallArrays) {
  Array1<float> zero(kOver<float>);
  Array1<float> given(kOver<float>, 2.5f, 0);
  Array2<double> table(kOver<double> / 4 + 1, 4, -1.0);
  Array3<int> cube(kOver<int> / 6 + 1, 2, 3, 7);
  EXPECT_TRUE(std::all_of(zero.begin(), zero.end(), [](float v) { return v == 0.0f; }));
  EXPECT_TRUE(std::all_of(given.begin(), given.end(), [](float v) { return v == 2.5f; }));
  EXPECT_EQ(given.lbound(), 0);
  EXPECT_EQ(given.ubound(), kOver<float> - 1);
  EXPECT_TRUE(std::all_of(table.data(), table.data() + table.size(), [](double v) { return v == -1.0; }));
  EXPECT_TRUE(std::all_of(cube.data(), cube.data() + cube.size(), [](int v) { return v == 7; }));
  // Values set through the indices land where the layout puts them.
  table(2, 3) = 5.0;
  EXPECT_EQ(table.column(3)[1], 5.0);
  cube(1, 2, 3) = 9;
  EXPECT_EQ(cube.data()[(2 * 2 + 1) * cube.extent(1)], 9);
}

TEST(LargeArrays, CopyAndMoveKeepTheValues) {
  Array1<int> a(kOver<int>);
  for (std::ptrdiff_t i = 1; i <= a.size(); ++i) a(i) = static_cast<int>(i % 1009);

  Array1<int> copy(a);
  EXPECT_NE(copy.data(), a.data());
  EXPECT_EQ(copy.storage(), a.storage());
  if (large_arrays_advised()) {
    EXPECT_TRUE(on_huge_boundary(copy.data()));
  }
  copy(5) = -1;
  EXPECT_EQ(a(5), 5);  // a deep copy

  const int* p = a.data();
  Array1<int> moved(std::move(a));
  EXPECT_EQ(moved.data(), p);  // the storage itself moves
  EXPECT_EQ(moved(kOver<int>), static_cast<int>(kOver<int> % 1009));

  Array1<int> assigned;
  assigned = moved;
  EXPECT_EQ(assigned.storage(), moved.storage());
  Array1<int> small(3, 4);
  small = std::move(assigned);  // a small array takes over large storage
  EXPECT_EQ(small.size(), kOver<int>);
  EXPECT_EQ(small(1009), 0);
  EXPECT_EQ(small(1010), 1);
}

TEST(LargeArrays, ResizingAcrossTheThresholdKeepsTheValues) {
  Array1<float> a(4, 1.0f);
  a.assign(kOver<float>, 3.0f);  // small to large
  EXPECT_EQ(a.size(), kOver<float>);
  EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](float v) { return v == 3.0f; }));
  if (large_arrays_advised()) {
    EXPECT_TRUE(on_huge_boundary(a.data()));
  }
  a.assign(2, 8.0f);  // large to small
  EXPECT_EQ(a.storage(), (std::vector<float>{8.0f, 8.0f}));
  a.clear();
  EXPECT_TRUE(a.empty());

  // A list gathered element by element grows past the threshold without losing values.
  Array1<int> list;
  for (int i = 1; i <= kOver<int>; ++i) list.push_back(i);
  EXPECT_EQ(list.size(), kOver<int>);
  EXPECT_EQ(list(1), 1);
  EXPECT_EQ(list(kOver<int>), kOver<int>);
  if (large_arrays_advised()) {
    EXPECT_TRUE(on_huge_boundary(list.data()));
  }

  Array2<double> t(kOver<double>, 1, 1.0);
  t.assign(2, 2, 0.5);
  EXPECT_EQ(t.size(), 4);
  EXPECT_EQ(t(2, 2), 0.5);
}

#ifdef HOV_BOUNDS_CHECK
TEST(LargeArrays, IndicesAreCheckedAsForSmallArrays) {
  Array2<float> a(kOver<float> / 2 + 1, 2);
  EXPECT_THROW(a(0, 1), InternalError);
  EXPECT_THROW(a(1, 3), InternalError);
  Array1<float> b(kOver<float>);
  EXPECT_THROW(b(kOver<float> + 1), InternalError);
}
#endif

#if defined(__linux__)
// The value of `field` of the mapping that holds address p; -1 when not found.
long smaps_field(const void* p, const std::string& field) {
  return static_cast<long>(test::smaps_sum(p, 1, field));
}

// Whether the kernel offers transparent huge pages to advised memory ("always" or
// "madvise" chosen in the kernel's setting).
bool kernel_offers_huge_pages() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(in, modes);
  return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

#if !defined(__SANITIZE_ADDRESS__)
// The block ends on the small page after the storage: a storage just over a whole
// number of huge pages does not take another huge page for its last bytes. (The
// sanitizer build takes its blocks from the heap.)
TEST(LargeArrays, BlockEndsOnTheSmallPageAfterTheStorage) {
  if (!large_arrays_advised()) GTEST_SKIP() << "large arrays are not advised on this system";
  const long page = sysconf(_SC_PAGESIZE);
  Array1<float> a(static_cast<std::ptrdiff_t>((kHugePageBytes + 2 * static_cast<std::size_t>(page)) / sizeof(float)));
  const auto start = reinterpret_cast<std::uintptr_t>(a.data());
  const std::uintptr_t last_page = (start + a.size() * sizeof(float) - 1) / page * page;
  unsigned char in_core = 0;
  // The page of the last element is mapped (and resident: the array wrote it), the next is not.
  EXPECT_EQ(mincore(reinterpret_cast<void*>(last_page), page, &in_core), 0);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(last_page + page), page, &in_core), -1);
  EXPECT_EQ(errno, ENOMEM);
}
#endif

// Whether the kernel then really backs the pages with huge pages depends on free memory,
// so only the advice is checked: the kernel counts the mapping as eligible.
TEST(LargeArrays, KernelCountsTheStorageAsHugePageMemory) {
  if (!kernel_offers_huge_pages()) GTEST_SKIP() << "transparent huge pages are off in this kernel";
  Array1<double> a(2 * kOver<double>);
  const long eligible = smaps_field(a.data(), "THPeligible");
  if (eligible < 0) GTEST_SKIP() << "this kernel does not report THPeligible";
  EXPECT_EQ(eligible, 1);
  EXPECT_EQ(smaps_field(a.data() + a.size() - 1, "THPeligible"), 1);
}
#endif

}  // namespace
}  // namespace hov
