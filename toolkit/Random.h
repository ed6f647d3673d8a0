#pragma once

#include "toolkit/Export.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The program's one pseudo-random generator: a linear congruential generator whose whole state
// is RandSeed. Every draw first advances it as RandSeed = RandSeed * 134775813 + 1 (mod 2^32).
//
// RandSeed is constant-initialised to 0, so code that runs while other files' statics are
// being initialised can seed it or draw from it safely. Setting it gives a repeatable sequence.
extern CHAT_EXPORT std::uint32_t RandSeed;

namespace random_detail {

// One step of the generator, scaled to 0 ... n - 1 (0 when n is 0). Defined here so that loops
// drawing a number per character (a random text) keep the seed in a register.
inline std::uint32_t drawBelow(std::uint32_t n)
{
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(RandSeed) * n) >> 32);
}

} // namespace random_detail

// A number uniformly drawn from 0 ... n - 1: the new seed times n, shifted right by 32 bits.
// Random(0) is 0; a negative n also gives 0. Every call makes exactly one draw, whatever n is.
inline int Random(int n)
{
    return static_cast<int>(random_detail::drawBelow(n > 0 ? static_cast<std::uint32_t>(n) : 0u));
}

// Seeds RandSeed from the clock. The wall clock and the monotonic clock are both mixed in at
// nanosecond resolution, so two starts within the same second get different seeds.
CHAT_EXPORT void Randomize();

// A number drawn from the half-open range between the two bounds: the lower bound is included,
// the upper one excluded, and the order in which they are given does not matter. Equal bounds
// give that bound. It is min(from, to) + Random(|from - to|) and makes exactly one draw.
//
// The distance is computed in 64 bits, so bounds far apart do not overflow. A distance above
// INT_MAX (at most 2^32 - 1) is not clamped: the draw scales the new seed by the whole distance
// in the same way Random does, so the full range stays reachable.
inline int RandomRange(int from, int to)
{
    const std::int64_t low = std::min(from, to);
    const std::int64_t distance = static_cast<std::int64_t>(std::max(from, to)) - low;
    // The distance lies in 0 ... 2^32 - 1, so it fits the generator's 32-bit scale exactly, and
    // low + draw stays below the upper bound, inside int.
    const std::uint32_t draw = random_detail::drawBelow(static_cast<std::uint32_t>(distance));
    return static_cast<int>(low + draw);
}

// Makes count draws of RandomRange(from, to) and hands each to put(i, number), i from 0: the
// same numbers in the same order as count calls, leaving RandSeed where they would. The seed is
// stepped four draws at a time from one value (x * a^k + c_k), so that the draws do not wait
// for one another's multiplication.
template <class Put>
void RandomRangeSeries(int from, int to, std::size_t count, Put put)
{
    constexpr std::uint32_t a1 = 134775813u;
    constexpr std::uint32_t a2 = a1 * a1;
    constexpr std::uint32_t a3 = a2 * a1;
    constexpr std::uint32_t a4 = a3 * a1;
    constexpr std::uint32_t c2 = a1 + 1u;
    constexpr std::uint32_t c3 = a2 + c2;
    constexpr std::uint32_t c4 = a3 + c3;
    const std::int64_t low = std::min(from, to);
    const auto distance = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::max(from, to)) - low);
    const auto scale = [&](std::uint32_t seed) {
        return static_cast<int>(low + static_cast<std::int64_t>((seed * distance) >> 32));
    };
    std::uint32_t seed = RandSeed;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const std::uint32_t s1 = seed * a1 + 1u;
        const std::uint32_t s2 = seed * a2 + c2;
        const std::uint32_t s3 = seed * a3 + c3;
        seed = seed * a4 + c4;
        put(i, scale(s1));
        put(i + 1, scale(s2));
        put(i + 2, scale(s3));
        put(i + 3, scale(seed));
    }
    for (; i < count; ++i) {
        seed = seed * a1 + 1u;
        put(i, scale(seed));
    }
    RandSeed = seed;
}
