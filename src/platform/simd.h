// Per-function vector instruction sets chosen at load time.
//
// The program is built for the baseline x86-64 instruction set, so it runs on any
// x86-64 processor. A kernel whose loops gain from 256-bit vectors (eight floats,
// indexed loads assembled in registers) is marked HOV_VECTOR_CLONES: the compiler
// builds it twice, for AVX2 and for the baseline, and the loader picks the one the
// processor supports. Only AVX2 is added, not FMA, so no multiply and add is fused
// and both versions give the same bits.
//
// An OpenMP region's body is a function of its own that the clones do not cover:
// mark the function its threads call on their block of the range, not the one that
// opens the region.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(HOV_NO_VECTOR_CLONES)
#define HOV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define HOV_VECTOR_CLONES
#endif

namespace hov {

// a where take, else b, blended bit by bit: every case of a rule is formed before
// one is picked (a conditional expression lets the compiler form only the taken
// case behind a branch, which keeps a loop from vectorising).
inline float pick(bool take, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

}  // namespace hov
