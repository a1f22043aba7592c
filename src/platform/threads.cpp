/*
 * Passes the thread count straight to and from the OpenMP run time.
 */
#include "platform/threads.h"

namespace hov::threads {

int max_threads() { return omp_get_max_threads(); }

void set_count(int n) { omp_set_num_threads(n > 0 ? n : 1); }

int available() { return omp_get_num_procs(); }

}  // namespace hov::threads
