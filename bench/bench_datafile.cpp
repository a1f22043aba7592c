// Writing time steps to a data file as the models do: for every output time
// the file is opened, the dataset group opened, one step written, and both
// closed again. 1000 steps of a scalar of 10^5 values and of a two-component
// vector of 10^5 vectors, with compression off (-1), the models' default
// deflate level 0, and deflate levels 1 and 5.
//
// Usage: bench_datafile [steps] [values]   (defaults 1000 and 100000)
// Prints per case the time per step, the rate of value bytes written (MB/s,
// 10^6 bytes) and the size of the finished file.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datafile/xmdf.h"

namespace hov {
namespace {

void check(XfStatus err, const char* what) {
  if (err < 0) {
    std::fprintf(stderr, "bench_datafile: %s failed with %lld\n", what, static_cast<long long>(err));
    std::exit(1);
  }
}

// A smooth field like a water level, changing from step to step, with a block
// of dry cells at the null value -999.
void fill_step(std::vector<float>& v, int ncomp, int step) {
  const std::size_t n = v.size() / static_cast<std::size_t>(ncomp);
  for (std::size_t i = 0; i < n; ++i) {
    const bool dry = i % 1000 < 100;
    for (int c = 0; c < ncomp; ++c) {
      v[i * ncomp + c] = dry ? -999.0f : 0.5f * std::sin(0.001f * static_cast<float>(i) + 0.01f * step + c);
    }
  }
}

struct Result {
  double seconds;
  std::uintmax_t fileBytes;
};

Result run_case(const std::string& file, int steps, int n, int ncomp, int compression) {
  std::vector<float> values(static_cast<std::size_t>(n) * ncomp);
  const float nullValue = -999.0f;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 1; k <= steps; ++k) {
    fill_step(values, ncomp, k);
    hid_t fid = -1, gid = -1;
    XfStatus err = -1;
    if (k == 1) {
      XF_CREATE_FILE(file, true, fid, err);
      check(err, "create file");
      hid_t folder = -1, pid = -1;
      XF_CREATE_GENERIC_GROUP(fid, "Datasets", folder, err);
      check(err, "create group");
      if (ncomp == 1) {
        XF_CREATE_SCALAR_DATASET(folder, "Field", "m", "Hours", compression, gid, err);
      } else {
        XF_CREATE_VECTOR_DATASET(folder, "Field", "m/s", "Hours", compression, gid, err);
      }
      check(err, "create dataset");
      XF_CLOSE_GROUP(folder, err);
      XF_CREATE_PROPERTY_GROUP(gid, pid, err);
      check(err, "create properties");
      XF_WRITE_PROPERTY_FLOAT(pid, "nullvalue", 1, std::span(&nullValue, 1), -1, err);
      check(err, "write null value");
      XF_CLOSE_GROUP(pid, err);
      XF_WRITE_REFTIME(gid, 2451545.0, err);
      check(err, "write reftime");
    } else {
      XF_OPEN_FILE(file, false, fid, err);
      check(err, "open file");
      XF_OPEN_GROUP(fid, "Datasets/Field", gid, err);
      check(err, "open dataset");
    }
    if (ncomp == 1) {
      XF_WRITE_SCALAR_TIMESTEP(gid, 0.5 * k, n, values, err);
    } else {
      XF_WRITE_VECTOR_TIMESTEP(gid, 0.5 * k, n, ncomp, values, err);
    }
    check(err, "write step");
    XF_CLOSE_GROUP(gid, err);
    XF_CLOSE_FILE(fid, err);
    check(err, "close file");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {seconds, std::filesystem::file_size(file)};
}

}  // namespace
}  // namespace hov

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int n = argc > 2 ? std::atoi(argv[2]) : 100000;
  if (steps < 1 || n < 1) {
    std::fprintf(stderr, "usage: bench_datafile [steps] [values]\n");
    return 2;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("hov_bench_datafile_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "bench.h5").string();

  std::printf("Data files: %d steps of %d values, file opened and closed around each step\n", steps, n);
  std::printf("%-8s %12s %10s %12s %10s %12s\n", "dataset", "compression", "s total", "ms per step", "MB/s", "file MB");
  for (const int ncomp : {1, 2}) {
    for (const int compression : {-1, 0, 1, 5}) {
      const hov::Result r = hov::run_case(file, steps, n, ncomp, compression);
      const double bytes = 4.0 * n * ncomp * steps;
      std::printf("%-8s %12d %10.2f %12.3f %10.1f %12.1f\n", ncomp == 1 ? "scalar" : "vector", compression, r.seconds,
                  1000.0 * r.seconds / steps, bytes / r.seconds / 1e6, static_cast<double>(r.fileBytes) / 1e6);
      std::fflush(stdout);
      std::filesystem::remove(file);
    }
  }
  std::filesystem::remove_all(dir);
  return 0;
}
