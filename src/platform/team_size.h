// The size of the OpenMP team: the count the run asks for is a ceiling, and the team
// actually used follows the processors that other programs leave free.
//
// On a machine where other programs keep processors busy, a team larger than the free
// processors is oversubscribed: at every barrier and every wait for another thread's
// rows some thread of the team is descheduled for a time slice, and eight threads
// become far slower than one. No spin setting helps; the team must fit the processors
// that are free. So the requested count (set_count: the thread card of the flow model,
// the wave model's iproc) stays the ceiling, and the team of later parallel regions is
//   team = min(requested, processors - others), at least 1,
// where `others` is the processors that other programs used over the last sample:
// the busy time of all processors (/proc/stat) minus this process's own processor
// time, over the wall time between two samples. While the machine is saturated the
// others get only a share of the processors, which would hide part of their demand;
// then each runnable thread is taken to get the same share, and the others' demand is
// their use scaled by our team over our own use (free_team). The others are rounded to
// the nearest processor with a bias to the team's side, so that the background noise
// of daemons (0.1 to 0.3 of a processor) costs no thread.
//
// adapt() is the re-evaluation point: it reads a clock, and only when kSamplePeriod has
// passed since the last sample does it read /proc/stat and possibly change the team.
// The flow model calls it once per time step and the wave model per column of its
// march, always outside a parallel region; code that sizes per-thread storage or
// partitions work reads the team (max_threads) in the same call as its parallel region.
//
// A run under real-time scheduling (chrt) keeps its whole team: its threads preempt
// other programs, which then only use the processors the team leaves idle.
//
// The team stays the requested count when the user sets OMP_DYNAMIC=false (the
// standard's switch for a fixed team: repeatable, for results whose last bits depend on
// the thread count, as the block edges of Gauss-Seidel do), where /proc/stat cannot be
// read (not Linux), and before the first sample period has passed. The run time's own
// dynamic adjustment (omp_set_dynamic) is not used: it subtracts the load average,
// which counts this program's own threads.
#pragma once

namespace hov::threads {

// Wall time between two samples of the processors' use (seconds).
inline constexpr double kSamplePeriod = 0.5;

// Processors that other programs must keep busy, over and above the nearest whole
// number below, to cost the team a thread: rounding to the nearest (0.5) biased by
// 0.15 towards keeping the thread.
inline constexpr double kOthersRound = 0.65;

// Our own use counts as saturating the machine when it and the others' use together
// come within this many processors of all of them.
inline constexpr double kSaturated = 0.5;

int max_threads();     // threads a parallel region would use now (the current team)
void set_count(int n); // sets the requested count of later parallel regions (n >= 1): the team's ceiling
int requested();       // the requested count (the run time's own count until set_count is called)
int available();       // processors the run time reports

// Re-evaluates the team when kSamplePeriod has passed since the last sample (cheap
// otherwise). Does nothing inside a parallel region or when the team is fixed.
void adapt();

// The current team, at most `ceiling` and at least 1 (for a Part with a count of its own).
int team_within(int ceiling);

// Whether the team follows the free processors (from OMP_DYNAMIC at the first use,
// or set_adaptive).
bool adaptive();
void set_adaptive(bool on);

// Sets the team of later parallel regions directly, within [1, requested()], until
// the next sample changes it (tests; adapt uses the same path).
void use_team(int n);

// Replaces the measurement (tests): while set, every adapt() of an adaptive team outside
// a parallel region sets the team to source(requested()) at once, without the clock or
// /proc/stat. nullptr restores the measurement.
void set_team_source(int (*source)(int requested));

// The team for `requested` threads on `processors` processors when, over the last
// sample, other programs used `others` processors and this program `own` with a team of
// `team` threads (all in processors, averaged over the sample).
int free_team(int requested, int processors, double others, double own, int team);

// Whether an OMP_DYNAMIC value (null when unset) lets the team follow the free
// processors: everything but a false value ("false", "FALSE", any case, blanks around).
bool adaptive_setting(const char* omp_dynamic);

}  // namespace hov::threads
