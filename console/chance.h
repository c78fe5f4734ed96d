#pragma once
// The random sequence of the dice: a generator seeded from a number, uniform
// in [0, 1). The real terminal draws from it; so do tests that want a real
// sequence rather than dice of their own choosing.

#include <cmath>
#include <cstdint>
#include <random>

namespace poker::console {

class Chance {
  public:
    // The generator takes 32 bits, and a double holds every whole number of
    // them exactly. Any other number is brought to one of them (its whole
    // part, modulo 2^32), so that no seed is undefined.
    void seed(double seed) {
        constexpr double k32 = 4294967296.0;
        double whole = std::isfinite(seed) ? std::floor(seed) : 0.0;
        // What fmod(whole, 2^32) gives, worked out exactly without the maths
        // library (which the program then need not load): every double from
        // 2^84 on is a multiple of 2^32, and below that the quotient's whole
        // part fits a 64-bit integer.
        const double quotient = whole / k32;
        whole = quotient < 0x1p52 && quotient > -0x1p52
                    ? whole - k32 * static_cast<double>(static_cast<long long>(quotient))
                    : 0.0;
        if (whole < 0) whole += k32;
        generator_.seed(static_cast<std::uint32_t>(whole));
    }
    // 24 random bits fill a float's mantissa exactly, so 1.0 can never come out.
    float next() { return static_cast<float>(generator_() >> 8) * (1.0f / 16777216.0f); }

  private:
    std::mt19937 generator_{0};
};

}  // namespace poker::console
