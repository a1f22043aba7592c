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

//
// HOV_WIDE_VECTOR_CLONES adds a third version for x86-64-v4 (AVX-512, sixteen floats
// a vector) to a kernel whose time goes into divisions across cells. That instruction
// set includes fused multiply-add, so a file that uses it is built with
// -ffp-contract=off: then no version fuses, and all three give the same bits.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(HOV_NO_VECTOR_CLONES)
#define HOV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#define HOV_WIDE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define HOV_VECTOR_CLONES
#define HOV_WIDE_VECTOR_CLONES
#endif
