// Large model arrays on huge pages: how much of the storage of a 10^6-cell model's arrays the
// kernel really backs with huge pages (/proc/self/smaps, AnonHugePages), and what that
// gives a gathered read over a face table, against the same read over a plain
// std::vector (ordinary pages) in the same run.
//
// Usage: bench_arrays [repeats] [threads...]   (repeats default 5; thread counts default 1 8)
//
// Arrays: 40 cell fields Array1<float>(10^6) (4 MB each), 10 Array1<double>(10^6) and the
// face tables Array2<int>(10^6, 6) and Array2<float>(10^6, 6) (24 MB each), all first written
// by their constructor as in the model. Gather: s += t(i, k) * w_f(nb(i, k)) over the six
// slots of every cell, summed over 8 cell fields w, nb a neighbour table of a 1000 x 1000 grid with the cells numbered in
// a shuffled order (so neighbours lie far apart in memory, as after a renumbering of an
// unstructured mesh). Reported as the best ms and as a ratio to the triad of the same
// thread count (bench/triad.h).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <omp.h>

#include "bench_timing.h"
#include "platform/arrays.h"
#include "support/smaps.h"

namespace {

// Bytes of [p, p + bytes) that the kernel backs with huge pages: the AnonHugePages of the
// mappings that hold the range (whole mappings; the large arrays each have their own).
long long huge_bytes(const void* p, std::size_t bytes) {
  return std::max(0LL, hov::test::smaps_sum(p, bytes, "AnonHugePages")) * 1024;
}

// s = sum over cells i and slots k of t(i, k) * sum over the fields f of w_f(nb(i, k))
// (nb 0: no neighbour): kNw cell fields read at the neighbour, as a flux kernel reads
// level, velocities, depths and coefficients of the cell across each face.
constexpr int kNw = 8;
double gather(const int* nb, const float* t, const float* const* w, std::ptrdiff_t n) {
  double s = 0.0;
#pragma omp parallel for schedule(static) reduction(+ : s)
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    for (std::ptrdiff_t k = 0; k < 6; ++k) {
      const int j = nb[k * n + i];
      if (j <= 0) continue;
      float v = 0.0f;
      for (int f = 0; f < kNw; ++f) v += w[f][j - 1];
      s += static_cast<double>(v) * t[k * n + i];
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hov;
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<int> team;
  for (int k = 2; k < argc; ++k) team.push_back(std::max(1, std::atoi(argv[k])));
  if (team.empty()) team = {1, 8};
  constexpr int nx = 1000, ny = 1000;
  constexpr std::ptrdiff_t n = std::ptrdiff_t{nx} * ny;

  std::vector<Array1<float>> fields;
  for (int f = 0; f < 40; ++f) fields.emplace_back(n, 1.0f);
  std::vector<Array1<double>> doubles;
  for (int f = 0; f < 10; ++f) doubles.emplace_back(n);
  Array2<int> nb(n, 6);
  Array2<float> t(n, 6, 0.5f);

  // Neighbour table of the grid with the cells numbered in a shuffled order.
  std::vector<int> number(static_cast<std::size_t>(n));
  std::iota(number.begin(), number.end(), 1);
  std::shuffle(number.begin(), number.end(), std::mt19937(12345));
  auto id = [&](int ix, int iy) { return number[static_cast<std::size_t>(iy) * nx + ix]; };
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) {
      const int c = id(ix, iy);
      nb(c, 1) = ix + 1 < nx ? id(ix + 1, iy) : 0;
      nb(c, 2) = iy + 1 < ny ? id(ix, iy + 1) : 0;
      nb(c, 3) = ix > 0 ? id(ix - 1, iy) : 0;
      nb(c, 4) = iy > 0 ? id(ix, iy - 1) : 0;
    }
  // The same tables in plain vectors (ordinary pages).
  std::vector<int> nb_plain(nb.data(), nb.data() + nb.size());
  std::vector<float> t_plain(t.data(), t.data() + t.size());
  std::vector<std::vector<float>> w_plain;
  const float* w[kNw];
  const float* wp[kNw];
  for (int f = 0; f < kNw; ++f) {
    w_plain.emplace_back(fields[f].data(), fields[f].data() + n);
    w[f] = fields[f].data();
    wp[f] = w_plain.back().data();
  }

  long long large = 0, huge = 0;
  auto count = [&](const void* p, std::size_t bytes) {
    large += static_cast<long long>(bytes);
    huge += std::min<long long>(huge_bytes(p, bytes), static_cast<long long>(bytes));
  };
  for (const auto& a : fields) count(a.data(), sizeof(float) * static_cast<std::size_t>(a.size()));
  for (const auto& a : doubles) count(a.data(), sizeof(double) * static_cast<std::size_t>(a.size()));
  count(nb.data(), sizeof(int) * static_cast<std::size_t>(nb.size()));
  count(t.data(), sizeof(float) * static_cast<std::size_t>(t.size()));
  std::printf("huge-page advice %s; large arrays %.0f MB, of them on huge pages %.0f MB (%.0f %%)\n",
              large_arrays_advised() ? "on" : "off", large / 1048576.0, huge / 1048576.0, 100.0 * huge / large);
  std::printf("plain std::vector face table on huge pages: %.0f MB of %.0f MB\n",
              huge_bytes(nb_plain.data(), nb_plain.size() * sizeof(int)) / 1048576.0,
              nb_plain.size() * sizeof(int) / 1048576.0);

  std::printf("| threads | storage | best ms | median ms | of triad 4n | triad 4n ms |\n|---:|---|---:|---:|---:|---:|\n");
  for (const int nt : team) {
    omp_set_num_threads(nt);
    const double tri = bench::triad_seconds(4 * static_cast<int>(n), nt);
    double s1 = 0.0, s2 = 0.0;
    const auto plain_t = bench::timed(repeats, [&] { s2 = gather(nb_plain.data(), t_plain.data(), wp, n); });
    const auto huge_t = bench::timed(repeats, [&] { s1 = gather(nb.data(), t.data(), w, n); });
    if (s1 != s2) std::printf("sums differ: %.17g %.17g\n", s1, s2);
    std::printf("| %d | Array2 / Array1 | %.2f | %.2f | %.2f | %.2f |\n", nt, 1e3 * huge_t.first, 1e3 * huge_t.second,
                huge_t.first / tri, 1e3 * tri);
    std::printf("| %d | std::vector | %.2f | %.2f | %.2f | |\n", nt, 1e3 * plain_t.first, 1e3 * plain_t.second,
                plain_t.first / tri);
  }
  return 0;
}
