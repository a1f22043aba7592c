// ReservedArray1: storage reserved at its largest extent, zero until written, taking
// memory only where it is written; indexed as Array1.
#include "platform/reserved_array.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/smaps.h"

namespace hov {
namespace {

TEST(ReservedArray, ZeroUntilWrittenAndIndexedFromOne) {
  ReservedArray1<double> a;
  EXPECT_EQ(a.size(), 0);
  a.reserve(1000);
  EXPECT_EQ(a.size(), 1000);
  for (std::ptrdiff_t i = 1; i <= a.size(); ++i) ASSERT_EQ(a(i), 0.0);
  a(1) = 1.5;
  a(1000) = -2.0;
  EXPECT_EQ(a.data()[0], 1.5);
  EXPECT_EQ(a.view()(1000), -2.0);
  // Reserving again starts from zero.
  a.reserve(10);
  EXPECT_EQ(a.size(), 10);
  EXPECT_EQ(a(1), 0.0);
}

TEST(ReservedArray, CopiesAndMovesKeepTheValues) {
  ReservedArray1<int> a;
  a.reserve(5000);
  a(4321) = 7;
  ReservedArray1<int> b(a);
  EXPECT_NE(b.data(), a.data());
  EXPECT_EQ(b(4321), 7);
  b(4321) = 8;
  EXPECT_EQ(a(4321), 7);  // a deep copy
  const int* p = a.data();
  ReservedArray1<int> c(std::move(a));
  EXPECT_EQ(c.data(), p);
  EXPECT_EQ(a.size(), 0);  // NOLINT: the moved-from array is empty
  c = b;
  EXPECT_EQ(c(4321), 8);
}

#ifdef HOV_BOUNDS_CHECK
TEST(ReservedArray, IndicesAreChecked) {
  ReservedArray1<float> a;
  a.reserve(3);
  EXPECT_THROW(a(0), InternalError);
  EXPECT_THROW(a(4), InternalError);
}
#endif

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// 256 MB reserved and a few entries written take a few pages of memory.
TEST(ReservedArray, TakesMemoryOnlyWhereWritten) {
  ReservedArray1<double> a;
  const std::ptrdiff_t n = std::ptrdiff_t{32} << 20;
  a.reserve(n);
  for (std::ptrdiff_t i = 1; i <= n; i += n / 8) a(i) = 1.0;
  const long long rss_kb = test::smaps_sum(a.data(), static_cast<std::size_t>(n) * sizeof(double), "Rss");
  if (rss_kb < 0) GTEST_SKIP() << "this system reports no resident memory per mapping";
  EXPECT_LT(rss_kb, 1024);
}
#endif

}  // namespace
}  // namespace hov
