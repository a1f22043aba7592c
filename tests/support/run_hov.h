// Runs the real hov binary as a user would, for end-to-end tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hov::test {

struct RunResult {
  int exit_status = -1;  // exit code; -1 when the process did not exit normally
  int signal = 0;        // the signal that ended it, 0 when it exited
  std::string out;       // standard output
  std::string err;       // standard error
};

// Runs hov with the arguments in the folder `cwd`. Standard input is closed
// (reads from /dev/null) unless `input` gives text to feed it. The run is
// killed after `timeout_s` seconds (a hang is a failure, reported as signal 9).
RunResult run_hov(const std::vector<std::string>& args, const std::string& cwd,
                  const std::optional<std::string>& input = std::nullopt, int timeout_s = 300);

// Runs hov as run_hov does (standard input closed) with no file it writes allowed to
// grow past `bytes` (RLIMIT_FSIZE) and SIGXFSZ ignored: a write past the limit fails
// as on a full disk. The limit holds for its console files too (keep the run short).
RunResult run_hov_with_file_limit(const std::vector<std::string>& args, const std::string& cwd, long long bytes,
                                  int timeout_s = 300);

// Runs hov as run_hov does (standard input closed) and kills it with SIGKILL as soon
// as `kill_when` returns true (asked every 20 ms while it runs), as a user
// or the machine might stop a run at any moment; the result then has signal 9. A run
// that ends first, or hangs past the timeout, is reported as run_hov reports it.
RunResult run_hov_killed_when(const std::vector<std::string>& args, const std::string& cwd,
                              const std::function<bool()>& kill_when, int timeout_s = 300);

}  // namespace hov::test
