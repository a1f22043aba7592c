/*
 * Sets and tests two bits of MXCSR, which each thread has for itself, so threads already running
 * keep their own setting.
 */
#include "platform/fpcontrol.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define HOV_HAVE_MXCSR 1
#endif

namespace hov {

void set_flush_to_zero() {
#ifdef HOV_HAVE_MXCSR
  // The OR leaves the rounding mode and exception masks as they were.
  _mm_setcsr(_mm_getcsr() | 0x8040u);
#endif
}

bool flush_to_zero_on() {
#ifdef HOV_HAVE_MXCSR
  return (_mm_getcsr() & 0x8040u) == 0x8040u;
#else
  return false;
#endif
}

}  // namespace hov
