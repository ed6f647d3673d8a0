/*
 * Checks the shared linear congruential generator. Random(n) advances the global RandSeed by one
 * step and scales the new 32-bit state into [0, n). RandomRange draws between two bounds given in
 * either order, and RandomRangeSeries hands successive draws to a callback. Randomize is expected
 * to replace the seed with one that follows the steady clock. Every test sets RandSeed itself
 * before drawing, since all of these share that one global state. Known draws pin the arithmetic
 * exactly; the other tests check ranges, bound order, extremes, and that degenerate arguments
 * still take exactly one step.
 */
#include "toolkit/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

namespace {

// Known draws, worked out apart from this code from the generator's definition, e.g. in Python:
//     next = (seed * 134775813 + 1) % 2**32;  draw = next * n >> 32
// For each seed: the seed after one draw, and the draw for each range size in kSizes. A
// different multiplier or increment, a product taken in 32 bits, a signed product or a shift
// other than 32 changes some of them.
constexpr int kSizes[] = {1, 2, 3, 25, 78, 100000, 65536, 1 << 30, INT_MAX - 1, INT_MAX};

// One row of known results: a seed, its successor after one step, and the draw for each entry of
// kSizes, in the same order.
struct KnownDraws
{
    std::uint32_t seed;
    std::uint32_t next;
    int draws[std::size(kSizes)];
};

// The seed whose successor is 0xFFFFFFFF, the largest value the generator can produce, so the
// draw that follows is the largest a range allows, and the one whose successor is 0.
constexpr std::uint32_t seedBeforeLargest = 0x4D60AE66u;
constexpr std::uint32_t seedBeforeZero = 0x26B05733u;

// Worked example for seed 1: next = 134775813 + 1 = 0x08088406, and for n 100000 the draw is
// 134775814 * 100000 >> 32 = 3137. Seed 0x80000000 times the odd multiplier stays 0x80000000, so
// next is 0x80000001; for n 2 that gives (2^31 + 1) * 2 >> 32 = 1. The last two sizes differ only
// for seeds whose successor is near 2^32, as the rows for 0xFFFFFFFF and seedBeforeLargest show.
constexpr KnownDraws knownDraws[] = {
    {0u, 0x00000001u, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1u, 0x08088406u, {0, 0, 0, 0, 2, 3137, 2056, 33693953, 67387906, 67387906}},
    {2u, 0x1011080Bu, {0, 0, 0, 1, 4, 6275, 4113, 67387906, 134775813, 134775813}},
    {12345u, 0x62A6551Eu, {0, 0, 1, 9, 30, 38535, 25254, 413766983, 827533966, 827533966}},
    {0x7FFFFFFFu, 0x77F77BFCu, {0, 0, 1, 11, 36, 46862, 30711, 503176959, 1006353917, 1006353917}},
    {0x80000000u, 0x80000001u, {0, 1, 1, 12, 39, 50000, 32768, 536870912, 1073741823, 1073741823}},
    {0xDEADBEEFu, 0x5F4FF6ACu, {0, 0, 1, 9, 29, 37231, 24399, 399769003, 799538005, 799538005}},
    {0xFFFFFFFFu, 0xF7F77BFCu, {0, 1, 2, 24, 75, 96862, 63479, 1040047871, 2080095740, 2080095741}},
    {seedBeforeLargest, 0xFFFFFFFFu, {0, 1, 2, 24, 77, 99999, 65535, 1073741823, 2147483645, 2147483646}},
    {seedBeforeZero, 0x00000000u, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Draws in a row chain through RandSeed. From seed 0 the first successor is 1, so the first draw
// is 0. The second draw, 3137, is the seed-1 row's draw for n 100000.
TEST(RandomTest, KnownSequenceFromSeedZero)
{
    RandSeed = 0;
    const int expected[] = {0, 3137, 86104, 20258, 27292, 67165, 31869, 16179, 37223, 42567};
    const std::uint32_t seeds[] = {0x00000001u, 0x08088406u, 0xDC6DAC1Fu, 0x33DC589Cu, 0x45DE2B0Du,
                                   0xABF18B42u, 0x5195C04Bu, 0x296B6D78u, 0x5F4B0359u, 0x6CF8F4BEu};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(testing::Message() << "draw " << i);
        EXPECT_EQ(Random(100000), expected[i]);
        // Each call moves RandSeed exactly one step, to the listed successor.
        EXPECT_EQ(RandSeed, seeds[i]);
    }
}

TEST(RandomTest, KnownDrawsForEachSeedAndRangeSize)
{
    // RandSeed is reset before every draw, so each check covers a single step from a known seed.
    for (const KnownDraws& k : knownDraws) {
        for (std::size_t i = 0; i < std::size(kSizes); ++i) {
            SCOPED_TRACE(testing::Message() << "seed " << k.seed << ", n " << kSizes[i]);
            RandSeed = k.seed;
            EXPECT_EQ(Random(kSizes[i]), k.draws[i]);
            EXPECT_EQ(RandSeed, k.next);
        }
    }
}

// From seedBeforeLargest the state becomes 2^32 - 1, and (2^32 - 1) * n >> 32 = n - 1 for every
// positive n. From seedBeforeZero the product is 0.
TEST(RandomTest, LargestDrawIsOneBelowN)
{
    const int ns[] = {1, 2, 100, INT_MAX};
    for (int n : ns) {
        SCOPED_TRACE(n);
        RandSeed = seedBeforeLargest;
        EXPECT_EQ(Random(n), n - 1);
        RandSeed = seedBeforeZero;
        EXPECT_EQ(Random(n), 0);
    }
}

// A range of zero or below yields 0, but the seed still advances to the same successor. This keeps
// the following draws independent of whether n was usable, including INT_MIN.
TEST(RandomTest, ZeroAndNegativeNGiveZeroAndStillDrawOnce)
{
    const int ns[] = {0, -1, -2, -100000, INT_MIN + 1, INT_MIN};
    for (const KnownDraws& k : knownDraws) {
        for (int n : ns) {
            SCOPED_TRACE(testing::Message() << "seed " << k.seed << ", n " << n);
            RandSeed = k.seed;
            EXPECT_EQ(Random(n), 0);
            EXPECT_EQ(RandSeed, k.next);
        }
    }
}

TEST(RandomTest, OneAlwaysGivesZero)
{
    // With n 1 the product is the state itself, below 2^32, so the shift always leaves 0.
    RandSeed = 987654321u;
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(Random(1), 0) << "draw " << i;
}

TEST(RandomTest, DrawsStayInRangeAndCoverIt)
{
    struct RangeCase
    {
        int n;
        // Only ranges far smaller than the 20000 draws can be expected to show every value.
        bool everyValueOccurs; // small ranges must be covered completely
    };
    const RangeCase cases[] = {
        {2, true}, {3, true}, {7, true}, {25, true}, {78, true}, {1000, false},
        {65536, false}, {1 << 30, false}, {INT_MAX, false},
    };
    const int draws = 20000;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.n);
        // A fixed seed keeps the outcome repeatable, so any failure here reproduces exactly.
        RandSeed = 424242u;
        std::set<int> seen;
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (int i = 0; i < draws; ++i) {
            const int value = Random(c.n);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, c.n);
            seen.insert(value);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        if (c.everyValueOccurs) {
            EXPECT_EQ(static_cast<int>(seen.size()), c.n);
        }
        // Both ends of the range are reached: the extreme draws lie in its outer hundredths.
        EXPECT_LT(lowest, c.n / 100 + 1);
        EXPECT_GT(highest, c.n - c.n / 100 - 2);
    }
}

// Known draws of RandomRange for each seed of knownDraws, in its order: the lower bound plus
// the draw scaled by the distance, which reaches 2^32 - 1 and so must be taken in 64 bits.
struct KnownRange
{
    // The bounds may come in either order. In every row the smaller bound is reachable and the
    // larger one is not.
    int from;
    int to;
    // Indexed like knownDraws, so draws[i] is the result from knownDraws[i].seed.
    int draws[std::size(knownDraws)];
};

// Worked example for seed 0x80000000, whose state becomes 0x80000001. For {0, 10}: 0x80000001 * 10
// >> 32 = 5. For {-10, 10}: the distance is 20, giving 10 and -10 + 10 = 0. For {INT_MIN,
// INT_MAX}: (2^31 + 1)(2^32 - 1) >> 32 = 2^31, and INT_MIN + 2^31 = 0.
constexpr KnownRange rangeCases[] = {
    {0, 10, {0, 0, 0, 3, 4, 5, 3, 9, 9, 0}},
    {10, 0, {0, 0, 0, 3, 4, 5, 3, 9, 9, 0}},
    {-10, 10, {-10, -10, -9, -3, -1, 0, -3, 9, 9, -10}},
    {10, -10, {-10, -10, -9, -3, -1, 0, -3, 9, 9, -10}},
    {-20, -5, {-20, -20, -20, -15, -13, -13, -15, -6, -6, -20}},
    {-5, -20, {-20, -20, -20, -15, -13, -13, -15, -6, -6, -20}},
    {65, 90, {65, 65, 66, 74, 76, 77, 74, 89, 89, 65}},
    {0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {1, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {INT_MAX - 3, INT_MAX,
     {INT_MAX - 3, INT_MAX - 3, INT_MAX - 3, INT_MAX - 2, INT_MAX - 2, INT_MAX - 2, INT_MAX - 2, INT_MAX - 1,
      INT_MAX - 1, INT_MAX - 3}},
    {INT_MIN, INT_MIN + 3,
     {INT_MIN, INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1, INT_MIN + 1, INT_MIN + 1, INT_MIN + 2, INT_MIN + 2,
      INT_MIN}},
    {0, INT_MAX, {0, 67387906, 134775813, 827533966, 1006353917, 1073741823, 799538005, 2080095741, 2147483646, 0}},
    // Distance 2^31, above INT_MAX.
    {INT_MIN, 0,
     {INT_MIN, -2080095741, -2012707835, -1319949681, -1141129730, -1073741824, -1347945642, -67387906, -1,
      INT_MIN}},
    {-1, INT_MAX, {-1, 67387906, 134775812, 827533966, 1006353917, 1073741823, 799538005, 2080095741, 2147483646, -1}},
    // Distance 2^32 - 1, the largest.
    {INT_MIN, INT_MAX,
     {INT_MIN, -2012707835, -1877932022, -492415715, -134775813, 0, -548407637, 2012707835, 2147483646, INT_MIN}},
    {INT_MAX, INT_MIN,
     {INT_MIN, -2012707835, -1877932022, -492415715, -134775813, 0, -548407637, 2012707835, 2147483646, INT_MIN}},
};

TEST(RandomRangeTest, KnownDrawsStayInRangeAndDrawOnce)
{
    for (const KnownRange& c : rangeCases) {
        // Low and distance are taken in 64 bits because INT_MAX - INT_MIN does not fit in an int.
        const std::int64_t low = std::min(c.from, c.to);
        const std::int64_t distance = std::int64_t{std::max(c.from, c.to)} - low;
        for (std::size_t i = 0; i < std::size(knownDraws); ++i) {
            const KnownDraws& k = knownDraws[i];
            SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to << ", seed " << k.seed);
            RandSeed = k.seed;
            const int value = RandomRange(c.from, c.to);
            EXPECT_EQ(value, c.draws[i]);
            EXPECT_GE(value, low);
            // The upper bound is exclusive: every value lies in [low, low + distance).
            EXPECT_LT(value, low + distance);
            EXPECT_EQ(RandSeed, k.next);
        }
    }
}

TEST(RandomRangeTest, SeriesGivesWhatSuccessiveCallsGiveAndLeavesTheSameSeed)
{
    // The series steps four draws at a time: counts around multiples of four check both its
    // loops and the hand-over between them.
    for (const KnownRange& c : rangeCases) {
        for (const KnownDraws& k : knownDraws) {
            const std::uint32_t seed = k.seed;
            for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 8u, 13u}) {
                SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to << ", seed " << seed
                                                << ", count " << count);
                RandSeed = seed;
                std::vector<int> expected;
                for (std::size_t i = 0; i < count; ++i)
                    expected.push_back(RandomRange(c.from, c.to));
                // This is the seed after count separate calls, which the series must leave behind
                // as well.
                const std::uint32_t seedAfterCalls = RandSeed;

                RandSeed = seed;
                std::vector<int> series(count, 0);
                std::vector<std::size_t> order;
                // The callback gets each index with its value; at() throws if an index falls
                // outside count.
                RandomRangeSeries(c.from, c.to, count, [&](std::size_t i, int value) {
                    order.push_back(i);
                    series.at(i) = value;
                });
                EXPECT_EQ(series, expected);
                EXPECT_EQ(RandSeed, seedAfterCalls);
                std::vector<std::size_t> ascending(count);
                for (std::size_t i = 0; i < count; ++i)
                    ascending[i] = i;
                // The callback runs once per index, in ascending order, with no repeats or gaps.
                EXPECT_EQ(order, ascending);
            }
        }
    }
}

TEST(RandomRangeTest, OrderOfBoundsDoesNotMatter)
{
    for (const KnownRange& c : rangeCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to);
        // Both passes start from the same seed, so swapped bounds must yield the identical
        // 200-draw sequence.
        RandSeed = 31337u;
        std::vector<int> forward;
        for (int i = 0; i < 200; ++i)
            forward.push_back(RandomRange(c.from, c.to));
        RandSeed = 31337u;
        std::vector<int> backward;
        for (int i = 0; i < 200; ++i)
            backward.push_back(RandomRange(c.to, c.from));
        EXPECT_EQ(forward, backward);
    }
}

TEST(RandomRangeTest, ExtremeDrawsReachLowerBoundAndStopBelowUpper)
{
    for (const KnownRange& c : rangeCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to);
        const int low = std::min(c.from, c.to);
        const int high = std::max(c.from, c.to);
        // The smallest state gives the lower bound and the largest gives one below the upper
        // bound, whichever order the bounds come in. For {0, 1} both are 0.
        RandSeed = seedBeforeZero;
        EXPECT_EQ(RandomRange(c.from, c.to), low);
        RandSeed = seedBeforeLargest;
        EXPECT_EQ(RandomRange(c.from, c.to), high - 1);
    }
}

TEST(RandomRangeTest, WholeIntRangeGivesBothSigns)
{
    RandSeed = 5u;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 100; ++i) {
        // The draws span a distance of 2^32 - 1, so over 100 draws both halves are expected to
        // show up.
        const int value = RandomRange(INT_MIN, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(RandomRangeTest, EqualBoundsGiveThatBoundAndDrawOnce)
{
    const int bounds[] = {0, 5, -3, 65, INT_MAX, INT_MIN};
    for (int bound : bounds) {
        for (const KnownDraws& k : knownDraws) {
            SCOPED_TRACE(testing::Message() << "bound " << bound << ", seed " << k.seed);
            RandSeed = k.seed;
            // Equal bounds return that bound, yet still take one step of the generator.
            EXPECT_EQ(RandomRange(bound, bound), bound);
            EXPECT_EQ(RandSeed, k.next);
        }
    }
}

TEST(RandomizeTest, ReplacesAPresetSeed)
{
    const std::uint32_t sentinels[] = {0u, 0x5EED5EEDu};
    for (std::uint32_t sentinel : sentinels) {
        SCOPED_TRACE(sentinel);
        RandSeed = sentinel;
        Randomize();
        // Only inequality is checked: the new seed itself cannot be predicted.
        EXPECT_NE(RandSeed, sentinel);
    }
}

TEST(RandomizeTest, SeedsFollowTheClock)
{
    // Each call is made after the monotonic clock has moved on, so the three readings differ
    // and the mixed seeds cannot all be the same.
    std::set<std::uint32_t> seeds;
    for (int i = 0; i < 3; ++i) {
        const auto before = std::chrono::steady_clock::now();
        // This busy-waits until the steady clock reads a new value, so each Randomize call sees a
        // different reading.
        while (std::chrono::steady_clock::now() == before) {
        }
        Randomize();
        seeds.insert(RandSeed);
    }
    // At least two distinct seeds are required, not three, since the mixing could make two
    // readings collide.
    EXPECT_GT(seeds.size(), 1u);
}

} // namespace
