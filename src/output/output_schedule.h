// Output schedules: when each output group is due, and the output notice.
#pragma once

#include <functional>

#include "platform/arrays.h"

namespace hov {
struct Model;
}  // namespace hov

namespace hov {

// Builds the schedules of the thirteen output groups once after the card file:
// clears the list numbers of processes that are off; a group is active when its
// list number names a non-empty time list (a number outside 1..4, or a list no
// card gave times, leaves it inactive, with one warning naming the card); an
// active group copies its list,
// skips the times already passed and gets the card file's folder in front of its
// file name. Then TRANS lends its schedule and file to SED and SALT, and WAVE to
// WAVEADV (with OUTPUT_WAVE_DETAILS), where those have no list of their own.
// Reads m.out (groups, time lists, lwavdet), m.run (timehrs, flowpath, waveon),
// the process switches. Writes m.out.outgroup.
void OUTPUT_LISTS_SETUP(Model& m);

// True when output group g (1..13) is due now: it is active and the clock lies
// within a fifth of the time step of its next listed time. Times passed by more
// than that are dropped first, without output: the first such time of the run
// (after m.out.skipfrom, and not a repeat of the time last due) draws a warning
// naming the group, the time and why, and each is counted in the group's
// nskipped. When due, the group's index moves past the time and the clock
// (timehrs, timesec) is set exactly onto it.
bool IS_OUTPUT_TIME(Model& m, int g);

// Why a group passes one of its listed times without output.
enum class PassedTime {
  before_run,    // at or before `from` (within 1e-5 h): before the run's first step, or stored already
  repeated,      // the time the group was due at last (within 1e-5 h), listed again
  out_of_order,  // before the time the group was due at last (a list not in ascending order)
  stepped_over,  // no step came within a fifth of a step of it
};

// The rule of IS_OUTPUT_TIME on one schedule: times(1..ntimes), `next` (the
// index of the next time) and `lastdue` (the time last due, NaN before the
// first), at the clock (timehrs, timesec) with the time step dtime. Drops the
// times the clock has passed by more than a fifth of a step, telling `passed`
// each one and why (`from`: the time up to which dropped times lie before the
// run); when the next time lies within a fifth of a step, moves `next` past it,
// sets `lastdue` and the clock onto it and returns true.
bool schedule_due(const Array1<double>& times, int ntimes, int& next, double& lastdue, double from, double& timehrs,
                  double& timesec, float dtime, const std::function<void(double t, PassedTime why)>& passed);

// A fifth of the time step dtime (s) in hours, formed in 32 bits as the
// schedule compares it.
double schedule_tolerance(float dtime);

// Writes an empty line and " WRITING GLOBAL OUTPUT - " F10.4 " hrs." to the
// console and the diagnostics file unless written is already true; then sets it.
void OUTPUT_MESSAGE(Model& m, bool& written, double time);

}  // namespace hov
