// Whole runs of the hov binary for the benchmarks of the targets (bench_flow_run,
// bench_wave): a run in its folder with standard input closed and the console in a
// file, its wall time, processor time and peak memory; busy processes beside the
// runs; the machine's load average and the thread count of the "8 threads" column.
#pragma once

#include <sched.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

namespace hov::bench {

struct ChildRun {
  int status = -1;       // exit status (-1 when the run did not exit normally)
  double seconds = 0.0;  // wall time
  double cpu = 0.0;      // user + system processor seconds of the run and its threads
  long peak_kb = 0;      // peak resident memory
};

// Runs `program args...` in dir with standard input from /dev/null and standard
// output and error into dir/console.txt.
inline ChildRun run_child(const std::string& dir, const std::string& program, const std::vector<std::string>& args) {
  ChildRun r;
  const std::string console = dir + "/console.txt";
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (pid > 0) wait4(pid, &status, 0, &use);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.status = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
  r.peak_kb = use.ru_maxrss;
  return r;
}

// Processes that keep one processor each busy while they live (a loop of integer
// work at normal priority, also when the benchmark itself runs under a real-time
// policy), as other work on a shared machine does.
class BusyProcesses {
 public:
  explicit BusyProcesses(int n) {
    for (int k = 0; k < n; ++k) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // (also when the benchmark is stopped)
        sched_param p{};
        p.sched_priority = 0;
        sched_setscheduler(0, SCHED_OTHER, &p);
        volatile unsigned long x = 0;
        for (;;) x = x * 6364136223846793005UL + 1442695040888963407UL;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyProcesses() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  BusyProcesses(const BusyProcesses&) = delete;
  BusyProcesses& operator=(const BusyProcesses&) = delete;
  int count() const { return static_cast<int>(pids_.size()); }

 private:
  std::vector<pid_t> pids_;
};

// "load average 1.23 2.34 3.45" from /proc/loadavg (empty when it cannot be read).
inline std::string load_average() {
  std::ifstream in("/proc/loadavg");
  double a = 0, b = 0, c = 0;
  if (!(in >> a >> b >> c)) return "load average unknown";
  char buf[96];
  std::snprintf(buf, sizeof buf, "load average %.2f %.2f %.2f", a, b, c);
  return buf;
}

// Local date and time, "2026-12-18 09:30".
inline std::string now_text() {
  const std::time_t t = std::time(nullptr);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", std::localtime(&t));
  return buf;
}

// The thread count of the targets' "8 threads" column: 8, or the processors the
// machine has when it has fewer.
inline int target_threads() {
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return static_cast<int>(std::clamp(n, 1L, 8L));
}

// Whether the benchmark runs under a real-time scheduling policy (chrt), which lets it
// and its runs take the processors from other work.
inline std::string scheduling_text() {
  const int p = sched_getscheduler(0);
  return p == SCHED_FIFO || p == SCHED_RR ? "real-time scheduling (chrt)" : "normal scheduling";
}

}  // namespace hov::bench
