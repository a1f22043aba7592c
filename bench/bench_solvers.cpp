// Kernel benchmarks of the linear solvers on generated Cartesian grids of 10^5 and
// 10^6 cells with 1, 2, 4 and 8 threads: one Gauss-Seidel sweep (a call of one
// sweep, and a sweep within a call of ten, as the solvers run them), one ILUTP
// factorisation (fill 8 and 35), one LU_SOLVE, one GMRES2D call at itlim 20, all
// on a pressure-correction-like equation.
//
// Before the kernels the program measures a STREAM-like triad a = b + s·c for every
// size and thread count, on float arrays of n elements (n = cells) and of 4n
// elements (the traffic of a sweep, 48 bytes per cell, from the same level of the
// memory as the kernels); each kernel's effective bandwidth (the bytes its arrays
// must move, counted once per call) is reported as a fraction of both, so figures
// from a busy machine stay comparable. A summary table (best and median time per
// call, time per cell, speed-up over one thread, bandwidth, fractions of the triads,
// storage per cell) closes the output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "hydro/solver_calls.h"
#include "model.h"
#include "platform/fpcontrol.h"
#include "platform/threads.h"
#include "support/simple_grid.h"

namespace {

using hov::Array1;
using hov::Model;
using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {100000, 1000000};
constexpr int kThreads[] = {1, 2, 4, 8};

// A pressure-correction-like equation on an nx x ny grid of 10 m cells: face
// coefficients from a smooth positive field taken at the face centre (the same
// value on both sides, a symmetric matrix), a small storage term sp = −0.002·Σ acoef,
// a smooth source, ghost values 0.
struct Problem {
  Model m;
  Array1<float> phi, phi0, ap;
};

std::map<int, std::unique_ptr<Problem>> problems;

Problem& problem(int ncells) {
  auto& p = problems[ncells];
  if (p) return *p;
  p = std::make_unique<Problem>();
  const int nx = ncells == 100000 ? 400 : 1000;
  hov::test::make_cartesian_grid(p->m, nx, ncells / nx, 10.0f, 10.0f);
  const hov::GridState& g = p->m.grid;
  hov::FlowState& f = p->m.flow;
  p->phi.assign(g.ncellsD, 0.0f);
  p->ap.assign(g.ncells);
  const float lx = 10.0f * static_cast<float>(nx);
  for (int i = 1; i <= g.ncells; ++i) {
    float s = 0.0f;
    for (int k = 1; k <= 4; ++k) {
      const float xf = g.x(i) + (k == 2 ? 5.0f : k == 4 ? -5.0f : 0.0f);
      const float yf = g.y(i) + (k == 1 ? 5.0f : k == 3 ? -5.0f : 0.0f);
      f.acoef(i, k) = 1.0f + 0.5f * std::sin(6.0f * xf / lx) * std::cos(4.0f * yf / lx);
      s += f.acoef(i, k);
    }
    f.sp(i) = -0.002f * s;
    f.su(i) = 0.01f * std::sin(3.0f * g.x(i) / lx) * std::sin(5.0f * g.y(i) / lx);
    p->ap(i) = s - f.sp(i);
  }
  p->phi0 = p->phi;
  f.nsolv = hov::MatrixSolver::gmres;
  hov::CSR_ALLOC(p->m);
  hov::CSR_BUILD(p->m);
  hov::CSR_FILL_VALUES(p->m, p->ap);
  return *p;
}

// Measured results: best and median seconds per call, bytes moved per call.
struct Result {
  double best = 0.0, median = 0.0, bytes = 0.0;
  double triad = 0.0;  // best bandwidth of the triad calls interleaved with the kernel's
};
using Key = std::tuple<std::string, int, int>;  // kernel, cells, threads
std::map<Key, Result> results;
// Triad bandwidth, bytes/s, by (cells, threads), best of 30 at start-up: on arrays of n
// floats and on arrays of 4n floats (48 bytes per cell per call, about the traffic
// of a sweep, so it runs from the same level of the memory as the kernels).
std::map<std::pair<int, int>, double> triad_bw, triad4_bw;
std::map<std::pair<int, int>, double> storage;  // (cells, fill) -> bytes per cell of matrix and factors

// Triad arrays of 4n floats per size, allocated once.
struct TriadArrays {
  std::vector<float> a, b, c;
};
std::map<int, TriadArrays> triad_arrays;

// One triad call a = b + s·c over the 4n-float arrays of size n; returns its seconds.
double triad_call(int n) {
  TriadArrays& t = triad_arrays[n];
  const std::size_t m = 4 * static_cast<std::size_t>(n);
  if (t.a.size() != m) {
    t.a.assign(m, 0.0f);
    t.b.assign(m, 1.0f);
    t.c.assign(m, 2.0f);
  }
  float* a = t.a.data();
  const float* b = t.b.data();
  const float* c = t.c.data();
  const long len = static_cast<long>(m);
  const auto t0 = Clock::now();
#pragma omp parallel for schedule(static)
  for (long i = 0; i < len; ++i) a[i] = b[i] + 3.0f * c[i];
  benchmark::DoNotOptimize(a);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Records a kernel's call times (on a shared machine the best call shows what the
// kernel can do, the median what a run meets) and the best of the triad calls made
// between them.
void record(benchmark::State& state, const std::string& kernel, int n, int nt, double bytes, std::vector<double>& sec,
            double triad_best) {
  std::sort(sec.begin(), sec.end());
  Result r{sec.front(), sec[sec.size() / 2], bytes, 48.0 * n / triad_best};
  results[{kernel, n, nt}] = r;
  state.counters["best_ns_per_cell"] = r.best / n * 1e9;
  if (bytes > 0.0) {
    state.counters["best_GB_per_s"] = bytes / r.best / 1e9;
    state.counters["of_triad4n"] = bytes / r.best / r.triad;
  }
}

// Times f() per benchmark iteration, with a triad call on 4n floats before each
// (untimed for the kernel), and records the kernel's figures.
template <class F>
void timed(benchmark::State& state, const std::string& kernel, int n, int nt, double bytes, F&& f) {
  std::vector<double> sec;
  double triad_best = 1e30;
  for (auto _ : state) {
    triad_best = std::min(triad_best, triad_call(n));
    const auto t0 = Clock::now();
    f();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    sec.push_back(s);
  }
  record(state, kernel, n, nt, bytes, sec, triad_best);
}

// a(i) = b(i) + s·c(i) over n floats, best of 30; STREAM counts 12 bytes per element.
double measure_triad(int n, int nt) {
  std::vector<float> a(n, 0.0f), b(n, 1.0f), c(n, 2.0f);
  hov::threads::set_count(nt);
  double best = 1e30;
  for (int rep = 0; rep < 30; ++rep) {
    const float s = 3.0f + 1e-6f * static_cast<float>(rep);
    const auto t0 = Clock::now();
#pragma omp parallel for schedule(static)
    for (int i = 0; i < n; ++i) a[i] = b[i] + s * c[i];
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    benchmark::DoNotOptimize(a.data());
  }
  return 12.0 * n / best;
}

// One call of `sweeps` Gauss-Seidel sweeps; the figures are per sweep.
void BM_GaussSeidel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), nt = static_cast<int>(state.range(1));
  const int sweeps = static_cast<int>(state.range(2));
  Problem& p = problem(n);
  hov::threads::set_count(nt);
  p.m.solver.itlim(1) = sweeps;
  hov::GSITER2D(p.m, p.phi, p.ap, 1);  // builds the sweep schedule outside the timing
  // Per cell and sweep: ncface, cell2cell and acoef of each face, su, ap, φ read and written.
  double bytes = 0.0;
  for (int i = 1; i <= n; ++i) bytes += 4.0 + 8.0 * p.m.grid.ncface(i) + 16.0;
  const std::string name = sweeps == 1 ? "GS sweep" : "GS sweep in " + std::to_string(sweeps);
  std::vector<double> sec;
  double triad_best = 1e30;
  for (auto _ : state) {
    triad_best = std::min(triad_best, triad_call(n));
    const auto t0 = Clock::now();
    hov::GSITER2D(p.m, p.phi, p.ap, 1);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    sec.push_back(s / sweeps);
  }
  record(state, name, n, nt, bytes, sec, triad_best);
}

// Entries stored by the latest factorisation.
double factor_entries(const hov::CsrMatrix& A) {
  double e = 0.0;
  for (int i = 1; i <= A.n; ++i) e += A.jue(i) - A.jlu(i);
  return e;
}

// The problem of a factorisation benchmark (cells, fill, threads), factorised once.
struct Factorised {
  int n, fill, nt;
  Problem& p;
  hov::CsrMatrix& A;
  explicit Factorised(const benchmark::State& state)
      : n(static_cast<int>(state.range(0))),
        fill(static_cast<int>(state.range(1))),
        nt(static_cast<int>(state.range(2))),
        p(problem(n)),
        A(p.m.solver.csr) {
    hov::threads::set_count(nt);
    hov::solvers::ilutp_factor(A, n, fill, 0.001f, 0.5f);
  }
};

void BM_Ilutp(benchmark::State& state) {
  Factorised f(state);
  // Reads a, ja, ia; writes the factor entries, inverse pivots and row pointers.
  const double bytes = 12.0 * f.A.nnz + 4.0 * f.n + 12.0 * factor_entries(f.A) + 16.0 * f.n;
  storage[{f.n, f.fill}] = static_cast<double>(hov::solvers::csr_bytes(f.A)) / f.n;
  timed(state, "ILUTP fill " + std::to_string(f.fill), f.n, f.nt, bytes,
        [&] { hov::solvers::ilutp_factor(f.A, f.n, f.fill, 0.001f, 0.5f); });
}

void BM_LuSolve(benchmark::State& state) {
  Factorised f(state);
  Array1<float> rhs(f.n, 1.0f), x(f.n, 0.0f);
  // Factor entries with their columns, pivots and row pointers, rhs read, x written,
  // read and written again by the backward pass.
  const double bytes = 12.0 * factor_entries(f.A) + 16.0 * f.n + 16.0 * f.n;
  timed(state, "LU_SOLVE fill " + std::to_string(f.fill), f.n, f.nt, bytes, [&] { hov::LU_SOLVE(f.p.m, f.n, rhs, x); });
}

void BM_Gmres(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), nt = static_cast<int>(state.range(1));
  Problem& p = problem(n);
  hov::threads::set_count(nt);
  p.m.flow.nsolv = hov::MatrixSolver::gmres;
  p.m.solver.itlim(1) = 20;
  hov::GMRES2D(p.m, p.phi, p.ap, 1);  // sizes the work vectors outside the timing
  std::vector<double> sec;
  for (auto _ : state) {
    p.phi = p.phi0;
    const auto t0 = Clock::now();
    hov::GMRES2D(p.m, p.phi, p.ap, 1);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    sec.push_back(s);
  }
  record(state, "GMRES2D itlim 20", n, nt, 0.0, sec, 1e30);
}

void register_all() {
  const auto reg = [](const char* name, void (*fn)(benchmark::State&), std::vector<int64_t> args) {
    benchmark::RegisterBenchmark(name, fn)->Args(args)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  for (int sweeps : {1, 10})
    for (int n : kSizes)
      for (int nt : kThreads) reg("GaussSeidel", BM_GaussSeidel, {n, nt, sweeps});
  for (int n : kSizes)
    for (int fill : {8, 35})
      for (int nt : kThreads) reg("Ilutp", BM_Ilutp, {n, fill, nt});
  for (int n : kSizes)
    for (int fill : {8, 35})
      for (int nt : kThreads) reg("LuSolve", BM_LuSolve, {n, fill, nt});
  for (int n : kSizes)
    for (int nt : kThreads) reg("Gmres2d", BM_Gmres, {n, nt});
}

std::string first_line_with(const char* file, const char* key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return line;
  return "";
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

void print_summary(const std::string& load_before) {
  std::printf("\nMachine: %d processors, %s\n", hov::threads::available(),
              first_line_with("/proc/cpuinfo", "model name").c_str());
  std::printf("Load average before: %s, after: %s\n\n", load_before.c_str(), load_average().c_str());
  std::printf("Triad a = b + s*c (float, 12 bytes per element, best of 30), GB/s:\n");
  for (int n : kSizes) {
    std::printf("  %8d floats:", n);
    for (int nt : kThreads) std::printf("  %d thr %7.1f", nt, triad_bw[{n, nt}] / 1e9);
    std::printf("\n  %8d floats:", 4 * n);
    for (int nt : kThreads) std::printf("  %d thr %7.1f", nt, triad4_bw[{n, nt}] / 1e9);
    std::printf("\n");
  }
  std::printf(
      "\nKernels (best and median call; bandwidth of the best call as a fraction of the best\n"
      "triad on 4n floats run between the kernel's calls, and of the start-up triad on n floats):\n");
  std::printf("%-18s %8s %4s %10s %10s %9s %8s %8s %8s %8s\n", "kernel", "cells", "thr", "best ms", "median ms",
              "ns/cell", "speed-up", "GB/s", "/triad4n", "/triad n");
  for (const auto& [key, r] : results) {
    const auto& [kernel, n, nt] = key;
    const auto one = results.find({kernel, n, 1});
    const double speedup = one != results.end() ? one->second.best / r.best : 0.0;
    std::printf("%-18s %8d %4d %10.3f %10.3f %9.2f %8.2f", kernel.c_str(), n, nt, r.best * 1e3, r.median * 1e3,
                r.best / n * 1e9, speedup);
    if (r.bytes > 0.0) {
      const double bw = r.bytes / r.best;
      std::printf(" %8.1f %7.0f%% %7.0f%%\n", bw / 1e9, 100.0 * bw / r.triad, 100.0 * bw / triad_bw[{n, nt}]);
    } else {
      std::printf(" %8s %8s %8s\n", "-", "-", "-");
    }
  }
  std::printf("\nMatrix and factors, bytes per cell:");
  for (const auto& [key, b] : storage) std::printf("  %d cells fill %d: %.0f", key.first, key.second, b);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // As the hov program does before its threads start: denormals count as zero.
  hov::set_flush_to_zero();
  const std::string load_before = load_average();
  for (int n : kSizes)
    for (int nt : kThreads) {
      triad_bw[{n, nt}] = measure_triad(n, nt);
      triad4_bw[{n, nt}] = measure_triad(4 * n, nt);
    }
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_summary(load_before);
  return 0;
}
