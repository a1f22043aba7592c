/*
 * Runs the hov binary as a child process and collects its output, exit status or ending signal.
 * The three public functions differ only in what they hand to `run`: input text, a limit on file
 * sizes, or a condition for killing the run. Output goes to files in a temporary folder, not to
 * pipes, so the parent can poll for the end without draining anything, and reads them once the
 * child is gone.
 */
#include "support/run_hov.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace hov::test {

namespace {

// No limit of file sizes.
constexpr long long kNoFileLimit = -1;

RunResult run(const std::vector<std::string>& args, const std::string& cwd, const std::optional<std::string>& input,
              const std::function<bool()>& kill_when, int timeout_s, long long file_limit = kNoFileLimit) {
  TempDir io;
  const std::string in_path = io.file("stdin.txt");
  const std::string out_path = io.file("stdout.txt");
  const std::string err_path = io.file("stderr.txt");
  if (input) write_text(in_path, *input);

  std::vector<std::string> argv_s;
  argv_s.push_back(HOV_BINARY);
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into the strings of argv_s, so that vector must be complete before this
  // loop and unchanged until execv.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);

  RunResult r;
  const pid_t pid = fork();
  if (pid == 0) {
    // Relative arguments and files of the run are resolved from `cwd`. Exit status 126 stands for
    // a failed preparation in the child and 127 for a failed execv; _exit leaves without flushing
    // stdio buffers copied from the parent.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    // Without input the child reads end of file at once and cannot wait on the test's own standard
    // input.
    int in = input ? open(in_path.c_str(), O_RDONLY) : open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // With SIGXFSZ ignored, a write past the limit fails with an error the program can handle,
    // where the default action would end it. The limit also holds for the redirected output files.
    if (file_limit != kNoFileLimit) {
      // An ignored signal stays ignored across exec.
      const rlimit limit{static_cast<rlim_t>(file_limit), static_cast<rlim_t>(file_limit)};
      if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // The steady clock keeps the time limit independent of changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  for (int poll = 1;; ++poll) {
    const pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    // The kill condition is asked every 20 ms (it may read the run's files).
    if (std::chrono::steady_clock::now() > deadline || (kill_when && poll % 4 == 0 && kill_when())) {
      // The second waitpid blocks until the killed child is reaped and fills `status`, so a
      // timeout or a met condition normally shows up as signal SIGKILL.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) r.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.out = read_text(out_path);
  r.err = read_text(err_path);
  return r;
}

}  // namespace

RunResult run_hov(const std::vector<std::string>& args, const std::string& cwd,
                  const std::optional<std::string>& input, int timeout_s) {
  return run(args, cwd, input, nullptr, timeout_s);
}

RunResult run_hov_with_file_limit(const std::vector<std::string>& args, const std::string& cwd, long long bytes,
                                  int timeout_s) {
  return run(args, cwd, std::nullopt, nullptr, timeout_s, bytes);
}

// `kill_when` is called in the test's process, first after about 15 ms; a run that ends before it
// holds returns its normal exit status.
RunResult run_hov_killed_when(const std::vector<std::string>& args, const std::string& cwd,
                              const std::function<bool()>& kill_when, int timeout_s) {
  return run(args, cwd, std::nullopt, kill_when, timeout_s);
}

}  // namespace hov::test
