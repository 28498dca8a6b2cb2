/*
 * Checks Random through its public calls: a seed fixes the whole sequence, integer ranges leave
 * out the top, float ranges stay within their ends, and a World's generator starts afresh.
 * Sequences are compared by drawing the same number of values from generators seeded alike, so an
 * extra next() in between would shift one against the other.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/random.h"
#include "platform/scene/world.h"

namespace platform {
namespace {

std::vector<std::uint32_t> draws(Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

TEST(CoreRandom, SeedFixesTheSequence) {
    Random a(42), b(42), c(43);
    const auto first = draws(a, 8);
    EXPECT_EQ(first, draws(b, 8));
    EXPECT_NE(first, draws(c, 8));
    a.seed(42);
    EXPECT_EQ(draws(a, 8), first);
}

// The sequence is part of what makes a headless run repeatable on every platform, so its first
// values are pinned.
TEST(CoreRandom, SequenceIsTheSameEverywhere) {
    Random r;
    EXPECT_EQ(draws(r, 4),
              (std::vector<std::uint32_t>{3301592408u, 1162876812u, 2530983789u, 2862617477u}));
}

TEST(CoreRandom, IntRangeExcludesTheTopAndCoversEveryValue) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // All seven values from -3 to 3 must have turned up.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range gives back its first argument, as an empty one does.
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_EQ(r.range(9, 10), 9);
    // This range is 2^32 - 1 wide, more than an int can hold.
    for (int i = 0; i < 100; ++i) {
        const int v = r.range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(CoreRandom, FloatRangeStaysInsideBothEnds) {
    Random r(11);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v), hi = std::max(hi, v);
        const float f = r.range(0.1f, 0.3f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.3f);
        // Reversed float bounds still give a value between them, unlike the integer overload.
        const float g = r.range(5.0f, -5.0f);
        ASSERT_GE(g, -5.0f);
        ASSERT_LE(g, 5.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(CoreRandom, EveryWorldDrawsFromAGeneratorOfItsOwn) {
    std::uint32_t drawnFromSeed5 = 0;
    {
        World first;
        first.random().seed(5);
        drawnFromSeed5 = first.random().next();
        // Moves this generator on, so that state shared between worlds would show in the second
        // one.
        first.random().next();
    }
    Random fresh(5);
    EXPECT_EQ(drawnFromSeed5, fresh.next());
    // A later world starts from the default seed, not from where the first one stopped.
    World second;
    EXPECT_EQ(second.random().next(), Random().next());
}

}  // namespace
}  // namespace platform
