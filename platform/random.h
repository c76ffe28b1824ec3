// The engine's random source: a seedable Mersenne Twister (exactly specified by the standard) with
// our own range mapping, so a seed gives the same draws with any standard library.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : engine_(seed), seed_(seed) {}
  void Seed(std::uint32_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  std::uint32_t seed() const { return seed_; }

  // A uniformly random integer in [minInclusive, maxExclusive); minInclusive when the range is
  // empty.
  int Range(int minInclusive, int maxExclusive);
  // A uniformly random float in [0, 1).
  float Value();

 private:
  std::mt19937 engine_;
  std::uint32_t seed_;
};

}  // namespace platform
