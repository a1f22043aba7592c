// Helpers that let a cell loop vectorise.
#pragma once

#include <bit>
#include <cstdint>

namespace hov {

// a where take, else b, blended bit by bit: every case of a rule is formed before
// one is picked (a conditional expression lets the compiler form only the taken
// case behind a branch, which keeps a loop from vectorising).
inline float pick(bool take, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(take);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}

}  // namespace hov
