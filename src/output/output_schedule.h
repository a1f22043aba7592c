// Output schedules: when each output group is due, and the output notice.
#pragma once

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
// than that are dropped first. When due, the group's index moves past the time
// and the clock (timehrs, timesec) is set exactly onto it.
bool IS_OUTPUT_TIME(Model& m, int g);

// Writes an empty line and " WRITING GLOBAL OUTPUT - " F10.4 " hrs." to the
// console and the diagnostics file unless written is already true; then sets it.
void OUTPUT_MESSAGE(Model& m, bool& written, double time);

}  // namespace hov
