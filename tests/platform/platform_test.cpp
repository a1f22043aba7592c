#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/arrays.h"
#include "platform/console.h"
#include "platform/fpcontrol.h"
#include "platform/io.h"
#include "platform/paths.h"
#include "platform/threads.h"
#include "platform/unformatted.h"
#include "support/temp_dir.h"

namespace hov {
namespace {

TEST(Arrays, OneBasedColumnMajorLayout) {
  Array2<int> a(3, 6, 0);
  a(2, 4) = 7;
  EXPECT_EQ(a.data()[(4 - 1) * 3 + (2 - 1)], 7);
  EXPECT_EQ(a.column(4)[1], 7);
  Array1<float> b(0, 1.0f);
  EXPECT_TRUE(b.empty());
  Array1<int> ptr(4, 0, 0);  // 0..3
  ptr(0) = 1;
  ptr(3) = 2;
  EXPECT_EQ(ptr.ubound(), 3);
  Array3<double> c(2, 3, 4, 0.5);
  c(2, 3, 4) = 9.0;
  EXPECT_EQ(c.data()[c.size() - 1], 9.0);
  Array1<int> neg(-5);
  EXPECT_EQ(neg.size(), 0);
  // A third index from 0 (a count slot before the entries): slot 0 comes first.
  Array3<int> s(2, 3, 5, 0, 0);
  s(2, 3, 0) = 4;
  s(1, 1, 4) = 8;
  EXPECT_EQ(s.lbound(3), 0);
  EXPECT_EQ(s.data()[(3 - 1) * 2 + (2 - 1)], 4);
  EXPECT_EQ(s.data()[s.size() - 6], 8);
}

#ifdef HOV_BOUNDS_CHECK
TEST(Arrays, IndexOutsideTheBoundsIsAnInternalError) {
  Array2<int> a(3, 6);
  EXPECT_THROW(a(0, 1), InternalError);
  EXPECT_THROW(a(1, 7), InternalError);
  Array1<int> b(2);
  EXPECT_THROW(b(3), InternalError);
  Array3<int> s(2, 2, 5, 0, 0);
  EXPECT_THROW(s(1, 1, 5), InternalError);
  EXPECT_NO_THROW(s(1, 1, 0));
}
#endif

TEST(Console, WaitReturnsAtOnceWhenNotInteractive) {
  std::istringstream in("answer\n");
  std::ostringstream out;
  Console con(in, out, /*interactive=*/false);
  con.wait_for_return();  // must not consume the line
  std::string line;
  EXPECT_TRUE(con.read_line(line));
  EXPECT_EQ(line, "answer");
  EXPECT_FALSE(con.read_line(line));  // end of input
  con.wait_for_return();
  con.press_return();
  con.say("x");
  EXPECT_EQ(out.str(), " Press <RETURN> to continue...\n x\n");
}

// An interactive wait reads one line: at the end of input it returns at once
// (within a bound, so a wait that blocks fails instead of hanging the suite), and
// with input it takes only the line it waits for.
TEST(Console, InteractiveWaitReturnsAtEndOfInput) {
  struct Streams {
    std::istringstream in;
    std::ostringstream out;
    Console con{in, out, /*interactive=*/true};
    explicit Streams(const std::string& text) : in(text) {}
  };
  // The wait runs on a thread of its own that owns its streams: if it blocked,
  // the test would fail at the bound and the thread be left behind.
  const auto wait_on = [](std::shared_ptr<Streams> s) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread([s, p = std::move(done)]() mutable {
      s->con.wait_for_return();
      p.set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  };

  const auto empty = std::make_shared<Streams>("");
  ASSERT_TRUE(wait_on(empty)) << "the wait did not return at the end of input";
  EXPECT_TRUE(empty->in.eof());
  std::string line;
  EXPECT_FALSE(empty->con.read_line(line));
  EXPECT_EQ(empty->out.str(), "");

  const auto two = std::make_shared<Streams>("\nnext\n");
  ASSERT_TRUE(wait_on(two));
  ASSERT_TRUE(two->con.read_line(line));
  EXPECT_EQ(line, "next");
  EXPECT_EQ(two->out.str(), "");
}

TEST(Io, FatalWritesConsoleAndDiagnosticsAndThrows) {
  test::TempDir dir;
  std::istringstream in;
  std::ostringstream out;
  Io io{Console(in, out), {}};
  io.diag.set_path(dir.file("HOV_DIAG.txt"));
  io.diag.create();
  try {
    fatal(io, "ERROR: bad card", "cards.hvcards", 12);
    FAIL() << "no RunStop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status(), 1);
    EXPECT_EQ(s.file(), "cards.hvcards");
    EXPECT_EQ(s.record(), 12);
  }
  EXPECT_EQ(out.str(), " ERROR: bad card\n");
  EXPECT_EQ(test::read_text(dir.file("HOV_DIAG.txt")), " ERROR: bad card\n");
}

TEST(Paths, BothSeparatorsEndAFolder) {
  EXPECT_EQ(last_folder_separator("a/b\\c"), 3u);
  EXPECT_EQ(last_folder_separator("a\\b/c"), 3u);
  EXPECT_FALSE(has_folder("file.h5"));
  EXPECT_EQ(native_path("dir\\sub\\f.h5"), "dir/sub/f.h5");
  test::TempDir dir;
  test::write_text(dir.file("x.txt"), "1");
  EXPECT_TRUE(file_exists(dir.path() + "\\x.txt"));
  EXPECT_FALSE(file_exists(dir.path()));  // a folder is no file
  EXPECT_TRUE(same_file(dir.file("x.txt"), dir.path() + "/./x.txt"));
  EXPECT_TRUE(remove_file(dir.file("x.txt")));
  EXPECT_FALSE(file_exists(dir.file("x.txt")));
}

// A folder in the place of an unformatted file (an interpolation cache) is no file to
// load, and no exception escapes.
TEST(Unformatted, AFolderIsNoFileToLoad) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.file("cache.bin"));
  UnformattedReader r;
  EXPECT_FALSE(r.load(dir.file("cache.bin")));
  std::int32_t word = 0;
  EXPECT_FALSE(r.record(std::span(&word, 1)));
  UnformattedWriter w;
  w.record({1});
  EXPECT_FALSE(w.save(dir.file("cache.bin")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("cache.bin")));
}

TEST(Threads, OrderedSumIsAddedInIndexOrderOnEveryThreadCount) {
  auto f = [](std::ptrdiff_t i) { return 1.0f / static_cast<float>(i); };
  float want = 0.0f;
  for (std::ptrdiff_t i = 1; i <= 100000; ++i) want += f(i);
  for (const int nt : {1, 2, 3, 4, 8}) {
    threads::set_count(nt);
    for (int rep = 0; rep < 3; ++rep) EXPECT_EQ(threads::ordered_sum<float>(1, 100000, f), want) << nt;
  }
  EXPECT_EQ(threads::ordered_sum<float>(5, 4, f), 0.0f);
  threads::set_count(4);
  EXPECT_EQ(threads::ordered_max<int>(1, 10, -1, [](std::ptrdiff_t i) { return static_cast<int>((i * 7) % 11); }),
            10);
  EXPECT_EQ(threads::ordered_max<int>(1, 0, -1, [](std::ptrdiff_t) { return 5; }), -1);
  threads::set_count(1);
}

// The first index of the largest (i·7) mod 11 over 1..100 (10, first at i = 3, again
// at 14, 25, ...): the blocks' first maxima taken in block order give it on every
// thread count, though later blocks hold ties of their own.
TEST(Threads, OrderedBlocksCombineTheBlocksInOrder) {
  struct Best {
    int value = -1;
    std::ptrdiff_t at = 0;
  };
  const auto take = [](Best& b, int v, std::ptrdiff_t i) {
    if (v > b.value) b = {v, i};
  };
  for (const int nt : {1, 2, 3, 8}) {
    threads::set_count(nt);
    const Best r = threads::ordered_blocks<Best>(
        1, 100, Best{},
        [&](std::ptrdiff_t b, std::ptrdiff_t e, Best& part) {
          for (std::ptrdiff_t i = b; i < e; ++i) take(part, static_cast<int>((i * 7) % 11), i);
        },
        [&](Best& total, const Best& part) { take(total, part.value, part.at); });
    EXPECT_EQ(r.value, 10) << nt;
    EXPECT_EQ(r.at, 3) << nt;
  }
  threads::set_count(1);
}

// Fixed blocks of kSumBlock indices from the first, each added in index order, the
// block sums in block order: the same bits on every thread count, ranges that start
// anywhere and end inside a block.
TEST(Threads, BlockedSumAddsFixedBlocksInOrderOnEveryThreadCount) {
  auto f = [](std::ptrdiff_t i) { return 1.0f / static_cast<float>(i); };
  for (const auto& [first, last] : {std::pair<std::ptrdiff_t, std::ptrdiff_t>{1, 100000}, {7, 1000}, {3, 3}}) {
    float want = 0.0f;
    for (std::ptrdiff_t b = first; b <= last; b += threads::kSumBlock) {
      float block = 0.0f;
      for (std::ptrdiff_t i = b; i <= std::min(last, b + threads::kSumBlock - 1); ++i) block += f(i);
      want += block;
    }
    for (const int nt : {1, 2, 3, 8}) {
      threads::set_count(nt);
      for (int rep = 0; rep < 2; ++rep) EXPECT_EQ(threads::blocked_sum<float>(first, last, f), want) << nt;
    }
  }
  EXPECT_NE(threads::blocked_sum<float>(1, 100000, f), threads::ordered_sum<float>(1, 100000, f));
  EXPECT_EQ(threads::blocked_sum<float>(5, 4, f), 0.0f);
  threads::set_count(1);
}

// Loops shorter than threads::kMinParallelItems run on the calling thread alone, longer
// ones on the team; either way the reductions give the same result as in index order:
// ranges just below, at and well above the threshold, on 1 and 8 threads.
TEST(Threads, ReductionsBelowAndAboveTheParallelThresholdGiveTheSameResult) {
  const std::ptrdiff_t k = threads::kMinParallelItems;
  auto f = [](std::ptrdiff_t i) { return 1.0f / static_cast<float>(i); };
  auto g = [](std::ptrdiff_t i) { return static_cast<int>((i * 7) % 11); };  // largest 10, first at i = 3
  for (const std::ptrdiff_t last : {k - 1, k, 5 * k + 3}) {
    float in_order = 0.0f, in_blocks = 0.0f;
    for (std::ptrdiff_t i = 1; i <= last; ++i) in_order += f(i);
    for (std::ptrdiff_t b = 1; b <= last; b += threads::kSumBlock) {
      float block = 0.0f;
      for (std::ptrdiff_t i = b; i <= std::min(last, b + threads::kSumBlock - 1); ++i) block += f(i);
      in_blocks += block;
    }
    for (const int nt : {1, 8}) {
      threads::set_count(nt);
      EXPECT_EQ(threads::ordered_sum<float>(1, last, f), in_order) << last << " " << nt;
      EXPECT_EQ(threads::blocked_sum<float>(1, last, f), in_blocks) << last << " " << nt;
      int team = 0;
      const std::pair<int, std::ptrdiff_t> best = threads::ordered_blocks<std::pair<int, std::ptrdiff_t>>(
          1, last, {-1, 0},
          [&](std::ptrdiff_t b, std::ptrdiff_t e, std::pair<int, std::ptrdiff_t>& part) {
            if (b == 1) team = omp_get_num_threads();
            for (std::ptrdiff_t i = b; i < e; ++i)
              if (g(i) > part.first) part = {g(i), i};
          },
          [](std::pair<int, std::ptrdiff_t>& total, const std::pair<int, std::ptrdiff_t>& part) {
            if (part.first > total.first) total = part;
          });
      EXPECT_EQ(best.first, 10) << last << " " << nt;
      EXPECT_EQ(best.second, 3) << last << " " << nt;
      // Below the threshold the calling thread alone; above it the team asked for.
      EXPECT_EQ(team, last < k ? 1 : threads::max_threads()) << last << " " << nt;
    }
  }
  EXPECT_FALSE(threads::parallel_worth(k - 1));
  EXPECT_TRUE(threads::parallel_worth(k));
  threads::set_count(1);
}

TEST(FloatingPoint, FlushToZeroTurnsDenormalsToZero) {
  set_flush_to_zero();
#if defined(__x86_64__)
  EXPECT_TRUE(flush_to_zero_on());
  volatile float tiny = 1e-30f;
  volatile float r = tiny * 1e-10f;  // denormal result
  EXPECT_EQ(r, 0.0f);
#endif
}

}  // namespace
}  // namespace hov
