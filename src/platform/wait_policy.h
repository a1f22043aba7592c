// How the OpenMP run time's idle threads wait, for the hov program.
//
// Between two parallel loops the threads of the team wait for the next one. With the
// GNU run time's own default they spin for some milliseconds first, so that every
// wait between the many short loops of a flow step keeps all processors busy: on a
// machine with other work, a spinning thread takes the processor that another thread
// of the team (or another program) needs, and eight threads become far slower than
// one. Waiting passively (sleeping at once) costs a wake-up of every thread at every
// loop, which makes small grids slower on more threads.
//
// The program's policy is a bounded spin: a waiting thread spins for kSpinCount
// rounds of the run time's spin loop (about 0.1 ms here), then sleeps until it is
// woken. That covers the gaps between the loops of a step, so an idle machine keeps
// its speed, and a thread that is not needed soon gives its processor away. The GNU
// run time reads its settings (OMP_WAIT_POLICY, GOMP_SPINCOUNT) once, when it is
// loaded, before main starts; so use_wait_policy, the first thing main does,
// starts the program again with GOMP_SPINCOUNT set (the same arguments, the same
// process). A user who sets OMP_WAIT_POLICY or GOMP_SPINCOUNT keeps that setting.
#pragma once

namespace hov::threads {

// Spin rounds of a waiting thread before it sleeps (GOMP_SPINCOUNT).
inline constexpr const char* kSpinCount = "10000";

// Makes the program run with the wait policy above: returns when the policy is set
// (or the user chose one, or the program cannot be started again on this system);
// otherwise replaces the process with the program started again and does not return.
// argv is main's, ending with a null pointer.
void use_wait_policy(char** argv);

}  // namespace hov::threads
