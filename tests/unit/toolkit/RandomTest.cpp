#include "toolkit/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The generator's step, written out independently of the code under test.
std::uint32_t nextSeed(std::uint32_t seed)
{
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * 134775813u + 1u)
                                      & 0xFFFFFFFFu);
}

// A seed whose successor is 0xFFFFFFFF, the largest value the generator can produce, so the
// draw that follows is the largest a range allows.
constexpr std::uint32_t seedBeforeLargest = 0x4D60AE66u;
// A seed whose successor is 0, so the draw that follows is the smallest.
constexpr std::uint32_t seedBeforeZero = 0x26B05733u;

const std::uint32_t sampleSeeds[] = {0u, 1u, 2u, 12345u, 0x7FFFFFFFu, 0x80000000u,
                                     0xDEADBEEFu, 0xFFFFFFFFu, seedBeforeLargest, seedBeforeZero};

TEST(RandomTest, SuccessorSeedsUsedByTheseTestsAreTheExtremes)
{
    EXPECT_EQ(nextSeed(seedBeforeLargest), 0xFFFFFFFFu);
    EXPECT_EQ(nextSeed(seedBeforeZero), 0u);
}

TEST(RandomTest, KnownSequenceFromSeedZero)
{
    RandSeed = 0;
    const int expected[] = {0, 3137, 86104, 20258, 27292, 67165, 31869, 16179, 37223, 42567};
    std::uint32_t seed = 0;
    for (int value : expected) {
        seed = nextSeed(seed);
        EXPECT_EQ(Random(100000), value);
        EXPECT_EQ(RandSeed, seed);
    }
}

TEST(RandomTest, DrawIsNewSeedScaledByN)
{
    const int ns[] = {1, 2, 3, 25, 78, 100000, 65536, 1 << 30, INT_MAX - 1, INT_MAX};
    for (std::uint32_t seed : sampleSeeds) {
        for (int n : ns) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", n " << n);
            RandSeed = seed;
            const std::uint32_t next = nextSeed(seed);
            const auto expected = static_cast<int>((static_cast<std::uint64_t>(next) * n) >> 32);
            EXPECT_EQ(Random(n), expected);
            EXPECT_EQ(RandSeed, next);
        }
    }
}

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

TEST(RandomTest, ZeroAndNegativeNGiveZeroAndStillDrawOnce)
{
    const int ns[] = {0, -1, -2, -100000, INT_MIN + 1, INT_MIN};
    for (std::uint32_t seed : sampleSeeds) {
        for (int n : ns) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", n " << n);
            RandSeed = seed;
            EXPECT_EQ(Random(n), 0);
            EXPECT_EQ(RandSeed, nextSeed(seed));
        }
    }
}

TEST(RandomTest, OneAlwaysGivesZero)
{
    RandSeed = 987654321u;
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(Random(1), 0) << "draw " << i;
}

TEST(RandomTest, DrawsStayInRangeAndCoverIt)
{
    struct RangeCase
    {
        int n;
        bool everyValueOccurs; // small ranges must be covered completely
    };
    const RangeCase cases[] = {
        {2, true}, {3, true}, {7, true}, {25, true}, {78, true}, {1000, false},
        {65536, false}, {1 << 30, false}, {INT_MAX, false},
    };
    const int draws = 20000;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.n);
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

struct RangeBounds
{
    int from;
    int to;
};

const RangeBounds rangeCases[] = {
    {0, 10},
    {10, 0},
    {-10, 10},
    {10, -10},
    {-20, -5},
    {-5, -20},
    {65, 90},
    {0, 1},
    {1, 0},
    {INT_MAX - 3, INT_MAX},
    {INT_MIN, INT_MIN + 3},
    {0, INT_MAX},
    {INT_MIN, 0},           // distance 2^31, above INT_MAX
    {-1, INT_MAX},          // distance 2^31
    {INT_MIN, INT_MAX},     // distance 2^32 - 1, the largest
    {INT_MAX, INT_MIN},
};

TEST(RandomRangeTest, IsLowerBoundPlusScaledDrawAndDrawsOnce)
{
    for (const RangeBounds& c : rangeCases) {
        const std::int64_t low = std::min(c.from, c.to);
        const std::int64_t distance = std::int64_t{std::max(c.from, c.to)} - low;
        for (std::uint32_t seed : sampleSeeds) {
            SCOPED_TRACE(testing::Message()
                         << "from " << c.from << ", to " << c.to << ", seed " << seed);
            RandSeed = seed;
            const std::uint32_t next = nextSeed(seed);
            const std::int64_t expected
                = low + static_cast<std::int64_t>((static_cast<std::uint64_t>(next) * distance) >> 32);
            const int value = RandomRange(c.from, c.to);
            EXPECT_EQ(value, expected);
            EXPECT_GE(value, low);
            EXPECT_LT(value, low + distance);
            EXPECT_EQ(RandSeed, next);
        }
    }
}

TEST(RandomRangeTest, SeriesGivesWhatSuccessiveCallsGiveAndLeavesTheSameSeed)
{
    // The series steps four draws at a time: counts around multiples of four check both its
    // loops and the hand-over between them.
    for (const RangeBounds& c : rangeCases) {
        for (std::uint32_t seed : sampleSeeds) {
            for (std::size_t count : {0u, 1u, 3u, 4u, 5u, 8u, 13u}) {
                SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to << ", seed " << seed
                                                << ", count " << count);
                RandSeed = seed;
                std::vector<int> expected;
                for (std::size_t i = 0; i < count; ++i)
                    expected.push_back(RandomRange(c.from, c.to));
                const std::uint32_t seedAfterCalls = RandSeed;

                RandSeed = seed;
                std::vector<int> series(count, 0);
                std::vector<std::size_t> order;
                RandomRangeSeries(c.from, c.to, count, [&](std::size_t i, int value) {
                    order.push_back(i);
                    series.at(i) = value;
                });
                EXPECT_EQ(series, expected);
                EXPECT_EQ(RandSeed, seedAfterCalls);
                std::vector<std::size_t> ascending(count);
                for (std::size_t i = 0; i < count; ++i)
                    ascending[i] = i;
                EXPECT_EQ(order, ascending);
            }
        }
    }
}

TEST(RandomRangeTest, OrderOfBoundsDoesNotMatter)
{
    for (const RangeBounds& c : rangeCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to);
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
    for (const RangeBounds& c : rangeCases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << ", to " << c.to);
        const int low = std::min(c.from, c.to);
        const int high = std::max(c.from, c.to);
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
        for (std::uint32_t seed : sampleSeeds) {
            SCOPED_TRACE(testing::Message() << "bound " << bound << ", seed " << seed);
            RandSeed = seed;
            EXPECT_EQ(RandomRange(bound, bound), bound);
            EXPECT_EQ(RandSeed, nextSeed(seed));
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
        while (std::chrono::steady_clock::now() == before) {
        }
        Randomize();
        seeds.insert(RandSeed);
    }
    EXPECT_GT(seeds.size(), 1u);
}

} // namespace
