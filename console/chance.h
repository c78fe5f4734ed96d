#pragma once
// The random sequence of the dice: a generator seeded from a number, uniform
// in [0, 1). The real terminal draws from it; so do tests that want a real
// sequence rather than dice of their own choosing.

#include <cmath>
#include <cstdint>
#include <random>

class Chance {
  public:
    // The generator takes 32 bits, and a double holds every whole number of
    // them exactly. Any other number is brought to one of them (its whole
    // part, modulo 2^32), so that no seed is undefined.
    void seed(double seed) {
        double whole = std::isfinite(seed) ? std::fmod(std::floor(seed), 4294967296.0) : 0.0;
        if (whole < 0) whole += 4294967296.0;
        generator_.seed(static_cast<std::uint32_t>(whole));
    }
    // 24 random bits fill a float's mantissa exactly, so 1.0 can never come out.
    float next() { return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f); }

  private:
    std::mt19937 generator_{0};
};
