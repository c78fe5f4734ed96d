#pragma once
// The random sequence of the dice: a generator seeded from a number, uniform
// in [0, 1). The real terminal draws from it; so do tests that want a real
// sequence rather than dice of their own choosing.

#include <cstdint>
#include <random>

class Chance {
  public:
    void seed(float seed) { generator_.seed(static_cast<std::uint32_t>(seed)); }
    // 24 random bits fill a float's mantissa exactly, so 1.0 can never come out.
    float next() { return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f); }

  private:
    std::mt19937 generator_{0};
};
