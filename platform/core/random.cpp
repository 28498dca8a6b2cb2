/*
 * Turns a 64-bit seed into a repeatable stream of random numbers. Seeding spreads the seed over
 * four 32-bit words, next() steps those words and yields 32 bits, and value() and both range()
 * overloads draw from next(). Each draw changes the shared state, so results depend on the order
 * of calls.
 */
#include "platform/core/random.h"

#include <algorithm>

namespace platform {

namespace {

std::uint64_t splitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must be 1 to 31, since k = 0 would shift right by the full 32 bits, which is undefined.
constexpr std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

}  // namespace

Random::Random(std::uint64_t s) {
    seed(s);
}

void Random::seed(std::uint64_t s) {
    const std::uint64_t a = splitMix64(s), b = splitMix64(s);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // xoshiro is stuck at an all-zero state.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::next() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject: unbiased, and the same draws everywhere.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t m = std::uint64_t{next()} * span;
    if (static_cast<std::uint32_t>(m) < span) {
        // This is 2^32 mod span: for span 6 it is 4, so products with a low word of 0 to 3 are
        // drawn again. A low word of at least span can't be below it, which saves the division.
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(m) < threshold) m = std::uint64_t{next()} * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

float Random::range(float a, float b) {
    const float r = a + (b - a) * value();
    // The product may round one step past the far end.
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

float Random::value() {
    constexpr float kMax24 = 16777215.0f;  // 2^24 - 1, so that both 0 and 1 can come out
    return static_cast<float>(next() >> 8) / kMax24;
}

}  // namespace platform
