#include "platform/team_size.h"

#include <omp.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#if defined(__linux__)
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace hov::threads {

namespace {

// The team's state; changed only by the initial thread outside parallel regions.
struct TeamState {
  bool init = false;
  int requested = 1;  // the ceiling
  int team = 1;       // the team set in the run time
  int free = 0;       // processors free of other programs at the last sample (0: not known)
  int adaptive = -1;  // -1: not yet read from OMP_DYNAMIC
  // The last sample (none yet when have_sample is false).
  bool have_sample = false;
  std::chrono::steady_clock::time_point wall{};
  double busy_all = 0.0;  // seconds of all processors' busy time
  double own = 0.0;       // seconds of this process's processor time
  int processors = 0;
  int (*source)(int) = nullptr;  // the tests' replacement of the measurement
};

TeamState& state() {
  static TeamState s;
  if (!s.init) {
    s.init = true;
    s.requested = std::max(1, omp_get_max_threads());
    s.team = s.requested;
  }
  return s;
}

void apply(TeamState& s, int n) {
  s.team = std::clamp(n, 1, s.requested);
  omp_set_num_threads(s.team);
}

#if defined(__linux__)
// Busy seconds of all processors and their number from /proc/stat: user, nice,
// system, irq, softirq and steal of the "cpu" line; the processors are the "cpuN"
// lines. False when it cannot be read.
bool read_processor_use(double& busy, int& processors) {
  std::FILE* f = std::fopen("/proc/stat", "r");
  if (f == nullptr) return false;
  char line[512];
  bool total = false;
  processors = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (line[0] != 'c' || line[1] != 'p' || line[2] != 'u') break;
    if (line[3] == ' ') {
      unsigned long long v[8] = {};
      if (std::sscanf(line + 3, "%llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                      &v[6], &v[7]) >= 4) {
        const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
        busy = static_cast<double>(v[0] + v[1] + v[2] + v[5] + v[6] + v[7]) / (tick > 0 ? tick : 100.0);
        total = true;
      }
    } else if (std::isdigit(static_cast<unsigned char>(line[3]))) {
      ++processors;
    }
  }
  std::fclose(f);
  return total && processors > 0;
}

double own_seconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
#endif

}  // namespace

int max_threads() { return omp_get_max_threads(); }

void set_count(int n) {
  TeamState& s = state();
  s.requested = n > 0 ? n : 1;
  // The free processors of the last estimate under the new ceiling (the whole count
  // until a sample has been taken, or with a fixed team).
  apply(s, adaptive() && s.free > 0 ? std::min(s.requested, s.free) : s.requested);
}

int requested() { return state().requested; }

int available() { return omp_get_num_procs(); }

int team_within(int ceiling) { return std::clamp(max_threads(), 1, std::max(1, ceiling)); }

bool adaptive_setting(const char* omp_dynamic) {
  if (omp_dynamic == nullptr) return true;
  std::string v;
  for (const char* p = omp_dynamic; *p != '\0'; ++p)
    if (!std::isspace(static_cast<unsigned char>(*p))) v += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return v != "false";
}

bool adaptive() {
  TeamState& s = state();
  if (s.adaptive < 0) s.adaptive = adaptive_setting(std::getenv("OMP_DYNAMIC")) ? 1 : 0;
  return s.adaptive == 1;
}

void set_adaptive(bool on) {
  TeamState& s = state();
  s.adaptive = on ? 1 : 0;
  s.have_sample = false;
  s.free = 0;
  if (!on) apply(s, s.requested);
}

void use_team(int n) { apply(state(), n); }

void set_team_source(int (*source)(int requested)) {
  TeamState& s = state();
  s.source = source;
  s.have_sample = false;
  s.free = 0;
}

int free_team(int requested, int processors, double others, double own, int team) {
  if (requested <= 1 || processors <= 0) return 1;
  others = std::max(0.0, others);
  double demand = others;
  // A saturated machine shares its processors among all runnable threads: the others'
  // demand is their use scaled up by the share one of our threads got.
  if (team > 1 && own > 0.0 && others + own >= static_cast<double>(processors) - kSaturated)
    demand = std::max(others, others * static_cast<double>(team) / own);
  demand = std::min(demand, static_cast<double>(processors));
  const int lost = static_cast<int>(std::floor(demand + 1.0 - kOthersRound));
  return std::clamp(processors - lost, 1, requested);
}

void adapt() {
  if (omp_in_parallel()) return;
  TeamState& s = state();
  if (!adaptive()) return;
  if (s.source != nullptr) {
    apply(s, s.source(s.requested));
    return;
  }
#if defined(__linux__)
  // Under real-time scheduling the team preempts other programs, which then only use
  // the processors the team leaves idle: the whole team stays.
  const int policy = sched_getscheduler(0);
  if (policy == SCHED_FIFO || policy == SCHED_RR) {
    s.have_sample = false;
    s.free = 0;
    apply(s, s.requested);
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (s.have_sample && std::chrono::duration<double>(now - s.wall).count() < kSamplePeriod) return;
  double busy = 0.0;
  int processors = 0;
  if (!read_processor_use(busy, processors)) return;
  const double own = own_seconds();
  if (s.have_sample && processors == s.processors) {
    const double dt = std::chrono::duration<double>(now - s.wall).count();
    const double all = (busy - s.busy_all) / dt, mine = (own - s.own) / dt;
    s.free = free_team(processors, processors, all - mine, mine, s.team);
    apply(s, std::min(s.requested, s.free));
  }
  s.have_sample = true;
  s.wall = now;
  s.busy_all = busy;
  s.own = own;
  s.processors = processors;
#endif
}

}  // namespace hov::threads
