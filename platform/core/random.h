#pragma once

// The game's random numbers: xoshiro128** seeded through splitmix64, written out here so that a
// seed gives the same sequence with every compiler and standard library.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void seed(std::uint64_t s);
    // Uniform in [a, b); a when b <= a.
    int range(int a, int b);
    // Uniform in [a, b], both ends included; the order of a and b does not matter.
    float range(float a, float b);
    // Uniform in [0, 1], both ends included.
    float value();
    // The next raw 32 bits.
    std::uint32_t next();

private:
    std::uint32_t s_[4];
};

}  // namespace platform
