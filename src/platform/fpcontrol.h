// The processor's floating-point control word.
#pragma once

namespace hov {

// Sets flush-to-zero and denormals-are-zero (MXCSR |= 0x8040) on x86-64, so that
// denormal results and operands count as zero. Does nothing on other processors.
void set_flush_to_zero();
// True when both bits are set (always false off x86-64).
bool flush_to_zero_on();

}  // namespace hov
