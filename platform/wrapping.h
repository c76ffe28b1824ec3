// Sums of 32-bit counters that have no bound: they wrap round, computed in unsigned arithmetic, so
// that an overflow is defined instead of undefined behaviour.
#pragma once

#include <cstdint>

namespace platform {

constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace platform
