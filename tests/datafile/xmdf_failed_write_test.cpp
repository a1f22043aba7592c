// A data file whose writes fail as on a full disk (a file-size limit, with
// SIGXFSZ ignored): the failed write is reported, HDF5 lets go of the file (its
// shutdown at exit does not crash), and the steps written before stay readable.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfFailedWriteDeathTest = XmdfTest;

float value(int step, int i) { return static_cast<float>(step) + 0.001f * static_cast<float>(i); }

std::vector<float> step_values(int step, int n) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = value(step, i);
  return v;
}

// Opens the file for writing and appends the steps first..last of n values
// to the scalar dataset "Depth" (created when absent), then, when `property`
// is above 0, a property of that many values; the writes' statuses, then the
// file's close status.
std::vector<int> append(const std::string& file, int first, int last, int n, int property = 0) {
  std::vector<int> statuses;
  hid_t fid = -1, did = -1;
  if (std::filesystem::exists(file)) {
    if (xfOpenFile(file, fid, false) < 0) return {-1};
    if (xfOpenGroup(fid, "Depth", did) < 0) return {-1};
  } else {
    if (xfCreateFile(file, fid, false) < 0) return {-1};
    if (xfCreateScalarDataset(fid, "Depth", "m", "Hours", -1, did) < 0) return {-1};
  }
  for (int k = first; k <= last; ++k) statuses.push_back(xfWriteScalarTimestep(did, k, n, step_values(k, n)));
  if (property > 0) {
    hid_t pid = -1;
    if (xfCreatePropertyGroup(did, pid) < 0) return {-1};
    statuses.push_back(xfWritePropertyFloat(pid, "Levels", property, step_values(0, property), -1));
    if (xfCloseGroup(pid) < 0) statuses.push_back(-1);
  }
  if (xfCloseGroup(did) < 0) statuses.push_back(-1);
  statuses.push_back(xfCloseFile(fid));
  return statuses;
}

struct Case {
  const char* what;
  bool step;     // a third step is written
  int property;  // values of a property written after it (0: none)
};

// Writes two steps, limits the size of files to the file's size and half a
// step, makes the case's writes, and checks what a caller then finds. Runs in a
// child process (the limit is the process's) and ends it with exit(): status 0
// when every check holds, 1 (the failed checks on standard error) otherwise. A
// crash in HDF5's shutdown at exit ends it with a signal.
[[noreturn]] void write_past_the_limit(const std::string& file, const Case& c) {
  constexpr int n = 20000;  // values of a step: 80 KB
  std::vector<std::string> failed;
  const auto check = [&](bool ok, const std::string& what) {
    if (!ok) failed.push_back(what);
  };
  const std::vector<int> before = append(file, 1, 2, n);
  check(before == std::vector<int>{0, 0, 0}, "the first two steps are written and the file closed");

  (void)signal(SIGXFSZ, SIG_IGN);
  const auto size = static_cast<rlim_t>(std::filesystem::file_size(file));
  const rlimit limit{size + 2 * n, size + 2 * n};
  check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "the file-size limit is set");

  const std::vector<int> after = append(file, 3, c.step ? 3 : 2, n, c.property);
  if (c.property > 0) {
    check(after.size() == 2 && after[0] < 0, "the property's write fails");
  } else {
    check(after.size() == 2, "the third step is written");
  }
  check(!after.empty() && after.back() < 0, "the close reports the failed write");
  const std::vector<std::string> messages = [] {
    int count = 0;
    std::vector<std::string> m;
    if (xfGetNumErrorMessages(count) > 0) (void)xfGetErrorMessages(count, m);
    return m;
  }();
  const std::string expected = "Error: could not write the data file " + file + ": File too large";
  bool named = false;
  for (const std::string& m : messages) named = named || m.find(expected) != std::string::npos;
  check(named, "the error stack holds \"" + expected + "\"");
  check(H5Fget_obj_count(static_cast<hid_t>(H5F_OBJ_ALL), H5F_OBJ_ALL) == 0, "HDF5 holds no file any more");

  // The two steps written before the failure, read back.
  hid_t fid = -1, did = -1;
  int steps = -1;
  std::vector<float> read(static_cast<std::size_t>(n));
  check(xfOpenFile(file, fid, true) >= 0 && xfOpenGroup(fid, "Depth", did) >= 0, "the file opens");
  check(did >= 0 && xfGetDatasetNumTimes(did, steps) >= 0 && steps == 2, "the file holds the two steps");
  for (int k = 1; k <= 2 && did >= 0; ++k)
    check(xfReadScalarValuesTimestep(did, k, n, read) >= 0 && read == step_values(k, n),
          "step " + std::to_string(k) + " reads back");
  if (did >= 0) (void)xfCloseGroup(did);
  if (fid >= 0) (void)xfCloseFile(fid);

  for (const std::string& f : failed) std::cerr << "FAILED: " << f << '\n';
  std::cerr.flush();
  std::exit(failed.empty() ? 0 : 1);
}

TEST_F(XmdfFailedWriteDeathTest, AWriteThatFailsIsReportedAndTheStepsBeforeItStayReadable) {
  const Case cases[] = {
      // A step of 80 KB waits in HDF5's caches: the close writes it, and fails.
      {"the close fails", true, 0},
      // A property of 800 KB is written at once: its own write fails.
      {"a write fails before the close", false, 200000},
  };
  int k = 0;
  for (const Case& c : cases) {
    const std::string file = path("f" + std::to_string(++k) + ".h5");
    EXPECT_EXIT(write_past_the_limit(file, c), ::testing::ExitedWithCode(0), "") << c.what;
  }
}

}  // namespace
}  // namespace hov::test
